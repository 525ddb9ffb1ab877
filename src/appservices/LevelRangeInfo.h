#pragma once

#include <cstdint>

namespace oudiro {

// The level band that an experience value falls in.
// Example: LevelRangeInfo(3, 150, 100, 199).xpRequiredUntilNextLevel() == 50.
struct LevelRangeInfo {
    int32_t level = 0;
    int32_t currentXP = 0;
    int32_t minXP = 0;
    int32_t maxXP = 0;

    LevelRangeInfo() = default;
    LevelRangeInfo(int32_t level, int32_t currentXP, int32_t minXP, int32_t maxXP)
        : level(level), currentXP(currentXP), minXP(minXP), maxXP(maxXP) {}

    // 1 when the band's bounds are equal, otherwise the share of the band covered, within [0, 1].
    float levelProgress() const;
    // maxXP is the last value of the band, so one more point reaches the next level.
    int32_t xpRequiredUntilNextLevel() const;

    friend bool operator==(const LevelRangeInfo&, const LevelRangeInfo&) = default;
};

}  // namespace oudiro
