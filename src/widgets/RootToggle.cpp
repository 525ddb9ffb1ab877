/*
 * Swaps two content roots whenever the toggle's value changes. The root to show is activated first
 * in each case; the other is switched off at once, or at the end of its fade-out when the change
 * is animated. Animation needs both a resize element and an object active in the hierarchy.
 */
#include "widgets/RootToggle.h"

#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"

namespace oudiro {

void RootToggle::Awake() {
    // This only listens for changes; the roots keep their initial state until the value changes or
    // UpdateEnabledRoot is called.
    subscription = onValueChanged.Add([this](bool on) { UpdateEnabledRoot(on); });
}

void RootToggle::UpdateEnabledRoot(bool isOn) {
    EngineObject* enabledRoot = (isOn ? onRoot : offRoot).Get();
    EngineObject* disabledRoot = (isOn ? offRoot : onRoot).Get();
    if (enabledRoot) enabledRoot->SetActive(true);
    LayoutElement* resize = resizeElement.Get();
    if (!resize) {
        if (disabledRoot) disabledRoot->SetActive(false);
        return;
    }
    if (Object().ActiveInHierarchy()) {
        AnimateToggleRoot(isOn);
        return;
    }
    // While inactive, the toggle takes the end state of the animation directly: alphas, preferred
    // size and active roots.
    if (CanvasGroup* shown = (isOn ? onCanvas : offCanvas).Get()) shown->alpha = 1;
    if (CanvasGroup* hidden = (isOn ? offCanvas : onCanvas).Get()) hidden->alpha = 0;
    if (enabledRoot) {
        const Vector2 size = enabledRoot->Transform().Size();
        resize->preferredWidth = size.x;
        resize->preferredHeight = size.y;
    }
    if (disabledRoot) disabledRoot->SetActive(false);
}

void RootToggle::AnimateToggleRoot(bool isOn) {
    // An earlier sequence carries this same ID. Left running after a quick flip back, its fade-out
    // would end by switching off the root that has just been enabled.
    Tweens::Kill(this);
    // The parts overlap by their insert times. With the defaults the old root fades from 0 to 0.2
    // s, the new one from 0.2 to 0.7 s, and the resize runs from 0.1 to 0.7 s.
    Sequence sequence = Tweens::MakeSequence();
    sequence.SetId(this);
    if (CanvasGroup* shown = (isOn ? onCanvas : offCanvas).Get())
        sequence.Insert(fadeInDelay, Tweens::Fade(*shown, 1, fadeInDuration));
    if (CanvasGroup* hidden = (isOn ? offCanvas : onCanvas).Get()) {
        // Held weakly because the root may be destroyed before the fade completes.
        WeakRef<EngineObject> disabledRoot = isOn ? offRoot : onRoot;
        sequence.Insert(fadeOutDelay, Tweens::Fade(*hidden, 0, fadeOutDuration).OnComplete([disabledRoot] {
            if (EngineObject* root = disabledRoot.Get()) root->SetActive(false);
        }));
    }
    LayoutElement* resize = resizeElement.Get();
    EngineObject* enabledRoot = (isOn ? onRoot : offRoot).Get();
    if (resize && enabledRoot) {
        // The size is read once, so changes to the root during the animation are not followed.
        const Vector2 size = enabledRoot->Transform().Size();
        sequence.Insert(resizeDelay,
                        Tweens::To([resize] { return resize->preferredWidth; },
                                   [resize](float v) { resize->preferredWidth = v; }, size.x, resizeDuration)
                            .SetEase(resizeEase)
                            .SetTarget(resize->Watch()));
        sequence.Insert(resizeDelay,
                        Tweens::To([resize] { return resize->preferredHeight; },
                                   [resize](float v) { resize->preferredHeight = v; }, size.y, resizeDuration)
                            .SetEase(resizeEase)
                            .SetTarget(resize->Watch()));
    }
}

}  // namespace oudiro
