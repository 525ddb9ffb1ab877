/*
 * Drives tweens and sequences through a single routine, SetPosition, which takes an absolute time
 * and brings the core's value, callbacks and flags up to it. The runner calls it each frame with
 * the position advanced, Kill and Goto call it to jump, and a sequence calls it on its children
 * with times relative to their places. Handles, sequences and the runner share the cores, so
 * ending a tween means setting its killed flag; the runner drops it from its list later.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/tween/TweenRunner.h"

namespace oudiro {

namespace detail {

void TweenCore::SetPosition(float pos, bool fire) {
    if (killed) return;
    position = pos;
    if (hasTarget && !target.IsAlive()) {
        killed = true;
        return;
    }
    if (pos < delay) return;
    if (!begun) {
        // Set before the begin callback and kept apart from startFired: a silent Goto can begin
        // the tween, and OnStart still runs on the next firing step.
        begun = true;
        if (begin) begin();
        // Measured after begin has run. A speed of 200 over a distance of 50 becomes a duration of
        // 0.25 seconds; a speed of 0 finishes at once.
        if (speedBased && distance) {
            const float speed = duration;
            duration = speed > 0 ? std::abs(distance()) / speed : 0;
        }
    }
    if (fire && !startFired) {
        startFired = true;
        if (onStart) onStart();
        if (killed) return;
    }
    const float local = std::min(pos - delay, duration);
    if (isSequence) {
        for (Item& it : items) {
            // A callback or nested tween may kill this sequence, and the later items must then
            // stay untouched.
            if (killed) return;
            if (it.tween) {
                // Callbacks passed while fire is false keep fired unset, so they run on the next
                // firing step.
                if (local >= it.at) it.tween->SetPosition(local - it.at, fire);
            } else if (!it.fired && local >= it.at && fire) {
                it.fired = true;
                if (it.callback) it.callback();
            }
        }
    } else if (apply) {
        apply(Evaluate(ease == Ease::Unset ? DefaultEase : ease, duration > 0 ? local / duration : 1.0f));
    }
    if (killed) return;
    if (fire && onUpdate) onUpdate();
    if (fire && !complete && !killed && pos - delay >= duration) {
        // Set before the callback, so IsComplete is already true inside it and a nested step
        // cannot run it twice.
        complete = true;
        if (onComplete) onComplete();
        killed = true;
    }
}

}  // namespace detail

Tween& Tween::SetEase(Ease ease) {
    if (core) core->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // Once begun, the delay is fixed, since local time is measured from it.
    if (core && !core->begun) core->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetId(TweenId id) {
    if (core) core->id = id;
    return *this;
}
Tween& Tween::SetSpeedBased(bool value) {
    if (core && !core->isSequence && !core->begun) core->speedBased = value;
    return *this;
}
Tween& Tween::SetTarget(LivenessWatch target) {
    if (core) {
        core->hasTarget = true;
        core->target = std::move(target);
    }
    return *this;
}
Tween& Tween::OnStart(std::function<void()> f) {
    if (core) core->onStart = std::move(f);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> f) {
    if (core) core->onUpdate = std::move(f);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> f) {
    if (core) core->onComplete = std::move(f);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!core || core->killed) return;
    // Paused tweens jump too, as SetPosition does not look at that flag.
    if (complete) core->SetPosition(std::max(core->position, core->Total()), true);
    core->killed = true;
}

void Tween::Goto(float time, bool andPlay) {
    if (!core || core->killed) return;
    // Time counts from the end of the delay: with a delay of 1, Goto(0.5) sets position 1.5.
    core->SetPosition(core->delay + std::max(0.0f, time), false);
    core->paused = !andPlay;
}

void Tween::Pause() {
    if (core) core->paused = true;
}
void Tween::Play() {
    if (core) core->paused = false;
}

namespace {
void Nest(const Tween& t) {
    // Marks the tween as driven by its sequence, so the runner skips it and does not advance it
    // twice.
    if (t.Core()) t.Core()->nested = true;
}
}  // namespace

Sequence& Sequence::Insert(float time, const Tween& t) {
    if (!core || !t.Core() || t.Core() == core || core->begun) return *this;
    Nest(t);
    core->items.push_back({std::max(0.0f, time), t.Core(), nullptr, false});
    // The child's length is read here, so a delay given to it afterwards does not lengthen the
    // sequence.
    core->duration = std::max(core->duration, time + t.Core()->Total());
    // Stable, so items placed at the same time play in the order they were added.
    std::stable_sort(core->items.begin(), core->items.end(),
                     [](const auto& a, const auto& b) { return a.at < b.at; });
    return *this;
}
Sequence& Sequence::Append(const Tween& t) {
    return core ? Insert(core->duration, t) : *this;
}
Sequence& Sequence::InsertCallback(float time, std::function<void()> f) {
    if (!core || core->begun) return *this;
    core->items.push_back({std::max(0.0f, time), nullptr, std::move(f), false});
    core->duration = std::max(core->duration, time);
    std::stable_sort(core->items.begin(), core->items.end(),
                     [](const auto& a, const auto& b) { return a.at < b.at; });
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> f) {
    return core ? InsertCallback(core->duration, std::move(f)) : *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    // Adds no item; the longer duration alone moves the place of the next Append.
    if (core && !core->begun) core->duration += std::max(0.0f, seconds);
    return *this;
}

// --- TweenRunner ------------------------------------------------------------------------------

void TweenRunner::Add(const std::shared_ptr<detail::TweenCore>& core) {
    tweens.push_back(core);
}

void TweenRunner::Advance(float dt) {
    // Callbacks may add tweens during the loop: the fixed count leaves those for the next frame,
    // and the copied pointer survives the vector growing.
    const std::size_t n = tweens.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::shared_ptr<detail::TweenCore> t = tweens[i];
        if (t->killed || t->nested || t->paused) continue;
        try {
            t->SetPosition(t->position + dt, true);
        } catch (...) {
            // A throwing callback is logged here, so the remaining tweens still advance this
            // frame.
            EngineLog::CurrentException();
        }
    }
    std::erase_if(tweens, [](const auto& t) { return t->killed || t->nested; });
}

int TweenRunner::Kill(TweenId id, bool complete) {
    if (id == 0) return 0;
    int n = 0;
    // Completing a tween runs callbacks that may add to the list, so the loop walks a copy; the
    // cores are shared, so kills made meanwhile are seen.
    const auto snapshot = tweens;
    for (const auto& t : snapshot) {
        if (t->killed || t->nested || t->id != id) continue;
        Tween(t).Kill(complete);
        ++n;
    }
    return n;
}

bool TweenRunner::IsTweening(TweenId id) const {
    return std::any_of(tweens.begin(), tweens.end(),
                       [&](const auto& t) { return !t->killed && !t->nested && t->id == id && id != 0; });
}

std::size_t TweenRunner::Count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens.begin(), tweens.end(), [](const auto& t) { return !t->killed && !t->nested; }));
}

void TweenRunner::KillAll() {
    // Handles may outlive the list, so each core is flagged before it is dropped; no callbacks
    // run.
    for (auto& t : tweens) t->killed = true;
    tweens.clear();
}

}  // namespace oudiro
