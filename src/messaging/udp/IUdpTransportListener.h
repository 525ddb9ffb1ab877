#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "messaging/udp/UdpTransportPeer.h"

namespace oudiro {

// The kind of a message from an end that is not connected.
enum class UdpUnconnectedMessageType : int32_t { BasicMessage = 0 };
std::string_view UdpUnconnectedMessageTypeName(UdpUnconnectedMessageType type);

// A remote end that has sent its Hello with a key and waits to be accepted. Answer it during the
// event or later; one that is never answered is dropped after the disconnect time-out.
class UdpConnectionRequest {
public:
    UdpConnectionRequest(UdpTransportManager& manager, std::shared_ptr<UdpTransportPeer> peer,
                         std::string key)
        : manager(manager), peer(std::move(peer)), key(std::move(key)) {}

    // The key the client sent.
    const std::string& Key() const { return key; }
    const UdpTransportPeer& Peer() const { return *peer; }
    const std::shared_ptr<UdpTransportPeer>& PeerHandle() const { return peer; }
    void Accept();
    void Reject();

private:
    UdpTransportManager& manager;
    std::shared_ptr<UdpTransportPeer> peer;
    std::string key;
};

// What a UdpTransportManager reports, on the main thread, during its Poll.
class IUdpTransportListener {
public:
    virtual ~IUdpTransportListener() = default;

    virtual void OnPeerConnected(const std::shared_ptr<UdpTransportPeer>& peer) = 0;
    virtual void OnPeerDisconnected(const std::shared_ptr<UdpTransportPeer>& peer,
                                    UdpDisconnectReason reason) = 0;
    virtual void OnNetworkError(std::string_view endPoint, std::string_view socketError) = 0;
    // The handler may take the bytes (std::move).
    virtual void OnNetworkReceive(const std::shared_ptr<UdpTransportPeer>& peer,
                                  std::vector<uint8_t>& message) = 0;
    virtual void OnNetworkReceiveUnconnected(std::string_view endPoint, std::vector<uint8_t>& message,
                                             UdpUnconnectedMessageType messageType) = 0;
    virtual void OnNetworkLatencyUpdate(const std::shared_ptr<UdpTransportPeer>& peer, int latencyMs) = 0;
    virtual void OnConnectionRequest(UdpConnectionRequest& request) = 0;
};

}  // namespace oudiro
