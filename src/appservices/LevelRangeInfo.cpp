/*
 * Measures where an experience value sits in its band, widening to 64 bits before subtracting so
 * bounds far apart cannot overflow.
 */
#include "appservices/LevelRangeInfo.h"

#include <algorithm>
#include <limits>

namespace oudiro {

float LevelRangeInfo::levelProgress() const {
    // Equal bounds would make the divisor below zero.
    if (minXP == maxXP) return 1.0f;
    float p = static_cast<float>(int64_t{currentXP} - minXP) / static_cast<float>(int64_t{maxXP} - minXP);
    return std::clamp(p, 0.0f, 1.0f);
}

int32_t LevelRangeInfo::xpRequiredUntilNextLevel() const {
    int64_t v = int64_t{maxXP} - currentXP + 1;
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace oudiro
