#pragma once

#include <cstddef>
#include <vector>

namespace oudiro {

// Per-seat count of missed turns; the driver sits a person out when the count reaches the limit.
//
//   PlayerTimeoutTracker t(4, 2);
//   t.TimeoutPlayer(1);  // false
//   t.TimeoutPlayer(1);  // true: the limit is reached now, and only now
//   t.TimeoutPlayer(1);  // false, still timed out
class PlayerTimeoutTracker {
public:
    PlayerTimeoutTracker(int maxPlayers, int maxTimeouts);

    // Counts one time-out; true exactly when the count now equals the limit.
    bool TimeoutPlayer(int playerIndex);
    bool IsPlayerTimedOut(int playerIndex) const;
    // Starts the seat again at -gracePeriodAmount: the next that many time-outs only bring it back to 0.
    void ResetPlayer(int playerIndex, int gracePeriodAmount);

private:
    size_t Index(int playerIndex) const;

    int _maxTimeouts;
    std::vector<int> _playerTimeouts;
};

}  // namespace oudiro
