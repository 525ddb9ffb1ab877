/*
 * Animates an object's scale, tagging each tween with the address of its transform so that a new
 * show or hide kills the one in progress instead of competing for the same scale.
 */
#include "tablescene/TweenUtility.h"

#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"

namespace oudiro {

void TweenUtility::ShowZoom(EngineObject& object, bool show, bool autoActivateDeactivate) {
    RectTransform& rt = object.Transform();
    Tweens::Kill(&rt);
    if (show) {
        if (autoActivateDeactivate) object.SetActive(true);
        // Showing restarts from 0 even if the object is already visible, while hiding shrinks from
        // the current scale.
        rt.localScale = {0, 0, 0};
        Tweens::Scale(rt, 1, zoomDuration).SetEase(Ease::OutSine).SetId(&rt);
        return;
    }
    Tween t = Tweens::Scale(rt, 0, zoomDuration).SetEase(Ease::InSine).SetId(&rt);
    if (autoActivateDeactivate) {
        // The callback holds a plain reference, so the watch has to be asked before the object is
        // touched.
        LivenessWatch watch = object.Watch();
        t.OnComplete([&object, watch] {
            if (watch.IsAlive()) object.SetActive(false);
        });
    }
}

void TweenUtility::ShowPunchZoom(EngineObject& object, float magnitude, bool show,
                                 bool autoActivateDeactivate) {
    if (!show) {
        ShowZoom(object, false, autoActivateDeactivate);
        return;
    }
    RectTransform& rt = object.Transform();
    Tweens::Kill(&rt);
    if (autoActivateDeactivate) object.SetActive(true);
    rt.localScale = {0, 0, 0};
    // With a magnitude of 1.2 the scale goes 0, 1.2, 1 in 0.48 s.
    Sequence s = Tweens::MakeSequence();
    s.Append(Tweens::Scale(rt, magnitude, zoomDuration).SetEase(Ease::OutSine));
    s.Append(Tweens::Scale(rt, 1, zoomDuration).SetEase(Ease::InSine));
    s.SetId(&rt);
}

}  // namespace oudiro
