#include "messaging/tcp/TcpTransportServer.h"

#include <limits>
#include <thread>
#include <unordered_set>

#include "messaging/WirefoldDebug.h"
#include "messaging/tcp/TcpConnection.h"

namespace oudiro {

using namespace tcp_detail;

// Everything below the main-thread surface. The acceptor and the connection table belong to the I/O
// thread; the main thread reaches them only by posting work to it.
struct TcpTransportServer::Impl {
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    std::shared_ptr<TcpEventQueue> queue = std::make_shared<TcpEventQueue>();
    TcpTransportSettings settings;
    std::shared_ptr<asio::ip::tcp::acceptor> acceptor;                        // I/O thread once listening
    std::unordered_map<int32_t, std::shared_ptr<TcpConnection>> connections;  // I/O thread
    int32_t nextId = 0;                                                       // I/O thread
    // I/O thread: open connections by remote address, and the refusals not yet logged.
    std::unordered_map<std::string, size_t> perAddress;
    std::unordered_map<int32_t, std::string> addressOf;
    size_t refusedUnlogged = 0;
    std::chrono::steady_clock::time_point lastRefusalLine{};
    size_t handshakeFailuresUnlogged = 0;
    std::chrono::steady_clock::time_point lastHandshakeLine{};
    std::atomic<size_t> handshakeFailures{0};
    // Main thread: the connections reported connected and not yet disconnected, which the main thread
    // sends to itself (see TcpConnection::Send) while none of its requests wait for the I/O thread.
    std::unordered_map<int32_t, std::shared_ptr<TcpConnection>> sendable;
    std::atomic<int> waitingRequests{0};
    std::thread thread;

    // Main thread: hands a request to the I/O thread. Until it has run, sends take the same way, so
    // they keep their order with it and meet the connections as it leaves them.
    template <class Work>
    void Post(Work work) {
        ++waitingRequests;
        asio::post(io, [this, work = std::move(work)]() mutable {
            work();
            --waitingRequests;
        });
    }

    explicit Impl(const TcpTransportSettings& s) : settings(s) {
        thread = std::thread([this] { io.run(); });
    }
    ~Impl() {
        asio::post(io, [this] {
            CloseAll();
            io.stop();
        });
        thread.join();
        connections.clear();
        sendable.clear();
    }

    void Accept(std::shared_ptr<asio::ip::tcp::acceptor> a) {
        a->async_accept([this, a](const asio::error_code& ec, asio::ip::tcp::socket socket) {
            if (!a->is_open() || ec == asio::error::operation_aborted) return;
            if (ec) {
                // Out of descriptors and the like: try again shortly instead of spinning.
                queue->Push({TcpEvent::Kind::Error,
                             0,
                             {},
                             "Accepting a connection failed: " + ec.message(),
                             nullptr});
                auto retry = std::make_shared<asio::steady_timer>(io, std::chrono::milliseconds(100));
                retry->async_wait([this, a, retry](const asio::error_code&) {
                    if (a->is_open()) Accept(a);
                });
                return;
            }
            std::string address = RemoteAddressText(socket);
            if (connections.size() >= settings.maxConnections ||
                perAddress[address] >= settings.maxConnectionsPerAddress) {
                Refuse(std::move(socket), address);
                Accept(a);
                return;
            }
            int32_t id = NextId();
            ++perAddress[address];
            addressOf[id] = address;
            TcpConnection::Security security;
            security.tls = settings.tls;
            if (security.tls)
                security.onHandshakeFailed = [this, address](const std::string& why) {
                    HandshakeFailed(address, why);
                };
            auto c = std::make_shared<TcpConnection>(
                io, std::move(socket), id, settings, queue, [this](int32_t closedId) { Forget(closedId); },
                std::move(security));
            connections[id] = c;
            c->Start();
            Accept(a);
        });
    }

