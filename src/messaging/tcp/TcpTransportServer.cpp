#include "messaging/tcp/TcpTransportServer.h"

#include <thread>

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
    std::thread thread;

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
            int32_t id = NextId();
            auto c =
                std::make_shared<TcpConnection>(io, std::move(socket), id, settings, queue,
                                                [this](int32_t closedId) { connections.erase(closedId); });
            connections[id] = c;
            c->Start();
            Accept(a);
        });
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
    asio::ip::tcp::endpoint endpoint(asio::ip::tcp::v4(), static_cast<uint16_t>(port));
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
    asio::post(impl->io, [impl = impl.get(), acceptor] {
        impl->acceptor = acceptor;
        impl->Accept(acceptor);
    });
    return true;
}

void TcpTransportServer::Stop() {
    if (!active) return;
    active = false;
    localPort = 0;
    asio::post(impl->io, [impl = impl.get()] { impl->CloseAll(); });
}

bool TcpTransportServer::Send(int32_t connectionId, std::span<const uint8_t> message) {
    if (!CheckTcpMessageSize(message.size(), settings.maxMessageSize)) return false;
    asio::post(impl->io, [impl = impl.get(), connectionId, frame = MakeFrame(message)]() mutable {
        auto it = impl->connections.find(connectionId);
        if (it != impl->connections.end()) it->second->Send(std::move(frame));
    });
    return true;
}

void TcpTransportServer::Disconnect(int32_t connectionId) {
    asio::post(impl->io, [impl = impl.get(), connectionId] {
        auto it = impl->connections.find(connectionId);
        if (it != impl->connections.end()) it->second->CloseAfterWrites();
    });
}

std::string TcpTransportServer::RemoteAddress(int32_t connectionId) const {
    auto it = addresses.find(connectionId);
    return it == addresses.end() ? std::string() : it->second;
}

size_t TcpTransportServer::QueuedEvents() const {
    return impl->queue->Size();
}

size_t TcpTransportServer::Poll(size_t maxEvents) {
    std::weak_ptr<char> stillAlive = alive;
    size_t delivered = 0;
    TcpEvent event;
    while (delivered < maxEvents && impl->queue->Pop(event)) {
        ++delivered;
        switch (event.kind) {
            case TcpEvent::Kind::Connected:
                addresses[event.id] = event.text;
                OnConnected.Invoke(event.id);
                break;
            case TcpEvent::Kind::Data:
                event.flow->Release(event.data.size());
                OnData.Invoke(event.id, event.data);
                break;
            case TcpEvent::Kind::Disconnected:
                addresses.erase(event.id);
                OnDisconnected.Invoke(event.id);
                break;
            case TcpEvent::Kind::Error:
                WirefoldDebug::LogError(TcpLogCategory, event.text);
                break;
        }
        // A handler may have destroyed this transport.
        if (stillAlive.expired()) break;
    }
    return delivered;
}

}  // namespace oudiro
