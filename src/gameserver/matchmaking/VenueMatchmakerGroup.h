#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "appservices/IVenue.h"
#include "gameserver/FeltboxPeer.h"
#include "gameserver/IServerMatchScope.h"
#include "gameserver/ServerConfigs.h"
#include "runtime/MatchmakerGroup.h"
#include "runtime/Routine.h"
#include "runtime/TeamPreference.h"

namespace oudiro {

// Whether two groups fit together at one table (NeedsSwap: only after the second group's sides
// are exchanged).
enum class GroupCompatibility : std::int32_t { Compatible = 0, Incompatible = 1, NeedsSwap = 2 };

// How far a candidate is from a target: `depth` leading sort keys are equal, `distance` is the
// absolute difference on the first key where they differ (0 when all are equal).
struct MatchmakingSortDistance {
    std::int32_t distance = 0;
    std::int32_t depth = 0;
};

struct TeamPreferenceUtility {
    static TeamPreference GetOtherTeam(TeamPreference team);
    static TeamPreference GetRelativeTeam(TeamPreference team, TeamPreference relativeTo);
    static bool AreOpponentTeams(TeamPreference team1, TeamPreference team2);
};

// A group of players who wait for, and are placed in, one match together: a lone player or a
// friendly group formed by invitations. Each member has a side and an object of type T at the
// same index (the venue it entered with, for the matchmaker's groups).
template <class T>
class TypedMatchmakerGroup : public MatchmakerGroup {
public:
    using PeerPtr = std::shared_ptr<FeltboxPeer>;

    explicit TypedMatchmakerGroup(std::int32_t maxGroupSize) : MaxGroupSize(maxGroupSize) {
        peers.reserve(6);
        teamPrefs.reserve(6);
        peerObjects.reserve(6);
    }

    std::int32_t MaxGroupSize = 0;
    // When the group entered a waiting list (server clock), set by the venue matchmaker.
    float startMatchmakingTime = 0;

    std::int32_t PeerCount() const override { return static_cast<std::int32_t>(peers.size()); }
    const PeerPtr& operator[](std::int32_t index) const { return peers.at(static_cast<std::size_t>(index)); }
    const std::vector<PeerPtr>& Peers() const { return peers; }
    const std::vector<TeamPreference>& TeamPreferences() const { return teamPrefs; }
    const std::vector<T>& PeerObjects() const { return peerObjects; }
    float WaitTime() const { return Routine::currentTime() - startMatchmakingTime; }
    std::int32_t EmptySeats() const { return MaxGroupSize - PeerCount(); }
    bool IsFull() const { return PeerCount() >= MaxGroupSize; }

    // Sums over the members divided by their number, truncating toward zero; 0 when empty.
    std::int32_t AverageRankScore() const {
        return Average([](const FeltboxUser& u) { return static_cast<std::int64_t>(u.rankRecord().score); });
    }
    std::int32_t AverageXP() const {
        return Average([](const FeltboxUser& u) { return static_cast<std::int64_t>(u.xp()); });
    }
    // The highest level among the members (the level requirement holds for the strongest one);
    // -1 when empty.
    std::int32_t LowestLevel() const {
        std::int32_t highest = -1;
        for (const PeerPtr& p : peers)
            if (auto u = p->user()) highest = std::max(highest, u->level());
        return highest;
    }

