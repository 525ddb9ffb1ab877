/*
 * Starts a fade of the global cover and schedules the completion callback by time, independently
 * of the fade itself. The view passed in is not used.
 */
#include "visuals/SceneFadeTransition.h"

#include "runtime/Routine.h"

namespace oudiro::Animations {

namespace {
void CompleteAfter(float seconds, std::function<void()> onComplete) {
    if (onComplete) Routine::GlobalDelay(seconds, std::move(onComplete));
}
}  // namespace

void SceneFadeTransition::AnimateViewIn(Loomwork::View&, std::function<void()> onComplete) {
    // Fading the cover out is what reveals the view coming in.
    Loomwork::FadeView::FadeSceneOut(duration);
    // A duration of 0.35 with an inDelay of 0.2 completes after 0.55 seconds; an unset delay
    // counts as 0.
    CompleteAfter(duration + inDelay.value_or(0), std::move(onComplete));
}

void SceneFadeTransition::AnimateViewOut(Loomwork::View&, std::function<void()> onComplete) {
    Loomwork::FadeView::FadeSceneIn(duration);
    CompleteAfter(duration + outDelay.value_or(0), std::move(onComplete));
}

}  // namespace oudiro::Animations
