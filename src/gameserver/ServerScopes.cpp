#include "gameserver/ServerScopes.h"

#include <algorithm>

#include "appservices/NetworkTime.h"
#include "gameserver/FeltboxServer.h"
#include "gameserver/ServerSecrets.h"
#include "runtime/Routine.h"

namespace oudiro {

ServerAuthScope::ServerAuthScope(IFeltboxServer& server) : feltboxServer(server) {
    sweep = Routine::OnGlobalUpdate().Add([this] { CloseLateConnections(); });
}

void ServerAuthScope::OnPeerEntered(const PeerPtr& peer) {
    peer->enteredAuthAt = Routine::currentTime();
}

void ServerAuthScope::CloseLateConnections() {
    const float now = Routine::currentTime();
    std::vector<PeerPtr> late;
    for (const PeerPtr& p : Peers())
        if (!p->IsDestroyed() && now - p->enteredAuthAt > AuthenticationTimeoutSeconds) late.push_back(p);
    // Closed without a reason: a client that was only slow connects again.
    for (const PeerPtr& p : late) p->ForceDisconnect(true);
}

bool ServerAuthScope::IsWellFormedToken(const std::string& token) {
    return !token.empty() && token.size() <= 512 &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

void ServerAuthScope::Authenticate(std::int32_t userID, std::string cloudToken, std::string appVersion) {
    PeerPtr peer = SenderPeer;
    if (!peer || peer->IsDestroyed()) return;
    // One attempt at a time per connection, and none once authenticated: a peer cannot make the
    // server hold a pile of backend requests.
    if (peer->authenticationPending || peer->IsAuthenticated()) return;
    if (!feltboxServer.GetSharedConfig().versionControl.IsCompatible(appVersion)) {
        peer->DisconnectWithMessage(static_cast<std::uint8_t>(DisconnectReason::IncompatibleVersion));
        return;
    }
    if (userID <= 0 || !IsWellFormedToken(cloudToken)) {
        peer->DisconnectWithMessage(static_cast<std::uint8_t>(DisconnectReason::InvalidCredentials));
        return;
    }
    peer->authenticationPending = true;
    std::weak_ptr<FeltboxPeer> weak = peer;
    feltboxServer.CloudService().AuthenticatePlayer(
        userID, cloudToken,
        [this, weak, cloudToken](ServerBackend::PlayerCheck check) {
            PeerPtr waiting = weak.lock();
            if (!waiting) return;
            // The backend could not tell: the attempt stays pending, so this connection asks no more
            // of it, and the connection is closed without a reason when its time runs out, as a late
            // one is. Its client then connects again instead of sending its player to sign in.
            if (!check.profile && check.backendFailed) return;
            waiting->authenticationPending = false;
            if (check.profile) waiting->cloudToken = cloudToken;
            Finish(waiting, std::move(check.profile));
        },
        [weak] {
            PeerPtr waiting = weak.lock();
            return waiting && !waiting->IsDestroyed();
        });
}

void ServerAuthScope::Finish(const PeerPtr& peer, std::shared_ptr<Profile> profile) {
    // A peer that left meanwhile ends the attempt quietly.
    if (peer->IsDestroyed()) return;
    if (!profile || !profile->balance) {
        peer->DisconnectWithMessage(static_cast<std::uint8_t>(DisconnectReason::InvalidCredentials));
        return;
    }
    const std::int32_t id = profile->userID();
    PeerPtr older = FindPeerInAnyScope([&](const FeltboxPeer& p) {
        return &p != peer.get() && !p.IsDestroyed() && p.IsAuthenticated() && p.profile->userID() == id;
    });
    if (older)
        older->DisconnectWithMessage(static_cast<std::uint8_t>(DisconnectReason::LoginFromAnotherDevice));

    peer->AuthenticatePeer(std::move(profile));
    if (auto* commands = FeltboxServer::Commands()) commands->AddPeer(peer, true);
    if (FeltboxServer::IsMatchmaker) {
        SendToPeer(peer).SetServerTime(NetworkTime::LocalTime().ToBinary());
        if (auto* matchmaker = FeltboxServer::Matchmaker()) HandoverPeer(peer, *matchmaker);
    } else {
        const HostAddress& to = FeltboxServer::RemoteMatchmakerHostAddress;
        peer->Redirect(to.hostName, to.port);
    }
}

void ServerAuthScope::AuthenticateAdminDashboard(std::string cloudToken) {
    PeerPtr peer = SenderPeer;
    if (!peer || peer->IsDestroyed()) return;
    // A player's attempt under way (or done) cannot turn into a dashboard connection.
    const bool allowed =
        !peer->authenticationPending && !peer->IsAuthenticated() &&
        ServerSecrets::ConstantTimeEquals(cloudToken, feltboxServer.CloudService().AdminToken());
    auto* dashboard = FeltboxServer::Dashboard();
    if (!allowed || !dashboard) {
        peer->ForceDisconnect(true);
        return;
    }
    HandoverPeer(peer, *dashboard);
}

ServerCommandScope::ServerCommandScope(ServerBackend& backend) : cloud(backend) {
    constantsSub = cloud.OnConstantsUpdated().Add(
        [this](ServerBackend::CacheUpdateState state) { OnConstantsUpdated(state); });
}

void ServerCommandScope::OnPeerEntered(const PeerPtr& peer) {
    SendToPeer(peer).VerifyConstantsHash(cloud.constantsHash());
}

void ServerCommandScope::OnConstantsUpdated(ServerBackend::CacheUpdateState state) {
    if (state == ServerBackend::CacheUpdateState::NoChange || Peers().empty()) return;
    SendToAll().VerifyConstantsHash(cloud.constantsHash());
}

void ServerCommandScope::OnPeerExited(const PeerPtr& peer) {
    budgets.erase(peer.get());
}

void ServerCommandScope::OnVerifyConstantsHash(std::int32_t constantsHash) {
    const PeerPtr sender = SenderPeer;
    if (!sender) return;
    const float now = Routine::currentTime();
    Budget& budget = budgets[sender.get()];
    if (now - budget.windowStart >= RateWindowSeconds) budget = Budget{now, 0};
    if (++budget.reports > MaxReportsPerWindow) return;
    if (constantsHash == cloud.constantsHash()) return;
    // Whoever asks while a fetch runs or soon after one shares it: its update reaches every peer.
    if (now - lastAskedFetch < SharedFetchSeconds) return;
    lastAskedFetch = now;
    cloud.FetchConstantsThenCheckForUpdates();
}

}  // namespace oudiro
