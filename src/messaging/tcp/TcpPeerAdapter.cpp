#include "messaging/tcp/TcpPeerAdapter.h"

#include "engine/Engine.h"
#include "messaging/tcp/TcpConstants.h"
#include "messaging/tcp/TcpTransportServer.h"

namespace oudiro {

namespace {
double RealTimeNow() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->RealTimeSinceStartup() : 0.0;
}
}  // namespace

TcpPeerAdapter::TcpPeerAdapter(std::weak_ptr<TcpTransportServer> server, int32_t connectionId)
    : server_(std::move(server)), connectionId_(connectionId), lastPingSent_(RealTimeNow()) {
    if (auto s = server_.lock()) ipAddress_ = s->RemoteAddress(connectionId_);
}

void TcpPeerAdapter::SendSignal(const SignalWriter& signal) {
    if (auto s = server_.lock()) s->Send(connectionId_, signal.Buffer());
}

void TcpPeerAdapter::TrySendPing() {
    double now = RealTimeNow();
    if (now - lastPingSent_ < TcpConstants::PingIntervalSeconds) return;
    lastPingSent_ = now;
    SendSignal(TcpConstants::PingPongPacket());
}

void TcpPeerAdapter::Disconnect() {
    if (auto s = server_.lock()) s->Disconnect(connectionId_);
}

}  // namespace oudiro
