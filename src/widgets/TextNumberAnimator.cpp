/*
 * Counts a label between two integers with a tween and can pulse its scale meanwhile. Animate
 * starts the count, tagged with this component, and, if asked, a separate pulse that a delayed
 * routine stops and eases back to scale 1. Every count step goes through Set, which formats the
 * text and records the number for a later AnimateFromLastNumber.
 */
#include "widgets/TextNumberAnimator.h"

#include <cmath>

#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"
#include "runtime/Routine.h"

namespace oudiro {

namespace {
// A forever pulse is one long linear tween that restarts when it ends; an hour keeps the float
// progress precise to well under a frame.
constexpr float PulseSpan = 3600;
}  // namespace

std::string TextNumberAnimator::Format(int value, std::optional<int> maxValue, bool alwaysShowSign,
                                       bool hideZero) {
    // The sign rule wins over the maximum: 5 of 10 shows as "+5".
    if (alwaysShowSign && value > 0) return "+" + std::to_string(value);
    if (value == 0 && hideZero) return {};
    if (maxValue) return std::to_string(value) + "/" + std::to_string(*maxValue);
    return std::to_string(value);
}

void TextNumberAnimator::Set(int value, std::optional<int> maxValue) {
    if (Text* t = textField.Get()) t->SetText(Format(value, maxValue, alwaysShowSign, hideZero));
    // Updated on every step of a count, so after an interruption the next one can go on from the
    // number last shown.
    lastNumber = value;
}

// Leaves lastNumber alone, so the next count still starts from the last number set.
void TextNumberAnimator::SetText(const std::string& text) {
    if (Text* t = textField.Get()) t->SetText(text);
}

void TextNumberAnimator::StartPulse() {
    RectTransform& rt = Transform();
    const float up = scaleUpDuration, down = scaleDownDuration, factor = scaleUpFactor;
    const float period = up + down;
    WeakRef<TextNumberAnimator> self = MakeWeak(this);
    // Running linearly from 0 to PulseSpan in PulseSpan seconds makes the tweened value the
    // elapsed seconds.
    pulse = Tweens::To([] { return 0.0f; },
                       [&rt, up, down, period, factor](float elapsed) {
                           // A yoyo: up then down, then the same played backwards.
                           float phase = period > 0 ? std::fmod(elapsed, 2 * period) : 0;
                           // With both durations 0.06 the period is 0.12, so an elapsed 0.15 folds
                           // back to 0.09: halfway down, a scale of 1.125 for a factor of 1.25.
                           if (phase > period) phase = 2 * period - phase;
                           const float s = phase < up
                                               ? 1 + (factor - 1) * (up > 0 ? phase / up : 1)
                                               : factor + (1 - factor) * (down > 0 ? (phase - up) / down : 1);
                           rt.localScale = {s, s, s};
                       },
                       PulseSpan, PulseSpan)
                .SetEase(Ease::Linear)
                .SetTarget(Object().Watch())
                .OnComplete([self] {
                    if (TextNumberAnimator* a = self.Get()) a->StartPulse();
                });
}

Tween TextNumberAnimator::Animate(int startingNumber, int targetNumber, bool scale, float duration,
                                  bool linear, std::optional<int> maxValue) {
    // An earlier count still running would write to the same label, so it is killed first.
    Tweens::Kill(this);
    // The pulse must end early enough to settle within the count: with 0.06 and a duration of 2 it
    // stops at 1.88 s. A shorter duration than this test allows would leave no positive delay.
    if (startingNumber != targetNumber && scale && duration > 2 * scaleUpDuration) {
        StartPulse();
        // The routine holds its own handle, because a later Animate may replace the member before
        // the delay is over.
        Tween started = pulse;
        WeakRef<TextNumberAnimator> self = MakeWeak(this);
        Routine::Target(Object()).Delay(duration - 2 * scaleUpDuration, [self, started]() mutable {
            started.Kill();
            TextNumberAnimator* a = self.Get();
            if (!a) return;
            Tweens::Scale(a->Transform(), 1, a->scaleDownDuration);
        });
    }
    WeakRef<TextNumberAnimator> self = MakeWeak(this);
    const float from = static_cast<float>(startingNumber);
    // Both lambdas outlive this call, so they share the running value on the heap.
    auto count = std::make_shared<float>(from);
    return Tweens::To([count] { return *count; },
                      [self, count, maxValue](float v) {
                          *count = v;
                          // Rounds to the nearest integer, halves away from zero, so 2.5 shows as
                          // 3.
                          if (TextNumberAnimator* a = self.Get())
                              a->Set(static_cast<int>(std::lround(v)), maxValue);
                      },
                      static_cast<float>(targetNumber), duration)
        .SetEase(linear ? Ease::Linear : Ease::OutSine)
        .SetId(this)
        .SetTarget(Object().Watch());
}

}  // namespace oudiro
