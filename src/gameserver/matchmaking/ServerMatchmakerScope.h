#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "gameserver/matchmaking/MatchCache.h"
#include "gameserver/matchmaking/MatchmakerProtocol.h"
#include "gameserver/matchmaking/MultiVenueMatchmaker.h"
#include "gameserver/matchmaking/PlayerStatusCache.h"

namespace oudiro {

class IFeltboxServer;

// The server half of the matchmaker scope (identifier 1). Every authenticated player is handed in
// here, and back here from a finished or left match. From here a player starts or cancels
// matchmaking, forms a friendly group by invitation, rejoins or gives up a match it left, asks for
// online counts and statuses and relays short events to other players. It owns the server's
// matchmaker, which calls back (as its IMatchmakerSender) to hand placed groups to their matches.
//
// Every byte comes from a peer that may be hostile: acceptances, rejections and withdrawn
// invitations count only against a pending invitation the server itself delivered; relayed
// events and the costly requests are rate-limited per peer, friend events go only to a friend of
// the sender; a status query is capped.
class ServerMatchmakerScope : public ServerMatchmakerScope_Abstract, public IMatchmakerSender {
public:
    enum class ValidateMode : std::int32_t {
        AddToMatchmakerAndStart = 0,
        AddToMatchmaker = 1,
        ValidateOnly = 2
    };
    enum class NotifyTarget : std::int32_t { None = 0, OthersOnly = 1, TargetAndOthers = 2 };

    // One invitation the server delivered and the invitee has not yet answered.
    struct PendingInvitation {
        std::int32_t inviterUserID = 0;
        std::int32_t inviteeUserID = 0;
        std::int32_t venueID = 0;
        TeamPreference teamPreference = TeamPreference::None;
        float expiresAt = 0;
    };

    static constexpr float InvitationLifetimeSeconds = 120;
    static constexpr std::size_t MaxPendingInvitationsPerInviter = 8;
    static constexpr std::size_t MaxStatusQueryIds = 200;
    // Requests that reach the backend or other players, per peer and window.
    static constexpr float RateWindowSeconds = 10;
    static constexpr std::int32_t MaxRequestsPerWindow = 40;
    static constexpr std::int32_t MaxRelayedEventsPerWindow = 10;
    // Venue checks one peer may have waiting at once.
    static constexpr std::size_t MaxPendingChecksPerPeer = 4;
    // A friend event waits for a read of the sender's friend list made after it arrived (a friend
    // removed or a block takes effect at once); the relays waiting are capped.
    static constexpr std::size_t MaxRelaysWaitingForFriends = MaxRelayedEventsPerWindow;

    ServerMatchmakerScope(IFeltboxServer& server, std::shared_ptr<PlayerStatusCache> statusCache,
                          std::shared_ptr<MatchCache> matchCache);
    ~ServerMatchmakerScope() override;

    IFeltboxServer& server;
    std::shared_ptr<PlayerStatusCache> statusCache;
    std::shared_ptr<MatchCache> matchCache;
    // Made in InitializeServerScope.
    std::unique_ptr<MultiVenueMatchmaker> matchmaker;

    void InitializeServerScope(NetworkServer<FeltboxPeer>& networkServer,
                               ScopeIdentifier serverScopeIdentifier,
                               ChannelGenerator& channelGenerator) override;

    // Cancels the peer's venue checks and takes it out of the matchmaker; Canceled when either did
    // something.
    void StopMatchmaking(const PeerPtr& peer);
    bool RemovePeerFromMatchmaker(const PeerPtr& peer, NotifyTarget notifyTarget);
    void ValidateVenueForPeer(const std::shared_ptr<IServerVenue>& venue, const PeerPtr& peer,
                              ValidateMode mode,
                              std::function<void(const PeerPtr&, MatchmakingResult)> onResult);
    PeerPtr FindPeerByUserID(std::int32_t userID) const;
    const std::vector<PendingInvitation>& PendingInvitations() const { return invitations; }

    std::shared_ptr<IServerMatchScope> SendPlayersToNewMatch(VenueMatchmakerGroup& playerGroup,
                                                             RankedVenueMatchmaker& venueMatchmaker) override;
    void SendPlayersToExistingMatch(VenueMatchmakerGroup& playerGroup, IServerMatchScope& match) override;

protected:
    void OnPeerEntered(const PeerPtr& peer) override;
    void OnPeerExited(const PeerPtr& peer) override;

    void RejoinMatch() override;
    void AbandonMatch() override;
    void StartMatchmaking(std::int32_t venueID) override;
    void StopMatchmaking() override;
    void GetOnlinePlayerCount() override;
    void GetPlayerStatuses(std::vector<std::int32_t> playerIDs) override;
    void InvitePlayer(std::int32_t userID, std::int32_t venueID, TeamPreference teamPreference) override;
    void UninvitePlayer(std::int32_t userID) override;
    void AcceptMatchInvite(std::int32_t inviterUserId, TeamPreference teamPreference) override;
    void RejectMatchInvite(std::int32_t inviterUserId) override;
    void OnLeaveMatchGroup() override;
    void PlayerProfileChanged() override;
    void NotifyFeltboxEvent(FeltboxEvent ev, std::int32_t targetUserID) override;

private:
    void ProcessInvitation(const PeerPtr& inviter, const std::shared_ptr<PeerMatchmakingState>& state,
                           std::int32_t userID, std::int32_t venueID, TeamPreference teamPreference);
    void SendPlayersToMatch(VenueMatchmakerGroup& group, IServerMatchScope& match);
    // The peer is back here after a match failed to take it.
    void ReturnUnseatedPeer(const PeerPtr& peer, IServerMatchScope& match);
    bool Allow(const PeerPtr& peer, bool relayedEvent = false);
    void RelayToFriend(const PeerPtr& sender, FeltboxEvent ev, std::int32_t targetUserID);
    void ReadFriends(const PeerPtr& sender);
    // The event to the target while it is in the matchmaker.
    void Relay(FeltboxEvent ev, std::int32_t senderUserID, std::int32_t targetUserID);
    // Removes and returns the unexpired invitation inviter -> invitee, if there is one.
    bool TakeInvitation(std::int32_t inviterUserID, std::int32_t inviteeUserID, PendingInvitation* taken);
    bool HasInvitation(std::int32_t inviterUserID, std::int32_t inviteeUserID);
    void RecordInvitation(const PendingInvitation& invitation);
    void DropExpiredInvitations();
    static std::int32_t UserID(const PeerPtr& peer);

    struct Budget {
        float windowStart = -1e9f;
        std::int32_t requests = 0;
        std::int32_t events = 0;
    };
    std::unordered_map<const FeltboxPeer*, Budget> budgets;
    std::vector<PendingInvitation> invitations;
    ScopedSubscription peersDropped;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace oudiro