    void Forget(int32_t id) {
        connections.erase(id);
        auto it = addressOf.find(id);
        if (it == addressOf.end()) return;
        auto count = perAddress.find(it->second);
        if (count != perAddress.end() && --count->second == 0) perAddress.erase(count);
        addressOf.erase(it);
    }

    // Closed before the owner hears of it; at most one line a second tells how many went.
    void Refuse(asio::ip::tcp::socket socket, const std::string& address) {
        asio::error_code ignored;
        socket.close(ignored);
        if (perAddress[address] == 0) perAddress.erase(address);
        ++refusedUnlogged;
        auto now = std::chrono::steady_clock::now();
        if (now - lastRefusalLine < std::chrono::seconds(1)) return;
        lastRefusalLine = now;
        queue->Push({TcpEvent::Kind::Error,
                     0,
                     {},
                     "Refused " + std::to_string(refusedUnlogged) + " connection(s) past the limits of " +
                         std::to_string(settings.maxConnections) + " in all and " +
                         std::to_string(settings.maxConnectionsPerAddress) +
                         " from one address; the last from " + address + ".",
                     nullptr});
        refusedUnlogged = 0;
    }

    // A plain or broken client against the TLS listener: one line a second at most, counting the rest.
    void HandshakeFailed(const std::string& address, const std::string& why) {
        ++handshakeFailures;
        ++handshakeFailuresUnlogged;
        auto now = std::chrono::steady_clock::now();
        if (now - lastHandshakeLine < std::chrono::seconds(1)) return;
        lastHandshakeLine = now;
        queue->Push({TcpEvent::Kind::Error,
                     0,
                     {},
                     "Refused " + std::to_string(handshakeFailuresUnlogged) +
                         " connection(s) without a TLS handshake; the last from " + address + ": " + why +
                         ".",
                     nullptr});
        handshakeFailuresUnlogged = 0;
    }

    int32_t NextId() {
        do {
            nextId = nextId == INT32_MAX ? 1 : nextId + 1;
        } while (connections.count(nextId));
        return nextId;
    }

    void CloseAll() {
        if (acceptor) {
            asio::error_code ignored;
            acceptor->close(ignored);
            acceptor.reset();
        }
        auto all = std::move(connections);
        connections.clear();
        perAddress.clear();
        addressOf.clear();
        for (auto& [id, c] : all) c->Close();
    }
};

TcpTransportServer::TcpTransportServer(TcpTransportSettings settings)
    : settings(settings), impl(std::make_unique<Impl>(settings)), alive(std::make_shared<char>(0)) {}

TcpTransportServer::~TcpTransportServer() = default;

bool TcpTransportServer::Start(int port) {
    if (active) return true;
    if (port < 0 || port > 65535) {
        WirefoldDebug::LogError(TcpLogCategory, "Cannot listen on port " + std::to_string(port) + ".");
        return false;
    }
    // Opened here so that a port in use is known at once; the I/O thread takes it over afterwards.
    auto acceptor = std::make_shared<asio::ip::tcp::acceptor>(impl->io);
    asio::error_code ec;
    asio::ip::tcp::endpoint endpoint(settings.loopbackOnly
                                         ? asio::ip::address(asio::ip::address_v4::loopback())
                                         : asio::ip::address_v4::any(),
                                     static_cast<uint16_t>(port));
    acceptor->open(endpoint.protocol(), ec);
    if (!ec) acceptor->set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor->bind(endpoint, ec);
    if (!ec) acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        WirefoldDebug::LogError(TcpLogCategory,
                                "Cannot listen on port " + std::to_string(port) + ": " + ec.message());
        return false;
    }
    localPort = acceptor->local_endpoint(ec).port();
    active = true;
    impl->Post([impl = impl.get(), acceptor] {
        impl->acceptor = acceptor;
        impl->Accept(acceptor);
    });
    return true;
}

