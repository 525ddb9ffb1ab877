#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "encoding/SignalReader.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "messaging/INetworkDispatcher.h"
#include "messaging/NetworkServer.h"
#include "messaging/WirefoldDebug.h"
#include "messaging/tcp/TcpConstants.h"
#include "messaging/tcp/TcpDispatcher.h"
#include "messaging/tcp/TcpPeerAdapter.h"
#include "messaging/tcp/TcpTransportServer.h"

namespace oudiro {

// A NetworkServer over the TCP message transport's listener: each accepted connection becomes a new
// TPeer with a TcpPeerAdapter. Its TcpDispatcher polls it once per frame: pings first, then at most
// 100000 transport events.
template <class TPeer>
class TcpNetworkServer : public NetworkServer<TPeer>, public INetworkDispatcher {
    using Base = NetworkServer<TPeer>;

public:
    using typename Base::PeerPtr;

    TcpNetworkServer() = default;
    ~TcpNetworkServer() override {
        if (TcpDispatcher* dispatcher = dispatcher_.Get()) dispatcher->DestroyDispatcher();
        if (transport_) transport_->Stop();
    }

    bool IsListening() const override { return transport_ && transport_->IsActive(); }

    bool StartListening(int port) override {
        if (!transport_) {
            TcpTransportSettings settings;
            settings.maxMessageSize = TcpConstants::MaxMessageSize;
            settings.receiveTimeout = TcpConstants::ReceiveTimeout;
            transport_ = std::make_shared<TcpTransportServer>(settings);
            dispatcher_ = TcpDispatcher::CreateDispatcher(*this);
            connectedSub_ = transport_->OnConnected.Add([this](int32_t id) { Connected(id); });
            disconnectedSub_ = transport_->OnDisconnected.Add([this](int32_t id) { Disconnected(id); });
            dataSub_ = transport_->OnData.Add(
                [this](int32_t id, std::vector<uint8_t>& message) { Data(id, message); });
        }
        if (!transport_->IsActive()) transport_->Start(port);
        return IsListening();
    }

    std::vector<PeerPtr> Peers() const override {
        std::vector<PeerPtr> peers;
        peers.reserve(peers_.size());
        for (const auto& [id, peer] : peers_) peers.push_back(peer);
        return peers;
    }

    void TickNetwork() override {
        for (const PeerPtr& peer : Peers()) peer->TrySendPing();
        if (transport_) transport_->Poll(TcpConstants::ServerEventsPerFrame);
    }

    void ApplicationWillQuit() override {
        if (transport_) transport_->Stop();
    }

    // The transport once StartListening has made it; null before.
    TcpTransportServer* Transport() const { return transport_.get(); }
    // The port listened on (useful after StartListening(0)), or 0.
    int LocalPort() const { return transport_ ? transport_->LocalPort() : 0; }

private:
    void Connected(int32_t id) {
        auto peer = std::make_shared<TPeer>();
        peer->SetAdapter(std::make_unique<TcpPeerAdapter>(transport_, id));
        peers_[id] = peer;
        Base::PeerConnected(peer);
    }

    void Disconnected(int32_t id) {
        auto it = peers_.find(id);
        if (it == peers_.end()) {
            if (WirefoldDebug::logFailedPeerRemovals)
                WirefoldDebug::Log("Failed to remove peer " + std::to_string(id));
            return;
        }
        PeerPtr peer = it->second;
        peers_.erase(it);
        Base::PeerDisconnected(peer);
    }

    void Data(int32_t id, std::vector<uint8_t>& message) {
        auto it = peers_.find(id);
        if (it == peers_.end()) {
            WirefoldDebug::LogError("Received message from unknown peer.");
            return;
        }
        PeerPtr peer = it->second;
        SignalReader reader(std::move(message));
        Base::ProcessSignal(reader, peer);
    }

    std::shared_ptr<TcpTransportServer> transport_;
    WeakRef<TcpDispatcher> dispatcher_;
    std::map<int32_t, PeerPtr> peers_;  // by connection id, so in connection order
    ScopedSubscription connectedSub_, disconnectedSub_, dataSub_;
};

}  // namespace oudiro
