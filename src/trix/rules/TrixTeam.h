#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "cards/LegacyPlayer.h"
#include "trix/rules/Team.h"

namespace oudiro {

// The team of a Trix game; it adds nothing to Team, so it may be kept in a list of Team.
class TrixTeam : public Team {
public:
    explicit TrixTeam(std::string teamName) : Team(std::move(teamName)) {}

    // A team of the seats in `players` (any LegacyPlayer kind, e.g. TrixPlayer*) whose teamIndex
    // (seat mod 2) is teamIndex, in list order.
    template <class P>
    requires std::is_base_of_v<LegacyPlayer, P>
    static TrixTeam FromPlayers(std::string teamName, const std::vector<P*>& players, int teamIndex) {
        TrixTeam team(std::move(teamName));
        for (P* p : players)
            if (p != nullptr && p->teamIndex() == teamIndex) team.playersInTeam.push_back(p);
        return team;
    }
};

}  // namespace oudiro
