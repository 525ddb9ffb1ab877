/*
 * Answers the requests of peers in the matchmaker and hands placed groups over to matches. A
 * request takes its peer from `SenderPeer`, usually passes `Allow`, and then works on the states
 * and groups held by `MultiVenueMatchmaker`, which calls back here when a group is placed. Venue
 * checks and friend lists arrive later, in callbacks that hold the peer weakly and test the shared
 * `alive` flag before using the scope. Delivered invitations stay in one list until they are
 * answered, withdrawn, replaced, pushed out or expired. `InitializeServerScope` must run before
 * requests, because it creates the matchmaker.
 */
#include "gameserver/matchmaking/ServerMatchmakerScope.h"

#include <algorithm>
#include <utility>

#include "gameserver/FeltboxServer.h"
#include "messaging/WirefoldDebug.h"
#include "runtime/Routine.h"

namespace oudiro {

namespace {
using Level = WirefoldDebug::LogType;
void Log(const std::string& text, Level type = Level::Info) {
    WirefoldDebug::LogRaw(text, type);
}
}  // namespace

ServerMatchmakerScope::ServerMatchmakerScope(IFeltboxServer& feltboxServer,
                                             std::shared_ptr<PlayerStatusCache> statuses,
                                             std::shared_ptr<MatchCache> matches)
    : server(feltboxServer), statusCache(std::move(statuses)), matchCache(std::move(matches)) {}

// Callbacks still under way share this flag. Clearing it tells them not to touch a scope that no
// longer exists.
ServerMatchmakerScope::~ServerMatchmakerScope() {
    *alive = false;
}

void ServerMatchmakerScope::InitializeServerScope(NetworkServer<FeltboxPeer>& networkServer,
                                                  ScopeIdentifier serverScopeIdentifier,
                                                  ChannelGenerator& channelGenerator) {
    ServerMatchmakerScope_Abstract::InitializeServerScope(networkServer, serverScopeIdentifier,
                                                          channelGenerator);
    // `*this` is passed as the sender, so placed groups come back through `SendPlayersToNewMatch`
    // and `SendPlayersToExistingMatch`. Venues already at hand are taken in during this call,
    // before `OnPeersDropped` has a listener; nothing is lost, as no peer has a state yet.
    matchmaker = std::make_unique<MultiVenueMatchmaker>(server, *statusCache, *this);
    // Players whose kind of venue left the venues after a reload: they wait no more.
    peersDropped = matchmaker->OnPeersDropped.Add([this](const std::vector<PeerPtr>& peers) {
        for (const PeerPtr& p : peers)
            if (p && !p->IsDestroyed())
                SendToPeer(p).OnMatchmakingResult(MatchmakingResult::VenueDoesNotExist);
    });
}

std::int32_t ServerMatchmakerScope::UserID(const PeerPtr& peer) {
    auto user = peer ? peer->user() : nullptr;
    // 0 means a peer without a user.
    return user ? user->userID() : 0;
}

ServerMatchmakerScope::PeerPtr ServerMatchmakerScope::FindPeerByUserID(std::int32_t userID) const {
    // Refuses the 0 that `UserID` gives for a peer without a user, so such an id is not looked up
    // among the peers.
    if (userID <= 0) return nullptr;
    return FindPeer([userID](const FeltboxPeer& p) { return p.profile && p.profile->userID() == userID; });
}

// Counts requests in a fixed window per peer. A relayed event uses up both the general and the
// event allowance, and a refused request uses up neither.
bool ServerMatchmakerScope::Allow(const PeerPtr& peer, bool relayedEvent) {
    // The first request creates the entry. It is keyed by address, so `OnPeerExited` has to erase
    // it, or a later peer at the same address would inherit the counts.
    Budget& b = budgets[peer.get()];
    const float now = Routine::currentTime();
    // The window starts with a request, not with a clock tick: one opened at time 10 is replaced
    // by the first request at or after 10 + `RateWindowSeconds`.
    if (now - b.windowStart >= RateWindowSeconds) b = Budget{now, 0, 0};
    if (b.requests >= MaxRequestsPerWindow) return false;
    if (relayedEvent && b.events >= MaxRelayedEventsPerWindow) return false;
    ++b.requests;
    if (relayedEvent) ++b.events;
    return true;
}

void ServerMatchmakerScope::OnPeerEntered(const PeerPtr& peer) {
    // Redirection comes before maintenance. Both return before a status is set, so these peers do
    // not appear as InMatchmaker and cannot be invited.
    if (FeltboxServer::isRedirectEnabled && FeltboxServer::redirectAddress) {
        peer->Redirect(FeltboxServer::redirectAddress->hostName, FeltboxServer::redirectAddress->port);
        return;
    }
    if (FeltboxServer::isMaintenanceMode) {
        SendToPeer(peer).EnterMaintenanceMode();
        return;
    }
    const std::int32_t id = UserID(peer);
    statusCache->SetPlayerStatus(id, PlayerOnlineStatus::InMatchmaker);
    MatchJoinParameters record;
    // A queued record means a match still holds a place for this user. The offer only names the
    // venue; the player answers with `RejoinMatch` or `AbandonMatch`.
    if (matchCache->TryGetQueuedUser(id, record) && record.Venue)
        SendToPeer(peer).MatchRejoinAvailable(record.Venue->id());
}

void ServerMatchmakerScope::OnPeerExited(const PeerPtr& peer) {
    // Matchmaking state is not touched here. `MultiVenueMatchmaker` drops it itself, on disconnect
    // or when it places the group.
    statusCache->ClearPlayerStatus(UserID(peer));
    budgets.erase(peer.get());
}

// --- Starting and stopping ---

void ServerMatchmakerScope::StartMatchmaking(std::int32_t venueID) {
    PeerPtr peer = SenderPeer;
    if (!Allow(peer)) return;
    try {
        if (FeltboxServer::isMaintenanceMode) {
            ReplyToPeer().OnMatchmakingResult(MatchmakingResult::MaintenanceMode);
            return;
        }
        // A peer with a state starts its group at once, without another backend check. A peer
        // without one is checked first, then added and started in the callback.
        if (auto state = matchmaker->GetMatchmakingState(peer)) {
            // A repeated start is ignored without an answer, which keeps the group from being put
            // into the waiting list twice.
            if (state->IsMatchmaking()) return;
            auto group = state->currentGroup;  // the answer goes to every member, the sender included
            MatchmakingResult result = matchmaker->StartMatchmaking(venueID, *state);
            SendToPeers(group->Peers()).OnMatchmakingResult(result);
            return;
        }
        std::shared_ptr<IServerVenue> venue;
        if (!matchmaker->GetVenueMatchmaker(venueID, &venue)) {
            ReplyToPeer().OnMatchmakingResult(MatchmakingResult::VenueDoesNotExist);
            return;
        }
        // Limits the checks one peer can have under way. A request beyond the limit gets no answer
        // of its own.
        if (peer->NumPendingRequests() >= MaxPendingChecksPerPeer) return;
        auto live = alive;
        ValidateVenueForPeer(venue, peer, ValidateMode::AddToMatchmakerAndStart,
                             [this, live](const PeerPtr& p, MatchmakingResult result) {
                                 if (*live && !p->IsDestroyed()) SendToPeer(p).OnMatchmakingResult(result);
                             });
    } catch (const std::exception& e) {
        // Uses the local `peer` to answer, so the sender learns of a failure wherever in the block
        // it was thrown.
        WirefoldDebug::LogException(e);
        SendToPeer(peer).OnMatchmakingResult(MatchmakingResult::ConnectionError);
    }
}

void ServerMatchmakerScope::ValidateVenueForPeer(
    const std::shared_ptr<IServerVenue>& venue, const PeerPtr& peer, ValidateMode mode,
    std::function<void(const PeerPtr&, MatchmakingResult)> onResult) {
    // Asks the venue source whether the peer may start, does what `mode` says and reports through
    // `onResult`. A null peer is only logged. A null venue, or a request that cannot be made, is
    // reported before this method returns. Otherwise the report comes with the response, or not at
    // all when the scope or the peer is gone by then.
    if (!peer) {
        Log("[Matchmaker] Received a null peer when validating player in a venue.", Level::Error);
        return;
    }
    if (!venue) {
        Log("[Matchmaker] Received a null venue when validating player in a venue.", Level::Warning);
        onResult(peer, MatchmakingResult::VenueDoesNotExist);
        return;
    }
    IServerVenueSource* venues = server.ServerVenues();
    auto request = venues ? venues->ValidateStartVenue(*venue, {UserID(peer)}) : nullptr;
    if (!request) {
        onResult(peer, MatchmakingResult::ConnectionError);
        return;
    }
    // Registered with the peer so that `StopMatchmaking` can cancel it and the limit on pending
    // checks can count it.
    peer->AddPendingRequest(request);
    std::weak_ptr<FeltboxPeer> weak = peer;
    // Only the id is carried into the callback. Venues may be reloaded before the response
    // arrives, so `AddPeer` looks the id up again.
    const std::int32_t venueID = venue->id();
    auto live = alive;
    request->ContinueWith(
        [this, live, weak, venueID, mode, onResult](TypedAPIResponse<StartVenueResponse>& response) {
            PeerPtr p = weak.lock();
            // `*live` has to be tested first: when it is false, nothing reached through `this` may
            // be used.
            if (!*live || !p || p->IsDestroyed()) return;
            MatchmakingResult result = MatchmakingResult::UnknownError;
            try {
                auto answer = response.isSuccess ? response.Read() : nullptr;
                // Only one user was asked about, so a single failed id means this peer. Two checks
                // may overlap: `AddToMatchmaker` accepts a state that another check has made
                // meanwhile, while `AddToMatchmakerAndStart` then gets AlreadyMatchmaking from
                // `AddPeer`.
                if (!answer)
                    result = MatchmakingResult::ConnectionError;
                else if (answer->failedUserIDs.size() == 1)
                    result = MatchmakingResult::VenueValidationFailed;
                else if (mode == ValidateMode::ValidateOnly)
                    result = MatchmakingResult::Success;
                else if (mode == ValidateMode::AddToMatchmaker)
                    result = matchmaker->HasMatchmakingState(p) ? MatchmakingResult::Success
                                                                : matchmaker->AddPeer(venueID, p, false);
                else if (mode == ValidateMode::AddToMatchmakerAndStart)
                    result = matchmaker->AddPeer(venueID, p, true);
                else
                    result = MatchmakingResult::UndefinedCommand;
            } catch (const std::exception& e) {
                WirefoldDebug::LogException(e);
                result = MatchmakingResult::UnknownError;
            }
            // Outside the try block, so an exception from the callback is not mistaken for a
            // failed check.
            onResult(p, result);
        });
}

void ServerMatchmakerScope::StopMatchmaking() {
    StopMatchmaking(SenderPeer);
}

void ServerMatchmakerScope::StopMatchmaking(const PeerPtr& peer) {
    // The two steps are evaluated separately so that both run. A peer may have a pending check, a
    // state, or both, and gets Canceled once if there was something to stop.
    const bool cancelled = peer->CancelAllPendingRequests();
    const bool removed = RemovePeerFromMatchmaker(peer, NotifyTarget::OthersOnly);
    if (cancelled || removed) SendToPeer(peer).OnMatchmakingResult(MatchmakingResult::Canceled);
}

void ServerMatchmakerScope::OnLeaveMatchGroup() {
    // Unlike `StopMatchmaking`, this leaves pending checks alone and sends the peer no Canceled.
    RemovePeerFromMatchmaker(SenderPeer, NotifyTarget::OthersOnly);
}

bool ServerMatchmakerScope::RemovePeerFromMatchmaker(const PeerPtr& peer, NotifyTarget notifyTarget) {
    // The local pointers keep state and group alive, because `RemovePeer` erases the peer's entry
    // and the group is still needed for the messages below.
    auto state = matchmaker->GetMatchmakingState(peer);
    if (!state) return false;
    auto group = state->currentGroup;
    if (!matchmaker->RemovePeer(peer)) return false;
    if (group->PeerCount() == 0) return true;
    auto user = peer->user();
    if (user) {
        // The peer has already left the group, so the message to the group no longer reaches it;
        // it needs one of its own when it was removed by someone else.
        if (notifyTarget == NotifyTarget::TargetAndOthers) SendToPeer(peer).PlayerLeftGroup(*user);
        if (notifyTarget != NotifyTarget::None) SendToPeers(group->Peers()).PlayerLeftGroup(*user);
    }
    // A group that is not waiting is dissolved when one member remains. If A leaves A and B, B
    // loses its state too and can start or be invited afresh; if A leaves A, B and C, the other
    // two stay together. A waiting group goes on with a single member.
    if (group->PeerCount() == 1 && !state->IsMatchmaking()) matchmaker->RemovePeer((*group)[0]);
    return true;
}

// --- Rejoining ---

void ServerMatchmakerScope::RejoinMatch() {
    PeerPtr peer = SenderPeer;
    if (!Allow(peer)) return;
    // Takes the peer out of its group and cancels its checks first, so it cannot be placed in
    // another match while it returns to the old one.
    StopMatchmaking(peer);
    MatchJoinParameters record;
    if (!matchCache->TryGetQueuedUser(UserID(peer), record) || !record.Match) return;
    IServerMatchScope& match = *record.Match;
    try {
        matchCache->RedirectQueuedUserToMatch(peer, *this);
    } catch (const std::exception& e) {
        Log("Failed to call AddPeerToMatch. " + std::string(e.what()), Level::Error);
        WirefoldDebug::LogException(e);
    }
    // Also runs after an exception. It looks at where the peer ended up, so a successful return
    // passes through it without effect.
    ReturnUnseatedPeer(peer, match);
}

void ServerMatchmakerScope::AbandonMatch() {
    PeerPtr peer = SenderPeer;
    if (!Allow(peer)) return;
    MatchJoinParameters record;
    if (!matchCache->TryGetQueuedUser(UserID(peer), record) || !record.Match) return;
    // The record goes only after the match has confirmed the removal. Until then the player can
    // still rejoin.
    if (record.Match->RemoveAbandonedPeerPermanently(peer, EndVenueOutcome::RejectRejoin))
        matchCache->UnqueueUser(*record.Match, UserID(peer));
    else
        Log("Could not remove abandoner " + peer->ToString(), Level::Warning);
}

// --- Counts, statuses, profile, events ---

void ServerMatchmakerScope::GetOnlinePlayerCount() {
    if (!Allow(SenderPeer)) return;
    ReplyToPeer().OnlinePlayerCountReceived(statusCache->OnlinePlayerCountArray());
}

void ServerMatchmakerScope::GetPlayerStatuses(std::vector<std::int32_t> playerIDs) {
    if (!Allow(SenderPeer)) return;
    // A friend list's worth; the rest of a longer query is not looked at.
    if (playerIDs.size() > MaxStatusQueryIds) playerIDs.resize(MaxStatusQueryIds);
    ReplyToPeer().OnPlayerStatuses(statusCache->GetPlayerStatuses(playerIDs));
}

void ServerMatchmakerScope::PlayerProfileChanged() {
    PeerPtr peer = SenderPeer;
    if (!Allow(peer)) return;
    std::weak_ptr<FeltboxPeer> weak = peer;
    // The notice carries no data; the profile is read again by the server. The callback uses
    // nothing of this scope, so a weak peer is enough and `alive` is not needed.
    server.FindProfile(UserID(peer), [weak](std::shared_ptr<Profile> profile) {
        PeerPtr p = weak.lock();
        // The ids are compared when the answer arrives, so a profile is not applied to a peer that
        // by then belongs to another user.
        if (!p || p->IsDestroyed() || !profile ||
            profile->userID() != (p->profile ? p->profile->userID() : 0))
            return;
        // The administrators' read carries no balance: the peer keeps the one it proved at entry.
        if (!profile->balance && p->profile) profile->balance = p->profile->balance;
        p->AuthenticatePeer(std::move(profile));
    });
}

void ServerMatchmakerScope::NotifyFeltboxEvent(FeltboxEvent ev, std::int32_t targetUserID) {
    PeerPtr peer = SenderPeer;
    // An unknown event value is refused before `Allow`, so it costs nothing from the budget. The
    // true argument also counts the request as a relayed event.
    if (!IsValid(ev) || !Allow(peer, true)) return;
    const std::int32_t sender = UserID(peer);
    // The status lookup settles most misdirected events before the peers are searched.
    if (targetUserID == sender ||
        statusCache->GetPlayerStatus(targetUserID) != PlayerOnlineStatus::InMatchmaker)
        return;
    PeerPtr target = FindPeerByUserID(targetUserID);
    if (!target) return;
    // A withdrawn invitation is proved by the invitation list, so it can be delivered at once.
    // Other events first wait for a read of the sender's friends.
    if (ev != FeltboxEvent::CancelMatchInvite) return RelayToFriend(peer, ev, targetUserID);
    // A withdrawal counts only for an invitation this sender still has pending with the target.
    if (!TakeInvitation(sender, targetUserID, nullptr)) return;
    SendToPeer(target).FeltboxEventReceived(ev, sender);
}

void ServerMatchmakerScope::Relay(FeltboxEvent ev, std::int32_t senderUserID, std::int32_t targetUserID) {
    // Checked again although `NotifyFeltboxEvent` did so, because the target may have left the
    // matchmaker while the friend list was being read.
    if (statusCache->GetPlayerStatus(targetUserID) != PlayerOnlineStatus::InMatchmaker) return;
    if (PeerPtr target = FindPeerByUserID(targetUserID))
        SendToPeer(target).FeltboxEventReceived(ev, senderUserID);
}

// The server holds no friend list of its own: the sender's, read with the token it proved after
// the event arrived, says whom it may reach.
void ServerMatchmakerScope::RelayToFriend(const PeerPtr& sender, FeltboxEvent ev, std::int32_t targetUserID) {
    auto& friends = sender->friends;
    if (sender->cloudToken.empty()) return;
    // The limit covers both queues together, and an event beyond it is dropped without an answer.
    if (friends.waiting.size() + friends.next.size() >= MaxRelaysWaitingForFriends) return;
    // A read asked for in this frame has not left yet and answers this event too; one under way
    // since an earlier frame may predate it, so the event waits for the read after.
    const bool readLeft = friends.reading && friends.readAskedAt != Routine::currentTime();
    (readLeft ? friends.next : friends.waiting).emplace_back(static_cast<std::int32_t>(ev), targetUserID);
    // The event is queued before the read starts, so it is already in `waiting` when the result is
    // handled.
    if (!friends.reading) ReadFriends(sender);
}

void ServerMatchmakerScope::ReadFriends(const PeerPtr& sender) {
    // Only one read per peer runs at a time. `reading` holds back a second one, and `readAskedAt`
    // lets `RelayToFriend` tell a read asked for in this frame from an older one.
    sender->friends.reading = true;
    sender->friends.readAskedAt = Routine::currentTime();
    const std::int32_t senderID = UserID(sender);
    std::weak_ptr<FeltboxPeer> weak = sender;
    auto live = alive;
    server.CloudService().FetchFriendIDs(
        sender->cloudToken, [this, live, weak, senderID](std::shared_ptr<ServerBackend::FriendIDs> ids) {
            PeerPtr p = weak.lock();
            if (!*live || !p || p->IsDestroyed()) return;
            auto& list = p->friends;
            // Cleared before the queue is worked through, so that the follow-up read below starts
            // from a clean flag.
            list.reading = false;
            list.read = true;
            list.readAt = Routine::currentTime();
            // A failed read keeps the lists held before.
            if (ids) {
                list.userIDs = std::move(ids->accepted);
                // The old related list moves to `previousRelatedIDs`. If the sender has just
                // removed friend 7, the new list lacks 7 but the previous one still has it, so 7
                // can be told about the change.
                list.previousRelatedIDs = std::exchange(list.relatedIDs, std::move(ids->related));
            }
            // A binary search needs both lists in ascending order.
            const auto holds = [](const std::vector<std::int32_t>& ids, std::int32_t id) {
                return std::binary_search(ids.begin(), ids.end(), id);
            };
            // The inner exchange empties `next`, and the outer one makes its events the new
            // `waiting` and gives the loop the old ones. Say A and B were queued in the frame of
            // the read and C in a later frame: A and B are decided now, C moves to `waiting`.
            for (const auto& [event, target] : std::exchange(list.waiting, std::exchange(list.next, {}))) {
                // A gift goes to friends only; a change of friendship (a request, an answer, a removal,
                // a block) to whoever the sender had a relation with, now or at the read before.
                const bool allowed =
                    static_cast<FeltboxEvent>(event) == FeltboxEvent::FriendStatusChanged
                        ? holds(list.relatedIDs, target) || holds(list.previousRelatedIDs, target)
                        : holds(list.userIDs, target);
                if (allowed) Relay(static_cast<FeltboxEvent>(event), senderID, target);
            }
            // Events that came too late for this read get one of their own.
            if (!list.waiting.empty()) ReadFriends(p);
        });
}

// --- Invitations ---

void ServerMatchmakerScope::RecordInvitation(const PendingInvitation& invitation) {
    // Done first so that expired invitations do not count towards the inviter's limit.
    DropExpiredInvitations();
    // A pair of inviter and invitee has at most one entry. A new invitation replaces the old
    // venue, side and expiry, and moves to the end of the list.
    invitations.erase(std::remove_if(invitations.begin(), invitations.end(),
                                     [&](const PendingInvitation& p) {
                                         return p.inviterUserID == invitation.inviterUserID &&
                                                p.inviteeUserID == invitation.inviteeUserID;
                                     }),
                      invitations.end());
    std::size_t fromInviter = 0;
    for (const auto& p : invitations) fromInviter += p.inviterUserID == invitation.inviterUserID;
    if (fromInviter >= MaxPendingInvitationsPerInviter) {
        // Entries are appended in the order they are made, so the first one found is the inviter's
        // oldest. At the limit it makes room for the new one, and the number stays the same.
        auto oldest = std::find_if(invitations.begin(), invitations.end(), [&](const PendingInvitation& p) {
            return p.inviterUserID == invitation.inviterUserID;
        });
        invitations.erase(oldest);
    }
    invitations.push_back(invitation);
}

// No timer removes old invitations; each method that records or looks one up calls this first. An
// entry whose `expiresAt` equals the current time is still valid.
void ServerMatchmakerScope::DropExpiredInvitations() {
    const float now = Routine::currentTime();
    invitations.erase(std::remove_if(invitations.begin(), invitations.end(),
                                     [now](const PendingInvitation& p) { return p.expiresAt < now; }),
                      invitations.end());
}

// Looks without consuming, so `AcceptMatchInvite` can still refuse a player for other reasons and
// leave the invitation open.
bool ServerMatchmakerScope::HasInvitation(std::int32_t inviterUserID, std::int32_t inviteeUserID) {
    DropExpiredInvitations();
    return std::any_of(invitations.begin(), invitations.end(), [&](const PendingInvitation& p) {
        return p.inviterUserID == inviterUserID && p.inviteeUserID == inviteeUserID;
    });
}

// Finds and removes in one step, so an invitation can be used only once. The result is false when
// there is none.
bool ServerMatchmakerScope::TakeInvitation(std::int32_t inviterUserID, std::int32_t inviteeUserID,
                                           PendingInvitation* taken) {
    DropExpiredInvitations();
    auto it = std::find_if(invitations.begin(), invitations.end(), [&](const PendingInvitation& p) {
        return p.inviterUserID == inviterUserID && p.inviteeUserID == inviteeUserID;
    });
    if (it == invitations.end()) return false;
    if (taken) *taken = *it;
    invitations.erase(it);
    return true;
}

void ServerMatchmakerScope::InvitePlayer(std::int32_t userID, std::int32_t venueID,
                                         TeamPreference teamPreference) {
    PeerPtr peer = SenderPeer;
    // An invalid side or an invitation to oneself is refused before `Allow` and costs no budget.
    if (!IsValid(teamPreference) || userID == UserID(peer) || !Allow(peer)) return;
    // An inviter with a state already has a group, so no check of its own is needed again.
    if (auto state = matchmaker->GetMatchmakingState(peer)) {
        ProcessInvitation(peer, state, userID, venueID, teamPreference);
        return;
    }
    std::shared_ptr<IServerVenue> venue;
    // A venue without invitations is no venue to invite into: refused before the inviter's group
    // is formed, so nothing is left behind. A group's venue matchmaker holds venues of one kind,
    // all friendly or all ranked, so a group formed here invites into friendly venues only.
    if (!matchmaker->GetVenueMatchmaker(venueID, &venue) || !venue->inviteEnabled()) {
        ReplyToPeer().OnMatchmakingResult(MatchmakingResult::VenueDoesNotExist);
        return;
    }
    if (peer->NumPendingRequests() >= MaxPendingChecksPerPeer) return;
    auto live = alive;
    // `AddToMatchmaker` gives the inviter a state and a group of its own without putting it into
    // the waiting list, since invitations are accepted only while a group is not waiting.
    ValidateVenueForPeer(
        venue, peer, ValidateMode::AddToMatchmaker,
        [this, live, userID, venueID, teamPreference](const PeerPtr& inviter, MatchmakingResult result) {
            if (!*live || inviter->IsDestroyed()) return;
            if (result != MatchmakingResult::Success) {
                SendToPeer(inviter).OnMatchmakingResult(result);
                return;
            }
            auto state = matchmaker->GetMatchmakingState(inviter);
            // The founder's side is set before `ProcessInvitation` asks the group whether the
            // wanted side has room.
            if (state) state->currentGroup->SetTeamPreference(inviter, TeamPreference::Team1);
            ProcessInvitation(inviter, state, userID, venueID, teamPreference);
        });
}

void ServerMatchmakerScope::ProcessInvitation(const PeerPtr& inviter,
                                              const std::shared_ptr<PeerMatchmakingState>& state,
                                              std::int32_t userID, std::int32_t venueID,
                                              TeamPreference teamPreference) {
    if (!state) {
        Log("[Matchmaker] Failed to invite because sender has no Matchmaking State", Level::Error);
        return;
    }
    // A waiting group may be placed in any tick, so it can invite nobody.
    if (state->IsMatchmaking()) {
        SendToPeer(inviter).OnMatchmakingResult(MatchmakingResult::AlreadyMatchmaking);
        return;
    }
    // The status decides which refusal the inviter sees. Being listed as InMatchmaker is not
    // enough, though: the peer itself must also be found below.
    switch (statusCache->GetPlayerStatus(userID)) {
        case PlayerOnlineStatus::InGame:
            SendToPeer(inviter).OnMatchInviteResult(userID, InviteResult::PlayerInGame);
            return;
        case PlayerOnlineStatus::InMatchmaker:
            break;
        default:
            SendToPeer(inviter).OnMatchInviteResult(userID, InviteResult::PlayerOffline);
            return;
    }
    PeerPtr invitee = FindPeerByUserID(userID);
    if (!invitee) {
        SendToPeer(inviter).OnMatchInviteResult(userID, InviteResult::PlayerOffline);
        Log("[Matchmaker] Could not find invited peer with the given id but they were registered in the "
            "status cache.",
            Level::Warning);
        return;
    }
    // Searched only in the matchmaker of the inviter's group, so an invitation cannot lead to a
    // venue of another kind.
    std::shared_ptr<IServerVenue> venue = state->VenueMatchmaker->GetVenue(venueID);
    if (!venue) {
        SendToPeer(inviter).OnMatchmakingResult(MatchmakingResult::VenueDoesNotExist);
        return;
    }
    if (!state->currentGroup->CanInviteWithTeamPreference(teamPreference)) {
        SendToPeer(inviter).OnMatchInviteResult(userID, InviteResult::TeamIsFull);
        return;
    }
    // The limit is that of the invitee here, since the check is registered with the invited peer.
    if (invitee->NumPendingRequests() >= MaxPendingChecksPerPeer) return;
    std::weak_ptr<FeltboxPeer> weakInviter = inviter;
    auto live = alive;
    // `ValidateOnly` leaves the invitee without a state. It gets one in `AcceptMatchInvite`, when
    // it joins the group.
    ValidateVenueForPeer(
        venue, invitee, ValidateMode::ValidateOnly,
        [this, live, weakInviter, userID, venueID, teamPreference](const PeerPtr& invited,
                                                                   MatchmakingResult result) {
            PeerPtr from = weakInviter.lock();
            if (!*live || !from || from->IsDestroyed() || invited->IsDestroyed()) return;
            // Time has passed since the request, so the invitee may have begun to wait on its own;
            // the inviter is then told PlayerInGame whatever the check said.
            if (matchmaker->IsPeerMatchmaking(invited)) {
                SendToPeer(from).OnMatchInviteResult(userID, InviteResult::PlayerInGame);
                return;
            }
            if (result == MatchmakingResult::VenueValidationFailed) {
                SendToPeer(from).OnMatchInviteResult(userID, InviteResult::PlayerDoesNotMeetCoinRequirements);
                return;
            }
            if (result != MatchmakingResult::Success) {
                SendToPeer(from).OnMatchInviteResult(userID,
                                                     InviteResult::PlayerDoesNotMeetLevelRequirements);
                return;
            }
            auto card = from->user();
            if (!card) return;
            // Recorded before the invitation is sent, because `AcceptMatchInvite` and
            // `RejectMatchInvite` act only on a recorded one.
            RecordInvitation({card->userID(), userID, venueID, teamPreference,
                              Routine::currentTime() + InvitationLifetimeSeconds});
            SendToPeer(from).OnMatchInviteResult(userID, InviteResult::InviteSuccessful);
            SendToPeer(invited).OnMatchInvite(card->friendlyUserName(), card->userID(), card->avatarID(),
                                              card->xp(), venueID, teamPreference);
        });
}

void ServerMatchmakerScope::AcceptMatchInvite(std::int32_t inviterUserId, TeamPreference teamPreference) {
    PeerPtr peer = SenderPeer;
    if (!IsValid(teamPreference) || !Allow(peer)) return;
    PeerPtr inviter = FindPeerByUserID(inviterUserId);
    // The inviter must still have a state, since its group is the one to join. If it has left, the
    // request ends without an answer.
    auto inviterState = inviter ? matchmaker->GetMatchmakingState(inviter) : nullptr;
    if (!inviterState) return;
    // Only an invitation the server delivered to this player, still unanswered, can be accepted.
    if (!HasInvitation(inviterUserId, UserID(peer))) return;
    auto group = inviterState->currentGroup;
    // A full group is reported as PlayerInGame, while a group with room but none on the wanted
    // side gives TeamIsFull further down.
    if (group->IsFull()) {
        ReplyToPeer().OnMatchInviteResult(inviterUserId, InviteResult::PlayerInGame);
        return;
    }
    if (matchmaker->HasMatchmakingState(peer)) {
        ReplyToPeer().OnMatchmakingResult(MatchmakingResult::AlreadyMatchmaking);
        return;
    }
    if (!group->CanInviteWithTeamPreference(teamPreference)) {
        ReplyToPeer().OnMatchmakingResult(MatchmakingResult::TeamIsFull);
        return;
    }
    MatchmakingResult result = matchmaker->AddPeerToExistingGroup(peer, teamPreference, inviterState);
    if (result != MatchmakingResult::Success) {
        Log(std::string("[Matchmaker] Could not add accepted peer into existing group. Reason: ") +
                ToString(result),
            Level::Warning);
        return;
    }
    // Used up only after the player has joined. The refusals above leave the invitation standing,
    // so the player can try again until it expires.
    TakeInvitation(inviterUserId, UserID(peer), nullptr);
    auto newcomer = peer->user();
    // Introduces the newcomer and each member to one another. The arguments are swapped between
    // the two calls, because each side is described relative to the one who receives the message.
    for (std::int32_t i = 0; i < group->PeerCount(); ++i) {
        const PeerPtr& member = (*group)[i];
        if (member == peer) continue;
        auto card = member->user();
        const TeamPreference memberSide = group->GetTeamPreference(i);
        if (newcomer)
            SendToPeer(member).PlayerJoinedGroup(
                *newcomer, VenueMatchmakerGroup::GetRelativeTeamPreference(teamPreference, memberSide));
        if (card)
            SendToPeer(peer).PlayerJoinedGroup(
                *card, VenueMatchmakerGroup::GetRelativeTeamPreference(memberSide, teamPreference));
    }
}

void ServerMatchmakerScope::RejectMatchInvite(std::int32_t inviterUserId) {
    PeerPtr peer = SenderPeer;
    if (!Allow(peer)) return;
    PeerPtr inviter = FindPeerByUserID(inviterUserId);
    if (!inviter || !matchmaker->HasMatchmakingState(inviter)) return;
    // Taken before the inviter is told, so a second rejection finds nothing and sends no message.
    if (!TakeInvitation(inviterUserId, UserID(peer), nullptr)) return;
    SendToPeer(inviter).OnMatchInviteDeclined(peer->profile ? peer->profile->friendlyUserName()
                                                            : std::string());
}

void ServerMatchmakerScope::UninvitePlayer(std::int32_t userID) {
    PeerPtr peer = SenderPeer;
    if (!Allow(peer)) return;
    auto state = matchmaker->GetMatchmakingState(peer);
    // A waiting group is left as it is; members cannot be taken out of it this way.
    if (!state || state->IsMatchmaking()) return;
    // The player may have joined already or still hold an open invitation. A member is removed and
    // everyone is told; an open invitation is withdrawn and the invitee notified.
    if (PeerPtr member = state->currentGroup->FindPeer(userID)) {
        // Confirms that the member is still tracked under this same state before it is removed.
        if (matchmaker->GetMatchmakingState(member) == state)
            RemovePeerFromMatchmaker(member, NotifyTarget::TargetAndOthers);
        return;
    }
    PeerPtr invitee = FindPeerByUserID(userID);
    if (invitee && TakeInvitation(UserID(peer), userID, nullptr))
        SendToPeer(invitee).FeltboxEventReceived(FeltboxEvent::CancelMatchInvite, UserID(peer));
}

// --- Sending groups to matches ---

std::shared_ptr<IServerMatchScope> ServerMatchmakerScope::SendPlayersToNewMatch(
    VenueMatchmakerGroup& playerGroup, RankedVenueMatchmaker& venueMatchmaker) {
    std::shared_ptr<IServerMatchScope> match = venueMatchmaker.CreateMatch();
    if (!match) {
        Log("[Matchmaker] No match could be made for a placed group.", Level::Error);
        // `MultiVenueMatchmaker` has already dropped these players' states, so without an answer
        // they would go on waiting for a match that does not come.
        for (const PeerPtr& p : playerGroup.Peers())
            if (!p->IsDestroyed()) SendToPeer(p).OnMatchmakingResult(MatchmakingResult::UnknownError);
        return nullptr;
    }
    // Must come before the players are sent, or their join events would be missed by the venue
    // counters.
    statusCache->TrackVenuePlayers(*match);
    SendPlayersToExistingMatch(playerGroup, *match);
    return match;
}

void ServerMatchmakerScope::SendPlayersToExistingMatch(VenueMatchmakerGroup& playerGroup,
                                                       IServerMatchScope& match) {
    // Sent while the peers still belong to this scope, before the hand-over begins.
    SendToPeers(playerGroup.Peers()).MatchFound(std::string());
    SendPlayersToMatch(playerGroup, match);
}

void ServerMatchmakerScope::SendPlayersToMatch(VenueMatchmakerGroup& group, IServerMatchScope& match) {
    const std::vector<PeerPtr> members = group.Peers();
    // `i` pairs a member with its venue and side in the group, so the group must keep its order
    // while the loop runs.
    for (std::size_t i = 0; i < members.size(); ++i) {
        const PeerPtr& peer = members[i];
        if (peer->IsDestroyed()) continue;
        // The peer has to be in the match's scope before it is seated there. From here on it no
        // longer belongs to the matchmaker unless `ReturnUnseatedPeer` brings it back.
        HandoverPeer(peer, match.Scope());
        try {
            match.AddPeerToMatch(peer, group.GetPeerObject(static_cast<std::int32_t>(i)),
                                 group.GetTeamPreference(static_cast<std::int32_t>(i)));
        } catch (const std::exception& e) {
            // Caught for each peer separately, so one that cannot be seated does not stop the rest
            // of its group.
            Log("Failed to call AddPeerToMatch. " + std::string(e.what()), Level::Error);
            Log("Failed to send peer " + peer->playerName() + " to match " + std::to_string(match.GameSeed()),
                Level::Error);
            WirefoldDebug::LogException(e);
        }
        ReturnUnseatedPeer(peer, match);
    }
}

void ServerMatchmakerScope::ReturnUnseatedPeer(const PeerPtr& peer, IServerMatchScope& match) {
    if (peer->IsDestroyed()) return;
    // An InGame status is taken as the sign that the peer was seated, which works the same whether
    // the attempt returned quietly or threw.
    if (statusCache->GetPlayerStatus(UserID(peer)) == PlayerOnlineStatus::InGame) return;
    // The peer never left this scope, as can happen when a rejoin fails early. It needs only the
    // answer, not a hand-over.
    if (std::any_of(Peers().begin(), Peers().end(), [&](const PeerPtr& p) { return p == peer; })) {
        SendToPeer(peer).OnMatchmakingResult(MatchmakingResult::UnknownError);
        return;
    }
    // Seated nowhere: the match keeps no place for it, so it comes back here to start again.
    try {
        match.Scope().HandoverPeer(peer, *this);
    } catch (const std::exception& e) {
        // After a failed hand-over the peer is not in this scope, so no result is sent from here.
        WirefoldDebug::LogException(e);
        return;
    }
    // Sent after the hand-over, when the peer can be addressed through this scope again.
    SendToPeer(peer).OnMatchmakingResult(MatchmakingResult::UnknownError);
}

}  // namespace oudiro
