#pragma once

#include <array>
#include <memory>

#include "messaging/NetworkServer.h"

namespace oudiro {

// The server the game runs: a TCP and a UDP server on the same port sharing every scope, so a
// client may come over either transport. Scopes are registered here (channels come from this
// server's generator); peers connect and disconnect at the server of their transport.
template <class TPeer>
class CombinedNetworkServer : public NetworkServer<TPeer> {
    using Base = NetworkServer<TPeer>;

public:
    using typename Base::PeerPtr;
    using typename Base::ScopePtr;

    // The TCP server first, the UDP server second.
    CombinedNetworkServer(std::unique_ptr<Base> tcpServer, std::unique_ptr<Base> udpServer)
        : _servers{std::move(tcpServer), std::move(udpServer)} {}

    bool IsListening() const override { return _servers[0]->IsListening() || _servers[1]->IsListening(); }

    // Both are tried; true when at least one listens.
    bool StartListening(int port) override {
        bool tcp = _servers[0]->StartListening(port);
        bool udp = _servers[1]->StartListening(port);
        return tcp || udp;
    }

    std::vector<PeerPtr> Peers() const override {
        std::vector<PeerPtr> all = _servers[0]->Peers();
        std::vector<PeerPtr> udp = _servers[1]->Peers();
        all.insert(all.end(), udp.begin(), udp.end());
        return all;
    }
    int PeerCount() const override { return _servers[0]->PeerCount() + _servers[1]->PeerCount(); }

    void AddRegisteredScope(const ScopePtr& scope) override {
        Base::AddRegisteredScope(scope);
        for (auto& server : _servers) server->AddRegisteredScope(scope);
    }
    bool RemoveRegisterScope(ScopeChannel channel) override {
        bool removed = Base::RemoveRegisterScope(channel);
        for (auto& server : _servers) server->RemoveRegisterScope(channel);
        return removed;
    }

    void SetDefaultScope(ScopePtr scope) override {
        for (auto& server : _servers) server->SetDefaultScope(scope);
        Base::SetDefaultScope(std::move(scope));
    }

    Base& TcpServer() const { return *_servers[0]; }
    Base& UdpServer() const { return *_servers[1]; }

private:
    std::array<std::unique_ptr<Base>, 2> _servers;
};

}  // namespace oudiro
