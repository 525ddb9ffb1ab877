#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "appservices/IVenue.h"
#include "cloud/records/VenueRecords.h"
#include "encoding/DateTime.h"
#include "engine/Event.h"
#include "gameserver/FeltboxPeer.h"
#include "gameserver/FeltboxUser.h"
#include "gameserver/VenueCounts.h"
#include "messaging/IServerScope.h"
#include "runtime/MatchmakerGroup.h"
#include "runtime/TeamPreference.h"

namespace oudiro {

// The keys by which the matchmaker compares a match with waiting groups.
struct MatchmakingSortData {
    std::int32_t rankScore = 0;
    std::int32_t xp = 0;
    std::int32_t venueId = 0;
};

class IServerMatchScope;

using PlayerJoinedDelegate = std::function<void(IServerMatchScope&, const FeltboxUser&)>;
using PlayerLeftDelegate = std::function<void(IServerMatchScope&, const FeltboxUser&, bool allowRejoin)>;

// A hosted match as the matchmaker and the dashboard see it. Made by the launcher on the
// matchmaker's request, which calls InitializeMatch at once and then hands players in:
//
//   auto match = launcher.CreateMatchScope();
//   server.RegisterScope(match->Scope());
//   match->InitializeMatch(venue, maxPlayers, "");
//   matchmakerScope.HandoverPeer(peer, match->Scope());
//   match->AddPeerToMatch(peer, venue, TeamPreference::Team1);
class IServerMatchScope {
public:
    virtual ~IServerMatchScope() = default;

    // The messaging scope itself (to register it and hand peers into it).
    virtual IServerScopeOf<FeltboxPeer>& Scope() = 0;

    virtual std::shared_ptr<IVenue> Venue() const = 0;
    virtual std::int32_t NumberOfConnectedPlayers() const = 0;
    virtual std::int32_t NumberOfConnectedAndAbandonedPlayers() const = 0;
    virtual std::int32_t NumberOfEmptySeats() const = 0;
    virtual std::int32_t MaxPlayers() const = 0;
    virtual std::int32_t GameSeed() const = 0;
    virtual const std::string& JoinCode() const = 0;
    virtual bool IsGameFresh() const = 0;
    virtual bool IsGameOver() const = 0;
    virtual DateTime StartTime() const = 0;

    virtual Event<IServerMatchScope&>& OnMatchStarted() = 0;
    virtual Event<IServerMatchScope&, const FeltboxUser&>& OnPlayerJoined() = 0;
    virtual Event<IServerMatchScope&, const FeltboxUser&, bool>& OnPlayerLeft() = 0;
    virtual Event<IServerMatchScope&>& OnMatchDestroyed() = 0;

    // The seat count is the venue's; the matchmaker keeps its own limit.
    virtual void InitializeMatch(std::shared_ptr<IVenue> venue, std::int32_t matchmakerMaximumPlayers,
                                 const std::string& joinCode) = 0;
    // May swap the group's two teams when that makes it fit.
    virtual bool CanSeatGroup(MatchmakerGroup& group) = 0;
    // Hands the peer over from that scope into this one, then seats it (a rejoin gets its old seat).
    virtual void AddPeerToMatch(const std::shared_ptr<FeltboxPeer>& peer,
                                std::shared_ptr<IVenue> overrideVenue,
                                IServerScopeOf<FeltboxPeer>& handoverFromScope) = 0;
    // The peer is already in this scope. A failure of the game's seating throws.
    virtual void AddPeerToMatch(const std::shared_ptr<FeltboxPeer>& peer,
                                std::shared_ptr<IVenue> overrideVenue, TeamPreference teamPreference) = 0;
    virtual void RemovePeerFromMatch(const std::shared_ptr<FeltboxPeer>& peer, bool addToAbandoners,
                                     bool allowRejoin, bool wasKicked) = 0;
    // True when the peer's user had an abandoner record with an open outcome, now booked.
    virtual bool RemoveAbandonedPeerPermanently(const std::shared_ptr<FeltboxPeer>& peer,
                                                EndVenueOutcome abandonOutcome) = 0;
    virtual MatchmakingSortData GetMatchmakingSortData() const = 0;
    virtual void IncrementVenuePlayerCounts(VenueCounts& counts) const = 0;
    // Ends the match now as a failed one (the server stops): a running game logs the reason as a
    // match error, so its log is written; results are booked and sent, the players handed back.
    // Nothing for a match already destroyed.
    virtual void EndMatchNow(const std::string& reason) { (void)reason; }
};

// The rejoin records the match host keeps current (the server's match cache).
class IMatchCache {
public:
    virtual ~IMatchCache() = default;
    virtual void QueueUser(IServerMatchScope& match, std::int32_t userID, std::shared_ptr<IVenue> venue) = 0;
    virtual void UnqueueUser(IServerMatchScope& match, std::int32_t userID) = 0;
    virtual bool MatchContainsAnyQueuedUsers(IServerMatchScope& match) const = 0;
    virtual void ClearMatchQueue(IServerMatchScope& match) = 0;
};

}  // namespace oudiro