void TcpTransportServer::Stop() {
    if (!active) return;
    active = false;
    localPort = 0;
    impl->sendable.clear();
    impl->Post([impl = impl.get()] { impl->CloseAll(); });
}

bool TcpTransportServer::Send(int32_t connectionId, std::span<const uint8_t> message) {
    if (!CheckTcpMessageSize(message.size(), settings)) return false;
    auto it = impl->sendable.find(connectionId);
    if (it != impl->sendable.end() && impl->waitingRequests.load() == 0) {
        it->second->Send(message);
        return true;
    }
    impl->Post(
        [impl = impl.get(), connectionId, payload = std::vector<uint8_t>(message.begin(), message.end())] {
            auto found = impl->connections.find(connectionId);
            if (found != impl->connections.end()) found->second->Send(payload);
        });
    return true;
}

void TcpTransportServer::Disconnect(int32_t connectionId) {
    impl->Post([impl = impl.get(), connectionId] {
        auto it = impl->connections.find(connectionId);
        if (it != impl->connections.end()) it->second->CloseAfterWrites();
    });
}

std::string TcpTransportServer::RemoteAddress(int32_t connectionId) const {
    auto it = addresses.find(connectionId);
    return it == addresses.end() ? std::string() : it->second;
}

size_t TcpTransportServer::FailedHandshakes() const {
    return impl->handshakeFailures.load();
}

size_t TcpTransportServer::QueuedEvents() const {
    return impl->queue->Size();
}

size_t TcpTransportServer::QueuedBytes() const {
    return impl->queue->Bytes();
}

size_t TcpTransportServer::Poll(size_t maxEvents, size_t maxMessagesPerConnection) {
    std::weak_ptr<char> stillAlive = alive;
    TcpEventQueue& queue = *impl->queue;
    // Only what is queued now is looked at. A connection past its budget has the rest of its
    // events held back, in their order, for the next poll.
    size_t toLook = queue.Size();
    if (toLook == 0) return 0;
    // No connection can pass its budget when no more events than it are looked at: then nothing is
    // counted (the counts allocate per connection and poll).
    const bool budgeted =
        maxMessagesPerConnection != std::numeric_limits<size_t>::max() && toLook > maxMessagesPerConnection;
    std::unordered_map<int32_t, size_t> taken;
    std::unordered_set<int32_t> over;
    std::vector<TcpEvent> held;
    size_t delivered = 0;
    TcpEvent event;
    while (delivered < maxEvents && toLook > 0 && queue.Pop(event)) {
        --toLook;
        if (budgeted && event.kind != TcpEvent::Kind::Error) {
            bool hold = over.count(event.id) != 0;
            if (!hold && event.kind == TcpEvent::Kind::Data && ++taken[event.id] > maxMessagesPerConnection) {
                over.insert(event.id);
                hold = true;
            }
            if (hold) {
                held.push_back(std::move(event));
                continue;
            }
        }
        ++delivered;
        switch (event.kind) {
            case TcpEvent::Kind::Connected:
                addresses[event.id] = event.text;
                if (auto connection = event.flow->connection.lock()) impl->sendable[event.id] = connection;
                OnConnected.Invoke(event.id);
                break;
            case TcpEvent::Kind::Data:
                event.flow->Release(event.data.size() + QueuedEventOverhead);
                OnData.Invoke(event.id, event.data);
                break;
            case TcpEvent::Kind::Disconnected:
                addresses.erase(event.id);
                impl->sendable.erase(event.id);
                OnDisconnected.Invoke(event.id);
                break;
            case TcpEvent::Kind::Error:
                // One per connection at most, but connections come and go as fast as a peer likes.
                if (errorLines.Take())
                    WirefoldDebug::LogError(TcpLogCategory, errorLines.WithUnwritten(event.text));
                break;
        }
        // A handler may have destroyed this transport.
        if (stillAlive.expired()) return delivered;
    }
    queue.PutBack(held);
    return delivered;
}

}  // namespace oudiro
