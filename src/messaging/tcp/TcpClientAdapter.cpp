#include "messaging/tcp/TcpClientAdapter.h"

#include <stdexcept>

#include "encoding/SignalReader.h"
#include "messaging/TransportSecurity.h"
#include "messaging/WirefoldDebug.h"
#include "messaging/tcp/TcpConstants.h"
#include "messaging/tcp/TcpDispatcher.h"
#include "messaging/tcp/TcpTlsContext.h"
#include "messaging/tcp/TcpTransportClient.h"

namespace oudiro {

TcpClientAdapter::TcpClientAdapter() = default;

TcpClientAdapter::~TcpClientAdapter() {
    TeardownClient();
}

void TcpClientAdapter::SetupClient(INetworkClientEvents& clientEventsHandler, bool logging) {
    handler = &clientEventsHandler;
    this->logging = logging;
    TcpTransportSettings settings;
    settings.maxMessageSize = TcpConstants::MaxMessageSize;
    settings.receiveTimeout = TcpConstants::ReceiveTimeout;
    client = std::make_unique<TcpTransportClient>(settings);
    connectedSub = client->OnConnected.Add([this] { TransportConnected(); });
    dataSub = client->OnData.Add([this](std::vector<uint8_t>& message) { TransportData(message); });
    disconnectedSub = client->OnDisconnected.Add([this] { TransportDisconnected(); });
    dispatcher = TcpDispatcher::CreateDispatcher(*this);
}

void TcpClientAdapter::TeardownClient() {
    if (!client) return;
    if (isConnecting || isConnected) client->Disconnect();
    connectedSub.Remove();
    dataSub.Remove();
    disconnectedSub.Remove();
    client.reset();
    if (TcpDispatcher* d = dispatcher.Get()) d->DestroyDispatcher();
    dispatcher = {};
    handler = nullptr;
}

void TcpClientAdapter::Connect(const std::string& hostnameOrIP, int port) {
    if (!client) throw std::logic_error("The TCP client adapter must be set up before it connects.");
    // A new attempt replaces a connection still open: the transport drops that one's events.
    isConnected = false;
    isConnecting = true;
    std::shared_ptr<TcpTlsContext> tls;
    const TransportSecurity& security = TransportSecurity::Current();
    if (!security.PlainTo(hostnameOrIP, "TcpClientAdapter")) {
        std::string error;
        tls = security.ClientTls(&error);
        if (!tls) {
            // Never plain instead: an attempt no server can pass, so the owner hears of the
            // failure the usual way.
            WirefoldDebug::LogError("TcpClientAdapter", "No usable TLS trust: " + error + ".");
            tls = TcpTlsContext::ForClient("", std::string(64, '0'), nullptr);
        }
    }
    try {
        client->Connect(hostnameOrIP, port, std::move(tls));
    } catch (...) {
        // The attempt never started, so no event will end it.
        isConnecting = false;
        throw;
    }
}

void TcpClientAdapter::SendSignal(const SignalWriter& signal) {
    if (client) client->Send(signal.Buffer());
}

void TcpClientAdapter::SendPong() {
    SendSignal(TcpConstants::PingPongPacket());
}

void TcpClientAdapter::Disconnect() {
    if (client) client->Disconnect();
}

void TcpClientAdapter::SetStateDisconnected() {
    isConnected = false;
    isConnecting = false;
    if (logging) WirefoldDebug::Log(LogCategory, "Disconnected");
}

void TcpClientAdapter::TickNetwork() {
    if (client) client->Poll(TcpConstants::ClientEventsPerFrame);
}

void TcpClientAdapter::TransportConnected() {
    isConnected = true;
    if (handler) handler->DidConnect();
}

void TcpClientAdapter::TransportData(std::vector<uint8_t>& message) {
    // The reader owns the bytes: a paused scope may read them frames later.
    if (handler) handler->ProcessSignal(std::make_unique<SignalReader>(std::move(message)));
}

void TcpClientAdapter::TransportDisconnected() {
    // Torn down before the handler hears of it, so that a handler that connects again at once gets a
    // fresh transport instead of one that is dropped right after.
    INetworkClientEvents* events = handler;
    bool wasConnected = isConnected;
    if (!wasConnected) {
        WirefoldDebug::Log("Cloud not connect.");
        isConnecting = false;
    }
    TeardownClient();
    if (!events) return;
    if (wasConnected) {
        events->WillDisconnect();
        events->DidDisconnect();
    } else {
        events->DidFailToConnect();
    }
}

}  // namespace oudiro
