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
#include "messaging/TransportSecurity.h"
#include "messaging/WirefoldDebug.h"
#include "messaging/tcp/TcpConstants.h"
#include "messaging/tcp/TcpDispatcher.h"
#include "messaging/tcp/TcpPeerAdapter.h"
#include "messaging/tcp/TcpTransportServer.h"

namespace oudiro {

// A NetworkServer over the TCP message transport's listener: each accepted connection becomes a new
// TPeer with a TcpPeerAdapter. Its TcpDispatcher polls it once per frame: pings first, then at most
// 100000 transport events, of which at most PeerMessagesPerFrame messages of one peer.
//
// The settings give the transport's limits (queues, connections in all and per address); the
// largest message and the receive time-out are always the TCP stack's own.
template <class TPeer>
class TcpNetworkServer : public NetworkServer<TPeer>, public INetworkDispatcher {
    using Base = NetworkServer<TPeer>;

public:
    using typename Base::PeerPtr;

    explicit TcpNetworkServer(TcpTransportSettings settings = {}) : settings(settings) {
        this->settings.maxMessageSize = TcpConstants::MaxMessageSize;
        this->settings.receiveTimeout = TcpConstants::ReceiveTimeout;
    }
    ~TcpNetworkServer() override {
        if (TcpDispatcher* d = dispatcher.Get()) d->DestroyDispatcher();
        if (transport) transport->Stop();
    }

    bool IsListening() const override { return transport && transport->IsActive(); }

    bool StartListening(int port) override {
        if (!transport) {
            // Over TLS unless the development switch keeps it on this machine; never plain on the
            // network.
            const TransportSecurity& security = TransportSecurity::Current();
            if (security.ServerPlain("TcpNetworkServer")) {
                settings.loopbackOnly = true;
            } else if (security.serverTls) {
                settings.tls = security.serverTls;
            } else {
                WirefoldDebug::LogError("TcpNetworkServer", "Not listening: no TLS certificate and key.");
                return false;
            }
            transport = std::make_shared<TcpTransportServer>(settings);
            dispatcher = TcpDispatcher::CreateDispatcher(*this);
            connectedSub = transport->OnConnected.Add([this](int32_t id) { Connected(id); });
            disconnectedSub = transport->OnDisconnected.Add([this](int32_t id) { Disconnected(id); });
            dataSub = transport->OnData.Add(
                [this](int32_t id, std::vector<uint8_t>& message) { Data(id, message); });
        }
        if (!transport->IsActive()) transport->Start(port);
        return IsListening();
    }

    std::vector<PeerPtr> Peers() const override {
        std::vector<PeerPtr> all;
        all.reserve(peers.size());
        for (const auto& [id, peer] : peers) all.push_back(peer);
        return all;
    }

    void TickNetwork() override {
        // Straight over the table (a ping raises no event, so it stays as it is), without the copy
        // that Peers() makes every frame.
        for (const auto& [id, peer] : peers) peer->TrySendPing();
        if (transport) transport->Poll(TcpConstants::ServerEventsPerFrame, Base::PeerMessagesPerFrame);
    }

    void ApplicationWillQuit() override {
        if (transport) transport->Stop();
    }

    // The transport once StartListening has made it; null before.
    TcpTransportServer* Transport() const { return transport.get(); }
    // The port listened on (useful after StartListening(0)), or 0.
    int LocalPort() const { return transport ? transport->LocalPort() : 0; }

private:
    void Connected(int32_t id) {
        auto peer = std::make_shared<TPeer>();
        peer->SetAdapter(std::make_unique<TcpPeerAdapter>(transport, id));
        peers[id] = peer;
        Base::PeerConnected(peer);
    }

    void Disconnected(int32_t id) {
        auto it = peers.find(id);
        if (it == peers.end()) {
            if (WirefoldDebug::logFailedPeerRemovals)
                WirefoldDebug::Log("Failed to remove peer " + std::to_string(id));
            return;
        }
        PeerPtr peer = it->second;
        peers.erase(it);
        Base::PeerDisconnected(peer);
    }

    void Data(int32_t id, std::vector<uint8_t>& message) {
        auto it = peers.find(id);
        if (it == peers.end()) {
            WirefoldDebug::LogError("Received message from unknown peer.");
            return;
        }
        PeerPtr peer = it->second;
        SignalReader reader(std::move(message));
        Base::ProcessSignal(reader, peer);
    }

    TcpTransportSettings settings;
    std::shared_ptr<TcpTransportServer> transport;
    WeakRef<TcpDispatcher> dispatcher;
    std::map<int32_t, PeerPtr> peers;  // by connection id, so in connection order
    ScopedSubscription connectedSub, disconnectedSub, dataSub;
};

}  // namespace oudiro
