#include "messaging/NetworkPeer.h"

#include "engine/Engine.h"
#include "runtime/RoutineAction.h"
#include "messaging/ScopeChannel.h"

namespace oudiro {

namespace {
float EngineTimeNow() {
    Engine* engine = Engine::TryCurrent();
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
NetworkPeer::~NetworkPeer() = default;

void NetworkPeer::SetAdapter(std::unique_ptr<INetworkPeerAdapter> peerAdapter) {
    adapter_ = std::move(peerAdapter);
    connectTime_ = EngineTimeNow();
}

std::string NetworkPeer::ipAddress() const {
    return adapter_ ? adapter_->ipAddress() : std::string();
}

float NetworkPeer::ConnectionDuration() const {
    return EngineTimeNow() - connectTime_;
}

void NetworkPeer::SendSignal(const SignalWriter& signal) {
    if (adapter_) adapter_->SendSignal(signal);
}

void NetworkPeer::TrySendPing() {
    if (adapter_) adapter_->TrySendPing();
}

void NetworkPeer::DisconnectWithMessage(uint8_t disconnectMsgIdentifier) {
    if (adapter_ && adapter_->IsConnected()) {
        SignalWriter signal(ScopeChannel::DisconnectMessage);
        signal.Write(disconnectMsgIdentifier);
        adapter_->SendSignal(signal);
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
    if (disconnectRaised_) return;
    disconnectRaised_ = true;
    isDestroyed_ = true;
    OnDisconnect.Invoke(*this);
    OnDisconnect.Clear();
    if (closeConnection && adapter_ && adapter_->IsConnected()) adapter_->Disconnect();
}

void NetworkPeer::StartCloseGrace() {
    if (transportClosed_ || closeTimer_ || !adapter_) return;
    closeTimer_ = std::make_unique<CloseTimer>();
    closeTimer_->timer = RoutineAction::OneTimeAction([this] {
        if (!transportClosed_ && adapter_) adapter_->Disconnect();
    });
    closeTimer_->timer->ExecuteAfter(DisconnectGraceSeconds);
}

void NetworkPeer::TransportClosed() {
    transportClosed_ = true;
    closeTimer_.reset();
}

}  // namespace oudiro
