#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "appservices/UserAttributes.h"
#include "engine/Event.h"
#include "runtime/Task.h"

namespace oudiro {

// The outcome of one fetch of the remote settings.
enum class ConfigRequestStatus : int32_t { None = 0, Failed = 1, Success = 2, Pending = 3 };

const char* ToString(ConfigRequestStatus status);

// The platform's cloud services as the remote settings use them: start-up, anonymous sign-in and the
// remote-configuration fetch. Chosen once at start-up (PlatformServicesInitializer::SetServices): the
// built-in one gives only the defaults (server, tests); the file-backed one serves values that an
// operator or a test writes into a JSON file. Main thread only.
class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;

    virtual std::shared_ptr<Task<bool>> InitializeAsync(const std::string& environmentName) = 0;

    virtual bool IsSignedIn() const = 0;
    virtual std::shared_ptr<Task<bool>> SignInAnonymouslyAsync() = 0;

    virtual void SetCustomUserId(const std::string& userId) = 0;

    // Raises FetchCompleted with the outcome, then finishes the task with it; a fetch that could not
    // deliver values still succeeds as a task, with the status Failed.
    virtual std::shared_ptr<Task<ConfigRequestStatus>> FetchConfigsAsync(const UserAttributes& user,
                                                                         const AppAttributes& app) = 0;

    // The value of a key as the last delivering fetch gave it; none when no fetch delivered it.
    virtual std::optional<nlohmann::json> GetValue(const std::string& key) const = 0;

    virtual Event<ConfigRequestStatus>& FetchCompleted() = 0;
};

}  // namespace oudiro
