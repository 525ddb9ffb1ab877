/*
 * Runs a client connection on its own I/O thread and hands its events to the main thread through a
 * queue. Connect, Disconnect and some sends are posted to that thread in call order; Start there
 * resolves the host, connects the socket and passes it to a TcpConnection. Each Connect takes a
 * new attempt id, which the events carry, so Poll can drop those of a replaced attempt. Once Poll
 * has seen the connection reported, Send may use it directly, provided no posted request is still
 * waiting.
 */
#include "messaging/tcp/TcpTransportClient.h"

#include <stdexcept>
#include <thread>

#include "messaging/WirefoldDebug.h"
#include "messaging/tcp/TcpConnection.h"
#include "messaging/tcp/TcpTlsContext.h"

namespace oudiro {

using namespace tcp_detail;

// The I/O-thread side: one attempt or connection at a time, named by the attempt's id.
struct TcpTransportClient::Impl {
    asio::io_context io;
    // Keeps io.run() from returning while there is nothing to do, as before the first Connect.
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    std::shared_ptr<TcpEventQueue> queue = std::make_shared<TcpEventQueue>();
    TcpTransportSettings settings;
    std::thread thread;

    // I/O thread: the current attempt, until it is connected, failed or abandoned.
    struct Attempt {
        int32_t id = 0;
        asio::ip::tcp::resolver resolver;
        asio::ip::tcp::socket socket;
        asio::steady_timer deadline;
        // Set once the attempt is connected, failed or abandoned. Handlers already queued by then
        // still run, and must check it before they act.
        bool done = false;
        explicit Attempt(asio::io_context& io, int32_t i) : id(i), resolver(io), socket(io), deadline(io) {}
    };
    std::shared_ptr<Attempt> attempt;
    std::shared_ptr<TcpConnection> connection;  // I/O thread
    // Main thread: the connection of the current attempt once reported connected, which the main
    // thread sends to itself (see TcpConnection::Send) while none of its requests wait for the I/O
    // thread.
    std::shared_ptr<TcpConnection> sendable;
    std::atomic<int> waitingRequests{0};

    // Main thread: hands a request to the I/O thread. Until it has run, sends take the same way, so
    // they keep their order with it and meet the connection as it leaves it.
    template <class Work>
    void Post(Work work) {
        // Counted before posting and uncounted only after the work has run, so zero means that no
        // earlier request can still be overtaken by a direct send.
        ++waitingRequests;
        asio::post(io, [this, work = std::move(work)]() mutable {
            work();
            --waitingRequests;
        });
    }

    // The thread starts in the body, when all members exist, including those declared after it.
    explicit Impl(const TcpTransportSettings& s) : settings(s) {
        thread = std::thread([this] { io.run(); });
    }
    ~Impl() {
        // Closing happens on the I/O thread, which owns the attempt and the connection, and behind
        // requests already posted. The join then lets handlers that hold a raw pointer to this
        // object finish before its members go.
        asio::post(io, [this] {
            CloseCurrent();
            io.stop();
        });
        thread.join();
        sendable.reset();
    }

    // Silently: events of an earlier attempt are dropped by their id on the main thread.
    void CloseCurrent() {
        if (attempt) Abandon(*attempt);
        attempt.reset();
        if (connection) connection->Close();
        connection.reset();
    }

    void Abandon(Attempt& a) {
        if (a.done) return;
        a.done = true;
        asio::error_code ignored;
        a.resolver.cancel();
        a.deadline.cancel();
        a.socket.close(ignored);
    }

    // Reports Disconnected at most once per attempt, since Abandon sets done. The parameter may be
    // a reference to the attempt member itself, as in AbandonOrClose, so the reset must stay last.
    void Fail(const std::shared_ptr<Attempt>& a) {
        if (a->done) return;
        Abandon(*a);
        queue->Push({TcpEvent::Kind::Disconnected, a->id, {}, {}, nullptr});
        if (attempt == a) attempt.reset();
    }

    void Start(int32_t id, std::string host, std::string port, std::shared_ptr<TcpTlsContext> tls) {
        CloseCurrent();
        auto a = std::make_shared<Attempt>(io, id);
        // The handlers below hold the attempt too, so it outlives its removal from this member
        // until the last of them is gone.
        attempt = a;
        // A host that never answers still ends the attempt.
        a->deadline.expires_after(settings.receiveTimeout);
        a->deadline.async_wait([this, a](const asio::error_code& ec) {
            // Cancelling gives an error here. A timer that had already expired gives none, but
            // Fail then finds done set.
            if (!ec) Fail(a);
        });
        a->resolver.async_resolve(
            host, port,
            [this, a, host, tls = std::move(tls)](const asio::error_code& ec,
                                                  asio::ip::tcp::resolver::results_type results) {
                if (a->done) return;
                if (ec) {
                    Fail(a);
                    return;
                }
                asio::async_connect(
                    a->socket, results,
                    [this, a, host, tls](const asio::error_code& ec2, const asio::ip::tcp::endpoint&) {
                        if (a->done) return;
                        if (ec2) {
                            Fail(a);
                            return;
                        }
                        // Abandon is not used here because it would close the socket that the
                        // connection is about to take over.
                        a->done = true;
                        a->deadline.cancel();
                        if (attempt == a) attempt.reset();
                        connection = std::make_shared<TcpConnection>(
                            io, std::move(a->socket), a->id, settings, queue, nullptr,
                            TcpConnection::Security{tls, host, [this, id = a->id](const std::string& why) {
                                                        queue->Push({TcpEvent::Kind::Error,
                                                                     id,
                                                                     {},
                                                                     "TLS handshake failed: " + why + ".",
                                                                     nullptr});
                                                    }});
                        connection->Start();
                    });
            });
    }

