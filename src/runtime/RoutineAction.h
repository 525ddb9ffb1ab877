#pragma once

#include <functional>
#include <memory>

#include "engine/Event.h"

namespace oudiro {

// A timer on the global dispatcher's clock: one-time (destroyed after it fires) or repeatable.
// While running it is an update subscriber of the global Routine and fires in the first frame
// whose clock reaches its due time. Several timers may fire in one frame.
//
// Made through the factories it is shared: a running timer keeps itself alive, so
//   RoutineAction::OneTimeAction([] { ... })->ExecuteAfter(3);
// fires without anyone holding it. A timer owned in place must outlive its run; its destructor
// cancels it.
class RoutineAction : public std::enable_shared_from_this<RoutineAction> {
public:
    RoutineAction(std::function<void()> action, bool destroyAfterRunning);
    RoutineAction(const RoutineAction&) = delete;
    RoutineAction& operator=(const RoutineAction&) = delete;
    virtual ~RoutineAction();

    static std::shared_ptr<RoutineAction> OneTimeAction(std::function<void()> action);
    static std::shared_ptr<RoutineAction> RepeatableAction();
    static std::shared_ptr<RoutineAction> RepeatableAction(std::function<void()> action);

    // Sets the action, then ExecuteAfter(delay).
    bool ExecuteAfter(float delay, std::function<void()> action);
    // Due at currentTime + delay, also when running (re-timed) or destroyed; starts the timer and
    // returns true unless it was running or destroyed.
    bool ExecuteAfter(float delay);
    // Stops the timer; returns whether it was running.
    bool Cancel();
    // Cancels, drops the action and marks the timer destroyed for good.
    virtual void Dispose();

    bool isRunning() const { return running; }
    bool IsDestroyed() const { return destroyed; }
    float TimeUntilExecution() const;
    void TimeUntilExecution(float value);

    std::function<void()> Action;
    bool DestroyAfterRunning = true;
    float executeTime = 0;

private:
    void Tick();

    bool running = false;
    bool destroyed = false;
    EventSubscription subscription;
};

}  // namespace oudiro
