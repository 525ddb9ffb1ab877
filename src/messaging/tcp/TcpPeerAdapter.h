#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "messaging/INetworkPeerAdapter.h"

namespace oudiro {

class TcpTransportServer;

// One TCP connection of a server, inside its NetworkPeer. It keeps the connection alive with a ping
// at most every 5 s of real time. IsConnected stays true for the adapter's life: the server learns
// of a closed connection from its transport, and sends to a closed connection are dropped there.
class TcpPeerAdapter final : public INetworkPeerAdapter {
public:
    // The engine's real time now becomes the time of the last ping.
    TcpPeerAdapter(std::weak_ptr<TcpTransportServer> server, int32_t connectionId);

    bool IsConnected() const override { return isConnected; }
    std::string ipAddress() const override { return remoteAddress; }
    void SendSignal(const SignalWriter& signal) override;
    void TrySendPing() override;
    void Disconnect() override;

    int32_t ConnectionId() const { return connectionId; }
    double LastPingSent() const { return lastPingSent; }

private:
    std::weak_ptr<TcpTransportServer> server;
    int32_t connectionId;
    std::string remoteAddress;
    double lastPingSent;
    bool isConnected = true;
};

}  // namespace oudiro
