#include "engine/tween/Tweens.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

namespace {

Tween Start(std::shared_ptr<detail::TweenCore> core, float duration) {
    core->duration = std::max(0.0f, duration);
    Engine::Current().Tweens().Add(core);
    return Tween(std::move(core));
}

Tween FloatTween(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    auto core = std::make_shared<detail::TweenCore>();
    auto start = std::make_shared<float>(0);
    core->begin = [get, start] { *start = get(); };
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

}  // namespace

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
