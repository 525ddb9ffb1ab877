/*
 * Maps linear progress to eased progress with one closed formula per curve and no state between
 * calls. Inputs at or beyond the ends are answered first, so the formulas are written for values
 * strictly between 0 and 1. In-out curves join an accelerating half and its mirror at 0.5.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace oudiro {

namespace {
constexpr float Pi = std::numbers::pi_v<float>;
// Sets how far the back curves overshoot: with this value OutBack peaks at about 1.1, near x =
// 0.58, before settling at 1.
constexpr float C1 = 1.70158f;
constexpr float C2 = C1 * 1.525f;
constexpr float C3 = C1 + 1;
// Gives the sine over x * 10 a period of 3, so InElastic and OutElastic swing once every 0.3 of
// progress.
constexpr float C4 = (2 * Pi) / 3;
constexpr float C5 = (2 * Pi) / 4.5f;

float OutBounce(float x) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (x < 1 / d1) return n1 * x * x;
    if (x < 2 / d1) {
        x -= 1.5f / d1;
        return n1 * x * x + 0.75f;
    }
    if (x < 2.5f / d1) {
        x -= 2.25f / d1;
        return n1 * x * x + 0.9375f;
    }
    x -= 2.625f / d1;
    return n1 * x * x + 0.984375f;
}

float InOutPow(float x, float p) {
    // Both halves reach 0.5 in the middle; for p = 2, x = 0.25 gives 0.125 and x = 0.75 gives
    // 0.875.
    return x < 0.5f ? std::pow(2.0f, p - 1) * std::pow(x, p) : 1 - std::pow(-2 * x + 2, p) / 2;
}
}  // namespace

float Evaluate(Ease ease, float x) {
    // Without these exits InExpo would start at 2^-10 instead of 0, and InCirc would take the root
    // of a negative number past 1.
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return x;
        case Ease::InSine:
            return 1 - std::cos((x * Pi) / 2);
        case Ease::OutSine:
            return std::sin((x * Pi) / 2);
        case Ease::InOutSine:
            return -(std::cos(Pi * x) - 1) / 2;
        case Ease::InQuad:
            return x * x;
        // TweenCore::SetPosition swaps Unset for DefaultEase before calling, so this label serves
        // direct callers and must agree with that constant.
        case Ease::Unset:
        case Ease::OutQuad:
            return 1 - (1 - x) * (1 - x);
        case Ease::InOutQuad:
            return InOutPow(x, 2);
        case Ease::InCubic:
            return x * x * x;
        case Ease::OutCubic:
            return 1 - std::pow(1 - x, 3.0f);
        case Ease::InOutCubic:
            return InOutPow(x, 3);
        case Ease::InQuart:
            return x * x * x * x;
        case Ease::OutQuart:
            return 1 - std::pow(1 - x, 4.0f);
        case Ease::InOutQuart:
            return InOutPow(x, 4);
        case Ease::InQuint:
            return x * x * x * x * x;
        case Ease::OutQuint:
            return 1 - std::pow(1 - x, 5.0f);
        case Ease::InOutQuint:
            return InOutPow(x, 5);
        case Ease::InExpo:
            return std::pow(2.0f, 10 * x - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * x);
        case Ease::InOutExpo:
            return x < 0.5f ? std::pow(2.0f, 20 * x - 10) / 2 : (2 - std::pow(2.0f, -20 * x + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - x * x);
        case Ease::OutCirc:
            return std::sqrt(1 - (x - 1) * (x - 1));
        case Ease::InOutCirc:
            return x < 0.5f ? (1 - std::sqrt(1 - 4 * x * x)) / 2
                            : (std::sqrt(1 - (-2 * x + 2) * (-2 * x + 2)) + 1) / 2;
        case Ease::InElastic:
            return -std::pow(2.0f, 10 * x - 10) * std::sin((x * 10 - 10.75f) * C4);
        case Ease::OutElastic:
            return std::pow(2.0f, -10 * x) * std::sin((x * 10 - 0.75f) * C4) + 1;
        case Ease::InOutElastic:
            return x < 0.5f ? -(std::pow(2.0f, 20 * x - 10) * std::sin((20 * x - 11.125f) * C5)) / 2
                            : (std::pow(2.0f, -20 * x + 10) * std::sin((20 * x - 11.125f) * C5)) / 2 + 1;
        case Ease::InBack:
            return C3 * x * x * x - C1 * x * x;
        case Ease::OutBack:
            return 1 + C3 * std::pow(x - 1, 3.0f) + C1 * std::pow(x - 1, 2.0f);
        case Ease::InOutBack:
            return x < 0.5f ? (std::pow(2 * x, 2.0f) * ((C2 + 1) * 2 * x - C2)) / 2
                            : (std::pow(2 * x - 2, 2.0f) * ((C2 + 1) * (x * 2 - 2) + C2) + 2) / 2;
        case Ease::InBounce:
            // Mirrors OutBounce in both time and height, so the small bounces come first.
            return 1 - OutBounce(1 - x);
        case Ease::OutBounce:
            return OutBounce(x);
        case Ease::InOutBounce:
            return x < 0.5f ? (1 - OutBounce(1 - 2 * x)) / 2 : (1 + OutBounce(2 * x - 1)) / 2;
    }
    return x;
}

}  // namespace oudiro
