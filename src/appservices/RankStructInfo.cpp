/*
 * Measures a player's stars against the bounds of the rank, subtracting in 64 bits so that extreme
 * int32 values cannot overflow.
 */
#include "appservices/RankStructInfo.h"

#include <algorithm>
#include <limits>

namespace oudiro {

int32_t RankStructInfo::StarsRequiredUntilNextLevel() const {
    // Negative once the stars pass the maximum: 12 stars with a maximum of 10 give -2.
    int64_t v = int64_t{MaximumStars} - CurrentStars;
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

float RankStructInfo::Progress() const {
    if (MinimumStars == MaximumStars) return 0.0f;
    // With bounds 10 and 20, 15 stars give 0.5.
    float p = static_cast<float>(int64_t{CurrentStars} - MinimumStars) /
              static_cast<float>(int64_t{MaximumStars} - MinimumStars);
    return std::clamp(p, 0.0f, 1.0f);
}

}  // namespace oudiro
