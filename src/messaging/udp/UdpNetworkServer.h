#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "encoding/SignalReader.h"
#include "engine/Liveness.h"
#include "messaging/INetworkDispatcher.h"
#include "messaging/NetworkServer.h"
#include "messaging/TransportSecurity.h"
#include "messaging/WirefoldDebug.h"
#include "messaging/tcp/TcpTransportSettings.h"
#include "messaging/udp/IUdpTransportListener.h"
#include "messaging/udp/NetworkDispatcher.h"
#include "messaging/udp/UdpPeerAdapter.h"
#include "messaging/udp/UdpTransportExtensions.h"
#include "messaging/udp/UdpTransportManager.h"

namespace oudiro {

// A NetworkServer over the reliable UDP transport: a connection request counts only when it carries
// the connection key and its address holds fewer than maxConnectionsPerAddress ends (the TCP
// server's cap); each accepted end becomes a new TPeer with a UdpPeerAdapter. Its
// NetworkDispatcher polls the transport once per frame and every queued event is delivered, but at most
// PeerMessagesPerFrame messages of one peer.
template <class TPeer>
class UdpNetworkServer : public NetworkServer<TPeer>,
                         public IUdpTransportListener,
                         public INetworkDispatcher {
    using Base = NetworkServer<TPeer>;

public:
    using typename Base::PeerPtr;

    // The key is a setting shared with the clients (UdpTransportExtensions::CheckConnectionKey).
    explicit UdpNetworkServer(std::string connectionKey)
        : connectionKey(UdpTransportExtensions::CheckConnectionKey(connectionKey)) {}
    ~UdpNetworkServer() override {
        if (NetworkDispatcher* d = dispatcher.Get()) d->DestroyDispatcher();
        manager.reset();
    }

    // Ends one remote address may hold at once, handshakes being answered included; set before
    // StartListening.
    size_t maxConnectionsPerAddress = TcpTransportSettings{}.maxConnectionsPerAddress;

    bool IsListening() const override { return manager && manager->IsRunning(); }

    bool StartListening(int port) override {
        if (!manager) manager = std::make_shared<UdpTransportManager>(*this);
        if (!manager->IsRunning()) {
            // Encrypted unless the development switch keeps it on this machine; never plain on the
            // network.
            const TransportSecurity& security = TransportSecurity::Current();
            if (security.ServerPlain("UdpNetworkServer")) {
                manager->SetLoopbackOnly(true);
                manager->SetServerKeyPair(std::nullopt);
            } else if (security.serverUdpKeys) {
                manager->SetServerKeyPair(security.serverUdpKeys);
            } else {
                WirefoldDebug::LogError("UdpNetworkServer", "Not listening: no UDP key pair.");
                return false;
            }
            // Configured before the socket opens, so that the first peers get the settings too.
            UdpTransportExtensions::ApplyConfiguration(*manager);
            manager->Start(port);
            if (!dispatcher) dispatcher = NetworkDispatcher::CreateDispatcher(*this);
        }
        return IsListening();
    }

    std::vector<PeerPtr> Peers() const override {
        std::vector<PeerPtr> all;
        all.reserve(peers.size());
        for (const auto& [id, peer] : peers) all.push_back(peer);
        return all;
    }

    void OnConnectionRequest(UdpConnectionRequest& request) override {
        if (request.Key() != connectionKey) return request.Reject();
        const UdpTransportPeer& end = request.Peer();
        if (HeldBy(end.Address()) >= maxConnectionsPerAddress) {
            ++refusedUnlogged;
            if (refusalLines.Take()) {
                WirefoldDebug::LogError("Refused " + std::to_string(refusedUnlogged) +
                                        " connection(s) past the limit of " +
                                        std::to_string(maxConnectionsPerAddress) +
                                        " from one address; the last from " + end.Address() + ".");
                refusedUnlogged = 0;
            }
            return request.Reject();
        }
        admitted[end.Id()] = Admission{end.Address(), std::chrono::steady_clock::now(), false};
        request.Accept();
    }

    void OnPeerConnected(const std::shared_ptr<UdpTransportPeer>& transportPeer) override {
        if (auto it = admitted.find(transportPeer->Id()); it != admitted.end()) it->second.connected = true;
        auto peer = std::make_shared<TPeer>();
        peer->SetAdapter(std::make_unique<UdpPeerAdapter>(manager, transportPeer));
        peers[transportPeer->Id()] = peer;
        Base::PeerConnected(peer);
    }

    void OnPeerDisconnected(const std::shared_ptr<UdpTransportPeer>& transportPeer,
                            UdpDisconnectReason) override {
        admitted.erase(transportPeer->Id());
        auto it = peers.find(transportPeer->Id());
        if (it == peers.end()) {
            if (WirefoldDebug::logFailedPeerRemovals)
                WirefoldDebug::Log("Failed to remove peer " + transportPeer->Address());
            return;
        }
        PeerPtr peer = it->second;
        peers.erase(it);
        Base::PeerDisconnected(peer);
    }

    void OnNetworkError(std::string_view endPoint, std::string_view socketError) override {
        WirefoldDebug::LogNetworkError(endPoint, socketError);
    }

    void OnNetworkReceive(const std::shared_ptr<UdpTransportPeer>& transportPeer,
                          std::vector<uint8_t>& message) override {
        auto it = peers.find(transportPeer->Id());
        if (it == peers.end()) {
            WirefoldDebug::LogError("Received message from unknown peer.");
            return;
        }
        PeerPtr peer = it->second;
        SignalReader reader(std::move(message));
        Base::ProcessSignal(reader, peer);
    }

    void OnNetworkReceiveUnconnected(std::string_view endPoint, std::vector<uint8_t>&,
                                     UdpUnconnectedMessageType messageType) override {
        // Any end may send these, as often as it likes.
        if (unconnectedLines.Take())
            WirefoldDebug::LogUnconnectedMessage(endPoint, UdpUnconnectedMessageTypeName(messageType));
    }

    void OnNetworkLatencyUpdate(const std::shared_ptr<UdpTransportPeer>&, int) override {}

    void TickNetwork() override {
        if (manager) manager->Poll(Base::PeerMessagesPerFrame);
    }

    void ApplicationWillQuit() override {
        if (manager) manager->DisconnectAll();
    }

    // The port listened on (useful after StartListening(0)), or 0.
    int LocalPort() const { return manager ? manager->LocalPort() : 0; }

private:
    // An accepted end; one whose handshake never finished stops counting after the handshake limit.
    struct Admission {
        std::string address;
        std::chrono::steady_clock::time_point at;
        bool connected = false;
    };
    size_t HeldBy(const std::string& address) {
        const auto now = std::chrono::steady_clock::now();
        const auto limit =
            std::chrono::milliseconds(std::max(manager ? manager->DisconnectTimeout() : 0, 0)) +
            std::chrono::seconds(1);
        size_t held = 0;
        for (auto it = admitted.begin(); it != admitted.end();) {
            if (!it->second.connected && now - it->second.at > limit) {
                it = admitted.erase(it);
                continue;
            }
            held += it->second.address == address;
            ++it;
        }
        return held;
    }

    std::string connectionKey;
    std::unordered_map<uint64_t, Admission> admitted;
    size_t refusedUnlogged = 0;
    LogLineBudget refusalLines{1, std::chrono::seconds(1)};
    std::shared_ptr<UdpTransportManager> manager;
    WeakRef<NetworkDispatcher> dispatcher;
    std::map<uint64_t, PeerPtr> peers;  // by transport peer, in connection order
    LogLineBudget unconnectedLines{20, std::chrono::seconds(1)};
};

}  // namespace oudiro
