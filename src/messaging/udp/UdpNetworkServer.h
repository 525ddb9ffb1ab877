#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "encoding/SignalReader.h"
#include "engine/Liveness.h"
#include "messaging/INetworkDispatcher.h"
#include "messaging/NetworkServer.h"
#include "messaging/WirefoldDebug.h"
#include "messaging/udp/IUdpTransportListener.h"
#include "messaging/udp/NetworkDispatcher.h"
#include "messaging/udp/UdpPeerAdapter.h"
#include "messaging/udp/UdpTransportExtensions.h"
#include "messaging/udp/UdpTransportManager.h"

namespace oudiro {

// A NetworkServer over the reliable UDP transport: a connection request counts only when it carries
// the connection key; each accepted end becomes a new TPeer with a UdpPeerAdapter. Its
// NetworkDispatcher polls the transport once per frame and every queued event is delivered.
template <class TPeer>
class UdpNetworkServer : public NetworkServer<TPeer>,
                         public IUdpTransportListener,
                         public INetworkDispatcher {
    using Base = NetworkServer<TPeer>;

public:
    using typename Base::PeerPtr;

    // The key is a setting shared with the clients (UdpTransportExtensions::CheckConnectionKey).
    explicit UdpNetworkServer(std::string connectionKey)
        : connectionKey_(UdpTransportExtensions::CheckConnectionKey(connectionKey)) {}
    ~UdpNetworkServer() override {
        if (NetworkDispatcher* dispatcher = dispatcher_.Get()) dispatcher->DestroyDispatcher();
        manager_.reset();
    }

    bool IsListening() const override { return manager_ && manager_->IsRunning(); }

    bool StartListening(int port) override {
        if (!manager_) manager_ = std::make_shared<UdpTransportManager>(*this);
        if (!manager_->IsRunning()) {
            // Configured before the socket opens, so that the first peers get the settings too.
            UdpTransportExtensions::ApplyConfiguration(*manager_);
            manager_->Start(port);
            if (!dispatcher_) dispatcher_ = NetworkDispatcher::CreateDispatcher(*this);
        }
        return IsListening();
    }

    std::vector<PeerPtr> Peers() const override {
        std::vector<PeerPtr> peers;
        peers.reserve(peers_.size());
        for (const auto& [id, peer] : peers_) peers.push_back(peer);
        return peers;
    }

    void OnConnectionRequest(UdpConnectionRequest& request) override {
        if (request.Key() == connectionKey_)
            request.Accept();
        else
            request.Reject();
    }

    void OnPeerConnected(const std::shared_ptr<UdpTransportPeer>& transportPeer) override {
        auto peer = std::make_shared<TPeer>();
        peer->SetAdapter(std::make_unique<UdpPeerAdapter>(manager_, transportPeer));
        peers_[transportPeer->Id()] = peer;
        Base::PeerConnected(peer);
    }

    void OnPeerDisconnected(const std::shared_ptr<UdpTransportPeer>& transportPeer,
                            UdpDisconnectReason) override {
        auto it = peers_.find(transportPeer->Id());
        if (it == peers_.end()) {
            if (WirefoldDebug::logFailedPeerRemovals)
                WirefoldDebug::Log("Failed to remove peer " + transportPeer->Address());
            return;
        }
        PeerPtr peer = it->second;
        peers_.erase(it);
        Base::PeerDisconnected(peer);
    }

    void OnNetworkError(std::string_view endPoint, std::string_view socketError) override {
        WirefoldDebug::LogNetworkError(endPoint, socketError);
    }

    void OnNetworkReceive(const std::shared_ptr<UdpTransportPeer>& transportPeer,
                          std::vector<uint8_t>& message) override {
        auto it = peers_.find(transportPeer->Id());
        if (it == peers_.end()) {
            WirefoldDebug::LogError("Received message from unknown peer.");
            return;
        }
        PeerPtr peer = it->second;
        SignalReader reader(std::move(message));
        Base::ProcessSignal(reader, peer);
    }

    void OnNetworkReceiveUnconnected(std::string_view endPoint, std::vector<uint8_t>&,
                                     UdpUnconnectedMessageType messageType) override {
        WirefoldDebug::LogUnconnectedMessage(endPoint, UdpUnconnectedMessageTypeName(messageType));
    }

    void OnNetworkLatencyUpdate(const std::shared_ptr<UdpTransportPeer>&, int) override {}

    void TickNetwork() override {
        if (manager_) manager_->Poll();
    }

    void ApplicationWillQuit() override {
        if (manager_) manager_->DisconnectAll();
    }

    // The port listened on (useful after StartListening(0)), or 0.
    int LocalPort() const { return manager_ ? manager_->LocalPort() : 0; }

private:
    std::string connectionKey_;
    std::shared_ptr<UdpTransportManager> manager_;
    WeakRef<NetworkDispatcher> dispatcher_;
    std::map<uint64_t, PeerPtr> peers_;  // by transport peer, in connection order
};

}  // namespace oudiro
