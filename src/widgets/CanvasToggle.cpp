/*
 * Switches between two canvas groups, fading them or setting their alpha at once, and takes the
 * hidden one out of use only when its fade is over.
 */
#include "widgets/CanvasToggle.h"

#include <functional>

#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"

namespace oudiro {

void CanvasToggle::SetIsOn(bool value) {
    if (value == isOn) return;
    AnimateCanvas(value, Enabled());
    // Awake copies defaultState into isOn, so storing the value here keeps a change made before
    // Awake from being lost.
    defaultState = value;
    isOn = value;
}

void CanvasToggle::AnimateCanvas(bool state, bool animate) {
    CanvasGroup* shown = (state ? onCanvas : offCanvas).Get();
    WeakRef<CanvasGroup> hiddenRef = state ? offCanvas : onCanvas;
    if (shown) shown->alpha = 0;
    std::function<void()> finish;
    if (toggleStyle == ObjectToggleStyle::ControlObjectActiveState) {
        if (shown) shown->Object().SetActive(true);
        finish = [hiddenRef] {
            if (CanvasGroup* hidden = hiddenRef.Get()) hidden->Object().SetActive(false);
        };
    } else {
        if (shown) {
            shown->interactable = true;
            shown->blocksRaycasts = true;
        }
        finish = [hiddenRef] {
            if (CanvasGroup* hidden = hiddenRef.Get()) {
                hidden->interactable = false;
                hidden->blocksRaycasts = false;
            }
        };
    }
    // Stops the fades of an earlier switch. Otherwise its finish step could disable the group that
    // is now being shown.
    Tweens::Kill(this);
    CanvasGroup* hidden = hiddenRef.Get();
    if (animate) {
        if (hidden)
            Tweens::Fade(*hidden, 0, fadeDuration).SetId(this).OnComplete(finish);
        else
            finish();
        // With a fade of 0.2 s and crossFadeAmount 0.25, the fade-in starts after 0.15 s and
        // overlaps the last 0.05 s of the fade-out.
        if (shown)
            Tweens::Fade(*shown, 1, fadeDuration).SetDelay(fadeDuration * (1 - crossFadeAmount)).SetId(this);
        return;
    }
    if (hidden) hidden->alpha = 0;
    if (shown) shown->alpha = 1;
    finish();
}

}  // namespace oudiro
