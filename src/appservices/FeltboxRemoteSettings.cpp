/*
 * Answers each setting read from what the platform services hold at that moment, and starts the
 * fetches that bring values in. No fetched value is kept here, and a missing key or one of the
 * wrong JSON type gives the default. Initialize chains start-up, sign-in when needed and the
 * fetch, whose outcome returns through OnAppConfigUpdated and is passed on by Updated. The forced
 * maintenance state, the subscription and the event share one static state.
 */
#include "appservices/FeltboxRemoteSettings.h"

#include <limits>
#include <string>

#include "appservices/PlatformServicesInitializer.h"
#include "engine/EngineLog.h"

namespace oudiro {
namespace {

struct State {
    std::optional<bool> forcedMaintenance;
    EventSubscription fetchCompletedSubscription;
    Event<> updated;
};

State& GetState() {
    static State state;
    return state;
}

bool ReadBool(const char* key, bool fallback) {
    auto value = PlatformServicesInitializer::Services().GetValue(key);
    // The type is tested first because get<bool> throws on another JSON type; the text "true" or
    // the number 1 therefore gives the fallback.
    return value && value->is_boolean() ? value->get<bool>() : fallback;
}

int32_t ReadInt(const char* key, int32_t fallback) {
    auto value = PlatformServicesInitializer::Services().GetValue(key);
    // A number with a fraction is refused rather than cut: 20.5 gives the fallback. So does
    // 3000000000, which is an integer but fails the range test below.
    if (!value || !value->is_number_integer()) return fallback;
    int64_t v = value->get<int64_t>();
    bool fits = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
    return fits ? static_cast<int32_t>(v) : fallback;
}

std::string ReadString(const char* key) {
    auto value = PlatformServicesInitializer::Services().GetValue(key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

float ReadFloat(const char* key, float fallback) {
    auto value = PlatformServicesInitializer::Services().GetValue(key);
    // Whole numbers are accepted too, so 15 in the settings reads as 15.0.
    return value && value->is_number() ? value->get<float>() : fallback;
}

void OnAppConfigUpdated(ConfigRequestStatus status) {
    EngineLog::Log(std::string("Config updated. status: ") + ToString(status));
    // Raised whatever the status, so a listener must not take it as a sign that values have
    // changed.
    GetState().updated.Invoke();
}

// Initialize returns no task, so the log is where its failing steps are reported.
void LogFailure(const std::string& step, const std::string& error) {
    EngineLog::Write(LogType::Exception, "Remote settings: " + step + " failed: " + error);
}

}  // namespace

bool FeltboxRemoteSettings::useTcpNetworkStack() {
    return ReadBool(UseTcpStackKey, true);
}
std::string FeltboxRemoteSettings::serverTlsPin() {
    return ReadString(ServerTlsPinKey);
}
std::string FeltboxRemoteSettings::serverUdpKey() {
    return ReadString(ServerUdpKeyKey);
}
int32_t FeltboxRemoteSettings::reloadTimeoutInMinutes() {
    return ReadInt(ReloadTimeoutInMinutesKey, 20);
}
bool FeltboxRemoteSettings::AutoShowAnnouncements() {
    return ReadBool(AutoShowAnnouncementsKey, false);
}
float FeltboxRemoteSettings::CardShineWidth() {
    return ReadFloat(CardShineWidthKey, 20.0f);
}
float FeltboxRemoteSettings::CardShineSpeed() {
    return ReadFloat(CardShineSpeedKey, 20.0f);
}

bool FeltboxRemoteSettings::enableMaintenanceMode() {
    const auto& forced = GetState().forcedMaintenance;
    // The test is whether a state is set, not whether it is true: a forced false hides a remote
    // true.
    return forced ? *forced : ReadBool(EnableMaintenanceModeKey, false);
}

void FeltboxRemoteSettings::ForceMaintenanceModeState(std::optional<bool> state) {
    GetState().forcedMaintenance = state;
}

Event<>& FeltboxRemoteSettings::Updated() {
    return GetState().updated;
}

std::shared_ptr<Task<bool>> FeltboxRemoteSettings::FetchBareConfigsAsync() {
    auto result = Task<bool>::Create();
    PlatformServicesInitializer::WaitForInitialize()->ContinueWith(
        [result](const std::shared_ptr<Task<bool>>& started) {
            if (!started->isSuccessful) {
                result->FinishWithFail(started->error);
                return;
            }
            auto services = PlatformServicesInitializer::SharedServices();
            std::shared_ptr<Task<ConfigRequestStatus>> fetch;
            // A throw here would leave result unfinished and its waiters without an answer, so it
            // becomes a failure of the task.
            try {
                fetch = services->FetchConfigsAsync(UserAttributes{}, AppAttributes{});
            } catch (const std::exception& e) {
                result->FinishWithFail(e.what());
                return;
            }
            fetch->ContinueWith([result](const std::shared_ptr<Task<ConfigRequestStatus>>& done) {
                if (done->isSuccessful) {
                    // True means that the fetch ran to its end. A fetch that ended with the status
                    // Failed also arrives here, because its task still succeeds.
                    result->FinishWithSuccess(true);
                } else {
                    result->FinishWithFail(done->error);
                }
            });
        });
    return result;
}

void FeltboxRemoteSettings::Initialize(int32_t userId, UserType userType, int32_t avatar, int32_t level,
                                       int32_t rank) {
    // Gathered by value and copied into the continuation, which may run after Initialize has
    // returned.
    UserAttributes user{static_cast<int32_t>(userType), avatar, level, rank};
    PlatformServicesInitializer::WaitForInitialize()->ContinueWith(
        [userId, user](const std::shared_ptr<Task<bool>>& started) {
            if (!started->isSuccessful) {
                LogFailure("starting the platform services", started->error);
                return;
            }
            auto services = PlatformServicesInitializer::SharedServices();
            auto fetch = [services, userId, user] {
                State& state = GetState();
                // Remove, then add: the handler is subscribed exactly once however often this runs.
                state.fetchCompletedSubscription.Remove();
                // Subscribed before the fetch starts, so an outcome raised during the call itself
                // is not missed.
                state.fetchCompletedSubscription = services->FetchCompleted().Add(OnAppConfigUpdated);
                services->SetCustomUserId(std::to_string(userId));
                services->FetchConfigsAsync(user, AppAttributes{});
            };
            // The fetch starts from two places, at once when signed in or else after the sign-in;
            // this wrapper turns a throw in either into a log entry.
            auto run = [fetch] {
                try {
                    fetch();
                } catch (const std::exception& e) {
                    LogFailure("the fetch", e.what());
                }
            };
            if (services->IsSignedIn()) {
                run();
                return;
            }
            std::shared_ptr<Task<bool>> signIn;
            try {
                signIn = services->SignInAnonymouslyAsync();
            } catch (const std::exception& e) {
                LogFailure("the anonymous sign-in", e.what());
                return;
            }
            signIn->ContinueWith([run](const std::shared_ptr<Task<bool>>& signedIn) {
                if (!signedIn->isSuccessful) {
                    LogFailure("the anonymous sign-in", signedIn->error);
                    return;
                }
                run();
            });
        });
}

}  // namespace oudiro
