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
    static constexpr int MaxEventsPerPeerPerTick = 64;

    explicit MemoryNetworkServer(MemoryNetwork& network) : network_(network) {}
    ~MemoryNetworkServer() override {
        Stop();
        MemoryDispatcher::DestroyDispatcher(dispatcher_, dispatcherWatch_);
    }

    bool IsListening() const override { return listening_; }
    bool StartListening(int port) override {
        if (listening_) return true;
        if (!network_.Listen(port, *this)) return false;
        port_ = port;
        listening_ = true;
        if (!dispatcher_) {
            dispatcher_ = MemoryDispatcher::CreateDispatcher(*this);
            if (dispatcher_) dispatcherWatch_ = dispatcher_->Watch();
        }
        return true;
    }
    std::vector<PeerPtr> Peers() const override {
        std::vector<PeerPtr> peers;
        for (const Entry& e : entries_)
            if (e.peer) peers.push_back(e.peer);
        return peers;
    }

    void Accept(std::shared_ptr<MemoryConnection> connection) override {
        pending_.push_back(std::move(connection));
    }

    void TickNetwork() override {
        for (auto& connection : std::exchange(pending_, {})) {
            if (!connection->IsOpen()) continue;  // the client gave up before it was accepted
            connection->toClient.push_front({MemoryConnection::EventKind::Accepted, {}});
            auto peer = std::make_shared<TPeer>();
            peer->SetAdapter(std::make_unique<MemoryPeerAdapter>(connection));
            entries_.push_back({connection, peer});
            this->PeerConnected(peer);
        }
        // By index: a handler may connect or drop peers while we go.
        for (size_t i = 0; i < entries_.size(); ++i) {
            for (int n = 0; n < MaxEventsPerPeerPerTick && i < entries_.size(); ++n) {
                std::shared_ptr<MemoryConnection> connection = entries_[i].connection;
                if (connection->toServer.empty()) break;
                MemoryConnection::Event event = std::move(connection->toServer.front());
                connection->toServer.pop_front();
                PeerPtr peer = entries_[i].peer;
                if (event.kind == MemoryConnection::EventKind::Data) {
                    SignalReader reader(std::move(event.bytes));
                    this->ProcessSignal(reader, peer);
                } else if (event.kind == MemoryConnection::EventKind::Closed) {
                    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
                    this->PeerDisconnected(peer);
                    --i;
                    break;
                }
            }
        }
    }
    void ApplicationWillQuit() override { Stop(); }

    void Stop() {
        if (listening_) network_.StopListening(port_, *this);
        listening_ = false;
    }

private:
    struct Entry {
        std::shared_ptr<MemoryConnection> connection;
        PeerPtr peer;
    };
    MemoryNetwork& network_;
    std::vector<std::shared_ptr<MemoryConnection>> pending_;
    std::vector<Entry> entries_;
    MemoryDispatcher* dispatcher_ = nullptr;
    LivenessWatch dispatcherWatch_;
    int port_ = 0;
    bool listening_ = false;
};

}  // namespace oudiro
