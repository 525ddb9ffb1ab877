#pragma once

#include <map>
#include <optional>
#include <string>

#include "appservices/IRemoteConfigService.h"

namespace oudiro {

// Remote settings without a remote: every start, sign-in and fetch succeeds at once and no value is
// ever delivered, so every setting keeps its built-in default. The server and tests run on it.
// It remembers what it was sent, for the file-backed form and for tests.
class BuiltInRemoteConfigService : public IRemoteConfigService {
public:
    std::shared_ptr<Task<bool>> InitializeAsync(const std::string& environmentName) override;
    bool IsSignedIn() const override { return signedIn; }
    std::shared_ptr<Task<bool>> SignInAnonymouslyAsync() override;
    void SetCustomUserId(const std::string& userId) override { customUserId = userId; }
    std::shared_ptr<Task<ConfigRequestStatus>> FetchConfigsAsync(const UserAttributes& user,
                                                                 const AppAttributes& app) override;
    std::optional<nlohmann::json> GetValue(const std::string& key) const override;
    Event<ConfigRequestStatus>& FetchCompleted() override { return fetchCompleted; }

    const std::string& EnvironmentName() const { return environmentName; }
    const std::string& CustomUserId() const { return customUserId; }
    // The attributes of the last fetch; none before the first.
    const std::optional<UserAttributes>& LastUserAttributes() const { return lastUserAttributes; }
    int FetchCount() const { return fetchCount; }

protected:
    // Loads the values a fetch delivers into `values`; the built-in form has none.
    virtual ConfigRequestStatus LoadValues() { return ConfigRequestStatus::Success; }

    nlohmann::json values = nlohmann::json::object();

private:
    Event<ConfigRequestStatus> fetchCompleted;
    std::string environmentName;
    std::string customUserId;
    std::optional<UserAttributes> lastUserAttributes;
    bool signedIn = false;
    int fetchCount = 0;
};

}  // namespace oudiro
