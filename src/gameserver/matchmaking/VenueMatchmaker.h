#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "cloud/records/VenueRecords.h"
#include "engine/Event.h"
#include "gameserver/IServerMatchScope.h"
#include "gameserver/ServerConfigs.h"
#include "gameserver/matchmaking/VenueMatchmakerGroup.h"

namespace oudiro {

class IFeltboxServer;
class PlayerStatusCache;
class RankedVenueMatchmaker;

// Who hands a placed group over to its match: the matchmaker scope (the real hand-over) and the
// multi-venue matchmaker, which first drops the group's matchmaking states.
class IMatchmakerSender {
public:
    virtual ~IMatchmakerSender() = default;
    // Null when no match could be made.
    virtual std::shared_ptr<IServerMatchScope> SendPlayersToNewMatch(
        VenueMatchmakerGroup& playerGroup, RankedVenueMatchmaker& venueMatchmaker) = 0;
    virtual void SendPlayersToExistingMatch(VenueMatchmakerGroup& playerGroup, IServerMatchScope& match) = 0;
};

// One player's place in the matchmaker; the members of a friendly group share one state.
struct PeerMatchmakingState {
    std::shared_ptr<RankedVenueMatchmaker> VenueMatchmaker;
    std::shared_ptr<VenueMatchmakerGroup> currentGroup;

    // A group of its own for the owner (side None) with the venue matchmaker's settings and the
    // venue's seats.
    PeerMatchmakingState(std::shared_ptr<RankedVenueMatchmaker> venueMatchmaker,
                         std::shared_ptr<IVenue> venue, const std::shared_ptr<FeltboxPeer>& owner);
    // The group stands in its venue matchmaker's waiting list.
    bool IsMatchmaking() const;
};

// One kind of venue (one UniqueMatchmakingID): its waiting list, kept sorted by the group order,
// and the matches it opened.
class VenueMatchmaker {
public:
    using GroupPtr = std::shared_ptr<VenueMatchmakerGroup>;
    using MatchPtr = std::shared_ptr<IServerMatchScope>;

    VenueMatchmaker(IFeltboxServer& server, PlayerStatusCache& statusCache,
                    std::shared_ptr<IServerVenue> venue);
    virtual ~VenueMatchmaker() = default;
    VenueMatchmaker(const VenueMatchmaker&) = delete;
    VenueMatchmaker& operator=(const VenueMatchmaker&) = delete;

    float lastJoinTime = 0;
    std::int32_t NumberOfPlayers = 0;
    std::shared_ptr<const MatchmakerSettings> matchmakerSettings;
    bool TeamMatchmakingEnabled = false;
    std::shared_ptr<IServerVenue> MainVenue;
    std::vector<std::shared_ptr<IServerVenue>> Venues;

    const std::vector<GroupPtr>& Groups() const { return groups; }
    const std::vector<MatchPtr>& Matches() const { return matches; }
    std::int32_t TotalMatchmakingPlayers() const;
    std::int32_t TotalMatchmakingGroups() const { return static_cast<std::int32_t>(groups.size()); }
    std::int32_t NumberOfMatches() const { return static_cast<std::int32_t>(matches.size()); }
    std::int32_t UniqueMatchmakingID() const { return MainVenue ? MainVenue->UniqueMatchmakingID() : -1; }

    // A copy of the global settings with the main venue's "matchmakerSettings" written over it.
    void ApplyMatchmakerSettings();
    std::shared_ptr<IServerVenue> GetVenue(std::int32_t venueID) const;
    bool CheckVenue(const IVenue& venue) const;

    // Sorted insertion; the join time and the group's start time become now. A group already in
    // the list is not added again.
    void AddGroup(const GroupPtr& group);
    // Keeps the group's start time (a group carried over from a replaced matchmaker).
    void InsertGroup(const GroupPtr& group);
    bool RemoveGroup(const VenueMatchmakerGroup& group);
    bool ContainsGroup(const VenueMatchmakerGroup& group) const;
    bool DidTimeout(float timeout) const;

    // A new registered match on the main venue, followed through its events; null when the
    // server could not make one.
    MatchPtr CreateMatch();
    // Follows a match made elsewhere (one carried over from a replaced matchmaker).
    void AdoptMatch(const MatchPtr& match);
    // Stops following every match and hands them out (for the matchmaker that replaces this one).
    std::vector<MatchPtr> ReleaseMatches();
    // The first fresh match with room for the effective maximum and at least that many empty seats.
    MatchPtr FindExistingMatch(std::int32_t minimumNumberOfSeats) const;
    std::int32_t MaximumPlayersPerMatch() const;
    // Destroyed matches are kept one frame longer, since their destruction is still running when
    // they are dropped.
    void ReleaseDestroyedMatches() { destroyed.clear(); }

protected:
    IFeltboxServer& server;
    PlayerStatusCache& statusCache;
    std::vector<GroupPtr> groups;
    std::vector<MatchPtr> matches;

private:
    void Follow(const MatchPtr& match);
    struct Following {
        ScopedSubscription joined, left, destroyedSub;
    };
    std::unordered_map<const IServerMatchScope*, Following> following;
    std::vector<MatchPtr> destroyed;
};

// The per-frame placement of one kind of venue's waiting groups.
class RankedVenueMatchmaker : public VenueMatchmaker {
public:
    using VenueMatchmaker::VenueMatchmaker;

    void ProcessMatchmakerTick(IMatchmakerSender& sender);
    void FillMatchWithPlayers(IMatchmakerSender& sender, IServerMatchScope& match);
    bool SendLongestWaitingPlayersToNewMatch(IMatchmakerSender& sender, float minimumWaitTime);
    GroupPtr GetLongestWaitingGroup(float minimumWaitTime) const;
    void FillGroupWithPlayers(VenueMatchmakerGroup& group);

    // Ranked choice: the most leading sort keys equal to the target, then the nearest value on the
    // first differing key; earlier groups win ties.
    GroupPtr FindBestRankedGroup(const MatchmakingSortData& targetScore,
                                 std::int32_t maxPlayersInGroup) const;
    // The first group whose sides fit the main group (swapped when needed).
    GroupPtr FindBestFriendlyGroup(const VenueMatchmakerGroup& mainGroup) const;
    GroupPtr FindBestFriendlyGroupForMatch(IServerMatchScope& existingMatch) const;
};

}  // namespace oudiro
