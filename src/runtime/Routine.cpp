/*
 * Runs per-frame work: each Update refreshes one static clock shared by the dispatchers, calls the
 * update subscribers, then takes at most one due entry from the front of a queue kept in due
 * order. The Global functions go through a weakly cached dispatcher that is found or created on
 * demand, while Target keeps one per object in a map. The WaitForCondition forms bypass the queue
 * and start coroutines that poll their condition.
 */
#include "runtime/Routine.h"

#include <map>

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/Liveness.h"
#include "runtime/ListExtensions.h"

namespace oudiro {

namespace {
WeakRef<Routine> globalInstance;
// Keyed by object id, which is never reused, so a new object cannot inherit a dead one's entry.
std::map<std::uint64_t, WeakRef<Routine>> targetedRoutines;

EngineRoutine CheckEveryInterval(std::function<bool()> condition, std::function<void()> triggerAction,
                                 float waitInterval) {
    for (;;) {
        if (condition()) {
            triggerAction();
            co_return;
        }
        co_await WaitForSeconds{waitInterval};
    }
}

EngineRoutine CheckEveryFrame(std::function<bool()> condition, std::function<void()> triggerAction,
                              int timeout) {
    // With the clock at 10 and a timeout of 3 this is 13. The condition is tested before the
    // deadline, so a condition that first holds in the frame reaching 13 still triggers.
    const float endTime = Routine::currentTime() + static_cast<float>(timeout);
    for (;;) {
        if (condition()) {
            triggerAction();
            co_return;
        }
        // A timeout of 0 makes endTime equal to the starting clock, so without the first test the
        // wait would end after one check.
        if (timeout != 0 && endTime <= Routine::currentTime()) co_return;
        co_await WaitForNextFrame{};
    }
}
}  // namespace

Routine& Routine::GlobalInstance() {
    if (Routine* r = globalInstance.Get()) return *r;
    Routine& r = GetInstance();
    globalInstance = WeakRef<Routine>(&r, r.Watch());
    return r;
}

// The dispatcher found may be one that Target attached to an object; a new object is made only
// when the scene has none.
Routine& Routine::GetInstance() {
    Scene& scene = Engine::Current().GetScene();
    if (auto* r = scene.FindFirstComponent<Routine>()) return *r;
    return scene.CreateObject("GlobalRoutine").AddComponent<Routine>();
}

Routine& Routine::Target(EngineObject& go) {
    auto it = targetedRoutines.find(go.Id());
    if (it != targetedRoutines.end()) {
        if (Routine* r = it->second.Get()) return *r;
    }
    Routine& r = go.AddComponent<Routine>();
    // Assignment through the index also replaces a dead reference left under the same id.
    targetedRoutines[go.Id()] = WeakRef<Routine>(&r, r.Watch());
    return r;
}

Event<>& Routine::OnGlobalUpdate() {
    return GlobalInstance().OnUpdate;
}

void Routine::GlobalDelay(float delayInSeconds, std::function<void()> action) {
    GlobalInstance().Delay(delayInSeconds, std::move(action));
}

RoutineHandle Routine::GlobalStartRoutine(EngineRoutine routine) {
    return GlobalInstance().StartRoutine(std::move(routine));
}

void Routine::GlobalStopRoutine(RoutineHandle handle) {
    // Goes straight to the engine's routines, so stopping never creates a dispatcher.
    Engine::Current().Routines().Stop(handle);
}

float Routine::RestartFrameClock() {
    // A new engine starts its own clock: a value left by an earlier engine does not carry over.
    if (Engine* engine = Engine::TryCurrent()) {
        frameClockEngine = engine->Id();
        frameClock = static_cast<float>(engine->GameTime());
    }
    return frameClock;
}

void Routine::currentTime(float value) {
    // Without this stamp the next read would take the clock for another engine's and replace the
    // value with the game time.
    if (Engine* engine = Engine::TryCurrent()) frameClockEngine = engine->Id();
    frameClock = value;
}

RoutineHandle Routine::StartRoutine(EngineRoutine routine) {
    return Component::StartRoutine(std::move(routine));
}

void Routine::Delay(float delayInSeconds, std::function<void()> action) {
    Insert(DelayedAction{currentTime() + delayInSeconds, std::move(action)});
}

void Routine::CallImmediately(std::function<void()> action) {
    // 0 sorts ahead of positive due times, so the action overtakes waiting delays but still shares
    // the limit of one action per frame.
    Insert(DelayedAction{0.0f, std::move(action)});
}

void Routine::ClearDelayedActions() {
    delayedActions.clear();
}

void Routine::Insert(DelayedAction entry) {
    // The order matters because Update looks at the front entry alone.
    ListExtensions::AddSorted(delayedActions, std::move(entry));
}

RoutineHandle Routine::WaitForCondition(std::function<bool()> condition, std::function<void()> triggerAction,
                                        float waitInterval) {
    return StartRoutine(CheckEveryInterval(std::move(condition), std::move(triggerAction), waitInterval));
}

RoutineHandle Routine::WaitForCondition(std::function<bool()> condition, std::function<void()> triggerAction,
                                        int timeout) {
    return StartRoutine(CheckEveryFrame(std::move(condition), std::move(triggerAction), timeout));
}

RoutineHandle Routine::WaitForCondition(std::function<bool()> condition,
                                        std::function<void()> triggerAction) {
    // The int literal selects the timeout form; 0.0f would select the interval form.
    return WaitForCondition(std::move(condition), std::move(triggerAction), 0);
}

RoutineHandle Routine::WaitForCondition(std::function<bool()> condition, std::function<void()> triggerAction,
                                        std::optional<float> waitInterval) {
    if (waitInterval) return WaitForCondition(std::move(condition), std::move(triggerAction), *waitInterval);
    return WaitForCondition(std::move(condition), std::move(triggerAction), 0);
}

void Routine::Update() {
    // The frame's one clock read: currentTime() hands it out until the next frame.
    const Engine& engine = Object().GetScene().GetEngine();
    frameClockEngine = engine.Id();
    frameClock = static_cast<float>(engine.GameTime());
    try {
        OnUpdate.Invoke();
        // With entries due at 0, 2.0 and 2.1 and the clock at 2.5, the three run in three
        // successive frames. If a subscriber's exception leaves Invoke, this step is skipped and
        // the entry stays queued for a later frame.
        if (!delayedActions.empty() && delayedActions.front().executionTime <= frameClock) RunFirstAction();
    } catch (...) {
        EngineLog::CurrentException();
    }
}

void Routine::RunFirstAction() {
    // Removed before it runs: a failing action is never retried.
    std::function<void()> action = std::move(delayedActions.front().action);
    // The action is held locally by now, so it may itself queue or clear delayed actions.
    delayedActions.erase(delayedActions.begin());
    if (action) action();
}

}  // namespace oudiro
