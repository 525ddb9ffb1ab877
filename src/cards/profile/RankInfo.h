#pragma once

#include <cstdint>

namespace oudiro {

// A player's rank record as the backend reports it. Only the score is read by the game so far;
// the account layer grows the rest (rank level, season) when it needs them.
struct RankInfo {
    int32_t score = 0;
};

}  // namespace oudiro
