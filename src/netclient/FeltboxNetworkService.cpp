/*
 * Builds the four scopes of the game connection, picks a transport and decides when a lost
 * connection is taken up again. Initialisation must come before ConnectToMatchmaker, which hands
 * the account to the authentication scope and connects; that scope sends the credentials once it
 * is entered. Disconnects reach OnDisconnectedFromServer only while the service is enabled, and
 * KeepAlive, the reason and a running redirect settle whether it reconnects.
 */
#include "netclient/FeltboxNetworkService.h"

#include <stdexcept>

#include "appservices/FeltboxRemoteSettings.h"
#include "cloud/ServiceRegistry.h"
#include "gameserver/AuthProtocol.h"
#include "messaging/TransportSecurity.h"
#include "messaging/tcp/TcpClientAdapter.h"
#include "messaging/udp/UdpClientAdapter.h"

namespace oudiro {

FeltboxNetworkService::FeltboxNetworkService() = default;

FeltboxNetworkService::~FeltboxNetworkService() {
    // Removed before Dispose, so that a disconnect raised during the teardown cannot schedule a
    // reconnect on a dying object.
    connectFailedSub.Remove();
    disconnectedSub.Remove();
    // The scopes hold the cloud service and the adapter calls back into this client: end both first.
    Dispose();
}

void FeltboxNetworkService::InitializeAsService(std::shared_ptr<ICloudService> service) {
    cloudService = std::move(service);
    InitializeService();
    ServiceRegistry::RegisterServiceAs<FeltboxNetworkService>(shared_from_this());
}

void FeltboxNetworkService::InitializeBare(std::shared_ptr<ICloudService> service) {
    cloudService = std::move(service);
    InitializeService();
}

void FeltboxNetworkService::InitializeService() {
    // Checked first because the scope factories below dereference the pointer.
    if (!cloudService) throw std::logic_error("The network service needs a cloud service.");
    authenticationScope =
        RegisterScope<ClientAuthScope>(static_cast<std::uint8_t>(FeltboxScopeIdentifier::Authentication));
    matchmakerScope =
        RegisterScope(CreateMatchmakerScope(), static_cast<std::uint8_t>(FeltboxScopeIdentifier::Matchmaker));
    commandScope = RegisterScope(std::make_shared<ClientCommandScope>(*cloudService),
                                 static_cast<std::uint8_t>(FeltboxScopeIdentifier::Commands));
    // Created after the matchmaker scope, since the typed service's override dereferences
    // MatchmakerScope().
    matchScope = CreateMatchScope();
    // IClientMatchScope does not derive from IClientScope, so this is a cross-cast that succeeds
    // for classes built on ClientMatchScope. Both pointers share one object.
    auto asScope = std::dynamic_pointer_cast<IClientScope>(matchScope);
    if (!asScope) throw std::logic_error("The match scope is not a client scope.");
    RegisterScope(asScope, static_cast<std::uint8_t>(FeltboxScopeIdentifier::Match));
}

std::shared_ptr<ClientMatchmakerScope> FeltboxNetworkService::CreateMatchmakerScope() {
    return std::make_shared<ClientMatchmakerScope>(*cloudService);
}

std::shared_ptr<IClientMatchScope> FeltboxNetworkService::CreateMatchScope() {
    throw std::logic_error("CreateMatchScope is not implemented by FeltboxNetworkService.");
}

void FeltboxNetworkService::OnEnableService() {
    connectFailedSub = OnConnectFailed.Add([this] { AutoReconnect = false; });
    disconnectedSub = OnDisconnected.Add([this](std::uint8_t reason) { OnDisconnectedFromServer(reason); });
}

void FeltboxNetworkService::OnDisableService() {
    connectFailedSub.Remove();
    disconnectedSub.Remove();
}

void FeltboxNetworkService::ConnectToMatchmaker(std::shared_ptr<const Account> account,
                                                const HostAddress& serviceHost,
                                                const std::string& clientVersion) {
    // InitializeService sets this scope first, so null means that neither initialiser has run.
    if (!authenticationScope) throw std::logic_error("The network service is not initialised.");
    // Pins the operators changed without a release take the place of the build's.
    TransportSecurity& security = TransportSecurity::Current();
    // Each setting replaces its pin only when it yields a value; an empty one leaves the current
    // pin in place.
    if (std::string pin = FeltboxRemoteSettings::serverTlsPin(); !pin.empty()) security.tlsPinnedKey = pin;
    if (auto key = UdpKeyFromHex(FeltboxRemoteSettings::serverUdpKey())) security.udpServerKey = key;
    // Later calls keep the existing adapter, so a changed useTcpNetworkStack has no effect while
    // one is set.
    if (!IsAdapterInitialized()) {
        if (FeltboxRemoteSettings::useTcpNetworkStack())
            SetAdapter(std::make_unique<TcpClientAdapter>());
        else
            SetAdapter(std::make_unique<UdpClientAdapter>(UdpConnectionKey));
    }
    // The account and version must be in place before Connect, because ClientAuthScope reads them
    // on entry.
    authenticationScope->AutoAuthenticateAccount = std::move(account);
    authenticationScope->ClientVersion = clientVersion;
    KeepAlive = true;
    Connect(serviceHost.hostName, serviceHost.port);
}

bool FeltboxNetworkService::WillReconnectAfterDisconnect(std::uint8_t disconnectReason) const {
    // Reason 0 with KeepAlive set gives true; reason 3 gives false even then, and even during a
    // redirect.
    return disconnectReason == 0 && (KeepAlive || IsRedirecting());
}

void FeltboxNetworkService::OnDisconnectedFromServer(std::uint8_t reason) {
    if (!WillReconnectAfterDisconnect(reason)) return;
    // A redirect connects to its target by itself once the old connection has ended; a second
    // reconnect of ours would only race it.
    if (IsRedirecting()) return;
    Reconnect(ReconnectDelay);
}

}  // namespace oudiro
