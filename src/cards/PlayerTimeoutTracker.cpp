/*
 * Keeps one time-out counter per seat in a vector sized once by the constructor, and reaches it
 * through Index, which throws for an unknown seat.
 */
#include "cards/PlayerTimeoutTracker.h"

#include <stdexcept>
#include <string>

namespace oudiro {

// A maxPlayers of zero or less gives no seats, so Index then refuses every number.
PlayerTimeoutTracker::PlayerTimeoutTracker(int maxPlayers, int maxTimeouts)
    : _maxTimeouts(maxTimeouts), _playerTimeouts(maxPlayers > 0 ? static_cast<size_t>(maxPlayers) : 0, 0) {}

// A seat number comes from the driver or a peer's request; an unknown one is refused, not indexed.
size_t PlayerTimeoutTracker::Index(int playerIndex) const {
    if (playerIndex < 0 || static_cast<size_t>(playerIndex) >= _playerTimeouts.size())
        throw std::out_of_range("no seat " + std::to_string(playerIndex) + " in the time-out tracker");
    return static_cast<size_t>(playerIndex);
}

bool PlayerTimeoutTracker::TimeoutPlayer(int playerIndex) {
    int& count = _playerTimeouts[Index(playerIndex)];
    ++count;
    return count == _maxTimeouts;
}

bool PlayerTimeoutTracker::IsPlayerTimedOut(int playerIndex) const {
    return _playerTimeouts[Index(playerIndex)] >= _maxTimeouts;
}

void PlayerTimeoutTracker::ResetPlayer(int playerIndex, int gracePeriodAmount) {
    // With a limit of 2, ResetPlayer(1, 2) starts at -2, and the fourth time-out returns true.
    _playerTimeouts[Index(playerIndex)] = -gracePeriodAmount;
}

}  // namespace oudiro
