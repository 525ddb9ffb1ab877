#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Liveness.h"
#include "engine/tween/Ease.h"

namespace oudiro {

// What a tween is tagged with to be found and killed: an object's address or a number; 0 is none.
using TweenId = std::uintptr_t;
inline TweenId IdOf(const void* p) {
    return reinterpret_cast<TweenId>(p);
}

namespace detail {
struct TweenCore {
    float delay = 0;
    float duration = 0;  // seconds; for a speed-based tweener, units per second until it begins
    bool speedBased = false;
    Ease ease = Ease::Unset;
    TweenId id = 0;
    bool hasTarget = false;
    LivenessWatch target;
    std::function<void()> onStart, onUpdate, onComplete;
    // A tweener: takes its start value, then sets the value for an eased progress.
    std::function<void()> begin;
    std::function<void(float)> apply;
    std::function<float()> distance;  // for speed-based durations, measured at begin
    // A sequence: tweens and callbacks at times.
    bool isSequence = false;
    struct Item {
        float at = 0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool fired = false;
    };
    std::vector<Item> items;

    float position = 0;  // seconds since it was made, delay included
    bool begun = false, startFired = false, complete = false, killed = false, paused = false, nested = false;

    void SetPosition(float pos, bool fire);
    float Total() const { return delay + duration; }
};
}  // namespace detail

// A handle to a running tween of the engine's tween runner (copies share it). A tween moves one
// value from where it is when it begins (after its delay) to a target over a duration, with an
// easing, then completes and is gone. It dies without callbacks when its target object does.
// An empty handle ignores every call.
//
//   Tweens::Fade(group, 0, 0.25f).SetEase(Ease::InOutSine).SetId(IdOf(view)).OnComplete([] { ... });
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> c) : core(std::move(c)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetId(TweenId id);
    Tween& SetId(const void* id) { return SetId(IdOf(id)); }
    // The duration given becomes a speed in units per second: the tween lasts distance / speed.
    Tween& SetSpeedBased(bool value = true);
    Tween& SetTarget(LivenessWatch target);
    // Called when the tween begins to play, after its delay.
    Tween& OnStart(std::function<void()> f);
    Tween& OnUpdate(std::function<void()> f);
    Tween& OnComplete(std::function<void()> f);

    // Ends it; with `complete` it first jumps to the end, running the callbacks it has not run.
    void Kill(bool complete = false);
    // Moves it to `time` (after its delay) without running callbacks; it stays paused unless
    // `andPlay`.
    void Goto(float time, bool andPlay = false);
    void Pause();
    void Play();

    bool IsActive() const { return core && !core->killed; }
    bool IsPlaying() const { return IsActive() && !core->paused && !core->complete; }
    bool IsComplete() const { return core && core->complete; }
    float Duration() const { return core ? core->duration : 0; }
    float Delay() const { return core ? core->delay : 0; }
    TweenId Id() const { return core ? core->id : 0; }
    explicit operator bool() const { return IsActive(); }
    const std::shared_ptr<detail::TweenCore>& Core() const { return core; }

protected:
    std::shared_ptr<detail::TweenCore> core;
};

// Tweens and callbacks placed on one timeline. Append places at the current end, Insert at a
// time; a nested tween's delay counts inside its place. Nested tweens begin (take their start
// values) when the sequence reaches them. A nested tween whose target died is skipped.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::TweenCore> c) : Tween(std::move(c)) {}

    Sequence& Append(const Tween& t);
    Sequence& Insert(float time, const Tween& t);
    Sequence& AppendCallback(std::function<void()> f);
    Sequence& InsertCallback(float time, std::function<void()> f);
    Sequence& AppendInterval(float seconds);
};

}  // namespace oudiro