    void AddPeer(const PeerPtr& peer, T peerObject, TeamPreference teamPreference) {
        peers.push_back(peer);
        teamPrefs.push_back(teamPreference);
        peerObjects.push_back(std::move(peerObject));
    }
    void RemovePeer(std::int32_t peerIndex) {
        const auto at = static_cast<std::ptrdiff_t>(peerIndex);
        peers.erase(peers.begin() + at);
        teamPrefs.erase(teamPrefs.begin() + at);
        peerObjects.erase(peerObjects.begin() + at);
    }
    // Nothing when the peer is not a member.
    void RemovePeer(const PeerPtr& peer) {
        std::int32_t index = IndexOf(peer);
        if (index >= 0) RemovePeer(index);
    }
    bool RemovePeerByID(std::int32_t userID) {
        for (std::int32_t i = 0; i < PeerCount(); ++i) {
            if (UserID(peers[static_cast<std::size_t>(i)]) == userID) {
                RemovePeer(i);
                return true;
            }
        }
        return false;
    }
    void Clear() {
        peers.clear();
        teamPrefs.clear();
        peerObjects.clear();
    }
    bool Contains(const PeerPtr& peer) const { return IndexOf(peer) >= 0; }
    std::int32_t IndexOf(const PeerPtr& peer) const {
        for (std::size_t i = 0; i < peers.size(); ++i)
            if (peers[i] == peer) return static_cast<std::int32_t>(i);
        return -1;
    }
    PeerPtr FindPeer(std::int32_t userID) const {
        for (const PeerPtr& p : peers)
            if (UserID(p) == userID) return p;
        return nullptr;
    }
    std::vector<PeerPtr> FindPeers(const std::function<bool(const PeerPtr&)>& condition) const {
        std::vector<PeerPtr> found;
        for (const PeerPtr& p : peers)
            if (condition(p)) found.push_back(p);
        return found;
    }
    std::vector<std::int32_t> GetUserIDs() const {
        std::vector<std::int32_t> ids;
        ids.reserve(peers.size());
        for (const PeerPtr& p : peers) ids.push_back(UserID(p));
        return ids;
    }

    TeamPreference GetTeamPreference(std::int32_t peerIndex) const override {
        return teamPrefs.at(static_cast<std::size_t>(peerIndex));
    }
    TeamPreference GetTeamPreference(const PeerPtr& peer) const {
        std::int32_t index = IndexOf(peer);
        return index < 0 ? TeamPreference::None : teamPrefs[static_cast<std::size_t>(index)];
    }
    void SetTeamPreference(const PeerPtr& peer, TeamPreference teamPreference) {
        std::int32_t index = IndexOf(peer);
        if (index >= 0) teamPrefs[static_cast<std::size_t>(index)] = teamPreference;
    }
    std::int32_t GetPlayerCountInTeam(TeamPreference teamPreference) const {
        std::int32_t n = 0;
        for (TeamPreference t : teamPrefs) n += t == teamPreference;
        return n;
    }
    // Not full, and the side is None or fewer than half the places hold it.
    bool CanInviteWithTeamPreference(TeamPreference teamPreference) const {
        if (IsFull()) return false;
        return teamPreference == TeamPreference::None ||
               GetPlayerCountInTeam(teamPreference) < MaxGroupSize / 2;
    }
    // The member's side as a receiver on side `relativeTo` sees it.
    static TeamPreference GetRelativeTeamPreference(TeamPreference peerTeamPref, TeamPreference relativeTo) {
        if (peerTeamPref == relativeTo) return peerTeamPref;
        return relativeTo == TeamPreference::Team1 ? TeamPreference::Team2 : TeamPreference::Team1;
    }
    TeamPreference GetRelativeTeamPreference(std::int32_t peerIndex, TeamPreference relativeTo) const {
        return GetRelativeTeamPreference(GetTeamPreference(peerIndex), relativeTo);
    }
    void SwapTeams() override {
        for (TeamPreference& t : teamPrefs) t = TeamPreferenceUtility::GetOtherTeam(t);
    }

    void AddGroupWithObjects(const TypedMatchmakerGroup& group) {
        for (std::size_t i = 0; i < group.peers.size(); ++i)
            AddPeer(group.peers[i], group.peerObjects[i], group.teamPrefs[i]);
    }
    // The empty value for a non-member.
    T GetPeerObject(const PeerPtr& peer) const {
        std::int32_t index = IndexOf(peer);
        return index < 0 ? T{} : peerObjects[static_cast<std::size_t>(index)];
    }
    const T& GetPeerObject(std::int32_t index) const {
        return peerObjects.at(static_cast<std::size_t>(index));
    }
    void ReplacePeerObject(std::int32_t index, T peerObject) {
        peerObjects.at(static_cast<std::size_t>(index)) = std::move(peerObject);
    }
    // Members on Team1, members on Team2.
    std::pair<std::int32_t, std::int32_t> CountTeamPlayers() const {
        return {GetPlayerCountInTeam(TeamPreference::Team1), GetPlayerCountInTeam(TeamPreference::Team2)};
    }

