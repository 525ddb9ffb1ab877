#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// A label that counts from one integer to another, pulsing its scale while it counts. Scores,
// coins, timers and rewards use it.
//
//   animator.AnimateFromLastNumber(coins, true);  // counts over 2 s from what it showed
class TextNumberAnimator : public Component {
public:
    WeakRef<Text> textField;
    float scaleUpDuration = 0.06f;
    float scaleDownDuration = 0.06f;
    float scaleUpFactor = 1.25f;
    bool alwaysShowSign = false;
    bool hideZero = false;
    int lastNumber = 0;

    Text* TextField() const { return textField.Get(); }
    // The text by the first rule that applies: "+n" with the sign, "" for a hidden zero,
    // "v/max", the number.
    static std::string Format(int value, std::optional<int> maxValue, bool alwaysShowSign, bool hideZero);
    void Set(int value, std::optional<int> maxValue = std::nullopt);
    void SetText(const std::string& text);
    Tween Animate(int startingNumber, int targetNumber, bool scale, float duration = 2, bool linear = false,
                  std::optional<int> maxValue = std::nullopt);
    Tween AnimateFromLastNumber(int targetNumber, bool scale, float duration = 2, bool linear = false,
                                std::optional<int> maxValue = std::nullopt) {
        return Animate(lastNumber, targetNumber, scale, duration, linear, maxValue);
    }
    void ResetLastNumber(int num) { lastNumber = num; }
    // The running pulse (empty when none); its scheduled stop kills it.
    const Tween& Pulse() const { return pulse; }

private:
    void StartPulse();
    Tween pulse;
};

}  // namespace oudiro
