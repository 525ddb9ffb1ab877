/*
 * Connects in-memory clients to listeners by port and passes closes between the two ends as queued
 * events.
 */
#include "messaging/memory/MemoryNetwork.h"

namespace oudiro {

void MemoryConnection::CloseFromClient() {
    // Only the first close from either end queues events, so each queue gets one Closed.
    if (!IsOpen()) return;
    clientClosed = true;
    toServer.push_back({EventKind::Closed, {}});
    toClient.push_back({EventKind::Closed, {}});
}

void MemoryConnection::CloseFromServer() {
    if (!IsOpen()) return;
    serverClosed = true;
    toClient.push_back({EventKind::Closed, {}});
    toServer.push_back({EventKind::Closed, {}});
}

bool MemoryNetwork::Listen(int port, IMemoryListener& listener) {
    // An occupied port is not taken over: the same listener gets true again, another gets false.
    auto [it, added] = listeners.try_emplace(port, &listener);
    return added || it->second == &listener;
}

void MemoryNetwork::StopListening(int port, const IMemoryListener& listener) {
    auto it = listeners.find(port);
    if (it != listeners.end() && it->second == &listener) listeners.erase(it);
}

std::shared_ptr<MemoryConnection> MemoryNetwork::Connect(const std::string& host, int port) {
    auto connection = std::make_shared<MemoryConnection>();
    connection->id = ++nextConnectionId;
    connection->clientAddress = "127.0.0.1";
    auto it = listeners.find(port);
    if (host.empty() || it == listeners.end()) {
        // Marking both ends closed makes later close calls do nothing, so Refused stays the only
        // event.
        connection->clientClosed = connection->serverClosed = true;
        connection->toClient.push_back({MemoryConnection::EventKind::Refused, {}});
        return connection;
    }
    // No Accepted event is queued here; answering is left to the listener.
    it->second->Accept(connection);
    return connection;
}

}  // namespace oudiro