    GroupCompatibility GetGroupCompatibility(const TypedMatchmakerGroup& other, bool respectTeams) const {
        if (PeerCount() + other.PeerCount() > MaxGroupSize) return GroupCompatibility::Incompatible;
        if (!respectTeams) return GroupCompatibility::Compatible;
        const std::int32_t half = MaxGroupSize / 2;
        auto [a1, a2] = CountTeamPlayers();
        auto [b1, b2] = other.CountTeamPlayers();
        if (a1 + b1 <= half && a2 + b2 <= half) return GroupCompatibility::Compatible;
        if (a1 + b2 > half || a2 + b1 > half) return GroupCompatibility::Incompatible;
        return GroupCompatibility::NeedsSwap;
    }
    // Appends the other group's members (swapping its sides first when only that fits).
    bool TryAddGroup(TypedMatchmakerGroup& other, bool respectTeams) {
        if (PeerCount() + other.PeerCount() > MaxGroupSize) return false;
        if (respectTeams) {
            GroupCompatibility fit = GetGroupCompatibility(other, true);
            if (fit == GroupCompatibility::Incompatible) return false;
            if (fit == GroupCompatibility::NeedsSwap) other.SwapTeams();
        }
        AddGroupWithObjects(other);
        return true;
    }
    template <class R>
    std::vector<R> ConvertTo(const std::function<R(const PeerPtr&)>& converter) const {
        std::vector<R> out;
        out.reserve(peers.size());
        for (const PeerPtr& p : peers) out.push_back(converter(p));
        return out;
    }

    static std::int32_t UserID(const PeerPtr& peer) {
        auto u = peer ? peer->user() : nullptr;
        return u ? u->userID() : 0;
    }

protected:
    template <class F>
    std::int32_t Average(F value) const {
        if (peers.empty()) return 0;
        std::int64_t sum = 0;
        for (const PeerPtr& p : peers)
            if (auto u = p->user()) sum += value(*u);
        return static_cast<std::int32_t>(sum / static_cast<std::int64_t>(peers.size()));
    }

    std::vector<PeerPtr> peers;
    std::vector<TeamPreference> teamPrefs;
    std::vector<T> peerObjects;
};

// The matchmaker's group: each member's object is the venue it chose (its fee and rewards). The
// group keeps the settings of its venue matchmaker at its creation; they fix its sort order.
class VenueMatchmakerGroup : public TypedMatchmakerGroup<std::shared_ptr<IVenue>> {
public:
    VenueMatchmakerGroup(std::shared_ptr<const MatchmakerSettings> settings, std::int32_t maxGroupSize)
        : TypedMatchmakerGroup(maxGroupSize), matchmakerSettings(std::move(settings)) {}

    std::shared_ptr<const MatchmakerSettings> matchmakerSettings;

    // (AverageRankScore, AverageXP, the first member's venue id).
    MatchmakingSortData GetMatchmakingSortData() const;
    MatchmakingSortDistance GetMatchmakingSortDistance(
        const MatchmakingSortData& targetData, const std::vector<MatchmakerSortFilter>& sortFilters) const;
    // The waiting-list order with this group's settings: -1 when this group comes first.
    std::int32_t CompareTo(const VenueMatchmakerGroup& other) const;
    // Sides by rank score: in ascending score order (group order among equals) Team1, Team2, ...
    void AutoBalanceTeams();
    std::map<std::shared_ptr<IVenue>, std::vector<PeerPtr>> GroupByVenue() const;
    // The members' names, then the settings as JSON.
    std::string ToString() const;
};

struct Matchmaker {
    // The waiting-list order (descending by the settings' keys): -1, 0 or 1.
    static std::int32_t SortGroupComparator(const MatchmakerSettings& settings,
                                            const VenueMatchmakerGroup& first,
                                            const VenueMatchmakerGroup& second);
};

}  // namespace oudiro
