#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/EngineRoutine.h"
#include "engine/Event.h"
#include "engine/RoutineHandle.h"

namespace oudiro {

// The frame dispatcher. Each frame it publishes the shared frame clock (currentTime), calls its
// update subscribers, then runs at most one due delayed action of its queue. One dispatcher is
// global (the scene's first, or a new object "GlobalRoutine"); Target(go) gives one per object.
//
//   Routine::GlobalDelay(1.5f, [] { ... });           // about 1.5 s from this frame
//   auto sub = Routine::OnGlobalUpdate().Add([] { ... });
//   sub.Remove();
class Routine : public Component {
public:
    // One queued action; compares by due time alone.
    struct DelayedAction {
        float executionTime = 0;
        std::function<void()> action;
        friend bool operator<(const DelayedAction& a, const DelayedAction& b) {
            return a.executionTime < b.executionTime;
        }
    };

    static Routine& GlobalInstance();
    static Routine& GetInstance();
    static Routine& Target(EngineObject& go);
    // The global dispatcher's update event (add and remove on it).
    static Event<>& OnGlobalUpdate();
    static void GlobalDelay(float delayInSeconds, std::function<void()> action);
    static RoutineHandle GlobalStartRoutine(EngineRoutine routine);
    static void GlobalStopRoutine(RoutineHandle handle);

    // The shared frame clock in seconds: the game time at the start of the current frame.
    // Inline: every timer reads it every frame.
    static float currentTime() {
        if (frameClockEngine == Engine::CurrentId()) [[likely]]
            return frameClock;
        return RestartFrameClock();
    }
    static void currentTime(float value);

    // Update subscribers, called in subscription order. It starts empty: invoking an event
    // without handlers is safe, so no do-nothing handler is kept for every frame to call.
    Event<> OnUpdate;

    RoutineHandle StartRoutine(EngineRoutine routine);
    // Queues the action due at currentTime + delayInSeconds (this frame's clock).
    void Delay(float delayInSeconds, std::function<void()> action);
    // Queues the action due at 0: at this dispatcher's next check.
    void CallImmediately(std::function<void()> action);
    void ClearDelayedActions();
    const std::vector<DelayedAction>& DelayedActions() const { return delayedActions; }

    // Runs triggerAction once condition holds, checking now and then every waitInterval seconds.
    RoutineHandle WaitForCondition(std::function<bool()> condition, std::function<void()> triggerAction,
                                   float waitInterval);
    // Runs triggerAction once condition holds, checking now and then every frame; gives up silently
    // after `timeout` whole seconds (0 waits for ever).
    RoutineHandle WaitForCondition(std::function<bool()> condition, std::function<void()> triggerAction,
                                   int timeout);
    // No interval: the timeout form with 0.
    RoutineHandle WaitForCondition(std::function<bool()> condition, std::function<void()> triggerAction);
    RoutineHandle WaitForCondition(std::function<bool()> condition, std::function<void()> triggerAction,
                                   std::optional<float> waitInterval);

protected:
    void Update() override;

private:
    void Insert(DelayedAction entry);
    static float RestartFrameClock();
    // Most frames have no action due, so its moves stay out of every frame's code.
    [[gnu::noinline]] void RunFirstAction();

    std::vector<DelayedAction> delayedActions;
    static inline float frameClock = 0;
    static inline std::uint64_t frameClockEngine = 0;  // the engine whose clock it is; 0 none
};

}  // namespace oudiro
