/*
 * Runs the chat server's side of a connection, from its first token check to the chat of one
 * Clubhall. A peer starts in the Auth scope, where two backend lookups must confirm its user, and
 * is then handed to its Clubhall's scope or to the General scope. Accepting an invitation sends it
 * back through Auth, and a kick moves it to General. Scopes reach each other through IChatScopes
 * and share per-peer state such as rate windows, pending checks and open invitations. Backend
 * answers arrive later, so their callbacks hold weak pointers and test them before touching scope
 * or peer.
 */
#include "chat/ChatServer.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "appservices/NetworkTime.h"
#include "cloud/CloudJson.h"
#include "cloud/CloudUrls.h"
#include "cloud/Utilities.h"
#include "cloud/account/AccountService.h"
#include "cloud/records/ClubhallRecords.h"
#include "engine/EngineLog.h"
#include "messaging/WirefoldDebug.h"
#include "runtime/Routine.h"

namespace oudiro {

namespace {

// The value comes from a peer and may hold any byte, so it is compared as a number. This holds as
// long as AllMembers stays the highest enumerator.
bool IsKnownChange(MemberChangeType type) {
    return static_cast<uint8_t>(type) <= static_cast<uint8_t>(MemberChangeType::AllMembers);
}

// Same range test as above, with Cancel as the highest accepted value.
bool IsKnownReaction(ClubhallInviteReaction reaction) {
    return static_cast<uint8_t>(reaction) <= static_cast<uint8_t>(ClubhallInviteReaction::Cancel);
}

void Refuse(ChatPeer& peer, ChatDisconnectReason reason) {
    if (!peer.IsDestroyed()) peer.DisconnectWithMessage(static_cast<uint8_t>(reason));
}

}  // namespace

// ---- Auth

ChatAuthServerScope::ChatAuthServerScope(ChatBackend backend, IChatScopes& scopes,
                                         const ChatServerLimits& serverLimits)
    : cloud(backend), chatScopes(scopes), limits(serverLimits) {}

// Runs again when a peer returns here after accepting an invitation, so each stay gets a full
// time-out of its own.
void ChatAuthServerScope::OnPeerEntered(const PeerPtr& peer) {
    peer->enteredAuthAt = Routine::currentTime();
}

void ChatAuthServerScope::CloseLateConnections() {
    const double now = Routine::currentTime();
    std::vector<PeerPtr> late;
    for (const PeerPtr& p : Peers())
        if (!p->IsDestroyed() && now - p->enteredAuthAt > limits.authTimeoutSeconds) late.push_back(p);
    for (const PeerPtr& p : late) {
        // From now on the waiting time works out as minus infinity, which is below every limit, so
        // later sweeps pass over this peer while its disconnect completes.
        p->enteredAuthAt = std::numeric_limits<double>::infinity();  // told once
        Refuse(*p, ChatDisconnectReason::AuthenticationFailed);
    }
}

// Callbacks still waiting for the backend carry a raw this. They test this flag through a weak
// pointer first and give up once the scope is gone.
ChatAuthServerScope::~ChatAuthServerScope() {
    *alive = false;
}

// Accepts bytes 0x21 to 0x7E. Bytes from 0x80 up fail whether char is signed (negative, so below
// the first bound) or unsigned (above the second).
bool ChatAuthServerScope::IsWellFormedToken(const std::string& token) {
    return !token.empty() && token.size() <= 512 &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

// This call carries no version, so it counts as version 2, the one Check accepts.
void ChatAuthServerScope::AuthenticateClient(int32_t userID, std::string authToken) {
    Check(userID, authToken, 2);
}

void ChatAuthServerScope::Authenticate(int32_t userID, std::string authToken, int32_t chatClientVersion) {
    Check(userID, authToken, chatClientVersion);
}

// Cheap checks come first, so a wrong version, a non-positive user id or a malformed token is
// refused without asking the backend. A second attempt during a running one is dropped without an
// answer, and the first goes on.
void ChatAuthServerScope::Check(int32_t userID, const std::string& authToken, int32_t chatClientVersion) {
    PeerPtr peer = SenderPeer;
    if (!peer || peer->IsDestroyed()) return;
    // One attempt at a time per connection: a peer cannot make the server hold a pile of requests.
    if (peer->authenticationPending) return;
    if (chatClientVersion != 2) return Refuse(*peer, ChatDisconnectReason::IncompatibleVersion);
    if (userID <= 0 || !IsWellFormedToken(authToken))
        return Refuse(*peer, ChatDisconnectReason::AuthenticationFailed);
    // Stays set across both lookups. It is cleared on a refusal or when the account answer
    // arrives, so every path that keeps the connection in use must reset it, or later attempts
    // would be ignored.
    peer->authenticationPending = true;
    // A weak pointer, so a slow backend does not keep a closed connection in memory.
    std::weak_ptr<ChatPeer> weak = peer;
    std::weak_ptr<bool> live = alive;
    AccountService* accounts = &cloud.accounts;
    // The token's own user first, then that user's account and profile read with the same token.
    accounts->IdentifyPlayer(authToken)->ContinueWith(
        [this, weak, live, accounts, userID, authToken, chatClientVersion](const auto& who) {
            auto stillAlive = live.lock();
            PeerPtr waiting = weak.lock();
            if (!stillAlive || !*stillAlive || !waiting || waiting->IsDestroyed()) return;
            // A valid token is not enough: it must belong to the claimed user. A claim of user 7
            // with a token the backend assigns to user 9 is refused.
            if (!who->isSuccessful || !who->response || who->response->userID != userID) {
                waiting->authenticationPending = false;
                return Refuse(*waiting, ChatDisconnectReason::AuthenticationFailed);
            }
            accounts->FindAccountAndProfile(
                userID, authToken,
                [this, weak, live, userID, authToken, chatClientVersion](std::shared_ptr<Account> account,
                                                                         std::shared_ptr<Profile> profile) {
                    auto stillAlive = live.lock();
                    PeerPtr waiting = weak.lock();
                    if (!stillAlive || !*stillAlive || !waiting || waiting->IsDestroyed()) return;
                    waiting->authenticationPending = false;
                    // Both records are compared with the claimed id again, since the profile
                    // decides below which Clubhall the peer enters.
                    if (!account || !profile || account->userID != userID || profile->userID() != userID)
                        return Refuse(*waiting, ChatDisconnectReason::AuthenticationFailed);
                    // Must be set before the peer is placed: LearnPending and RelayMemberKicked
                    // later read the token from the account for their own requests.
                    account->authToken = authToken;
                    ProcessAuthenticationRequest(waiting, std::move(account), std::move(profile),
                                                 chatClientVersion, false);
                });
        });
}

// Identity is filled in before the handover because the receiving scope relies on it; the General
// scope, for one, files the peer under its user id.
void ChatAuthServerScope::ProcessAuthenticationRequest(const PeerPtr& peer, std::shared_ptr<Account> account,
                                                       std::shared_ptr<Profile> profile,
                                                       int32_t chatClientVersion, bool) {
    if (!account || !profile) return Refuse(*peer, ChatDisconnectReason::AuthenticationFailed);
    // The peer may have left the scope while the backend answered (it cannot, short of a
    // disconnect, but a placed peer must never be placed twice).
    if (std::find(Peers().begin(), Peers().end(), peer) == Peers().end()) return;
    // Read now, because the profile is moved into the peer on the next line.
    const int32_t clubhallID = profile->clubhallID();
    peer->Initialize(std::move(account), std::move(profile), chatClientVersion);
    // Read and cleared in one step, so an acceptance counts for this authentication alone. If the
    // peer accepted 12 and its profile shows 12, the others in 12 are told; if the profile shows
    // no Clubhall, the peer goes to General and nothing is announced.
    const int32_t accepted = std::exchange(peer->acceptedClubhall, 0);
    if (clubhallID > 0) {
        // A new scope starts without peers and Sweep removes empty ones, so the handover follows
        // at once.
        ChatClubhallServerScope& scope = chatScopes.GetClubhallScope(clubhallID);
        HandoverPeer(peer, scope);
        // An accepted invitation is told to the Clubhall once the backend's profile shows the
        // player as its member.
        if (accepted == clubhallID)
            scope.SendToAllExcept(peer).ReceiveMembersChanged(MemberChangeType::AllMembers);
    } else {
        HandoverPeer(peer, chatScopes.GeneralScope());
    }
}

// ---- Clubhall

ChatClubhallServerScope::ChatClubhallServerScope(int32_t id, IChatScopes& scopes, ChatBackend backend,
                                                 IChatDatabase& database,
                                                 const ChatServerLimits& serverLimits)
    : clubhallID(id), chatScopes(scopes), cloud(backend), db(database), limits(serverLimits) {}

ChatClubhallServerScope::~ChatClubhallServerScope() {
    *alive = false;
}

// The Clubhall's id doubles as the id of the channel the peer is told to activate.
void ChatClubhallServerScope::OnPeerEntered(const PeerPtr& peer) {
    SendToPeer(peer).ActivateChannel(clubhallID);
    SendToAll().ReceiveChatMemberCount(static_cast<int32_t>(Peers().size()));
}

// After the last peer leaves there is nobody to tell; the empty scope stays until the next Sweep.
void ChatClubhallServerScope::OnPeerExited(const PeerPtr&) {
    if (Peers().empty()) return;
    SendToAll().ReceiveChatMemberCount(static_cast<int32_t>(Peers().size()));
}

// Draws on the same window as SendJoinReaction in the General scope, so changing scope does not
// give a peer a fresh allowance. It reads SenderPeer and therefore belongs inside the handling of
// a peer's call.
bool ChatClubhallServerScope::TakeRelayAllowance() {
    return ChatPeer::TakeAllowance(SenderPeer->recentRelays, limits.relaysPerWindow, limits.rateWindowSeconds,
                                   Routine::currentTime());
}

// The peer chooses the channel id, but the Clubhall is this scope's own, so the request cannot
// name another Clubhall.
void ChatClubhallServerScope::GetChatHistory(int32_t channelId) {
    if (!TakeRelayAllowance()) return;
    PeerPtr sender = SenderPeer;
    db.GetChatHistory(clubhallID, channelId, 32)->ContinueWith([this, sender](const auto& task) {
        if (task->isSuccessful && !sender->IsDestroyed())
            SendToPeer(sender).ReceiveChatHistory(task->response);
    });
}

void ChatClubhallServerScope::RelayClubhallDetailsChanged() {
    if (!TakeRelayAllowance()) return;
    SendToAllExcept(SenderPeer).ReceiveClubhallDetailsChanged();
}

// The kind is tested first, so an unknown value is dropped without using up allowance.
void ChatClubhallServerScope::RelayMembersChanged(MemberChangeType changeType) {
    if (!IsKnownChange(changeType) || !TakeRelayAllowance()) return;
    SendToAllExcept(SenderPeer).ReceiveMembersChanged(changeType);
}

// An acceptance changes both the member and the pending list, so everyone gets AllMembers; other
// reactions touch the pending list alone. The player concerned is told too, if found in the
// General scope.
void ChatClubhallServerScope::RelayPlayerRequestReaction(int32_t userID, ClubhallInviteReaction reaction) {
    if (!IsKnownReaction(reaction) || !TakeRelayAllowance()) return;
    SendToAll().ReceiveMembersChanged(reaction == ClubhallInviteReaction::Accept
                                          ? MemberChangeType::AllMembers
                                          : MemberChangeType::PendingMembers);
    ChatGeneralServerScope& general = chatScopes.GeneralScope();
    if (auto peer = general.FindPeer(userID)) general.SendToPeer(peer).ReceivePendingInviteChanged();
}

// Works in two backend steps: the member list gives the sender's role and shows whether the target
// is gone, then the role list shows whether that role may kick. Any failed or malformed answer
// ends it without a kick. The pending limit is tested before the allowance, so a call turned away
// there costs none.
void ChatClubhallServerScope::RelayMemberKicked(int32_t userID) {
    PeerPtr sender = SenderPeer;
    if (!sender->IsAuthenticated() || sender->pendingChecks >= limits.maxPendingChecks) return;
    if (!TakeRelayAllowance()) return;
    // Acted on only when the backend, asked with the sender's own token, says the sender's role may
    // kick and the target is no longer a member.
    ++sender->pendingChecks;
    std::weak_ptr<bool> live = alive;
    std::weak_ptr<ChatPeer> weakSender = sender;
    // Token and sender id are copied because the callbacks hold the sender weakly and it may be
    // gone when they run.
    const std::string token = sender->account->authToken;
    const int32_t senderID = sender->userID();
    APIRequestProvider* provider = &cloud.provider;
    auto members = provider->Get(CloudUrls::ClubhallByID(provider->CurrentApp, clubhallID), token);
    members->AddPostfix("fetchMembers", "true");
    members->ContinueWith([this, live, weakSender, provider, token, senderID,
                           userID](const APIResponse& answer) {
        // Gives back the sender's pending slot. Each path must call it exactly once: a missed call
        // would use up one of the sender's few slots for good, a second would let it exceed the
        // limit. It also runs when this scope is gone, as the sender may live on in another.
        auto done = [weakSender] {
            if (auto s = weakSender.lock()) --s->pendingChecks;
        };
        auto stillAlive = live.lock();
        if (!stillAlive || !*stillAlive || !answer.isSuccess) return done();
        auto body = BoundedJson::TryParse<nlohmann::json>(answer.ResponseText, CloudJsonUtility::MaxDepth);
        // A body that is not an object yields end(), so the test below covers both a wrong shape
        // and a missing list.
        auto list = body.is_object() ? body.find("members") : body.end();
        if (list == body.end() || !list->is_array()) return done();
        // Stays -1 if the sender is not listed or has no integer role, which stops the kick below.
        int64_t senderRole = -1;
        bool targetIsMember = false;
        // The whole list is walked without an early exit, since sender and target may stand in
        // either order.
        for (const auto& m : *list) {
            if (!m.is_object() || !m.contains("user_id") || !m["user_id"].is_number_integer()) continue;
            const int64_t id = m["user_id"].get<int64_t>();
            if (id == userID) targetIsMember = true;
            if (id == senderID && m.contains("role_id") && m["role_id"].is_number_integer())
                senderRole = m["role_id"].get<int64_t>();
        }
        // If user 5 reports a kick of user 9, a list with 5 but not 9 goes on to the role check; a
        // list that still holds 9 stops here.
        if (targetIsMember || senderRole < 0) return done();
        auto roles = provider->Get(CloudUrls::ClubhallRoles(provider->CurrentApp), token);
        roles->ContinueWith([this, live, done, senderRole, userID](const APIResponse& rolesAnswer) {
            // Called ahead of the checks, so none of the exits below can leave the slot taken.
            done();
            auto stillAlive = live.lock();
            if (!stillAlive || !*stillAlive || !rolesAnswer.isSuccess) return;
            auto page =
                BoundedJson::TryParse<nlohmann::json>(rolesAnswer.ResponseText, CloudJsonUtility::MaxDepth);
            auto results = page.is_object() ? page.find("results") : page.end();
            if (results == page.end() || !results->is_array()) return;
            for (const auto& role : *results) {
                if (!role.is_object() || !role.contains("url") || !role["url"].is_string()) continue;
                // The role's number is taken from its url and matched with the role_id from the
                // member list.
                if (Utilities::UrlToID(role["url"].get<std::string>()) != senderRole) continue;
                auto permissions = role.find("permissions");
                // The matching role decides alone: without a permission list, or without the kick
                // permission in it, the search ends and nobody is moved.
                if (permissions == role.end() || !permissions->is_array()) return;
                for (const auto& p : *permissions)
                    if (p.is_string() && p.get<std::string>() == ClubhallPermission::KickUser)
                        return Kick(userID);
                return;
            }
        });
    });
}

// Targets are collected first because each handover changes Peers(). The closing broadcast goes
// out even if the user had no connection here, so the remaining members still refresh their lists.
void ChatClubhallServerScope::Kick(int32_t userID) {
    // Every connection of that user in this Clubhall's chat goes to the General scope.
    std::vector<PeerPtr> targets;
    for (const PeerPtr& p : Peers())
        if (p->userID() == userID) targets.push_back(p);
    for (const PeerPtr& p : targets) {
        // Sent before the handover, while the peer still belongs to this scope.
        SendToPeer(p).ReceiveKicked();
        HandoverPeer(p, chatScopes.GeneralScope());
    }
    SendToAll().ReceiveMembersChanged(MemberChangeType::AcceptedMembers);
}

// Reaches the player only while it is in the General scope. The invitation is noted before it is
// announced, so a quick refusal already finds it in SendJoinReaction.
void ChatClubhallServerScope::RelayPlayerInvite(int32_t invitedUserID) {
    if (!TakeRelayAllowance()) return;
    ChatGeneralServerScope& general = chatScopes.GeneralScope();
    if (auto peer = general.FindPeer(invitedUserID)) {
        // Told by a member of this Clubhall, which may already make its own members refetch.
        ChatGeneralServerScope::NotePending(*peer, clubhallID);
        general.SendToPeer(peer).ReceiveClubhallInvite(clubhallID);
    }
}

void ChatClubhallServerScope::RelayJoinReaction(int32_t userID, ClubhallInviteReaction) {
    if (!TakeRelayAllowance()) return;
    ChatGeneralServerScope& general = chatScopes.GeneralScope();
    if (auto peer = general.FindPeer(userID)) general.SendToPeer(peer).ReceivePendingInviteChanged();
}

void ChatClubhallServerScope::RelayProductsChanged() {
    if (!TakeRelayAllowance()) return;
    SendToAllExcept(SenderPeer).ReceiveProductsChanged();
}

// Counts code points, not bytes. For "aé", three bytes long, a limit of 1 returns "a" because the
// lead byte of the second character finds the count full; a limit of 2 returns the whole text.
std::string ChatClubhallServerScope::CapText(const std::string& text, size_t maxCharacters) {
    // The reader hands over valid UTF-8 only; cutting at a lead byte keeps it valid.
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Continuation bytes have the form 10xxxxxx and do not count, so a cut falls between
        // characters.
        if ((byte & 0xC0) != 0x80) {
            if (characters == maxCharacters) return text.substr(0, i);
            ++characters;
        }
    }
    return text;
}

// Chat texts have a window of their own, so chatting uses up no relay allowance.
bool ChatClubhallServerScope::TakeMessageAllowance(ChatPeer& peer) {
    return ChatPeer::TakeAllowance(peer.recentMessages, limits.messagesPerWindow, limits.rateWindowSeconds,
                                   Routine::currentTime());
}

// The text is capped before the blank test, so one that opens with 192 spaces is dropped even if
// words follow. Blank texts are dropped before the allowance is taken and cost nothing.
void ChatClubhallServerScope::SendChatMessage(std::string messageText) {
    PeerPtr sender = SenderPeer;
    if (!sender->IsAuthenticated()) return;
    std::string text = CapText(messageText, limits.maxMessageCharacters);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return;
    if (!TakeMessageAllowance(*sender)) return;
    ChatMessage message;
    // Sender and time are set here, not taken from the peer, so a message cannot claim another
    // author or moment.
    message.senderUserID = sender->userID();
    message.messageText = std::move(text);
    message.timestamp = NetworkTime::LocalTime();
    // Stored first, so the message travels with its id.
    auto saved = db.SaveChatMessage(clubhallID, message);
    // The result is read right away, so SaveChatMessage must have finished when it returns. A
    // failed save is logged and the message still goes out to those online.
    if (!saved->isSuccessful) EngineLog::Error("[Clubhall] " + saved->error);
    SendToAll().ReceiveChatMessage(message);
}

// ---- General

ChatGeneralServerScope::PeerPtr ChatGeneralServerScope::FindPeer(int32_t userID) const {
    auto it = peersByUserID.find(userID);
    return it == peersByUserID.end() ? nullptr : it->second;
}

ChatGeneralServerScope::~ChatGeneralServerScope() {
    *alive = false;
}

// With several connections of one user, the last to enter is the one FindPeer returns.
void ChatGeneralServerScope::OnPeerEntered(const PeerPtr& peer) {
    peersByUserID[peer->userID()] = peer;
    LearnPending(peer);
}

// Once the set is full, further Clubhalls are ignored, which bounds what one peer can make the
// server hold. A refusal for an ignored one is then not relayed.
void ChatGeneralServerScope::NotePending(ChatPeer& peer, int32_t clubhallID) {
    if (clubhallID <= 0 || peer.pendingClubhalls.size() >= ChatPeer::MaxPendingClubhalls) return;
    peer.pendingClubhalls.insert(clubhallID);
}

// Shares the pending limit with the kick checks. At that limit the lookup is skipped, and the
// peer's open invitations are then known only from those relayed while it is here.
void ChatGeneralServerScope::LearnPending(const PeerPtr& peer) {
    if (!peer->IsAuthenticated() || peer->pendingChecks >= limits.maxPendingChecks) return;
    ++peer->pendingChecks;
    std::weak_ptr<bool> live = alive;
    std::weak_ptr<ChatPeer> weak = peer;
    const int32_t userID = peer->userID();
    APIRequestProvider* provider = &cloud.provider;
    auto request =
        provider->Get(CloudUrls::ClubhallPendingMemberships(provider->CurrentApp), peer->account->authToken);
    request->ContinueWith([live, weak, userID](const APIResponse& answer) {
        PeerPtr p = weak.lock();
        if (!p) return;
        // Given back before any other exit, as the peer may outlive this scope.
        --p->pendingChecks;
        auto stillAlive = live.lock();
        if (!stillAlive || !*stillAlive || p->IsDestroyed() || !answer.isSuccess) return;
        auto page = BoundedJson::TryParse<nlohmann::json>(answer.ResponseText, CloudJsonUtility::MaxDepth);
        auto results = page.is_object() ? page.find("results") : page.end();
        if (results == page.end() || !results->is_array()) return;
        for (const auto& m : *results) {
            if (!m.is_object()) continue;
            auto user = m.find("user_id"), clubhall = m.find("clubhall_id"), status = m.find("status");
            if (user == m.end() || clubhall == m.end() || status == m.end()) continue;
            if (!user->is_number_integer() || !clubhall->is_number_integer() || !status->is_string())
                continue;
            // Entries about other users are skipped, so the peer is credited with its own
            // invitations and requests alone.
            if (user->get<int64_t>() != userID) continue;
            const std::string& s = status->get_ref<const std::string&>();
            const int64_t id = clubhall->get<int64_t>();
            // The range is tested on 64 bits before narrowing; otherwise an id such as 4294967298
            // would turn into Clubhall 2.
            if ((s == "requested" || s == "invited") && id > 0 && id <= std::numeric_limits<int32_t>::max())
                NotePending(*p, static_cast<int32_t>(id));
        }
    });
}

// If user 7 has connections A and then B, the map holds B. When A leaves nothing changes; when B
// leaves, A takes its place. The search needs the leaving peer to be out of Peers() already, or it
// would find that same peer again.
void ChatGeneralServerScope::OnPeerExited(const PeerPtr& peer) {
    const int32_t id = peer->userID();
    auto it = peersByUserID.find(id);
    if (it == peersByUserID.end() || it->second != peer) return;
    peersByUserID.erase(it);
    // Another connection of the same user that is still here stays reachable.
    for (auto p = Peers().rbegin(); p != Peers().rend(); ++p) {
        if ((*p)->userID() == id) {
            peersByUserID[id] = *p;
            break;
        }
    }
}

// Refusals and cancellations are passed on at once if an invitation or request was open. An
// acceptance is instead remembered on the peer and settled by a new authentication.
void ChatGeneralServerScope::SendJoinReaction(int32_t clubhallID, ClubhallInviteReaction joinReaction) {
    if (!IsKnownReaction(joinReaction)) return;
    // The line below is written once per allowed signal, so a peer cannot flood the log.
    if (!ChatPeer::TakeAllowance(SenderPeer->recentRelays, limits.relaysPerWindow, limits.rateWindowSeconds,
                                 Routine::currentTime()))
        return;
    EngineLog::Log(std::string("[General] SendJoinReaction ") + ClubhallInviteReactionName(joinReaction));
    PeerPtr sender = SenderPeer;
    // Any known reaction uses up the note, so repeating a refusal relays nothing the second time.
    const bool hadPending = sender->pendingClubhalls.erase(clubhallID) > 0;
    if (joinReaction == ClubhallInviteReaction::Accept) {
        // Relayed when the new authentication places the sender in that Clubhall.
        sender->acceptedClubhall = clubhallID;
        // The peer must authenticate again within the time-out. Its fresh profile, not the
        // accepted id, decides where it is placed.
        HandoverPeer(sender, chatScopes.AuthScope());
        return;
    }
    // Only a chat that exists is told, and only of its own open invitation or request.
    if (!hadPending) return;
    // Uses the lookup that creates nothing, so a reaction cannot bring an empty chat into being.
    if (ChatClubhallServerScope* scope = chatScopes.FindClubhallScope(clubhallID))
        scope->SendToAll().ReceiveMembersChanged(MemberChangeType::PendingMembers);
}

// ---- Server

ChatServer::ChatServer(ChatBackend backend, const std::string& connectionKey, std::string chatDataRoot,
                       ChatServerLimits serverLimits)
    : UdpNetworkServer<ChatPeer>(connectionKey),
      cloud(backend),
      limits(serverLimits),
      db(std::make_unique<LocalChatDatabase>(std::move(chatDataRoot), serverLimits.maxStoredMessages)) {
    // The scopes keep references to this server and its limits, so a value changed through
    // Limits() applies from the next check on.
    authScope = RegisterScope(std::make_shared<ChatAuthServerScope>(cloud, *this, limits),
                              static_cast<uint8_t>(ChatScopeIdentifier::Auth));
    generalScope = RegisterScope(std::make_shared<ChatGeneralServerScope>(*this, cloud, limits),
                                 static_cast<uint8_t>(ChatScopeIdentifier::General));
    sweep = Routine::OnGlobalUpdate().Add([this] { Sweep(); });
}

ChatServer::~ChatServer() {
    // The subscription calls into this object, so it is removed before the scopes and maps it uses
    // are destroyed.
    sweep.Remove();
}

// Returns the existing scope or registers a new one, so a Clubhall has one chat at a time. The
// reference should not be kept across frames, because Sweep drops a scope once it is empty.
ChatClubhallServerScope& ChatServer::GetClubhallScope(int32_t clubhallID) {
    auto it = clubhallScopes.find(clubhallID);
    if (it != clubhallScopes.end()) return *it->second;
    auto scope =
        RegisterScope(std::make_shared<ChatClubhallServerScope>(clubhallID, *this, cloud, *db, limits),
                      static_cast<uint8_t>(ChatScopeIdentifier::Clubhall));
    clubhallScopes[clubhallID] = scope;
    return *scope;
}

// Null means no chat is open. As above, the pointer is for immediate use.
ChatClubhallServerScope* ChatServer::FindClubhallScope(int32_t clubhallID) {
    auto it = clubhallScopes.find(clubhallID);
    return it == clubhallScopes.end() ? nullptr : it->second.get();
}

void ChatServer::Sweep() {
    authScope->CloseLateConnections();
    for (auto it = clubhallScopes.begin(); it != clubhallScopes.end();) {
        if (it->second->Peers().empty()) {
            // Unregistered before the erase, which gives up the map's hold on the scope and makes
            // this iterator invalid; erase returns the next one to go on with.
            UnregisterScope(*it->second);
            it = clubhallScopes.erase(it);
        } else {
            ++it;
        }
    }
}

// The last number counts Clubhall scopes, not the peers in them, and includes an empty scope that
// Sweep has yet to remove.
std::string ChatServer::StatusLine() const {
    return std::to_string(PeerCount()) + " peers online\tAuth\t" + std::to_string(authScope->Peers().size()) +
           "\tGen\t" + std::to_string(generalScope->Peers().size()) + "\tClubhalls\t" +
           std::to_string(clubhallScopes.size());
}

}  // namespace oudiro
