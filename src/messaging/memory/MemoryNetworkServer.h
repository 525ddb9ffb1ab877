/*
 * Accepts in-memory connections in two steps: Accept only parks a connection in pending, and the
 * next TickNetwork turns it into a peer with a MemoryPeerAdapter and an entry. The same tick then
 * takes events from each entry's toServer queue and hands signals and disconnects to the base
 * class. Signals to the client go through the adapter into toClient.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "encoding/SignalReader.h"
#include "engine/Liveness.h"
#include "messaging/INetworkDispatcher.h"
#include "messaging/NetworkServer.h"
#include "messaging/memory/MemoryDispatcher.h"
#include "messaging/memory/MemoryNetwork.h"
#include "messaging/memory/MemoryPeerAdapter.h"

namespace oudiro {

// A transport server over a MemoryNetwork. Each poll takes at most MaxEventsPerPeerPerTick events
// of each connection, so one peer's flood waits for later frames instead of stalling the others.
template <class TPeer>
class MemoryNetworkServer final : public NetworkServer<TPeer>,
                                  public INetworkDispatcher,
                                  public IMemoryListener {
    using Base = NetworkServer<TPeer>;

public:
    using typename Base::PeerPtr;
    static constexpr int MaxEventsPerPeerPerTick = static_cast<int>(Base::PeerMessagesPerFrame);

    explicit MemoryNetworkServer(MemoryNetwork& network) : network(network) {}
    ~MemoryNetworkServer() override {
        Stop();
        MemoryDispatcher::DestroyDispatcher(dispatcher, dispatcherWatch);
    }

    bool IsListening() const override { return listening; }
    // While already listening, the port argument is ignored and the result is still true. The
    // dispatcher outlives Stop, so a later start reuses it.
    bool StartListening(int port) override {
        if (listening) return true;
        if (!network.Listen(port, *this)) return false;
        this->port = port;
        listening = true;
        if (!dispatcher) {
            dispatcher = MemoryDispatcher::CreateDispatcher(*this);
            if (dispatcher) dispatcherWatch = dispatcher->Watch();
        }
        return true;
    }
    std::vector<PeerPtr> Peers() const override {
        std::vector<PeerPtr> peers;
        for (const Entry& e : entries)
            if (e.peer) peers.push_back(e.peer);
        return peers;
    }

    void Accept(std::shared_ptr<MemoryConnection> connection) override {
        pending.push_back(std::move(connection));
    }

    void TickNetwork() override {
        // The list is swapped out first, so a connection accepted from inside PeerConnected waits
        // for the next tick instead of growing the vector being looped over.
        for (auto& connection : std::exchange(pending, {})) {
            if (!connection->IsOpen()) continue;  // the client gave up before it was accepted
            // Goes in front of the queue, so the client meets the acceptance before any signal.
            connection->toClient.push_front({MemoryConnection::EventKind::Accepted, {}});
            auto peer = std::make_shared<TPeer>();
            peer->SetAdapter(std::make_unique<MemoryPeerAdapter>(connection));
            // Stored before PeerConnected, so Peers() already lists the newcomer inside that
            // handler.
            entries.push_back({connection, peer});
            this->PeerConnected(peer);
        }
        // By index: a handler may connect or drop peers while we go.
        for (size_t i = 0; i < entries.size(); ++i) {
            for (int n = 0; n < MaxEventsPerPeerPerTick && i < entries.size(); ++n) {
                // A copy of the pointer, since a handler may grow entries and move its elements.
                std::shared_ptr<MemoryConnection> connection = entries[i].connection;
                if (connection->toServer.empty()) break;
                MemoryConnection::Event event = std::move(connection->toServer.front());
                connection->toServer.pop_front();
                PeerPtr peer = entries[i].peer;
                if (event.kind == MemoryConnection::EventKind::Data) {
                    SignalReader reader(std::move(event.bytes));
                    this->ProcessSignal(reader, peer);
                } else if (event.kind == MemoryConnection::EventKind::Closed) {
                    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                    this->PeerDisconnected(peer);
                    // If B of A, B, C closes at index 1, C moves to 1 and i steps back to 0, so
                    // the loop's increment still polls C in this tick. At index 0 the unsigned i
                    // wraps to its maximum and the increment returns it to 0.
                    --i;
                    break;
                }
            }
        }
    }
    void ApplicationWillQuit() override { Stop(); }

    void Stop() {
        if (listening) network.StopListening(port, *this);
        listening = false;
    }

private:
    struct Entry {
        std::shared_ptr<MemoryConnection> connection;
        PeerPtr peer;
    };
    MemoryNetwork& network;
    std::vector<std::shared_ptr<MemoryConnection>> pending;
    std::vector<Entry> entries;
    MemoryDispatcher* dispatcher = nullptr;
    LivenessWatch dispatcherWatch;
    int port = 0;
    bool listening = false;
};

}  // namespace oudiro
