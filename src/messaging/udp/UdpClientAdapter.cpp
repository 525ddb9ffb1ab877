#include "messaging/udp/UdpClientAdapter.h"

#include <stdexcept>

#include "encoding/SignalReader.h"
#include "messaging/WirefoldDebug.h"
#include "messaging/udp/NetworkDispatcher.h"
#include "messaging/udp/UdpTransportExtensions.h"
#include "messaging/udp/UdpTransportManager.h"

namespace oudiro {

UdpClientAdapter::UdpClientAdapter(std::string connectionKey)
    : connectionKey_(UdpTransportExtensions::CheckConnectionKey(connectionKey)) {}

UdpClientAdapter::~UdpClientAdapter() {
    TeardownClient();
}

void UdpClientAdapter::SetupClient(INetworkClientEvents& clientEventsHandler, bool logging) {
    handler_ = &clientEventsHandler;
    logging_ = logging;
    manager_ = std::make_unique<UdpTransportManager>(*this);
    manager_->SetUpdateTime(UdpTransportExtensions::UpdateTime);
    manager_->SetPingInterval(UdpTransportExtensions::PingInterval);
    manager_->SetDisconnectTimeout(UdpTransportExtensions::DisconnectTimeout);
    // A client talks to one server; a few slots leave room for a stray incoming request.
    manager_->Start(0, 4);
    dispatcher_ = NetworkDispatcher::CreateDispatcher(*this);
}

void UdpClientAdapter::TeardownClient() {
    if (manager_) {
        manager_->DisconnectAll();
        manager_.reset();
    }
    if (NetworkDispatcher* dispatcher = dispatcher_.Get()) dispatcher->DestroyDispatcher();
    dispatcher_ = {};
    handler_ = nullptr;
}

void UdpClientAdapter::Connect(const std::string& hostnameOrIP, int port) {
    if (!manager_) throw std::logic_error("The UDP client adapter must be set up before it connects.");
    isConnecting_ = true;
    try {
        manager_->Connect(hostnameOrIP, port, connectionKey_);
    } catch (...) {
        // The attempt never started, so no event will end it.
        isConnecting_ = false;
        throw;
    }
}

void UdpClientAdapter::SendSignal(const SignalWriter& signal) {
    if (manager_) manager_->SendToAll(signal.Written());
}

void UdpClientAdapter::Disconnect() {
    if (manager_) manager_->DisconnectAll();
}

void UdpClientAdapter::SetStateDisconnected() {
    isConnected_ = false;
    isConnecting_ = false;
    if (logging_) WirefoldDebug::Log(LogCategory, "Disconnected");
}

void UdpClientAdapter::OnPeerConnected(const std::shared_ptr<UdpTransportPeer>&) {
    isConnected_ = true;
    if (handler_) handler_->DidConnect();
}

void UdpClientAdapter::OnPeerDisconnected(const std::shared_ptr<UdpTransportPeer>&,
                                          UdpDisconnectReason reason) {
    if (isConnected_) {
        if (handler_) handler_->WillDisconnect();
        if (handler_) handler_->DidDisconnect();
        return;
    }
    if (logging_) WirefoldDebug::Log("Cloud not connect. " + std::string(UdpDisconnectReasonName(reason)));
    isConnecting_ = false;
    if (handler_) handler_->DidFailToConnect();
}

void UdpClientAdapter::OnNetworkError(std::string_view endPoint, std::string_view socketError) {
    WirefoldDebug::LogNetworkError(endPoint, socketError);
}

void UdpClientAdapter::OnNetworkReceive(const std::shared_ptr<UdpTransportPeer>&,
                                        std::vector<uint8_t>& message) {
    // The reader owns the bytes: a paused scope may read them frames later.
    if (handler_) handler_->ProcessSignal(std::make_unique<SignalReader>(std::move(message)));
}

void UdpClientAdapter::OnNetworkReceiveUnconnected(std::string_view endPoint, std::vector<uint8_t>&,
                                                   UdpUnconnectedMessageType messageType) {
    WirefoldDebug::LogUnconnectedMessage(endPoint, UdpUnconnectedMessageTypeName(messageType));
}

void UdpClientAdapter::OnConnectionRequest(UdpConnectionRequest&) {
    WirefoldDebug::LogError("Client cannot request connections.");
}

void UdpClientAdapter::TickNetwork() {
    if (manager_) manager_->Poll();
}

}  // namespace oudiro
