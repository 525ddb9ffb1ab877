/*
 * Wraps one server-side connection and ends it in two stages. ForceDisconnect makes the game side
 * drop the peer at once, while the transport stays open for a grace period so the client can read
 * the last signal and close it. A separate budget in engine time limits the log lines a peer's
 * signals can cause.
 */
#include "messaging/NetworkPeer.h"

#include <algorithm>

#include "engine/Engine.h"
#include "messaging/ScopeChannel.h"
#include "runtime/RoutineAction.h"

namespace oudiro {

namespace {
float EngineTimeNow() {
    Engine* engine = Engine::TryCurrent();
    // Without an engine the time stands at 0, so durations are 0 and the line budget does not
    // refill.
    return engine ? static_cast<float>(engine->GameTime()) : 0.0f;
}
}  // namespace

// Closes a connection that the client has not closed in time after a disconnect message or redirect.
struct NetworkPeer::CloseTimer {
    std::shared_ptr<RoutineAction> timer;
    ~CloseTimer() {
        if (timer) timer->Dispose();
    }
};

NetworkPeer::NetworkPeer() = default;
// Defined here because unique_ptr needs the complete CloseTimer to delete it.
NetworkPeer::~NetworkPeer() = default;

void NetworkPeer::SetAdapter(std::unique_ptr<INetworkPeerAdapter> peerAdapter) {
    adapter = std::move(peerAdapter);
    connectTime = EngineTimeNow();
    problemLinesCountedAt = connectTime;
}

std::string NetworkPeer::ipAddress() const {
    return adapter ? adapter->ipAddress() : std::string();
}

float NetworkPeer::ConnectionDuration() const {
    return EngineTimeNow() - connectTime;
}

void NetworkPeer::SendSignal(const SignalWriter& signal) {
    if (adapter) adapter->SendSignal(signal);
}

void NetworkPeer::TrySendPing() {
    if (adapter) adapter->TrySendPing();
}

void NetworkPeer::DisconnectWithMessage(uint8_t disconnectMsgIdentifier) {
    if (adapter && adapter->IsConnected()) {
        SignalWriter signal(ScopeChannel::DisconnectMessage);
        signal.Write(disconnectMsgIdentifier);
        adapter->SendSignal(signal);
    }
    ForceDisconnect(false);
    StartCloseGrace();
}

void NetworkPeer::Redirect(const std::string& hostname, int32_t port) {
    SignalWriter signal(ScopeChannel::RedirectMessage);
    signal.Write(hostname);
    signal.Write(port);
    SendSignal(signal);
    ForceDisconnect(false);
    StartCloseGrace();
}

void NetworkPeer::ForceDisconnect(bool closeConnection) {
    if (disconnectRaised) return;
    // Set before the event, so a handler that disconnects the peer again returns at once.
    disconnectRaised = true;
    isDestroyed = true;
    OnDisconnect.Invoke(*this);
    OnDisconnect.Clear();
    if (closeConnection && adapter && adapter->IsConnected()) adapter->Disconnect();
}

bool NetworkPeer::MayLogProblems() {
    float now = EngineTimeNow();
    // One line returns per 5 seconds: 12 seconds give back 2.4 lines, and an empty budget is full
    // after 100.
    float refill = (now - problemLinesCountedAt) / ProblemLineRefillSeconds;
    problemLinesCountedAt = now;
    if (refill > 0) problemLineBudget = std::min(ProblemLineBurst, problemLineBudget + refill);
    if (problemLineBudget >= ProblemLineBurst) problemLinesMuted = false;
    return problemLineBudget >= 1.0f;
}

bool NetworkPeer::ChargeProblemLines(int lines) {
    // Stops at zero, so a signal with many lines leaves no debt. The mute flag then makes only the
    // first emptying return true until the budget has been full again.
    problemLineBudget = std::max(0.0f, problemLineBudget - static_cast<float>(lines));
    if (problemLineBudget >= 1.0f || problemLinesMuted) return false;
    problemLinesMuted = true;
    return true;
}

void NetworkPeer::StartCloseGrace() {
    // A second disconnect or redirect keeps the first deadline.
    if (transportClosed || closeTimer || !adapter) return;
    closeTimer = std::make_unique<CloseTimer>();
    closeTimer->timer = RoutineAction::OneTimeAction([this] {
        if (!transportClosed && adapter) adapter->Disconnect();
    });
    closeTimer->timer->ExecuteAfter(DisconnectGraceSeconds);
}

void NetworkPeer::TransportClosed() {
    transportClosed = true;
    closeTimer.reset();
}

}  // namespace oudiro
