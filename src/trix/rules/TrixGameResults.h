#pragma once

#include <vector>

#include "runtime/OrderedMap.h"
#include "trix/rules/TrixPlayerRewards.h"

namespace oudiro {

class TrixOptions;
class TrixPlayer;

// The finish places at the end of a game, one rewards record per seat (rewards left at 0), kept in
// standings order. Team game: the leading team's two seats First, the other two Second.
class TrixGameResults {
public:
    OrderedMap<TrixPlayer*, TrixPlayerRewards> playerResults;

    TrixGameResults(const std::vector<TrixPlayer*>& players, const TrixOptions& options);

    // Throws std::out_of_range for a player who is not a seat of the game.
    TrixPlayerRewards& operator[](TrixPlayer* player) { return playerResults.at(player); }
    const TrixPlayerRewards& operator[](TrixPlayer* player) const { return playerResults.at(player); }
};

}  // namespace oudiro
