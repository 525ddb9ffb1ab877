/*
 * Groups venues into matchmakers by kind and tracks which peer belongs to which group. A venue set
 * enters through `InitializeMatchmakerVenues`, which builds fresh lists and then lets `CarryOver`
 * move groups, matches and states into them. Peers enter through `AddPeer` or
 * `AddPeerToExistingGroup`, and leave through `RemovePeer`, a disconnect, a reload that loses
 * their kind, or placement in a match. The members of a group share one state object, so a change
 * to its matchmaker pointer holds for all of them.
 */
#include "gameserver/matchmaking/MultiVenueMatchmaker.h"

#include <algorithm>

#include "gameserver/FeltboxServer.h"
#include "gameserver/matchmaking/PlayerStatusCache.h"
#include "runtime/Routine.h"

namespace oudiro {

MultiVenueMatchmaker::MultiVenueMatchmaker(IFeltboxServer& feltboxServer, PlayerStatusCache& statuses,
                                           IMatchmakerSender& sender)
    : server(feltboxServer), statusCache(statuses), matchmakerSender(sender) {
    standardVenueMatchmakers.reserve(20);
    specialVenueMatchmakers.reserve(3);
    peerStates.reserve(100);
    // The subscription comes before `Fetch`, so the result of that fetch is not missed. Without a
    // venue source both lists stay empty, and the tick below finds nothing to do.
    if (IServerVenueSource* venues = server.ServerVenues()) {
        venuesLoaded = venues->OnVenuesLoaded().Add(
            [this](const ServerVenueSet& set) { InitializeMatchmakerVenues(set); });
        if (auto current = venues->Current())
            InitializeMatchmakerVenues(*current);
        else
            venues->Fetch();
    }
    tick = Routine::OnGlobalUpdate().Add([this] { TickVenueMatchmakers(); });
}

// Members are destroyed in reverse order of declaration, so the two subscriptions whose callbacks
// use `this` go before the states and lists those callbacks work on.
MultiVenueMatchmaker::~MultiVenueMatchmaker() = default;

std::vector<MultiVenueMatchmaker::VenueMatchmakerPtr> MultiVenueMatchmaker::GetAllMatchmakers() const {
    // The result is a copy that shares ownership, so its matchmakers outlive a rebuild of the
    // lists. `InitializeMatchmakerVenues` and the tick both depend on that.
    std::vector<VenueMatchmakerPtr> all = standardVenueMatchmakers;
    all.insert(all.end(), specialVenueMatchmakers.begin(), specialVenueMatchmakers.end());
    return all;
}

std::int32_t MultiVenueMatchmaker::TotalPlayersInStandardVenues() const {
    std::int32_t n = 0;
    for (const auto& vm : standardVenueMatchmakers) n += vm->NumberOfPlayers;
    return n;
}

std::int32_t MultiVenueMatchmaker::TotalStandardVenueMatches() const {
    std::int32_t n = 0;
    for (const auto& vm : standardVenueMatchmakers) n += vm->NumberOfMatches();
    return n;
}

void MultiVenueMatchmaker::InitializeMatchmakerVenues(const ServerVenueSet& collection) {
    // This snapshot has to come first, because `SetMatchmakerVenues` clears the lists. `CarryOver`
    // has to come last, because it looks up each old kind in the new lists.
    std::vector<VenueMatchmakerPtr> old = GetAllMatchmakers();
    SetMatchmakerVenues(standardVenueMatchmakers, collection.StandardVenues);
    SetMatchmakerVenues(specialVenueMatchmakers, collection.SpecialVenues);
    CarryOver(old);
}

void MultiVenueMatchmaker::SetMatchmakerVenues(std::vector<VenueMatchmakerPtr>& list,
                                               const std::vector<std::shared_ptr<IServerVenue>>& venues) {
    // Rebuilds one list from scratch. Venues with the ids 5, 2, 5 give two matchmakers, the one
    // for 5 holding two venues, and the list ends up ordered 2, 5. Null venues are skipped.
    list.clear();
    for (const auto& venue : venues) {
        if (!venue) continue;
        auto it = std::find_if(list.begin(), list.end(), [&](const VenueMatchmakerPtr& vm) {
            return vm->MainVenue->UniqueMatchmakingID() == venue->UniqueMatchmakingID();
        });
        if (it == list.end()) {
            list.push_back(std::make_shared<RankedVenueMatchmaker>(server, statusCache, venue));
            // `push_back` may reallocate and invalidate `it`, so it is taken again before the
            // venue is appended through it.
            it = list.end() - 1;
        }
        (*it)->Venues.push_back(venue);
    }
    // Ordered insertion by kind (stable for equal ids, which cannot occur after the grouping above).
    std::vector<VenueMatchmakerPtr> sorted;
    sorted.reserve(list.size());
    for (const auto& vm : list) {
        // Walks back from the end past larger ids. Putting 3 into 2, 5 steps over 5, stops at 2
        // and gives 2, 3, 5.
        auto at = sorted.end();
        while (at != sorted.begin() && (*(at - 1))->UniqueMatchmakingID() > vm->UniqueMatchmakingID()) --at;
        sorted.insert(at, vm);
    }
    list = std::move(sorted);
}

// Looks only at the current lists, not at `retired`, so null tells `CarryOver` that the kind is
// gone.
MultiVenueMatchmaker::VenueMatchmakerPtr MultiVenueMatchmaker::FindByKind(std::int32_t id) const {
    for (const auto& list : {&standardVenueMatchmakers, &specialVenueMatchmakers})
        for (const auto& vm : *list)
            if (vm->UniqueMatchmakingID() == id) return vm;
    return nullptr;
}

// Turns the raw pointer from `GetVenueMatchmaker` back into a shared one, which a peer state needs
// to keep its matchmaker alive.
MultiVenueMatchmaker::VenueMatchmakerPtr MultiVenueMatchmaker::Owning(const RankedVenueMatchmaker* vm) const {
    for (const auto& list : {&standardVenueMatchmakers, &specialVenueMatchmakers, &retired})
        for (const auto& candidate : *list)
            if (candidate.get() == vm) return candidate;
    return nullptr;
}

void MultiVenueMatchmaker::CarryOver(const std::vector<VenueMatchmakerPtr>& old) {
    std::vector<PeerPtr> dropped;
    for (const VenueMatchmakerPtr& before : old) {
        VenueMatchmakerPtr after = FindByKind(before->UniqueMatchmakingID());
        // Matches are taken out of the old matchmaker in either case. They then go to its
        // successor, or back into the old one when it is retired.
        std::vector<VenueMatchmaker::MatchPtr> matches = before->ReleaseMatches();
        if (after) {
            for (const auto& m : matches) after->AdoptMatch(m);
            // Adds instead of assigning, since an old standard and an old special matchmaker with
            // the same id would both land in the first match of `FindByKind`. For the same reason
            // the later join time wins.
            after->NumberOfPlayers += before->NumberOfPlayers;
            after->lastJoinTime = std::max(after->lastJoinTime, before->lastJoinTime);
            for (const auto& g : before->Groups()) after->InsertGroup(g);
        } else if (!matches.empty()) {
            // The kind is gone, its running matches are not: keep following them.
            auto keeper = before;
            for (const auto& m : matches) keeper->AdoptMatch(m);
            retired.push_back(keeper);
        }
    }
    // Every state follows its kind's new matchmaker; a member's venue becomes the reloaded venue
    // of the same id where there is one.
    std::vector<StatePtr> seen;
    // Erasing returns the next iterator, so the loop advances by itself only for entries that
    // stay.
    for (auto it = peerStates.begin(); it != peerStates.end();) {
        StatePtr state = it->second.state;
        VenueMatchmakerPtr after = FindByKind(state->VenueMatchmaker->UniqueMatchmakingID());
        if (!after) {
            dropped.push_back(it->second.peer);
            it = peerStates.erase(it);
            continue;
        }
        // Group members share a state, so it is moved once. Later members find the new matchmaker
        // in it already, and as its kind id is the same the lookup above still succeeds.
        if (std::find(seen.begin(), seen.end(), state) == seen.end()) {
            seen.push_back(state);
            state->VenueMatchmaker = after;
        }
        ++it;
    }
    for (const VenueMatchmakerPtr& vm : GetAllMatchmakers())
        for (const auto& g : vm->Groups())
            for (std::int32_t i = 0; i < g->PeerCount(); ++i)
                if (const auto& venue = g->GetPeerObject(i))
                    if (auto fresh = vm->GetVenue(venue->id())) g->ReplacePeerObject(i, fresh);
    // Groups formed by invitation but not yet waiting stand in no matchmaker's list, so the loop
    // above misses them; they are reached through their states. A venue whose id is gone stays as
    // it was.
    for (const StatePtr& state : seen)
        for (std::int32_t i = 0; i < state->currentGroup->PeerCount(); ++i)
            if (const auto& venue = state->currentGroup->GetPeerObject(i))
                if (auto fresh = state->VenueMatchmaker->GetVenue(venue->id()))
                    state->currentGroup->ReplacePeerObject(i, fresh);
    // Raised last, when lists and states are consistent again, so a listener may query or change
    // the matchmaker.
    if (!dropped.empty()) OnPeersDropped.Invoke(dropped);
}

void MultiVenueMatchmaker::ReloadMatchmakerVenues() {
    // Only asks the source; the rebuild happens when `OnVenuesLoaded` fires.
    if (IServerVenueSource* venues = server.ServerVenues()) venues->Reload();
}

void MultiVenueMatchmaker::ReloadMatchmakerSettings() {
    for (const auto& vm : GetAllMatchmakers()) vm->ApplyMatchmakerSettings();
}

RankedVenueMatchmaker* MultiVenueMatchmaker::GetVenueMatchmaker(std::int32_t venueID,
                                                                std::shared_ptr<IServerVenue>* venue) const {
    for (const auto& list : {&standardVenueMatchmakers, &specialVenueMatchmakers}) {
        for (const auto& vm : *list) {
            if (auto found = vm->GetVenue(venueID)) {
                // The returned pointer is not owning, and a rebuild of the lists can end its
                // target, so it should not be kept across one.
                if (venue) *venue = found;
                return vm.get();
            }
        }
    }
    if (venue) venue->reset();
    return nullptr;
}

MatchmakingResult MultiVenueMatchmaker::StartMatchmaking(std::int32_t venueID,
                                                         PeerMatchmakingState& peerState) {
    RankedVenueMatchmaker* vm = GetVenueMatchmaker(venueID, nullptr);
    // Comparing pointers works after a reload too, because `CarryOver` points each kept state at
    // its new matchmaker. The caller must make sure the group is not waiting already.
    if (!vm || vm != peerState.VenueMatchmaker.get()) return MatchmakingResult::VenueDoesNotExist;
    vm->AddGroup(peerState.currentGroup);
    return MatchmakingResult::Success;
}

MatchmakingResult MultiVenueMatchmaker::AddPeer(std::int32_t venueID, const PeerPtr& peer,
                                                bool startMatchmaking) {
    // `peer` must not be null: the lookup accepts null, but `StoreState` dereferences it.
    if (HasMatchmakingState(peer)) return MatchmakingResult::AlreadyMatchmaking;
    std::shared_ptr<IServerVenue> venue;
    RankedVenueMatchmaker* vm = GetVenueMatchmaker(venueID, &venue);
    if (!vm) return MatchmakingResult::VenueDoesNotExist;
    auto state = std::make_shared<PeerMatchmakingState>(Owning(vm), venue, peer);
    StoreState(peer, state);
    if (startMatchmaking) vm->AddGroup(state->currentGroup);
    return MatchmakingResult::Success;
}

MatchmakingResult MultiVenueMatchmaker::AddPeerToExistingGroup(const PeerPtr& peer,
                                                               TeamPreference teamPreference,
                                                               const StatePtr& state) {
    if (HasMatchmakingState(peer)) return MatchmakingResult::AlreadyMatchmaking;
    if (!state || !state->currentGroup || state->currentGroup->PeerCount() == 0)
        return MatchmakingResult::UnknownError;
    // The newcomer takes the venue of the first member, which is why an empty group is refused
    // above. It then shares the group's state instead of getting its own.
    state->currentGroup->AddPeer(peer, state->currentGroup->GetPeerObject(0), teamPreference);
    StoreState(peer, state);
    return MatchmakingResult::Success;
}

void MultiVenueMatchmaker::StoreState(const PeerPtr& peer, StatePtr state) {
    // The map is keyed by address. The entry also owns the peer, so that address cannot be reused
    // by another peer while the entry exists.
    Entry& entry = peerStates[peer.get()];
    entry.peer = peer;
    entry.state = std::move(state);
    // The callback is stored in the peer's own event, where a shared pointer would make the peer
    // keep itself alive.
    std::weak_ptr<FeltboxPeer> weak = peer;
    entry.disconnect = peer->OnDisconnect.Add([this, weak](NetworkPeer&) {
        if (PeerPtr p = weak.lock()) RemovePeer(p);
    });
}

bool MultiVenueMatchmaker::RemovePeer(const PeerPtr& peer) {
    auto it = peerStates.find(peer.get());
    if (it == peerStates.end()) return false;
    // Copied before the erase, since the entry may hold the last reference to the state and its
    // group.
    StatePtr state = it->second.state;
    peerStates.erase(it);
    // Read before the peer leaves, while the group is still unchanged. Only a waiting group that
    // becomes empty has to be taken off its matchmaker's list.
    const bool wasWaiting = state->IsMatchmaking();
    state->currentGroup->RemovePeer(peer);
    if (wasWaiting && state->currentGroup->PeerCount() == 0)
        state->VenueMatchmaker->RemoveGroup(*state->currentGroup);
    return true;
}

MultiVenueMatchmaker::StatePtr MultiVenueMatchmaker::GetMatchmakingState(const PeerPtr& peer) const {
    auto it = peer ? peerStates.find(peer.get()) : peerStates.end();
    return it == peerStates.end() ? nullptr : it->second.state;
}

bool MultiVenueMatchmaker::IsPeerMatchmaking(const PeerPtr& peer) const {
    // A state alone does not mean waiting: a group being put together by invitations has one as
    // well.
    StatePtr state = GetMatchmakingState(peer);
    return state && state->IsMatchmaking();
}

void MultiVenueMatchmaker::TickVenueMatchmakers() {
    // Copies: a hand-over may reload nothing, but a tick must not see its list change under it.
    for (const VenueMatchmakerPtr& vm : GetAllMatchmakers()) {
        // Destroyed matches are let go before groups are placed in the same tick.
        vm->ReleaseDestroyedMatches();
        vm->ProcessMatchmakerTick(*this);
    }
    // Retired matchmakers get no `ProcessMatchmakerTick`, so they place no groups, and each leaves
    // the list once its last match is gone.
    for (auto it = retired.begin(); it != retired.end();) {
        (*it)->ReleaseDestroyedMatches();
        it = (*it)->NumberOfMatches() == 0 ? retired.erase(it) : it + 1;
    }
}

void MultiVenueMatchmaker::DropStates(const VenueMatchmakerGroup& group) {
    // Only the states and their disconnect subscriptions go. The group keeps its members, which
    // the sender still needs.
    for (const PeerPtr& peer : group.Peers()) peerStates.erase(peer.get());
}

std::shared_ptr<IServerMatchScope> MultiVenueMatchmaker::SendPlayersToNewMatch(
    VenueMatchmakerGroup& playerGroup, RankedVenueMatchmaker& venueMatchmaker) {
    // Dropped before the hand-over, so a player who comes back unseated has no old state and can
    // start again.
    DropStates(playerGroup);
    return matchmakerSender.SendPlayersToNewMatch(playerGroup, venueMatchmaker);
}

void MultiVenueMatchmaker::SendPlayersToExistingMatch(VenueMatchmakerGroup& playerGroup,
                                                      IServerMatchScope& match) {
    DropStates(playerGroup);
    matchmakerSender.SendPlayersToExistingMatch(playerGroup, match);
}

}  // namespace oudiro
