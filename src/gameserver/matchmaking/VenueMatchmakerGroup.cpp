/*
 * Orders waiting groups, measures how near a group comes to a target, and deals out its sides. A
 * group's members are reduced to two averages and the first member's venue id; SortGroupComparator
 * turns these into the waiting-list order, and GetMatchmakingSortDistance compares them with a
 * target. The averages are worked out again from the members' records at each call, so a group's
 * rank can shift while it waits. Members, sides and venues sit in parallel vectors that must keep
 * equal lengths, because one index is used for all three.
 */
#include "gameserver/matchmaking/VenueMatchmakerGroup.h"

#include <cstdlib>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "messaging/WirefoldDebug.h"

namespace oudiro {

// None has no opposite and stays None, so swapping twice gives back the first side.
TeamPreference TeamPreferenceUtility::GetOtherTeam(TeamPreference team) {
    switch (team) {
        case TeamPreference::Team1:
            return TeamPreference::Team2;
        case TeamPreference::Team2:
            return TeamPreference::Team1;
        default:
            return TeamPreference::None;
    }
}

TeamPreference TeamPreferenceUtility::GetRelativeTeam(TeamPreference team, TeamPreference relativeTo) {
    if (team == relativeTo) return team;
    if (team == TeamPreference::None) return TeamPreference::Team2;
    if (relativeTo == TeamPreference::Team1) return TeamPreference::Team2;
    if (relativeTo == TeamPreference::Team2) return TeamPreference::Team1;
    return TeamPreference::None;
}

bool TeamPreferenceUtility::AreOpponentTeams(TeamPreference team1, TeamPreference team2) {
    return team1 != TeamPreference::None && team2 != TeamPreference::None && team1 != team2;
}

MatchmakingSortData VenueMatchmakerGroup::GetMatchmakingSortData() const {
    // The venue id is 0 when the group is empty or its first member has no venue.
    std::int32_t venueId = !peerObjects.empty() && peerObjects.front() ? peerObjects.front()->id() : 0;
    return {AverageRankScore(), AverageXP(), venueId};
}

MatchmakingSortDistance VenueMatchmakerGroup::GetMatchmakingSortDistance(
    const MatchmakingSortData& target, const std::vector<MatchmakerSortFilter>& filters) const {
    const MatchmakingSortData d = GetMatchmakingSortData();
    // The first filter with a difference ends the search, and its index is the number of keys that
    // matched before it. With filters rank then XP, a target of rank 100 and XP 50 against a group
    // of 100 and 80 gives a rank difference of 0 and an XP difference of 30, so distance 30 at
    // depth 1.
    for (std::size_t i = 0; i < filters.size(); ++i) {
        std::int64_t diff = 0;
        switch (filters[i]) {
            case MatchmakerSortFilter::XP:
                // Widened to 64 bits before subtracting, because the difference of two 32-bit
                // values can overflow; the result is capped at INT32_MAX on return.
                diff = std::llabs(std::int64_t{target.xp} - d.xp);
                break;
            case MatchmakerSortFilter::Venue:
                diff = std::llabs(std::int64_t{target.venueId} - d.venueId);
                break;
            default:
                diff = std::llabs(std::int64_t{target.rankScore} - d.rankScore);
                break;
        }
        if (diff != 0)
            return {static_cast<std::int32_t>(std::min<std::int64_t>(diff, INT32_MAX)),
                    static_cast<std::int32_t>(i)};
    }
    return {0, static_cast<std::int32_t>(filters.size())};
}

std::int32_t VenueMatchmakerGroup::CompareTo(const VenueMatchmakerGroup& other) const {
    return Matchmaker::SortGroupComparator(matchmakerSettings ? *matchmakerSettings : MatchmakerSettings{},
                                           *this, other);
}

void VenueMatchmakerGroup::AutoBalanceTeams() {
    std::vector<std::size_t> order;
    order.reserve(peers.size());
    // Ordered insertion keeps group order among equal scores.
    for (std::size_t i = 0; i < peers.size(); ++i) {
        auto score = [&](std::size_t k) {
            auto u = peers[k]->user();
            return u ? u->rankRecord().score : 0;
        };
        // Scores 30, 10, 20 give the order 1, 2, 0, so members 1 and 0 get Team1 and member 2 gets
        // Team2. A member without a user counts as score 0.
        auto at = order.end();
        while (at != order.begin() && score(*(at - 1)) > score(i)) --at;
        order.insert(at, i);
    }
    for (std::size_t position = 0; position < order.size(); ++position)
        teamPrefs[order[position]] = position % 2 == 0 ? TeamPreference::Team1 : TeamPreference::Team2;
}

std::map<std::shared_ptr<IVenue>, std::vector<VenueMatchmakerGroup::PeerPtr>>
VenueMatchmakerGroup::GroupByVenue() const {
    std::map<std::shared_ptr<IVenue>, std::vector<PeerPtr>> byVenue;
    // The key is the venue pointer, so two venue objects with the same id form separate entries,
    // and the map iterates in pointer order rather than by id.
    for (std::size_t i = 0; i < peers.size(); ++i) byVenue[peerObjects[i]].push_back(peers[i]);
    return byVenue;
}

std::string VenueMatchmakerGroup::ToString() const {
    std::string text;
    for (const PeerPtr& p : peers) text += p->playerName() + ", ";
    text += "\nmm config ";
    text += matchmakerSettings ? nlohmann::json(*matchmakerSettings).dump(2) : std::string("(Null)");
    return text;
}

std::int32_t Matchmaker::SortGroupComparator(const MatchmakerSettings& settings,
                                             const VenueMatchmakerGroup& first,
                                             const VenueMatchmakerGroup& second) {
    const auto firstObjects = static_cast<std::int32_t>(first.PeerObjects().size());
    const auto secondObjects = static_cast<std::int32_t>(second.PeerObjects().size());
    // The keys below need at least one member on each side. Without one the error is logged and
    // the member counts decide, which puts an empty group ahead of a filled one.
    if (firstObjects == 0 || secondObjects == 0) {
        WirefoldDebug::LogRaw(
            fmt::format(
                "MatchmakerGroup.CompareTo Encountered an error. peerobjs {0}/{1} other peerobjs {2}/{3}",
                firstObjects, first.PeerCount(), secondObjects, second.PeerCount()),
            WirefoldDebug::LogType::Error);
        return firstObjects < secondObjects ? -1 : firstObjects > secondObjects ? 1 : 0;
    }
    auto compare = [](std::int32_t a, std::int32_t b) { return a < b ? -1 : a > b ? 1 : 0; };
    // Each key compares second with first, so the higher value sorts earlier: ranks 200 and 100
    // give -1. Later keys only break ties, and unknown keys are skipped.
    for (const std::string& key : settings.matchmakingOrder) {
        std::int32_t c = 0;
        if (key == "rank")
            c = compare(second.AverageRankScore(), first.AverageRankScore());
        else if (key == "level" || key == "xp")
            c = compare(second.AverageXP(), first.AverageXP());
        else if (key == "venue")
            c = compare(second.GetPeerObject(0) ? second.GetPeerObject(0)->id() : 0,
                        first.GetPeerObject(0) ? first.GetPeerObject(0)->id() : 0);
        else
            continue;
        if (c != 0) return c;
    }
    return 0;
}

}  // namespace oudiro
