/*
 * Turns a backend score list into display rows, each with a rank and a mark for the player's own
 * entry, and supplies the names used for types and scopes. Arrange first filters a season Friends
 * board, then decides between a renumbered top ten and the list as received, and last assigns the
 * shown ranks. It works on its own copy of the scores.
 */
#include "progression/LeaderboardRows.h"

#include <algorithm>

namespace oudiro {

const char* LeaderboardTypeName(LeaderboardType type) {
    switch (type) {
        case LeaderboardType::Season:
            return "Season";
        case LeaderboardType::Venue:
            return "Venue";
    }
    // Reached only by a value outside the enumerators above.
    return "Unknown";
}

const char* LeaderboardScopeName(LeaderboardScope scope) {
    switch (scope) {
        case LeaderboardScope::Daily:
            return "Daily";
        case LeaderboardScope::Weekly:
            return "Weekly";
        case LeaderboardScope::Friends:
            return "Friends";
        case LeaderboardScope::Global:
            return "Global";
        case LeaderboardScope::Local:
            return "Local";
    }
    return "Unknown";
}

std::string LeaderboardAnalyticsName(LeaderboardType type, LeaderboardScope scope) {
    return std::string("Leaderboards - ") + LeaderboardTypeName(type) + " - " + LeaderboardScopeName(scope);
}

namespace LeaderboardRows {

namespace {

void SortByScore(std::vector<LeaderboardScore>& scores) {
    // The stable sort keeps players with equal scores in the order they came in.
    std::stable_sort(scores.begin(), scores.end(),
                     [](const LeaderboardScore& a, const LeaderboardScore& b) { return a.score > b.score; });
}

}  // namespace

std::vector<Row> Arrange(std::vector<LeaderboardScore> scores, LeaderboardType type, LeaderboardScope scope,
                         std::optional<int32_t> ownUserID, const std::set<int32_t>& friendIDs) {
    const bool friendsBoard = type == LeaderboardType::Season && scope == LeaderboardScope::Friends;
    auto isOwn = [&](const LeaderboardScore& s) { return ownUserID && s.userID() == *ownUserID; };
    if (friendsBoard) {
        std::vector<LeaderboardScore> kept;
        for (auto& s : scores)
            if (isOwn(s) || friendIDs.count(s.userID())) kept.push_back(std::move(s));
        scores = std::move(kept);
        SortByScore(scores);
    }
    auto own = std::find_if(scores.begin(), scores.end(), isOwn);
    // With the player at rank 9, or absent, the list is sorted, cut to ten and numbered from 1. At
    // rank 12 the order, length and ranks stay, so the surroundings of the player remain visible.
    if (own == scores.end() || own->rank < 10) {
        SortByScore(scores);
        if (scores.size() > 10) scores.resize(10);
        int32_t next = 1;
        for (auto& s : scores) s.rank = next++;
    }
    std::vector<Row> rows;
    rows.reserve(scores.size());
    int32_t running = 1;
    for (auto& s : scores) {
        Row row;
        row.own = isOwn(s);
        // Rank 0 counts as unranked and takes the next running number. Friends rows are always
        // counted this way: a player ranked 57th overall who leads three friends shows as 1.
        row.shownRank = (s.rank == 0 || scope == LeaderboardScope::Friends) ? running++ : s.rank;
        // The score is moved out last, because isOwn and the rank above still read from s.
        row.score = std::move(s);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<std::size_t> MedalIndex(int32_t rank) {
    if (rank >= 1 && rank <= 3) return static_cast<std::size_t>(rank - 1);
    return std::nullopt;
}

}  // namespace LeaderboardRows

}  // namespace oudiro
