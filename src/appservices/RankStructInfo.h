#pragma once

#include <cstdint>
#include <string>

namespace oudiro {

// One player's place on the rank ladder, as the rewards, profile and leaderboard views show it.
// Sprite is the name of the rank's sprite.
class RankStructInfo {
public:
    int32_t RankNumber = 1;  // 1-based
    int32_t CurrentStars = 0;
    int32_t MinimumStars = 0;
    int32_t MaximumStars = 0;
    std::string Sprite;

    RankStructInfo() = default;
    RankStructInfo(int32_t rankNumber, int32_t currentStars, int32_t minimumStars, int32_t maximumStars,
                   std::string sprite)
        : RankNumber(rankNumber),
          CurrentStars(currentStars),
          MinimumStars(minimumStars),
          MaximumStars(maximumStars),
          Sprite(std::move(sprite)) {}

    int32_t StarsRequiredUntilNextLevel() const;
    // 0 when the rank's bounds are equal, otherwise the share of the rank covered, within [0, 1].
    float Progress() const;
};

}  // namespace oudiro
