#include "messaging/memory/MemoryClientAdapter.h"

#include <stdexcept>

#include "encoding/SignalReader.h"
#include "messaging/ScopeChannel.h"
#include "messaging/WirefoldDebug.h"
#include "messaging/memory/MemoryDispatcher.h"

namespace oudiro {

MemoryClientAdapter::~MemoryClientAdapter() {
    TeardownClient();
}

void MemoryClientAdapter::SetupClient(INetworkClientEvents& clientEventsHandler, bool logging) {
    handler_ = &clientEventsHandler;
    logging_ = logging;
    isSetup_ = true;
    dispatcher_ = MemoryDispatcher::CreateDispatcher(*this);
    if (dispatcher_) dispatcherWatch_ = dispatcher_->Watch();
}

void MemoryClientAdapter::TeardownClient() {
    if (!isSetup_) return;
    if (connection_) connection_->CloseFromClient();
    connection_.reset();
    MemoryDispatcher::DestroyDispatcher(dispatcher_, dispatcherWatch_);
    dispatcher_ = nullptr;
    handler_ = nullptr;
    isSetup_ = false;
}

void MemoryClientAdapter::Connect(const std::string& hostnameOrIP, int port) {
    if (!isSetup_) throw std::logic_error("The adapter is not set up.");
    if (port <= 0 || port > 65535) throw std::invalid_argument("Invalid port " + std::to_string(port) + ".");
    if (connection_) connection_->CloseFromClient();
    isConnecting_ = true;
    connection_ = network_.Connect(hostnameOrIP, port);
}

void MemoryClientAdapter::SendSignal(const SignalWriter& signal) {
    if (!connection_ || !isConnected_ || !connection_->IsOpen()) return;
    auto written = signal.Written();
    connection_->toServer.push_back({MemoryConnection::EventKind::Data, {written.begin(), written.end()}});
    ++sentCount;
}

void MemoryClientAdapter::SendPong() {
    ++pongCount;
    SendSignal(SignalWriter(ScopeChannel::Ping));
}

void MemoryClientAdapter::Disconnect() {
    if (connection_) connection_->CloseFromClient();
}

void MemoryClientAdapter::SetStateDisconnected() {
    isConnected_ = false;
    isConnecting_ = false;
    if (logging_) WirefoldDebug::Log("MemoryClientAdapter", "Disconnected");
}

void MemoryClientAdapter::TickNetwork() {
    for (int delivered = 0; delivered < MaxEventsPerTick; ++delivered) {
        // The connection may be replaced or dropped by a handler (reconnect, teardown).
        std::shared_ptr<MemoryConnection> connection = connection_;
        if (!connection || connection->toClient.empty() || !handler_) return;
        MemoryConnection::Event event = std::move(connection->toClient.front());
        connection->toClient.pop_front();
        switch (event.kind) {
            case MemoryConnection::EventKind::Accepted:
                isConnected_ = true;
                handler_->DidConnect();
                break;
            case MemoryConnection::EventKind::Data:
                handler_->ProcessSignal(std::make_unique<SignalReader>(std::move(event.bytes)));
                break;
            case MemoryConnection::EventKind::Refused:
            case MemoryConnection::EventKind::Closed:
                if (connection_ == connection) connection_.reset();
                if (isConnected_) {
                    handler_->WillDisconnect();
                    if (handler_) handler_->DidDisconnect();
                } else {
                    WirefoldDebug::Log("Cloud not connect.");
                    isConnecting_ = false;
                    handler_->DidFailToConnect();
                }
                break;
        }
    }
}

}  // namespace oudiro
