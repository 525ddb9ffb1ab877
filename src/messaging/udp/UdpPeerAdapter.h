#pragma once

#include <memory>
#include <string>

#include "messaging/INetworkPeerAdapter.h"

namespace oudiro {

class UdpTransportManager;
class UdpTransportPeer;

// One remote end of a UDP server, inside its NetworkPeer. The transport pings by itself, so
// TrySendPing does nothing.
class UdpPeerAdapter final : public INetworkPeerAdapter {
public:
    UdpPeerAdapter(std::weak_ptr<UdpTransportManager> manager, std::shared_ptr<UdpTransportPeer> peer);

    bool IsConnected() const override;
    std::string ipAddress() const override;
    void SendSignal(const SignalWriter& signal) override;
    void TrySendPing() override {}
    void Disconnect() override;

    const std::shared_ptr<UdpTransportPeer>& TransportPeer() const { return peer; }

private:
    std::weak_ptr<UdpTransportManager> manager;
    std::shared_ptr<UdpTransportPeer> peer;
};

}  // namespace oudiro
