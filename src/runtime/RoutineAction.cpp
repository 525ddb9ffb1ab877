/*
 * Implements a timer as a subscriber of the global update event: ExecuteAfter sets the due time
 * and subscribes, Tick compares that time with the shared frame clock each frame, and Cancel
 * unsubscribes. The running flag keeps a timer to one subscription, and the destroyed flag bars
 * any later start.
 */
#include "runtime/RoutineAction.h"

#include "runtime/Routine.h"

namespace oudiro {

RoutineAction::RoutineAction(std::function<void()> action, bool destroyAfterRunning)
    : Action(std::move(action)), DestroyAfterRunning(destroyAfterRunning) {}

RoutineAction::~RoutineAction() {
    // A timer owned in place subscribed with a bare this, which must not be called after
    // destruction.
    subscription.Remove();
}

std::shared_ptr<RoutineAction> RoutineAction::OneTimeAction(std::function<void()> action) {
    return std::make_shared<RoutineAction>(std::move(action), true);
}

std::shared_ptr<RoutineAction> RoutineAction::RepeatableAction() {
    return std::make_shared<RoutineAction>(nullptr, false);
}

std::shared_ptr<RoutineAction> RoutineAction::RepeatableAction(std::function<void()> action) {
    return std::make_shared<RoutineAction>(std::move(action), false);
}

bool RoutineAction::ExecuteAfter(float delay, std::function<void()> action) {
    Action = std::move(action);
    return ExecuteAfter(delay);
}

bool RoutineAction::ExecuteAfter(float delay) {
    // Set before the early return, so a running timer is re-timed: started at 10 with delay 3 and
    // called again at 12, it fires at 15.
    executeTime = Routine::currentTime() + delay;
    if (running || destroyed) return false;
    running = true;
    // The lock is null when no shared_ptr owns the timer.
    if (auto self = weak_from_this().lock()) {
        // The subscription holds the timer while it runs.
        subscription = Routine::OnGlobalUpdate().Add([self] { self->Tick(); });
    } else {
        subscription = Routine::OnGlobalUpdate().Add([this] { Tick(); });
    }
    return true;
}

bool RoutineAction::Cancel() {
    if (!running) return false;
    running = false;
    subscription.Remove();
    return true;
}

void RoutineAction::Dispose() {
    Cancel();
    Action = nullptr;
    destroyed = true;
}

float RoutineAction::TimeUntilExecution() const {
    return executeTime - Routine::currentTime();
}

void RoutineAction::TimeUntilExecution(float value) {
    executeTime = Routine::currentTime() + value;
}

void RoutineAction::Tick() {
    if (Routine::currentTime() < executeTime) return;
    // Keep the timer alive through its own action even if the last outside owner lets go.
    auto keep = weak_from_this().lock();
    // Stopping first lets a repeatable timer's action call ExecuteAfter to start it again.
    Cancel();
    // A copy, since the action may replace or clear Action while it runs.
    std::function<void()> action = Action;
    // Set before the call, so a one-time timer cannot be restarted from its own action.
    if (DestroyAfterRunning) destroyed = true;
    if (action) action();
    if (DestroyAfterRunning) Action = nullptr;
}

}  // namespace oudiro
