#pragma once

#include <cstdint>

namespace oudiro {

// The standard easing equations. Unset takes the library default (OutQuad).
enum class Ease : std::uint8_t {
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

constexpr Ease DefaultEase = Ease::OutQuad;

// The eased progress for t from 0 to 1 (0 at 0, 1 at 1; back and elastic overshoot between).
float Evaluate(Ease ease, float t);

}  // namespace oudiro
