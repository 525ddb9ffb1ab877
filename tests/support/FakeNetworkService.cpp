/*
 * Plays a connection's life with two flags instead of a socket: Connect raises the first and
 * leaves the outcome to the answer, and a drop clears both. The flags change before the events go
 * out, so a listener that asks for the state sees the new one.
 */
#include "support/FakeNetworkService.h"

namespace oudiro::testsupport {

void FakeNetworkService::ConnectToMatchmaker(std::shared_ptr<const Account> connectingAccount,
                                             const HostAddress& serviceHost, const std::string& version) {
    account = std::move(connectingAccount);
    host = serviceHost;
    clientVersion = version;
    KeepAlive = true;
    Connect(serviceHost.hostName, serviceHost.port);
}

void FakeNetworkService::Connect(const std::string&, int) {
    // A repeated connect is ignored and never reaches the answers.
    if (connecting || connected) return;
    connecting = true;
    OnStateChanged.Invoke(NetworkState::Connecting);
    answers.Answer("Connect", [this](bool ok, const std::string&) {
        if (!connecting) return;  // disconnected meanwhile
        connecting = false;
        connected = ok;
        if (!ok) {
            OnStateChanged.Invoke(NetworkState::Offline);
            OnConnectFailed.Invoke();
            return;
        }
        OnStateChanged.Invoke(NetworkState::Connected);
        OnConnected.Invoke();
        // Entered last, so OnConnected listeners run before the matchmaker scope becomes active.
        Matchmaker().Enter();
    });
}

void FakeNetworkService::Disconnect() {
    // Noted even when nothing is up; the drop below does not wait for the answer.
    answers.Answer("Disconnect", [](bool, const std::string&) {});
    if (!connecting && !connected) return;
    DropConnection(0);
}

void FakeNetworkService::DropConnection(std::uint8_t reason) {
    // Read before the flags are cleared: scopes are left in any case, but the events need a
    // connection that was up or starting.
    const bool wasUp = connecting || connected;
    connecting = connected = false;
    LeaveScopes();
    if (!wasUp) return;
    OnStateChanged.Invoke(NetworkState::Offline);
    OnDisconnected.Invoke(reason);
}

void FakeNetworkService::LeaveScopes() {
    if (auto match = MatchScope(); match && match->IsActive()) match->Exit();
    if (Matchmaker().IsActive()) Matchmaker().Exit();
}

}  // namespace oudiro::testsupport
