#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cloud/progression/LeaderboardService.h"

namespace oudiro {

// Season 0, Venue 1: the kind of board a leaderboard popup shows.
using LeaderboardType = CloudUrls::LeaderboardType;

const char* LeaderboardTypeName(LeaderboardType type);
const char* LeaderboardScopeName(LeaderboardScope scope);
// "Leaderboards - {type} - {scope}": the screen name reported to analytics.
std::string LeaderboardAnalyticsName(LeaderboardType type, LeaderboardScope scope);

// The rows a leaderboard popup shows, each with the rank it displays, from the list the backend
// sent: the top ten renumbered unless the player ranks tenth or lower, friends only on a season
// Friends board.
//
//   auto rows = LeaderboardRows::Arrange(scores, LeaderboardType::Season, LeaderboardScope::Global,
//                                        me.userID, {});
namespace LeaderboardRows {

struct Row {
    LeaderboardScore score;
    int32_t shownRank = 0;
    bool own = false;
};

std::vector<Row> Arrange(std::vector<LeaderboardScore> scores, LeaderboardType type, LeaderboardScope scope,
                         std::optional<int32_t> ownUserID, const std::set<int32_t>& friendIDs);

// The medal of a rank: 0, 1, 2 for ranks 1 to 3; none otherwise.
std::optional<std::size_t> MedalIndex(int32_t rank);

}  // namespace LeaderboardRows

}  // namespace oudiro
