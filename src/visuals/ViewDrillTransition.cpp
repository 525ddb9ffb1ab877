#include "visuals/ViewDrillTransition.h"

#include "engine/EngineObject.h"
#include "engine/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace oudiro {

namespace {
Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
}  // namespace

Tween ViewDrillTransition::AnimateView(Loomwork::View& view, bool animateIn, bool animateUp) {
    RectTransform& rt = view.rectTransform();
    CanvasGroup* group = view.Group();
    float shift = animateIn && animateUp ? drillDownShiftYAmountDown : drillDownShiftYAmountUp;
    if (!animateUp) shift = -shift;
    const Vector2 original = rt.anchoredPosition;
    if (animateIn) {
        if (group) group->alpha = 0;
        rt.localScale = animateUp ? drillDownMinSize : drillDownMaxSize;
        rt.anchoredPosition = {rt.anchoredPosition.x, -shift};
    }
    const Vector3 fromScale = rt.localScale;
    const Vector3 toScale = animateIn   ? Vector3::One()
                            : animateUp ? Vector3{1.2f, 1.2f, 1.2f}
                                        : Vector3{0.8f, 0.8f, 0.8f};
    const float fromY = rt.anchoredPosition.y;
    auto progress = std::make_shared<float>(0.0f);
    Tween move = Tweens::To([progress] { return *progress; },
                            [&rt, progress, fromScale, toScale, fromY, shift](float p) {
                                *progress = p;
                                rt.localScale = Lerp(fromScale, toScale, p);
                                rt.anchoredPosition.y = fromY + shift * p;
                            },
                            1, transitionTime)
                     .SetEase(transitionScaleEase)
                     .SetTarget(view.Object().Watch());
    Sequence s = Tweens::MakeSequence();
    const float start = animateIn ? viewTransitionDelay : 0;
    s.Insert(start, move);
    if (group) s.Insert(start, Tweens::Fade(*group, animateIn ? 1 : 0, transitionTime).SetEase(Ease::Linear));
    if (!animateIn)
        s.AppendCallback([&rt, original] {
            rt.localScale = Vector3::One();
            rt.anchoredPosition = original;
        });
    s.SetTarget(view.Object().Watch());
    return s;
}

}  // namespace oudiro
