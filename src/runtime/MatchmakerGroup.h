#pragma once

#include <cstdint>

#include "runtime/TeamPreference.h"

namespace oudiro {

// The group of peers that the matchmaker places together, as the game driver reads it.
class MatchmakerGroup {
public:
    virtual ~MatchmakerGroup() = default;
    virtual std::int32_t PeerCount() const = 0;
    // The team preference of the peer at peerIndex (below PeerCount).
    virtual TeamPreference GetTeamPreference(std::int32_t peerIndex) const = 0;
    // Exchanges the two sides of every member (a match may seat the group the other way round).
    virtual void SwapTeams() {}
};

}  // namespace oudiro
