#pragma once

#include "engine/Liveness.h"
#include "engine/assets/FieldCodec.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

namespace oudiro {

// The progress bar of the loading overlay: a slider from 0 to 1 with a percentage label, faded in
// and out with its canvas group. Embedded in its owner's fields; its object is the canvas group's.
class ProgressSliderPanel {
public:
    WeakRef<CanvasGroup> canvasGroup;
    WeakRef<Slider> slider;
    WeakRef<Text> label;
    WeakRef<Text> extraText;
    Ease progressTweenEase = Ease::OutQuint;
    float progressTweenDuration = 1;
    float progressFadeDuration = 0.2f;

    bool isVisible() const;
    void Enable(bool enabled);
    void SetProgress(float progress);
    void AnimateProgress(float progress);
    void EnableExtraText(bool enabled);
};

template <>
struct RecordFields<ProgressSliderPanel> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("canvasGroup", &ProgressSliderPanel::canvasGroup);
        f("slider", &ProgressSliderPanel::slider);
        f("label", &ProgressSliderPanel::label);
        f("extraText", &ProgressSliderPanel::extraText);
        f("progressTweenEase", &ProgressSliderPanel::progressTweenEase);
        f("progressTweenDuration", &ProgressSliderPanel::progressTweenDuration);
        f("progressFadeDuration", &ProgressSliderPanel::progressFadeDuration);
    }
};

}  // namespace oudiro
