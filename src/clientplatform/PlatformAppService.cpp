/*
 * Brings up the platform application once and hands it to whoever asked for it. GetService either
 * answers at once or queues the callback and starts the dependency check; a successful check
 * stores the application and then runs the queue in order of arrival. All of this lives in one
 * process-wide state without a lock, so calls and check answers belong on one thread.
 */
#include "clientplatform/PlatformAppService.h"

#include <optional>

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "runtime/Routine.h"

namespace oudiro {

namespace {

struct AppState {
    std::shared_ptr<IPlatformDependencyCheck> check = std::make_shared<DesktopDependencyCheck>();
    std::optional<PlatformApplication> application;
    bool initializing = false;
    std::vector<PlatformAppService::ReadyCallback> onReady;
    // A check answering after a reset belongs to a run that is over.
    std::uint64_t generation = 0;
};

AppState& State() {
    static AppState state;
    return state;
}

}  // namespace

void DesktopDependencyCheck::CheckAndFixDependenciesAsync(Completion onComplete) {
    if (Engine::TryCurrent()) {
        Routine::GlobalInstance().CallImmediately(
            [onComplete = std::move(onComplete)] { onComplete(DependencyStatus::Available, {}); });
    } else {
        onComplete(DependencyStatus::Available, {});
    }
}

void FakeDependencyCheck::CheckAndFixDependenciesAsync(Completion onComplete) {
    ++started;
    waiting.push_back(std::move(onComplete));
}

bool FakeDependencyCheck::Complete(DependencyStatus status, const std::string& exceptionMessage) {
    if (waiting.empty()) return false;
    // Moved out first, so an answer that starts another check adds to a fresh list and not to the
    // one being walked.
    auto answers = std::move(waiting);
    waiting.clear();
    for (auto& answer : answers) answer(status, exceptionMessage);
    return true;
}

void PlatformAppService::GetService(ReadyCallback onReady) {
    auto& s = State();
    if (s.application) {
        if (onReady) onReady(*s.application);
        return;
    }
    // Queued before Initialize, because without an engine the desktop check answers inside that
    // call.
    if (onReady) s.onReady.push_back(std::move(onReady));
    Initialize();
}

void PlatformAppService::Initialize() {
    auto& s = State();
    if (s.initializing) return;
    s.initializing = true;
    const std::uint64_t generation = s.generation;
    // This copy keeps the check alive if its answer resets the state.
    auto check = s.check;
    check->CheckAndFixDependenciesAsync([generation](DependencyStatus status, const std::string& message) {
        auto& st = State();
        // A check begun in generation 0 and answered after a Reset finds 1 here and is dropped.
        if (st.generation != generation) return;
        if (status != DependencyStatus::Available) {
            EngineLog::Error("Could not resolve all platform dependencies" +
                             (message.empty() ? std::string(".") : ": " + message));
            return;
        }
        // Stored before the callbacks run, so one that calls GetService again is answered at once.
        st.application = PlatformApplication{"default"};
        auto waiting = std::move(st.onReady);
        st.onReady.clear();
        for (auto& callback : waiting) callback(*st.application);
    });
}

bool PlatformAppService::isInitializing() {
    return State().initializing;
}
bool PlatformAppService::isReady() {
    return State().application.has_value();
}

void PlatformAppService::SetDependencyCheck(std::shared_ptr<IPlatformDependencyCheck> check) {
    // Reset comes first, since it puts the default check back.
    Reset();
    State().check = check ? std::move(check) : std::make_shared<DesktopDependencyCheck>();
}

void PlatformAppService::Reset() {
    auto& s = State();
    // Carried over by hand: a new AppState starts at 0, and an old answer could match again.
    const std::uint64_t next = s.generation + 1;
    s = AppState{};
    s.generation = next;
}

}  // namespace oudiro
