#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Event.h"
#include "gameserver/matchmaking/MatchmakerProtocol.h"
#include "gameserver/matchmaking/ServerVenueSource.h"
#include "gameserver/matchmaking/VenueMatchmaker.h"

namespace oudiro {

// The server's matchmaker: one venue matchmaker per kind of venue (standard and special ones) and
// the matchmaking state of every player in it. Venues of one kind share a venue matchmaker; each
// player keeps the venue it chose. Once per frame every venue matchmaker places its waiting
// groups; placed groups go to `matchmakerSender` (the matchmaker scope) after their states are
// dropped.
class MultiVenueMatchmaker : public IMatchmakerSender {
public:
    using PeerPtr = std::shared_ptr<FeltboxPeer>;
    using StatePtr = std::shared_ptr<PeerMatchmakingState>;
    using VenueMatchmakerPtr = std::shared_ptr<RankedVenueMatchmaker>;

    // Binds to the server's venues (now when held, else after the first fetch, and after every
    // later one) and to the per-frame update.
    MultiVenueMatchmaker(IFeltboxServer& server, PlayerStatusCache& statusCache,
                         IMatchmakerSender& matchmakerSender);
    ~MultiVenueMatchmaker() override;
    MultiVenueMatchmaker(const MultiVenueMatchmaker&) = delete;
    MultiVenueMatchmaker& operator=(const MultiVenueMatchmaker&) = delete;

    const std::vector<VenueMatchmakerPtr>& StandardVenueMatchmakers() const {
        return standardVenueMatchmakers;
    }
    const std::vector<VenueMatchmakerPtr>& SpecialVenueMatchmakers() const { return specialVenueMatchmakers; }
    // Standard ones first.
    std::vector<VenueMatchmakerPtr> GetAllMatchmakers() const;
    std::int32_t TotalPlayersInStandardVenues() const;
    std::int32_t TotalStandardVenueMatches() const;

    // Rebuilds the venue matchmakers. Waiting groups and matches of a kind that is still there move
    // to its new matchmaker (their players keep their places and venues); the players of a kind
    // that is gone lose their states and are raised in OnPeersDropped.
    void InitializeMatchmakerVenues(const ServerVenueSet& collection);
    void ReloadMatchmakerVenues();
    void ReloadMatchmakerSettings();

    // The first venue matchmaker (standard ones first) holding a venue of that id, with the venue.
    RankedVenueMatchmaker* GetVenueMatchmaker(std::int32_t venueID,
                                              std::shared_ptr<IServerVenue>* venue) const;
    // Puts the state's group into its waiting list. A venue id of another kind is refused
    // (VenueDoesNotExist): a group stands in one waiting list only, that of its own kind.
    MatchmakingResult StartMatchmaking(std::int32_t venueID, PeerMatchmakingState& peerState);
    MatchmakingResult AddPeer(std::int32_t venueID, const PeerPtr& peer, bool startMatchmaking);
    MatchmakingResult AddPeerToExistingGroup(const PeerPtr& peer, TeamPreference teamPreference,
                                             const StatePtr& state);
    // The peer leaves its group (an emptied waiting group leaves the list) and loses its state.
    bool RemovePeer(const PeerPtr& peer);
    StatePtr GetMatchmakingState(const PeerPtr& peer) const;
    bool HasMatchmakingState(const PeerPtr& peer) const { return GetMatchmakingState(peer) != nullptr; }
    bool IsPeerMatchmaking(const PeerPtr& peer) const;
    std::size_t PeerStateCount() const { return peerStates.size(); }

    void TickVenueMatchmakers();

    std::shared_ptr<IServerMatchScope> SendPlayersToNewMatch(VenueMatchmakerGroup& playerGroup,
                                                             RankedVenueMatchmaker& venueMatchmaker) override;
    void SendPlayersToExistingMatch(VenueMatchmakerGroup& playerGroup, IServerMatchScope& match) override;

    Event<const std::vector<PeerPtr>&> OnPeersDropped;

private:
    void SetMatchmakerVenues(std::vector<VenueMatchmakerPtr>& list,
                             const std::vector<std::shared_ptr<IServerVenue>>& venues);
    void CarryOver(const std::vector<VenueMatchmakerPtr>& old);
    VenueMatchmakerPtr FindByKind(std::int32_t uniqueMatchmakingID) const;
    VenueMatchmakerPtr Owning(const RankedVenueMatchmaker* venueMatchmaker) const;
    void StoreState(const PeerPtr& peer, StatePtr state);
    void DropStates(const VenueMatchmakerGroup& group);

    IFeltboxServer& server;
    PlayerStatusCache& statusCache;
    IMatchmakerSender& matchmakerSender;
    std::vector<VenueMatchmakerPtr> standardVenueMatchmakers;
    std::vector<VenueMatchmakerPtr> specialVenueMatchmakers;
    // Matchmakers whose kind left the venues, kept while their matches run.
    std::vector<VenueMatchmakerPtr> retired;
    struct Entry {
        PeerPtr peer;
        StatePtr state;
        ScopedSubscription disconnect;
    };
    std::unordered_map<const FeltboxPeer*, Entry> peerStates;
    ScopedSubscription tick;
    ScopedSubscription venuesLoaded;
};

}  // namespace oudiro
