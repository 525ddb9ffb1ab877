#include "views/ViewTransitions.h"

#include <stdexcept>

#include "engine/tween/Tweens.h"

namespace oudiro::Loomwork {

namespace {
CanvasGroup& Required(const WeakRef<CanvasGroup>& g) {
    CanvasGroup* group = g.Get();
    if (!group) throw std::logic_error("PopUpTransition has no canvas group");
    return *group;
}

std::string TextOf(const ViewTransitions::CustomTransition::Tweener& f) {
    return f ? f.target_type().name() : "null";
}
}  // namespace

void ViewTransitions::SlideTransition::AnimateViewIn(View& view, std::function<void()> onComplete) {
    Tweens::Kill(&view);
    Tween t =
        LoomworkViewTransitions::DoSlideFrom(view, FromDirection, duration, slideOffset.x, slideOffset.y, 10)
            .SetEase(fadeEase)
            .SetId(&view)
            .OnComplete(std::move(onComplete));
    if (inDelay) t.SetDelay(*inDelay);
}

void ViewTransitions::SlideTransition::AnimateViewOut(View& view, std::function<void()> onComplete) {
    Tweens::Kill(&view);
    Tween t =
        LoomworkViewTransitions::DoSlideTo(view, FromDirection, duration, slideOffset.x, slideOffset.y, 10)
            .SetEase(fadeEase)
            .SetId(&view)
            .OnComplete(std::move(onComplete));
    if (outDelay) t.SetDelay(*outDelay);
}

void ViewTransitions::PopUpTransition::AnimateViewIn(View& view, std::function<void()> onComplete) {
    CanvasGroup& group = Required(canvasGroup);
    Tweens::Kill(&view);
    if (initializeBeforeAnimatingIn) group.alpha = 0;
    Sequence s = Tweens::MakeSequence();
    s.SetId(&view);
    s.Insert(0, Tweens::Fade(group, 1, 0.3f * duration).SetEase(fadeEase));
    view.rectTransform().localScale = {0.8f, 0.8f, 0.8f};
    s.Insert(0, Tweens::Scale(view.rectTransform(), 1, duration).SetEase(scaleEase));
    s.AppendCallback(std::move(onComplete));
    if (inDelay) s.SetDelay(*inDelay);
}

void ViewTransitions::PopUpTransition::AnimateViewOut(View& view, std::function<void()> onComplete) {
    CanvasGroup& group = Required(canvasGroup);
    Tweens::Kill(&view);
    Sequence s = Tweens::MakeSequence();
    s.SetId(&view);
    s.Insert(0, Tweens::Scale(view.rectTransform(), 0.8f, duration).SetEase(scaleEase));
    s.Insert(0, Tweens::Fade(group, 0, 0.4f * duration).SetEase(fadeEase));
    s.AppendCallback(std::move(onComplete));
    if (outDelay) s.SetDelay(*outDelay);
}

void ViewTransitions::CustomTransition::AnimateViewIn(View&, std::function<void()> onComplete) {
    if (!inTweener) {
        if (onComplete) onComplete();
        return;
    }
    inTweener().OnComplete(std::move(onComplete));
}

void ViewTransitions::CustomTransition::AnimateViewOut(View&, std::function<void()> onComplete) {
    if (!outTweener) {
        if (onComplete) onComplete();
        return;
    }
    outTweener().OnComplete(std::move(onComplete));
}

std::string ViewTransitions::CustomTransition::ToString() const {
    return "[CustomTransition] in " + TextOf(inTweener) + " out " + TextOf(outTweener);
}

}  // namespace oudiro::Loomwork
