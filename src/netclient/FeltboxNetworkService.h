#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "appservices/HostAddress.h"
#include "cloud/ICloudService.h"
#include "cloud/ILoomworkService.h"
#include "cloud/records/AccountRecords.h"
#include "engine/Event.h"
#include "messaging/NetworkClient.h"
#include "netclient/ClientAuthScope.h"
#include "netclient/ClientCommandScope.h"
#include "netclient/ClientMatchScope.h"
#include "netclient/ClientMatchmakerScope.h"

namespace oudiro {

// The client's one connection to the game server for the application's life, a registered
// service: it chooses the transport on the first connect, authenticates whenever the server asks,
// keeps the backend constants in step with the server's and reconnects after a lost connection
// while the application wants to stay online. A game uses the typed form with its match scope.
//
//   auto net = std::make_shared<TypedFeltboxNetworkService<TrixClientMatchScope>>();
//   net->InitializeAsService(cloud);
//   net->ConnectToMatchmaker(account, account->gameServerHost(), version);
class FeltboxNetworkService : public NetworkClient,
                              public ILoomworkService,
                              public std::enable_shared_from_this<FeltboxNetworkService> {
public:
    // The wait before the service reconnects after a lost connection.
    static constexpr std::chrono::milliseconds ReconnectDelay{500};

    FeltboxNetworkService();
    ~FeltboxNetworkService() override;

    // Initialises the scopes, then registers the service under its own type (which enables it). The
    // service must be owned by a shared pointer.
    void InitializeAsService(std::shared_ptr<ICloudService> cloudService);
    // The same without registering: no reconnect handlers are attached.
    void InitializeBare(std::shared_ptr<ICloudService> cloudService);

    void OnEnableService() override;
    void OnDisableService() override;
    // The connection is neither closed nor paused with the application.
    void OnPauseService(bool) override {}

    // Chooses the transport on the first call (from the remote setting useTcpStack), then connects
    // and authenticates the account on entering the authentication scope.
    virtual void ConnectToMatchmaker(std::shared_ptr<const Account> account, const HostAddress& serviceHost,
                                     const std::string& clientVersion);
    // Whether the disconnect handler reconnects after a drop with this reason.
    bool WillReconnectAfterDisconnect(std::uint8_t disconnectReason) const;

    std::shared_ptr<ClientAuthScope> AuthenticationScope() const { return authenticationScope; }
    std::shared_ptr<ClientMatchmakerScope> MatchmakerScope() const { return matchmakerScope; }
    std::shared_ptr<ClientCommandScope> CommandScope() const { return commandScope; }
    std::shared_ptr<IClientMatchScope> MatchScope() const { return matchScope; }
    ICloudService* cloud() const { return cloudService.get(); }

    // True while the application wants the connection kept; callers that close the connection
    // themselves clear it first.
    bool KeepAlive = true;
    // The reliable-UDP transport's connection key, a setting shared with the server.
    std::string UdpConnectionKey;

protected:
    // Registers the authentication, matchmaker, command and match scopes, in that order.
    virtual void InitializeService();
    // The matchmaker scope the service registers; a test's service makes one that answers itself.
    virtual std::shared_ptr<ClientMatchmakerScope> CreateMatchmakerScope();
    // The game's match scope; the untyped service has none and throws.
    virtual std::shared_ptr<IClientMatchScope> CreateMatchScope();

private:
    void OnDisconnectedFromServer(std::uint8_t reason);

    std::shared_ptr<ICloudService> cloudService;
    std::shared_ptr<ClientAuthScope> authenticationScope;
    std::shared_ptr<ClientMatchmakerScope> matchmakerScope;
    std::shared_ptr<ClientCommandScope> commandScope;
    std::shared_ptr<IClientMatchScope> matchScope;
    ScopedSubscription connectFailedSub, disconnectedSub;
};

// The network service of a game whose match scope is TClientMatchScope, made with (cloud service,
// matchmaker scope).
template <class TClientMatchScope>
class TypedFeltboxNetworkService : public FeltboxNetworkService {
public:
    std::shared_ptr<TClientMatchScope> MatchScope() const { return typedMatchScope; }

protected:
    std::shared_ptr<IClientMatchScope> CreateMatchScope() override {
        typedMatchScope = std::make_shared<TClientMatchScope>(*cloud(), *MatchmakerScope());
        return typedMatchScope;
    }

private:
    std::shared_ptr<TClientMatchScope> typedMatchScope;
};

}  // namespace oudiro
