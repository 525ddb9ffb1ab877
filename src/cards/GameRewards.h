#pragma once

namespace oudiro {

// What a finished match gave a player, as the rewards view shows it.
struct GameRewards {
    int coinReward = 0;
    int xpReward = 0;
    int rankChange = 0;
};

}  // namespace oudiro
