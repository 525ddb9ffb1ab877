/*
 * Builds tweens as sets of closures and hands them to the running engine's tween runner. A value
 * tween's core holds three functions: begin captures the start value, apply writes the value for
 * an eased progress e, and distance measures the change. They share the start value, so begin has
 * to run before the other two mean anything. The shortcuts capture a plain pointer to their target
 * and give the tween a liveness watch to go with it.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

namespace {

// Negative durations become 0. The core is moved into the returned handle last, since the move
// leaves the local pointer empty.
Tween Start(std::shared_ptr<detail::TweenCore> core, float duration) {
    core->duration = std::max(0.0f, duration);
    Engine::Current().Tweens().Add(core);
    return Tween(std::move(core));
}

Tween FloatTween(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    auto core = std::make_shared<detail::TweenCore>();
    // Held by shared pointer because begin, apply and distance are separate closures: a float
    // captured by value would give each its own copy, and begin's write would not reach the
    // others.
    auto start = std::make_shared<float>(0);
    core->begin = [get, start] { *start = get(); };
    // From 2 to 10, e = 0.25 sets 4. e is not clamped, so an ease that overshoots to 1.1 sets
    // 10.8.
    core->apply = [set, start, end](float e) { set(*start + (end - *start) * e); };
    core->distance = [start, end] { return end - *start; };
    return Start(std::move(core), duration);
}

Tween VectorTween(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end,
                  float duration) {
    auto core = std::make_shared<detail::TweenCore>();
    auto start = std::make_shared<Vector2>();
    core->begin = [get, start] { *start = get(); };
    core->apply = [set, start, end](float e) { set(*start + (end - *start) * e); };
    core->distance = [start, end] { return (end - *start).Magnitude(); };
    return Start(std::move(core), duration);
}

// Evaluates the stretch from p1 to p2: t = 0 gives p1 and t = 1 gives p2, while p0 and p3 shape
// the curve between them.
Vector2 CatmullRom(Vector2 p0, Vector2 p1, Vector2 p2, Vector2 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

// Finds the stretch that holds e, then turns e into a local t on it. ends has one entry fewer than
// pts. With ends {0.25, 1}, e = 0.5 falls on the second stretch, at t = (0.5 - 0.25) / 0.75 = 1/3.
Vector2 PathPoint(const std::vector<Vector2>& pts, const std::vector<float>& ends, float e) {
    const std::size_t n = pts.size();
    // A path given no points holds just the start position; ends is then empty and must not be
    // indexed.
    if (n == 1) return pts[0];
    // Eases may overshoot: beyond the ends the first and last stretches carry on.
    std::size_t seg = 0;
    while (seg + 2 < n && e > ends[seg]) ++seg;
    const float from = seg == 0 ? 0 : ends[seg - 1];
    const float span = ends[seg] - from;
    // A stretch of no length counts as finished, which avoids dividing by zero.
    const float t = span > 0 ? (e - from) / span : 1;
    // The first and last stretches lack an outer neighbour, so their own end point is used twice.
    const Vector2 p0 = seg == 0 ? pts[0] : pts[seg - 1];
    const Vector2 p3 = seg + 2 < n ? pts[seg + 2] : pts[n - 1];
    return CatmullRom(p0, pts[seg], pts[seg + 1], p3, t);
}

}  // namespace

// Sets no target, so whatever the two functions capture has to outlive the tween.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
    return FloatTween(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                 float duration) {
    return VectorTween(std::move(getter), std::move(setter), end, duration);
}

Tween Tweens::Fade(CanvasGroup& g, float alpha, float duration) {
    CanvasGroup* p = &g;
    return FloatTween([p] { return p->alpha; }, [p](float v) { p->alpha = v; }, alpha, duration)
        .SetTarget(g.Watch());
}

Tween Tweens::Fade(Graphic& g, float alpha, float duration) {
    Graphic* p = &g;
    return FloatTween([p] { return p->color.a; }, [p](float v) { p->color.a = v; }, alpha, duration)
        .SetTarget(g.Watch());
}

Tween Tweens::AnchorPos(RectTransform& rt, Vector2 position, float duration) {
    RectTransform* p = &rt;
    return VectorTween([p] { return p->anchoredPosition; }, [p](Vector2 v) { p->anchoredPosition = v; },
                       position, duration)
        .SetTarget(rt.Object().Watch());
}

Tween Tweens::AnchorPosX(RectTransform& rt, float x, float duration) {
    RectTransform* p = &rt;
    return FloatTween([p] { return p->anchoredPosition.x; }, [p](float v) { p->anchoredPosition.x = v; }, x,
                      duration)
        .SetTarget(rt.Object().Watch());
}

Tween Tweens::AnchorPosY(RectTransform& rt, float y, float duration) {
    RectTransform* p = &rt;
    return FloatTween([p] { return p->anchoredPosition.y; }, [p](float v) { p->anchoredPosition.y = v; }, y,
                      duration)
        .SetTarget(rt.Object().Watch());
}

Tween Tweens::Scale(RectTransform& rt, float scale, float duration) {
    RectTransform* p = &rt;
    auto core = std::make_shared<detail::TweenCore>();
    auto start = std::make_shared<Vector3>();
    core->begin = [p, start] { *start = p->localScale; };
    core->apply = [p, start, scale](float e) {
        p->localScale = {start->x + (scale - start->x) * e, start->y + (scale - start->y) * e,
                         start->z + (scale - start->z) * e};
    };
    core->distance = [start, scale] { return scale - start->x; };
    return Start(std::move(core), duration).SetTarget(rt.Object().Watch());
}

Tween Tweens::ScaleX(RectTransform& rt, float x, float duration) {
    RectTransform* p = &rt;
    return FloatTween([p] { return p->localScale.x; }, [p](float v) { p->localScale.x = v; }, x, duration)
        .SetTarget(rt.Object().Watch());
}

Tween Tweens::Rotate(RectTransform& rt, float degrees, float duration, RotateMode mode) {
    RectTransform* p = &rt;
    auto core = std::make_shared<detail::TweenCore>();
    auto start = std::make_shared<float>(0);
    auto change = std::make_shared<float>(0);
    core->begin = [p, start, change, degrees, mode] {
        *start = p->localRotationZ;
        switch (mode) {
            case RotateMode::Literal:
                *change = degrees - *start;
                break;
            case RotateMode::Add:
                *change = degrees;
                break;
            case RotateMode::Shortest: {
                // fmod keeps the sign of its left side, so d lies between -360 and 360 and either
                // correction may be needed. From 350 to 10, d is -340 and becomes 20; from 10 to
                // 350, 340 becomes -20. An exact half turn keeps its sign.
                float d = std::fmod(degrees - *start, 360.0f);
                if (d > 180) d -= 360;
                if (d < -180) d += 360;
                *change = d;
                break;
            }
        }
    };
    core->apply = [p, start, change](float e) { p->localRotationZ = *start + *change * e; };
    core->distance = [change] { return std::fabs(*change); };
    return Start(std::move(core), duration).SetTarget(rt.Object().Watch());
}

Tween Tweens::Path(RectTransform& rt, std::vector<Vector2> points, float duration) {
    RectTransform* p = &rt;
    auto core = std::make_shared<detail::TweenCore>();
    auto pts = std::make_shared<std::vector<Vector2>>();
    auto ends = std::make_shared<std::vector<float>>();  // each stretch's end, 0..1
    // points keeps the given list unchanged and pts is refilled from it, so running begin again
    // does not pile up start positions.
    core->begin = [p, pts, ends, points] {
        *pts = points;
        pts->insert(pts->begin(), p->anchoredPosition);
        ends->clear();
        float total = 0;
        // Stores running totals, which the next loop scales to end at 1: lengths of 100 and 300
        // give 100 and 400, then 0.25 and 1.
        for (std::size_t i = 1; i < pts->size(); ++i)
            ends->push_back(total += ((*pts)[i] - (*pts)[i - 1]).Magnitude());
        // If all points coincide, total is 0 and cannot divide, so the stretches share the time
        // evenly.
        for (std::size_t i = 0; i < ends->size(); ++i)
            (*ends)[i] =
                total > 0 ? (*ends)[i] / total : static_cast<float>(i + 1) / static_cast<float>(ends->size());
    };
    core->apply = [p, pts, ends](float e) { p->anchoredPosition = PathPoint(*pts, *ends, e); };
    core->distance = [pts] {
        float total = 0;
        for (std::size_t i = 1; i < pts->size(); ++i) total += ((*pts)[i] - (*pts)[i - 1]).Magnitude();
        return total;
    };
    return Start(std::move(core), duration).SetTarget(rt.Object().Watch());
}

Tween Tweens::ScaleY(RectTransform& rt, float y, float duration) {
    RectTransform* p = &rt;
    return FloatTween([p] { return p->localScale.y; }, [p](float v) { p->localScale.y = v; }, y, duration)
        .SetTarget(rt.Object().Watch());
}

Tween Tweens::Volume(AudioSource& source, float volume, float duration) {
    AudioSource* p = &source;
    return FloatTween([p] { return p->Volume(); }, [p](float v) { p->SetVolume(v); }, volume, duration)
        .SetTarget(source.Watch());
}

// Skips Start, as a sequence is given no duration, begin or apply here; the flag is set before the
// runner receives the core.
Sequence Tweens::MakeSequence() {
    auto core = std::make_shared<detail::TweenCore>();
    core->isSequence = true;
    Engine::Current().Tweens().Add(core);
    return Sequence(std::move(core));
}

int Tweens::Kill(TweenId id, bool complete) {
    return Engine::Current().Tweens().Kill(id, complete);
}

bool Tweens::IsTweening(TweenId id) {
    return Engine::Current().Tweens().IsTweening(id);
}

}  // namespace oudiro
