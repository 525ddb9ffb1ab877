/*
 * Moves views in and out with tweens and hands the caller's completion on to the end of each one.
 * Slides and pop-ups tag what they build with the view's address and first kill whatever runs
 * under that id, so a new animation of a view replaces the one in progress. A custom transition
 * only calls the function stored for that way, so tagging and killing are left to that function.
 */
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

// Gives the type name of the stored callable, whose spelling depends on the compiler; an empty
// function reads "null".
std::string TextOf(const ViewTransitions::CustomTransition::Tweener& f) {
    return f ? f.target_type().name() : "null";
}

// A custom transition's tween, or at once the completion when it has none for this way.
void Run(const ViewTransitions::CustomTransition::Tweener& tweener, std::function<void()> onComplete) {
    if (!tweener) {
        if (onComplete) onComplete();
        return;
    }
    tweener().OnComplete(std::move(onComplete));
}
}  // namespace

// The slide from or to the edge, made once the view's earlier tweens are killed.
void ViewTransitions::SlideTransition::Slide(View& view, SlideTween slide, const std::optional<float>& delay,
                                             std::function<void()> onComplete) {
    // Has to come before the new tween gets its id, or the kill would take that one too.
    Tweens::Kill(&view);
    Tween t = slide(view, FromDirection, duration, slideOffset.x, slideOffset.y, 10)
                  .SetEase(fadeEase)
                  .SetId(&view)
                  .OnComplete(std::move(onComplete));
    if (delay) t.SetDelay(*delay);
}

void ViewTransitions::SlideTransition::AnimateViewIn(View& view, std::function<void()> onComplete) {
    Slide(view, LoomworkViewTransitions::DoSlideFrom, inDelay, std::move(onComplete));
}

void ViewTransitions::SlideTransition::AnimateViewOut(View& view, std::function<void()> onComplete) {
    Slide(view, LoomworkViewTransitions::DoSlideTo, outDelay, std::move(onComplete));
}

void ViewTransitions::PopUpTransition::AnimateViewIn(View& view, std::function<void()> onComplete) {
    // Checked before the kill, so a missing group throws while the running tweens are still
    // untouched.
    CanvasGroup& group = Required(canvasGroup);
    Tweens::Kill(&view);
    // With the flag off, the fade goes on from the current alpha, for example from a half-finished
    // way out.
    if (initializeBeforeAnimatingIn) group.alpha = 0;
    Sequence s = Tweens::MakeSequence();
    s.SetId(&view);
    // Fade and scale both start at 0: with a duration of 0.5 the fade ends at 0.15 and the scale
    // at 0.5, where the appended callback follows.
    s.Insert(0, Tweens::Fade(group, 1, 0.3f * duration).SetEase(fadeEase));
    // Set directly, so the view already stands at 0.8 while a delay runs.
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
    Run(inTweener, std::move(onComplete));
}

void ViewTransitions::CustomTransition::AnimateViewOut(View&, std::function<void()> onComplete) {
    Run(outTweener, std::move(onComplete));
}

std::string ViewTransitions::CustomTransition::ToString() const {
    return "[CustomTransition] in " + TextOf(inTweener) + " out " + TextOf(outTweener);
}

}  // namespace oudiro::Loomwork
