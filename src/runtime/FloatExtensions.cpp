#include "runtime/FloatExtensions.h"

#include <cmath>
#include <limits>

namespace oudiro {

std::int32_t FloatExtensions::Remap(float value, float from1, float to1, float from2, float to2) {
    const float delta = value - from1;
    const float span = to1 - from1;
    const float ratio = delta / span;
    const float scaled = ratio * (to2 - from2);
    const float result = from2 + scaled;
    // Float to int is undefined outside the range in C++; keep the hardware's answer instead.
    if (!(result > -2147483649.0f && result < 2147483648.0f)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(result);
}

}  // namespace oudiro
