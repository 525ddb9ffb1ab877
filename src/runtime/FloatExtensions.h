#pragma once

#include <cstdint>

namespace oudiro {

class FloatExtensions {
public:
    // from2 + (value - from1) / (to1 - from1) * (to2 - from2) in single precision, truncated toward
    // zero; not clamped to from2..to2. from1 equal to to1 is not a valid use. A result outside the
    // 32-bit range (or not a number) gives INT32_MIN, as the hardware conversion does.
    static std::int32_t Remap(float value, float from1, float to1, float from2, float to2);
};

}  // namespace oudiro
