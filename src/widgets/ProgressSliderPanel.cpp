/*
 * Drives a progress bar through weak references that are resolved at each use, so a missing widget
 * just skips its part. The fade is registered under the canvas group and the progress tween under
 * the slider, so killing one leaves the other running.
 */
#include "widgets/ProgressSliderPanel.h"

#include <string>

#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"

namespace oudiro {

bool ProgressSliderPanel::isVisible() const {
    CanvasGroup* g = canvasGroup.Get();
    return g && g->Object().ActiveSelf();
}

void ProgressSliderPanel::Enable(bool enabled) {
    CanvasGroup* g = canvasGroup.Get();
    if (!g) return;
    g->Object().SetActive(enabled);
    // Starting from 0 lets the fade-in cover its whole range even if the group was left opaque.
    if (enabled) g->alpha = 0;
    if (Slider* s = slider.Get()) s->SetValue(0);
    Tweens::Fade(*g, enabled ? 1.0f : 0.0f, progressFadeDuration).SetId(g);
}

void ProgressSliderPanel::SetProgress(float progress) {
    // Moves the bar only; the percentage text is written by AnimateProgress.
    if (Slider* s = slider.Get()) s->SetValue(progress);
}

void ProgressSliderPanel::AnimateProgress(float progress) {
    Slider* s = slider.Get();
    if (!s) return;
    // Two tweens must not write the same slider. The new one starts from the value the old one had
    // reached, and a value of 0.996 on the way reads "99%".
    Tweens::Kill(s);
    WeakRef<Slider> sw = slider;
    WeakRef<Text> lw = label;
    Tweens::To([sw] { return sw.Get() ? sw.Get()->Value() : 0.0f; },
               [sw, lw](float v) {
                   if (Slider* sl = sw.Get()) sl->SetValue(v);
                   // Truncated, so a bar not yet full never reads 100%.
                   if (Text* t = lw.Get()) t->SetText(std::to_string(static_cast<int>(v * 100)) + "%");
               },
               progress, progressTweenDuration)
        .SetEase(progressTweenEase)
        .SetId(s)
        .SetTarget(s->Object().Watch());
}

void ProgressSliderPanel::EnableExtraText(bool enabled) {
    if (Text* t = extraText.Get()) t->Object().SetActive(enabled);
}

}  // namespace oudiro
