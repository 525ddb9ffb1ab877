/*
 * Passes one peer's sends, pings and disconnects to the shared transport by connection id. The
 * transport is held weakly, so once it is gone these calls do nothing.
 */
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
    : server(std::move(server)), connectionId(connectionId), lastPingSent(RealTimeNow()) {
    if (auto s = this->server.lock()) remoteAddress = s->RemoteAddress(this->connectionId);
}

void TcpPeerAdapter::SendSignal(const SignalWriter& signal) {
    if (auto s = server.lock()) s->Send(connectionId, signal.Buffer());
}

void TcpPeerAdapter::TrySendPing() {
    double now = RealTimeNow();
    if (now - lastPingSent < TcpConstants::PingIntervalSeconds) return;
    // Counted from this send, not from when it was due: after a ping at 10.0, a frame at 14.9
    // sends nothing and one at 15.2 moves the next to 20.2.
    lastPingSent = now;
    SendSignal(TcpConstants::PingPongPacket());
}

void TcpPeerAdapter::Disconnect() {
    if (auto s = server.lock()) s->Disconnect(connectionId);
}

}  // namespace oudiro
