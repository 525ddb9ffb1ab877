/*
 * Runs a network client over the two event queues of a MemoryConnection. Sending appends to
 * toServer, and TickNetwork takes events from toClient and turns them into handler calls.
 * SetupClient must come before Connect; it also creates the dispatcher that ticks the adapter, or
 * none when no engine runs, and then TickNetwork must be called by other means.
 */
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
    handler = &clientEventsHandler;
    this->logging = logging;
    isSetup = true;
    dispatcher = MemoryDispatcher::CreateDispatcher(*this);
    // The engine may destroy the dispatcher first, so the watch is kept to tell whether the
    // pointer is still valid at teardown.
    if (dispatcher) dispatcherWatch = dispatcher->Watch();
}

void MemoryClientAdapter::TeardownClient() {
    // Makes repeated calls harmless, such as one at quit followed by the destructor's.
    if (!isSetup) return;
    if (connection) connection->CloseFromClient();
    // The queue is dropped unread, so teardown brings no disconnect callbacks.
    connection.reset();
    MemoryDispatcher::DestroyDispatcher(dispatcher, dispatcherWatch);
    dispatcher = nullptr;
    handler = nullptr;
    isSetup = false;
}

void MemoryClientAdapter::Connect(const std::string& hostnameOrIP, int port) {
    if (!isSetup) throw std::logic_error("The adapter is not set up.");
    if (port <= 0 || port > 65535) throw std::invalid_argument("Invalid port " + std::to_string(port) + ".");
    if (connection) connection->CloseFromClient();
    // The old connection's events are not read any more.
    isConnected = false;
    isConnecting = true;
    // A refusal is not reported here: it waits in the queue until a tick reads it.
    connection = network.Connect(hostnameOrIP, port);
}

void MemoryClientAdapter::SendSignal(const SignalWriter& signal) {
    // Signals sent before Accepted has been read, or after a close, are dropped silently and not
    // counted.
    if (!connection || !isConnected || !connection->IsOpen()) return;
    auto written = signal.Written();
    connection->toServer.push_back({MemoryConnection::EventKind::Data, {written.begin(), written.end()}});
    ++sentCount;
}

void MemoryClientAdapter::SendPong() {
    ++pongCount;
    SendSignal(SignalWriter(ScopeChannel::Ping));
}

void MemoryClientAdapter::Disconnect() {
    // The handler hears of this only when a tick reaches the Closed event; events queued before it
    // are still delivered.
    if (connection) connection->CloseFromClient();
}

void MemoryClientAdapter::SetStateDisconnected() {
    isConnected = false;
    isConnecting = false;
    if (logging) WirefoldDebug::Log("MemoryClientAdapter", "Disconnected");
}

void MemoryClientAdapter::TickNetwork() {
    for (int delivered = 0; delivered < MaxEventsPerTick; ++delivered) {
        // The connection may be replaced or dropped by a handler (reconnect, teardown).
        std::shared_ptr<MemoryConnection> current = connection;
        if (!current || current->toClient.empty() || !handler) return;
        MemoryConnection::Event event = std::move(current->toClient.front());
        // Removed before the handler runs, so a nested tick cannot deliver it twice.
        current->toClient.pop_front();
        switch (event.kind) {
            case MemoryConnection::EventKind::Accepted:
                isConnected = true;
                handler->DidConnect();
                break;
            case MemoryConnection::EventKind::Data:
                handler->ProcessSignal(std::make_unique<SignalReader>(std::move(event.bytes)));
                break;
            case MemoryConnection::EventKind::Refused:
            case MemoryConnection::EventKind::Closed:
                // Dropped before the callbacks, so a connection opened inside one of them is kept.
                if (connection == current) connection.reset();
                if (isConnected) {
                    handler->WillDisconnect();
                    // WillDisconnect may tear the client down, which sets handler to null.
                    if (handler) handler->DidDisconnect();
                } else {
                    WirefoldDebug::Log("Cloud not connect.");
                    // Cleared before the callback, which may call Connect and set it again.
                    isConnecting = false;
                    handler->DidFailToConnect();
                }
                break;
        }
    }
}

}  // namespace oudiro
