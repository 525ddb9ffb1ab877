#include "messaging/tcp/TcpClientAdapter.h"

#include <stdexcept>

#include "encoding/SignalReader.h"
#include "messaging/WirefoldDebug.h"
#include "messaging/tcp/TcpConstants.h"
#include "messaging/tcp/TcpDispatcher.h"
#include "messaging/tcp/TcpTransportClient.h"

namespace oudiro {

TcpClientAdapter::TcpClientAdapter() = default;

TcpClientAdapter::~TcpClientAdapter() {
    TeardownClient();
}

void TcpClientAdapter::SetupClient(INetworkClientEvents& clientEventsHandler, bool logging) {
    handler_ = &clientEventsHandler;
    logging_ = logging;
    TcpTransportSettings settings;
    settings.maxMessageSize = TcpConstants::MaxMessageSize;
    settings.receiveTimeout = TcpConstants::ReceiveTimeout;
    client_ = std::make_unique<TcpTransportClient>(settings);
    connectedSub_ = client_->OnConnected.Add([this] { TransportConnected(); });
    dataSub_ = client_->OnData.Add([this](std::vector<uint8_t>& message) { TransportData(message); });
    disconnectedSub_ = client_->OnDisconnected.Add([this] { TransportDisconnected(); });
    dispatcher_ = TcpDispatcher::CreateDispatcher(*this);
}

void TcpClientAdapter::TeardownClient() {
    if (!client_) return;
    if (isConnecting_ || isConnected_) client_->Disconnect();
    connectedSub_.Remove();
    dataSub_.Remove();
    disconnectedSub_.Remove();
    client_.reset();
    if (TcpDispatcher* dispatcher = dispatcher_.Get()) dispatcher->DestroyDispatcher();
    dispatcher_ = {};
    handler_ = nullptr;
}

void TcpClientAdapter::Connect(const std::string& hostnameOrIP, int port) {
    if (!client_) throw std::logic_error("The TCP client adapter must be set up before it connects.");
    isConnecting_ = true;
    try {
        client_->Connect(hostnameOrIP, port);
    } catch (...) {
        // The attempt never started, so no event will end it.
        isConnecting_ = false;
        throw;
    }
}

void TcpClientAdapter::SendSignal(const SignalWriter& signal) {
    if (client_) client_->Send(signal.Buffer());
}

void TcpClientAdapter::SendPong() {
    SendSignal(TcpConstants::PingPongPacket());
}

void TcpClientAdapter::Disconnect() {
    if (client_) client_->Disconnect();
}

void TcpClientAdapter::SetStateDisconnected() {
    isConnected_ = false;
    isConnecting_ = false;
    if (logging_) WirefoldDebug::Log(LogCategory, "Disconnected");
}

void TcpClientAdapter::TickNetwork() {
    if (client_) client_->Poll(TcpConstants::ClientEventsPerFrame);
}

void TcpClientAdapter::TransportConnected() {
    isConnected_ = true;
    if (handler_) handler_->DidConnect();
}

void TcpClientAdapter::TransportData(std::vector<uint8_t>& message) {
    // The reader owns the bytes: a paused scope may read them frames later.
    if (handler_) handler_->ProcessSignal(std::make_unique<SignalReader>(std::move(message)));
}

void TcpClientAdapter::TransportDisconnected() {
    // Torn down before the handler hears of it, so that a handler that connects again at once gets a
    // fresh transport instead of one that is dropped right after.
    INetworkClientEvents* handler = handler_;
    bool wasConnected = isConnected_;
    if (!wasConnected) {
        WirefoldDebug::Log("Cloud not connect.");
        isConnecting_ = false;
    }
    TeardownClient();
    if (!handler) return;
    if (wasConnected) {
        handler->WillDisconnect();
        handler->DidDisconnect();
    } else {
        handler->DidFailToConnect();
    }
}

}  // namespace oudiro
