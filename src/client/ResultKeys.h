#pragma once

#include <string>

#include "gameserver/matchmaking/MatchmakerProtocol.h"

namespace oudiro {

// The translation keys of the game server's answers, built from the enumerator's name (never its
// number): "OneTime/MatchmakingResult.TeamIsFull", "OneTime/InviteResult_PlayerOffline". A value
// outside the enumeration gives the name "Unknown".
struct ResultKeys {
    static std::string Of(MatchmakingResult result) {
        return std::string("OneTime/MatchmakingResult.") + ToString(result);
    }
    static std::string Of(InviteResult result) {
        return std::string("OneTime/InviteResult_") + ToString(result);
    }
};

}  // namespace oudiro
