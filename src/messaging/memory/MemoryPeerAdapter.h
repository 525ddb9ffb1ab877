/*
 * Adapts the server's end of a MemoryConnection to the peer interface: sends append to the
 * client's queue, and the connection's own state answers whether it is open.
 */
#pragma once

#include <memory>
#include <string>

#include "messaging/INetworkPeerAdapter.h"
#include "messaging/memory/MemoryNetwork.h"

namespace oudiro {

// The server end of one in-memory connection. It carries exactly the written bytes of each signal.
class MemoryPeerAdapter final : public INetworkPeerAdapter {
public:
    explicit MemoryPeerAdapter(std::shared_ptr<MemoryConnection> connection)
        : connection(std::move(connection)) {}

    bool IsConnected() const override { return connection->IsOpen(); }
    std::string ipAddress() const override { return connection->clientAddress; }
    void SendSignal(const SignalWriter& signal) override {
        // After a close the signal is dropped silently and sentCount stays as it was.
        if (!connection->IsOpen()) return;
        auto written = signal.Written();
        // Copies the bytes, so the writer may be reused as soon as this returns.
        connection->toClient.push_back({MemoryConnection::EventKind::Data, {written.begin(), written.end()}});
        ++sentCount;
    }
    void TrySendPing() override {}
    void Disconnect() override { connection->CloseFromServer(); }

    const std::shared_ptr<MemoryConnection>& Connection() const { return connection; }
    int sentCount = 0;

private:
    std::shared_ptr<MemoryConnection> connection;
};

}  // namespace oudiro
