#pragma once

#include <algorithm>
#include <chrono>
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
    // ENet hosts of the transport, each on its own thread, all on the listening port: one host's
    // thread fills a core near 3,000 peers. Set before StartListening.
    size_t transportHosts = 1;
    // An end of an address at its cap that has not answered for this long is closed to make room:
    // a client whose connection died comes back long before the transport times its old end out,
    // and must not be refused for its own dead ends. Live ends answer every ping interval.
    std::chrono::milliseconds silentEndAfter{3 * UdpTransportExtensions::PingInterval};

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
            manager->SetHostCount(transportHosts);
            manager->Start(port);
            if (!dispatcher) dispatcher = NetworkDispatcher::CreateDispatcher(*this);
        }
        return IsListening();
    }

    std::vector<PeerPtr> Peers() const override {
        std::vector<std::pair<uint64_t, PeerPtr>> byId(peers.begin(), peers.end());
        std::sort(byId.begin(), byId.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<PeerPtr> all;
        all.reserve(byId.size());
        for (auto& [id, peer] : byId) all.push_back(std::move(peer));
        return all;
    }

    void OnConnectionRequest(UdpConnectionRequest& request) override {
        if (request.Key() != connectionKey) return request.Reject();
        const UdpTransportPeer& end = request.Peer();
        ForgetUnfinished();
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
        admitted[end.Id()] = Admission{request.PeerHandle(), std::chrono::steady_clock::now(), false};
        byAddress[end.Address()].push_back(end.Id());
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
        Release(transportPeer->Id());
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
        std::shared_ptr<UdpTransportPeer> end;
        std::chrono::steady_clock::time_point at;
        bool connected = false;
    };

    void Release(uint64_t id) {
        auto it = admitted.find(id);
        if (it == admitted.end()) return;
        auto ids = byAddress.find(it->second.end->Address());
        admitted.erase(it);
        if (ids == byAddress.end()) return;
        std::erase(ids->second, id);
        if (ids->second.empty()) byAddress.erase(ids);
    }

    std::chrono::milliseconds HandshakeLimit() const {
        return std::chrono::milliseconds(std::max(manager ? manager->DisconnectTimeout() : 0, 0)) +
               std::chrono::seconds(1);
    }

    // The transport drops an unfinished handshake without an event: its admission is forgotten after
    // the handshake limit, in a sweep at most once a second.
    void ForgetUnfinished() {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastSweep < std::chrono::seconds(1)) return;
        lastSweep = now;
        std::vector<uint64_t> gone;
        for (const auto& [id, admission] : admitted)
            if (!admission.connected && now - admission.at > HandshakeLimit()) gone.push_back(id);
        for (uint64_t id : gone) Release(id);
    }

    // The ends the address holds. At the cap, unfinished handshakes past the limit stop counting and
    // silent ends are closed, so only live ends and recent handshakes keep a client out.
    size_t HeldBy(const std::string& address) {
        auto ids = byAddress.find(address);
        if (ids == byAddress.end()) return 0;
        if (ids->second.size() < maxConnectionsPerAddress) return ids->second.size();
        const auto now = std::chrono::steady_clock::now();
        const auto handshakeLimit = HandshakeLimit();
        std::vector<uint64_t> gone;
        for (uint64_t id : ids->second) {
            const Admission& admission = admitted.at(id);
            if (!admission.connected && now - admission.at > handshakeLimit) {
                gone.push_back(id);
            } else if (now - admission.end->LastHeard() > silentEndAfter) {
                if (manager) manager->Disconnect(*admission.end);  // its disconnected event follows
                gone.push_back(id);
            }
        }
        const size_t held = ids->second.size() - gone.size();
        for (uint64_t id : gone) Release(id);
        return held;
    }

    std::string connectionKey;
    std::unordered_map<uint64_t, Admission> admitted;
    std::unordered_map<std::string, std::vector<uint64_t>> byAddress;  // the admitted, by address
    std::chrono::steady_clock::time_point lastSweep;
    size_t refusedUnlogged = 0;
    LogLineBudget refusalLines{1, std::chrono::seconds(1)};
    std::shared_ptr<UdpTransportManager> manager;
    WeakRef<NetworkDispatcher> dispatcher;
    // By transport peer, whose ids count up in connection order. Hashed: every message looks its
    // sender up, and a tree of thousands of peers costs a cache miss a level.
    std::unordered_map<uint64_t, PeerPtr> peers;
    LogLineBudget unconnectedLines{20, std::chrono::seconds(1)};
};

}  // namespace oudiro
