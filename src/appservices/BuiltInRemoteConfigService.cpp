/*
 * Answers the remote settings interface locally: each request does its work during the call and
 * returns a task that is already finished. A fetch runs the virtual LoadValues, which a derived
 * class can override to fill `values`, and GetValue reads from that object.
 */
#include "appservices/BuiltInRemoteConfigService.h"

namespace oudiro {

const char* ToString(ConfigRequestStatus status) {
    switch (status) {
        case ConfigRequestStatus::None:
            return "None";
        case ConfigRequestStatus::Failed:
            return "Failed";
        case ConfigRequestStatus::Success:
            return "Success";
        case ConfigRequestStatus::Pending:
            return "Pending";
    }
    return "Unknown";
}

std::shared_ptr<Task<bool>> BuiltInRemoteConfigService::InitializeAsync(const std::string& name) {
    environmentName = name;
    auto task = Task<bool>::Create();
    task->FinishWithSuccess(true);
    return task;
}

std::shared_ptr<Task<bool>> BuiltInRemoteConfigService::SignInAnonymouslyAsync() {
    signedIn = true;
    auto task = Task<bool>::Create();
    task->FinishWithSuccess(true);
    return task;
}

std::shared_ptr<Task<ConfigRequestStatus>> BuiltInRemoteConfigService::FetchConfigsAsync(
    const UserAttributes& user, const AppAttributes&) {
    lastUserAttributes = user;
    ++fetchCount;
    ConfigRequestStatus status = LoadValues();
    auto task = Task<ConfigRequestStatus>::Create();
    // Listeners run before the task is finished and before the caller receives it, but after the
    // count, attributes and values are updated.
    fetchCompleted.Invoke(status);
    task->FinishWithSuccess(status);
    return task;
}

std::optional<nlohmann::json> BuiltInRemoteConfigService::GetValue(const std::string& key) const {
    auto it = values.find(key);
    // An absent key gives nullopt, whereas a key stored with JSON null gives an optional holding
    // null.
    if (it == values.end()) return std::nullopt;
    return *it;
}

}  // namespace oudiro
