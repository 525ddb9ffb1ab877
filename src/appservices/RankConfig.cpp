/*
 * Maps a 1-based rank level to a sprite name, with out-of-range levels clamped to the first or
 * last entry.
 */
#include "appservices/RankConfig.h"

#include <algorithm>

namespace oudiro {

std::string RankConfig::GetRankSprite(int32_t rankLevel) const {
    if (rankSprites.empty()) return {};
    // Widened to 64 bits before the subtraction, so the lowest int32 level cannot overflow.
    int64_t index =
        std::clamp<int64_t>(int64_t{rankLevel} - 1, 0, static_cast<int64_t>(rankSprites.size()) - 1);
    return rankSprites[static_cast<size_t>(index)];
}

}  // namespace oudiro
