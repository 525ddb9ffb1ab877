/*
 * Runs a card's show sequence as one coroutine in which the fades are started but not awaited, so
 * the fade in overlaps Animate.
 */
#include "widgets/NotificationBaseView.h"

#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"

namespace oudiro {

EngineRoutine NotificationBaseView::ShowAnimated(Notifications notification) {
    if (CanvasGroup* card = mainCanvasGroup.Get()) {
        card->Object().SetActive(true);
        card->alpha = 0;
        Tweens::Fade(*card, 1, 1);
    }
    co_await Animate(notification);
    if (CanvasGroup* card = mainCanvasGroup.Get()) {
        // The completion callback can run after this view is gone, so it holds a weak reference.
        WeakRef<CanvasGroup> ref = mainCanvasGroup;
        Tweens::Fade(*card, 0, 1).OnComplete([ref] {
            if (CanvasGroup* c = ref.Get()) c->Object().SetActive(false);
        });
    }
    co_await WaitForSeconds{0.4};
}

}  // namespace oudiro