    void AbandonOrClose(int32_t id) {
        // An attempt still under way ends at once and reports Disconnected; an established
        // connection is asked to finish its writes first.
        if (attempt && attempt->id == id) Fail(attempt);
        if (connection && connection->IsOpen()) connection->CloseAfterWrites();
    }
};

TcpTransportClient::TcpTransportClient(TcpTransportSettings settings)
    : settings(settings), impl(std::make_unique<Impl>(settings)), alive(std::make_shared<char>(0)) {}

TcpTransportClient::~TcpTransportClient() = default;

void TcpTransportClient::Connect(const std::string& hostnameOrIP, int port,
                                 std::shared_ptr<TcpTlsContext> tls) {
    // The arguments are checked before anything changes, so a throw leaves the current connection
    // as it was.
    if (hostnameOrIP.empty()) throw std::invalid_argument("Cannot connect: no host name or address.");
    if (port < 1 || port > 65535)
        throw std::invalid_argument("Cannot connect: port " + std::to_string(port) + " is outside 1..65535.");
    if (tls && tls->IsServer()) throw std::invalid_argument("Cannot connect with a server's TLS context.");
    // Taking the new id here makes queued events of the old attempt stale at once, before the I/O
    // thread has closed it. After INT32_MAX the count restarts at 1 instead of overflowing.
    int32_t id = attempt = attempt == INT32_MAX ? 1 : attempt + 1;
    // Sends made from now on are posted behind this request instead of going to the old
    // connection.
    impl->sendable.reset();
    impl->Post([impl = impl.get(), id, host = hostnameOrIP, port, tls = std::move(tls)]() mutable {
        impl->Start(id, host, std::to_string(port), std::move(tls));
    });
}

// True means that the size was accepted, not that the message was sent: a posted message is
// dropped if no connection is open when its turn comes.
bool TcpTransportClient::Send(std::span<const uint8_t> message) {
    if (!CheckTcpMessageSize(message.size(), settings)) return false;
    if (impl->sendable && impl->waitingRequests.load() == 0) {
        impl->sendable->Send(message);
        return true;
    }
    // The bytes are copied because the caller's span need not outlive this call.
    impl->Post([impl = impl.get(), payload = std::vector<uint8_t>(message.begin(), message.end())] {
        if (impl->connection && impl->connection->IsOpen()) impl->connection->Send(payload);
    });
    return true;
}

void TcpTransportClient::Disconnect() {
    impl->Post([impl = impl.get(), id = attempt] { impl->AbandonOrClose(id); });
}

size_t TcpTransportClient::QueuedEvents() const {
    return impl->queue->Size();
}

size_t TcpTransportClient::Poll(size_t maxEvents) {
    if (impl->queue->Size() == 0) return 0;
    // A handler may destroy this client. The token then expires, and the loop ends before it
    // touches a member again.
    std::weak_ptr<char> stillAlive = alive;
    size_t delivered = 0;
    TcpEvent event;
    while (delivered < maxEvents && impl->queue->Pop(event)) {
        // Released before the id check, so that messages of a replaced attempt give back their
        // share as well.
        if (event.flow && event.kind == TcpEvent::Kind::Data)
            event.flow->Release(event.data.size() + QueuedEventOverhead);
        if (event.id != attempt) continue;  // an attempt that a later Connect replaced
        // Dropped events do not count towards maxEvents: with a limit of 2, three stale events and
        // two current ones are all taken, and 2 is returned.
        ++delivered;
        switch (event.kind) {
            case TcpEvent::Kind::Connected:
                // Set before the handlers run, so they can already send directly. If the
                // connection is gone by now this is null, and sends are posted instead.
                impl->sendable = event.flow->connection.lock();
                OnConnected.Invoke();
                break;
            case TcpEvent::Kind::Data:
                OnData.Invoke(event.data);
                break;
            case TcpEvent::Kind::Disconnected:
                impl->sendable.reset();
                OnDisconnected.Invoke();
                break;
            case TcpEvent::Kind::Error:
                WirefoldDebug::LogError(TcpLogCategory, event.text);
                break;
        }
        if (stillAlive.expired()) break;
    }
    return delivered;
}

}  // namespace oudiro
