#include "messaging/udp/UdpClientAdapter.h"

#include <stdexcept>

#include "encoding/SignalReader.h"
#include "messaging/TransportSecurity.h"
#include "messaging/WirefoldDebug.h"
#include "messaging/udp/NetworkDispatcher.h"
#include "messaging/udp/UdpTransportExtensions.h"
#include "messaging/udp/UdpTransportManager.h"

namespace oudiro {

UdpClientAdapter::UdpClientAdapter(std::string connectionKey)
    : connectionKey(UdpTransportExtensions::CheckConnectionKey(connectionKey)) {}

UdpClientAdapter::~UdpClientAdapter() {
    TeardownClient();
}

void UdpClientAdapter::SetupClient(INetworkClientEvents& clientEventsHandler, bool logging) {
    handler = &clientEventsHandler;
    this->logging = logging;
    manager = std::make_unique<UdpTransportManager>(*this);
    manager->SetUpdateTime(UdpTransportExtensions::UpdateTime);
    manager->SetPingInterval(UdpTransportExtensions::PingInterval);
    manager->SetDisconnectTimeout(UdpTransportExtensions::DisconnectTimeout);
    if (localAddressSource) {
        const std::string address = localAddressSource();
        if (!manager->SetLocalAddress(address))
            WirefoldDebug::LogError(LogCategory, "Not an IPv4 address to bind: " + address + ".");
    }
    // A client talks to one server; a few slots leave room for a stray incoming request.
    if (!manager->Start(0, 4)) {
        // Not set up, so the next connect tries again once a socket can be had (files run out under
        // load) instead of failing on a transport that never started.
        WirefoldDebug::LogError(LogCategory, "The UDP client transport could not start.");
        manager.reset();
        return;
    }
    dispatcher = NetworkDispatcher::CreateDispatcher(*this);
}

void UdpClientAdapter::TeardownClient() {
    if (manager) {
        manager->DisconnectAll();
        manager.reset();
    }
    attempt.reset();
    if (NetworkDispatcher* d = dispatcher.Get()) d->DestroyDispatcher();
    dispatcher = {};
    handler = nullptr;
}

void UdpClientAdapter::Connect(const std::string& hostnameOrIP, int port) {
    if (!manager) throw std::logic_error("The UDP client adapter must be set up before it connects.");
    // A new attempt replaces a connection still open; what that one reports later is not this one's.
    isConnected = false;
    isConnecting = true;
    std::optional<X25519Key> serverKey;
    const TransportSecurity& security = TransportSecurity::Current();
    if (!security.PlainTo(hostnameOrIP, LogCategory)) {
        serverKey = security.udpServerKey;
        if (!serverKey) {
            // Never plain instead: a key no server holds, so the attempt is refused the usual way.
            WirefoldDebug::LogError(LogCategory, "No pinned UDP server key: the connection will be refused.");
            serverKey = UdpKeyPair::Generate().publicKey;
        }
    }
    try {
        attempt = manager->Connect(hostnameOrIP, port, connectionKey, serverKey);
    } catch (...) {
        // The attempt never started, so no event will end it.
        isConnecting = false;
        throw;
    }
}

void UdpClientAdapter::SendSignal(const SignalWriter& signal) {
    if (manager) manager->SendToAll(signal.Written());
}

void UdpClientAdapter::Disconnect() {
    if (manager) manager->DisconnectAll();
}

void UdpClientAdapter::SetStateDisconnected() {
    isConnected = false;
    isConnecting = false;
    if (logging) WirefoldDebug::Log(LogCategory, "Disconnected");
}

void UdpClientAdapter::OnPeerConnected(const std::shared_ptr<UdpTransportPeer>& peer) {
    if (peer != attempt) {
        if (manager) manager->Disconnect(*peer);
        return;
    }
    isConnected = true;
    if (handler) handler->DidConnect();
}

void UdpClientAdapter::OnPeerDisconnected(const std::shared_ptr<UdpTransportPeer>& peer,
                                          UdpDisconnectReason reason) {
    if (peer != attempt) return;
    if (isConnected) {
        if (handler) handler->WillDisconnect();
        if (handler) handler->DidDisconnect();
        return;
    }
    if (logging) WirefoldDebug::Log("Cloud not connect. " + std::string(UdpDisconnectReasonName(reason)));
    isConnecting = false;
    if (handler) handler->DidFailToConnect();
}

void UdpClientAdapter::OnNetworkError(std::string_view endPoint, std::string_view socketError) {
    WirefoldDebug::LogNetworkError(endPoint, socketError);
}

void UdpClientAdapter::OnNetworkReceive(const std::shared_ptr<UdpTransportPeer>& peer,
                                        std::vector<uint8_t>& message) {
    if (peer != attempt) return;
    // The reader owns the bytes: a paused scope may read them frames later.
    if (handler) handler->ProcessSignal(std::make_unique<SignalReader>(std::move(message)));
}

void UdpClientAdapter::OnNetworkReceiveUnconnected(std::string_view endPoint, std::vector<uint8_t>&,
                                                   UdpUnconnectedMessageType messageType) {
    WirefoldDebug::LogUnconnectedMessage(endPoint, UdpUnconnectedMessageTypeName(messageType));
}

void UdpClientAdapter::OnConnectionRequest(UdpConnectionRequest&) {
    WirefoldDebug::LogError("Client cannot request connections.");
}

void UdpClientAdapter::TickNetwork() {
    if (manager) manager->Poll();
}

}  // namespace oudiro
