#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "cards/profile/RankInfo.h"
#include "cloud/progression/LeaderboardService.h"
#include "cloud/progression/SeasonService.h"

namespace oudiro {

// Where the season and leaderboard screens find what they call: the season and leaderboard
// services, the signed-in player, the friends list, analytics and the shell's error popup. By
// default all come from the shell's cloud root; a test installs its own.
struct ProgressionServices {
    std::function<ISeasonService*()> seasons;
    std::function<ILeaderboardService*()> leaderboards;
    std::function<std::optional<int32_t>()> ownUserID;
    std::function<std::set<int32_t>()> friendIDs;
    std::function<void(const std::string&)> reportView;
    // "Error" over the text as given, untranslated.
    std::function<void(const std::string&)> showUntranslatedError;
    // The signed-in player's rank; none offline.
    std::function<std::optional<RankInfo>()> ownRankInfo;
    std::function<bool()> mustResolveSeasonReward;
    // The own profile refetched: the given ProfileFlags, or everything.
    std::function<void(std::optional<int32_t> flags)> refreshProfile;
    // A row's tap: the player's profile in the profile popup.
    std::function<void(int32_t userID, const std::string& friendlyName)> showProfile;

    static ProgressionServices& Current();
    // Back to the shell's own services.
    static void Reset();
    static ProgressionServices FromShell();
};

}  // namespace oudiro
