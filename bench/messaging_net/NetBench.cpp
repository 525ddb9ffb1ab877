// Loopback costs of the network stacks, in one run:
//   - round trip of a small signal through a client scope and a server scope, over our TCP and UDP
//     stacks, in rounds that alternate with a plain asio echo and a plain ENet echo of the same bytes
//     on the wire with the same threads; each prints its wall time as a multiple of the echo's beside
//     the goal (TCP also beside an asio echo that reads as our stack reads, through asio's reactor);
//   - the plain echoes alone, with those threads and with the caller reading itself;
//   - signals per second into one server with 100 connected clients, over each stack;
//   - signals per second to a well-behaved client while eight connections flood the server;
//   - round trip of a small signal over the encrypted stacks (TLS, sealed UDP) as a multiple of the
//     same over the plain ones, beside the goal of 1.3.
// All but the last run the stacks plain (the development switch, on loopback), so that they weigh
// the stacks against the plain echoes as before; the last weighs what the encryption adds.
// Frames are stepped as fast as they go (a virtual clock that keeps up with real time), so the
// figures are the stacks' own.

#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "../../tests/support/TestKeyFolder.h"
#include "engine/EngineLog.h"
#include "engine/HeadlessSession.h"
#include "messaging/ClientScope.h"
#include "messaging/NetworkClient.h"
#include "messaging/NetworkPeer.h"
#include "messaging/ServerScope.h"
#include "messaging/TransportSecurity.h"
#include "messaging/tcp/TcpClientAdapter.h"
#include "messaging/tcp/TcpNetworkServer.h"
#include "messaging/udp/UdpClientAdapter.h"
#include "messaging/udp/UdpNetworkServer.h"
#include "messaging/udp/UdpTransportManager.h"

namespace oudiro {
namespace {

const std::string Key = "bench-connect-key";

class IBenchServerSender : public IScopeSender {
public:
    virtual void Ping(int32_t n) = 0;
    virtual void Count(int32_t n) = 0;
};
class IBenchClientSender : public IScopeSender {
public:
    virtual void Pong(int32_t n) = 0;
};

class ClientBenchScope : public ClientScope<IBenchServerSender>, public IBenchServerSender {
public:
    IBenchServerSender& GetScopeSender() override { return *this; }
    void Ping(int32_t n) override { Send("Ping", n); }
    void Count(int32_t n) override { Send("Count", n); }
    OUDIRO_RECEIVER_TABLE(ClientBenchScope)
    static void BindReceivers(ReceiverBinder<ClientBenchScope>& r) {
        r.ReceiveSignal<&ClientBenchScope::Pong>("Pong");
    }

    int32_t lastPong = -1;
    int64_t pongs = 0;

protected:
    void Pong(int32_t n) {
        lastPong = n;
        ++pongs;
    }
};

class ServerBenchScope : public ServerScope<NetworkPeer, IBenchClientSender>, public IBenchClientSender {
public:
    IBenchClientSender& GetScopeSender() override { return *this; }
    void Pong(int32_t n) override { Send("Pong", n); }
    OUDIRO_RECEIVER_TABLE(ServerBenchScope)
    static void BindReceivers(ReceiverBinder<ServerBenchScope>& r) {
        r.ReceiveSignal<&ServerBenchScope::Ping>("Ping");
        r.ReceiveSignal<&ServerBenchScope::Count>("Count");
    }

    int64_t counted = 0;

protected:
    void Ping(int32_t n) { ReplyToPeer().Pong(n); }
    void Count(int32_t) { ++counted; }
};

enum StackKind { Tcp = 0, Udp = 1 };

// Wall time per item: a round trip waits on other threads, so their time counts too.
class WallClock {
public:
    double PerItem(int64_t items) const {
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        return items > 0 ? spent.count() / static_cast<double>(items) : 0.0;
    }

private:
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// A server of the stack, listening on a free port, with the bench scope as its default, and
// `clients` network clients inside it.
// Credentials made for this run, the clients trusting them.
void InstallKeys() {
    static test::TestKeyFolder folder;
    static const test::TestCertificate certificate = folder.MakeCertificate("bench");
    static const UdpKeyPair udp = UdpKeyPair::Generate();
    TransportSecurity& security = TransportSecurity::Current();
    if (security.serverTls) return;
    security.serverTls = TcpTlsContext::ForServer(certificate.certificateFile, certificate.keyFile, nullptr);
    security.tlsCaFile = certificate.certificateFile;
    security.serverUdpKeys = udp;
    security.udpServerKey = udp.publicKey;
}

struct Rig {
    Rig(StackKind stack, int clients, bool plain = true) : session(1.0 / 60.0) {
        InstallKeys();
        // Read by the servers as they start listening and by the clients as they connect, below.
        TransportSecurity::Current().plainOnLoopback = plain;
        if (stack == Tcp) {
            // Every client of the rig connects from the one loopback address.
            TcpTransportSettings settings;
            settings.maxConnectionsPerAddress = settings.maxConnections;
            auto tcp = std::make_unique<TcpNetworkServer<NetworkPeer>>(settings);
            scope = tcp->RegisterScope<ServerBenchScope>(1);
            tcp->StartListening(0);
            port = tcp->LocalPort();
            server = std::move(tcp);
        } else {
            auto udp = std::make_unique<UdpNetworkServer<NetworkPeer>>(Key);
            scope = udp->RegisterScope<ServerBenchScope>(1);
            udp->StartListening(0);
            port = udp->LocalPort();
            server = std::move(udp);
        }
        for (int i = 0; i < clients; ++i) {
            auto client = std::make_unique<NetworkClient>();
            client->enableLogging = false;
            if (stack == Tcp)
                client->SetAdapter(std::make_unique<TcpClientAdapter>());
            else
                client->SetAdapter(std::make_unique<UdpClientAdapter>(Key));
            scopes.push_back(client->RegisterScope<ClientBenchScope>(1));
            client->Connect("127.0.0.1", port);
            this->clients.push_back(std::move(client));
        }
        TransportSecurity::Current().plainOnLoopback = false;
        if (!FramesUntil([&] {
                for (auto& s : scopes)
                    if (!s->IsActive()) return false;
                return true;
            }))
            throw std::runtime_error("clients did not enter their scopes");
    }

    // Frames as fast as they go until done, for at most 10 s of real time. Each frame lasts on the
    // engine's clock the real time since the one before, so that what a stack does by that clock
    // comes as often as in use: the TCP keep-alive of every 5 s would otherwise go out every 300
    // frames, a ping and its answer in about every round trip, which the echoes do not carry.
    bool FramesUntil(const std::function<bool()>& done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            const auto now = std::chrono::steady_clock::now();
            if (now > end) return false;
            session.clock.SetDeltaTime(std::chrono::duration<double>(now - lastFrame).count());
            lastFrame = now;
            session.engine.Tick();
        }
        return true;
    }

    HeadlessSession session;
    std::unique_ptr<NetworkServer<NetworkPeer>> server;
    std::shared_ptr<ServerBenchScope> scope;
    std::vector<std::unique_ptr<NetworkClient>> clients;
    std::vector<std::shared_ptr<ClientBenchScope>> scopes;
    int port = 0;
    std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();
};

// How a plain echo's caller gets its answers. With AnswersThread the echo has our stack's threads:
// one thread serves each end's socket (the echo thread the server's, a reader the client's), and
// the caller sends itself and takes each answer from the reader, checking for it as fast as it goes,
// as the main thread sends and polls between frames. With CallerReads the caller waits in a read of
// its own: one thread fewer, and no hand-over.
enum class EchoLayout { CallerReads, AnswersThread };

// Spins until `count` is past `seen`, for at most 10 s.
bool AwaitAnswer(const std::atomic<int64_t>& count, int64_t seen) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (count.load(std::memory_order_acquire) == seen)
        if (std::chrono::steady_clock::now() > end) return false;
    return true;
}

// A plain asio echo of one 68-byte frame (the size of a small signal on our TCP wire): the caller
// writes it, a thread of the echo's own reads it and writes it back.
class AsioEcho {
public:
    explicit AsioEcho(EchoLayout layout)
        : layout(layout), acceptor(io, {asio::ip::make_address("127.0.0.1"), 0}), socket(io) {
        echo = std::thread([this] {
            asio::io_context serverIo;
            asio::ip::tcp::socket peer = acceptor.accept(serverIo);
            peer.set_option(asio::ip::tcp::no_delay(true));
            uint8_t frame[68];
            asio::error_code ec;
            while (asio::read(peer, asio::buffer(frame), ec) == sizeof frame && !ec)
                asio::write(peer, asio::buffer(frame), ec);
        });
        socket.connect(acceptor.local_endpoint());
        socket.set_option(asio::ip::tcp::no_delay(true));
        if (layout == EchoLayout::AnswersThread)
            reader = std::thread([this] {
                uint8_t answer[sizeof frame];
                while (::recv(socket.native_handle(), answer, sizeof answer, MSG_WAITALL) ==
                       static_cast<ssize_t>(sizeof answer))
                    answers.fetch_add(1, std::memory_order_release);
            });
    }
    ~AsioEcho() {
        asio::error_code ignored;
        socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        if (reader.joinable()) reader.join();
        socket.close(ignored);
        echo.join();
    }
    bool Ready() const { return true; }
    bool RoundTrip() {
        asio::error_code ec;
        const int64_t seen = answers.load(std::memory_order_acquire);
        asio::write(socket, asio::buffer(frame), ec);
        if (ec) return false;
        if (layout == EchoLayout::AnswersThread) return AwaitAnswer(answers, seen);
        asio::read(socket, asio::buffer(frame), ec);
        return !ec;
    }

private:
    EchoLayout layout;
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor;
    asio::ip::tcp::socket socket;
    std::thread echo, reader;
    std::atomic<int64_t> answers{0};
    uint8_t frame[68] = {0, 0, 0, 64};
};

// The asio echo with our stack's threads, each reading as our I/O threads read: asynchronously,
// through asio's reactor (a wait for readiness, then a read, then a try that finds the socket empty),
// where the plain echo's threads wait inside a blocking read. The caller and the echo thread send
// with a non-blocking write of their own, as our main thread sends. Its time apart from the plain
// echo's is what reading through the reactor costs, which our stack pays on both hops.
class AsioReactorEcho {
public:
    AsioReactorEcho()
        : acceptor(clientIo, {asio::ip::make_address("127.0.0.1"), 0}), socket(clientIo), peer(echoIo) {
        socket.connect(acceptor.local_endpoint());
        acceptor.accept(peer);
        socket.set_option(asio::ip::tcp::no_delay(true));
        peer.set_option(asio::ip::tcp::no_delay(true));
        EchoRead();
        AnswerRead();
        echo = std::thread([this] { echoIo.run(); });
        reader = std::thread([this] { clientIo.run(); });
    }
    ~AsioReactorEcho() {
        echoIo.stop();
        clientIo.stop();
        echo.join();
        reader.join();
    }
    bool RoundTrip() {
        const int64_t seen = answers.load(std::memory_order_acquire);
        if (::send(socket.native_handle(), frame, sizeof frame, MSG_DONTWAIT | MSG_NOSIGNAL) !=
            static_cast<ssize_t>(sizeof frame))
            return false;
        return AwaitAnswer(answers, seen);
    }

private:
    // Echo thread: sends back whatever came (one frame at a time in a round trip).
    void EchoRead() {
        peer.async_read_some(asio::buffer(echoBuffer), [this](const asio::error_code& ec, size_t n) {
            if (ec || ::send(peer.native_handle(), echoBuffer, n, MSG_DONTWAIT | MSG_NOSIGNAL) !=
                          static_cast<ssize_t>(n))
                return;
            EchoRead();
        });
    }
    // Reader thread: counts the whole frames that came back.
    void AnswerRead() {
        socket.async_read_some(asio::buffer(answerBuffer), [this](const asio::error_code& ec, size_t n) {
            if (ec) return;
            answerBytes += n;
            answers.fetch_add(static_cast<int64_t>(answerBytes / sizeof frame), std::memory_order_release);
            answerBytes %= sizeof frame;
            AnswerRead();
        });
    }

    asio::io_context clientIo, echoIo;
    asio::ip::tcp::acceptor acceptor;
    asio::ip::tcp::socket socket, peer;
    std::thread echo, reader;
    std::atomic<int64_t> answers{0};
    size_t answerBytes = 0;  // reader thread: bytes of a frame not yet whole
    uint8_t frame[68] = {0, 0, 0, 64};
    // As large as our connections' read buffers (the largest message and its length).
    uint8_t echoBuffer[16384 + 4];
    uint8_t answerBuffer[16384 + 4];
};

// A plain ENet echo of one reliable 10-byte packet (the size of a small signal on our UDP wire): the
// caller sends it, a thread of the echo's own services the server host and sends each packet back.
// With AnswersThread a reader services the client host while the caller is not sending on it (ENet
// has a host used by one thread at a time), waiting on its socket in between.
class EnetEcho {
public:
    explicit EnetEcho(EchoLayout layout) : layout(layout) {
        enet_initialize();
        ENetAddress address{ENET_HOST_ANY, 0};
        server = enet_host_create(&address, 4, 1, 0, 0);
        ENetAddress bound{};
        enet_socket_get_address(server->socket, &bound);
        echo = std::thread([this] {
            while (!stop) {
                ENetEvent event;
                while (enet_host_service(server, &event, 1) > 0) {
                    if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
                    enet_peer_send(event.peer, 0,
                                   enet_packet_create(event.packet->data, event.packet->dataLength,
                                                      ENET_PACKET_FLAG_RELIABLE));
                    enet_packet_destroy(event.packet);
                    enet_host_flush(server);
                }
            }
        });
        client = enet_host_create(nullptr, 1, 1, 0, 0);
        ENetAddress target{};
        enet_address_set_host(&target, "127.0.0.1");
        target.port = bound.port;
        peer = enet_host_connect(client, &target, 1, 0);
        ENetEvent event;
        for (int i = 0; i < 5000 && !connected; ++i)
            connected = enet_host_service(client, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_CONNECT;
        if (layout == EchoLayout::AnswersThread)
            reader = std::thread([this] {
                while (!stop) {
                    pollfd readable{client->socket, POLLIN, 0};
                    poll(&readable, 1, 1);
                    int64_t got = 0;
                    {
                        std::lock_guard lock(hostMutex);
                        ENetEvent e;
                        for (int r = enet_host_service(client, &e, 0); r > 0;
                             r = enet_host_check_events(client, &e)) {
                            if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
                            enet_packet_destroy(e.packet);
                            ++got;
                        }
                    }
                    // Told once the host is free, so that the caller's next send need not wait for it.
                    if (got) answers.fetch_add(got, std::memory_order_release);
                }
            });
    }
    ~EnetEcho() {
        stop = true;
        if (reader.joinable()) reader.join();
        if (peer) enet_peer_disconnect_now(peer, 0);
        echo.join();
        enet_host_destroy(client);
        enet_host_destroy(server);
    }
    bool Ready() const { return connected; }
    bool RoundTrip() {
        const int64_t seen = answers.load(std::memory_order_acquire);
        {
            std::unique_lock lock(hostMutex, std::defer_lock);
            if (layout == EchoLayout::AnswersThread) lock.lock();
            enet_peer_send(peer, 0, enet_packet_create(packet, sizeof packet, ENET_PACKET_FLAG_RELIABLE));
            enet_host_flush(client);
        }
        if (layout == EchoLayout::AnswersThread) return AwaitAnswer(answers, seen);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        ENetEvent event;
        while (std::chrono::steady_clock::now() < end) {
            if (enet_host_service(client, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
                enet_packet_destroy(event.packet);
                return true;
            }
        }
        return false;
    }

private:
    EchoLayout layout;
    ENetHost* server = nullptr;
    ENetHost* client = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    std::atomic<bool> stop{false};
    std::mutex hostMutex;
    std::thread echo, reader;
    std::atomic<int64_t> answers{0};
    uint8_t packet[10] = {12, 0};
};

template <class Echo>
void PlainEchoRoundTrip(benchmark::State& state, EchoLayout layout, const char* label) {
    Echo echo(layout);
    if (!echo.Ready()) {
        state.SkipWithError("no echo connection");
        return;
    }
    for (auto _ : state)
        if (!echo.RoundTrip()) {
            state.SkipWithError("no echo");
            break;
        }
    state.SetLabel(label);
}

void BM_RawAsioEchoRoundTrip(benchmark::State& state) {
    if (state.range(0) == 0)
        PlainEchoRoundTrip<AsioEcho>(state, EchoLayout::CallerReads, "plain asio echo, the caller reads");
    else
        PlainEchoRoundTrip<AsioEcho>(state, EchoLayout::AnswersThread,
                                     "plain asio echo, answers read by a thread of their own");
}
BENCHMARK(BM_RawAsioEchoRoundTrip)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_RawEnetEchoRoundTrip(benchmark::State& state) {
    if (state.range(0) == 0)
        PlainEchoRoundTrip<EnetEcho>(state, EchoLayout::CallerReads, "plain ENet echo, the caller reads");
    else
        PlainEchoRoundTrip<EnetEcho>(state, EchoLayout::AnswersThread,
                                     "plain ENet echo, answers read by a thread of their own");
}
BENCHMARK(BM_RawEnetEchoRoundTrip)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Wall time per round trip of `roundTrips` calls of `roundTrip`; 0 when one fails.
template <class RoundTrip>
double TimeRoundTrips(int roundTrips, RoundTrip&& roundTrip) {
    WallClock clock;
    for (int i = 0; i < roundTrips; ++i)
        if (!roundTrip()) return 0.0;
    return clock.PerItem(roundTrips);
}

// One iteration is a round: RoundTripsPerRound round trips of the plain echo with our stack's threads
// (see EchoLayout), as many of a signal through our client and server scopes, and as many of the
// plain echo whose caller reads. All run in this process over loopback with the same bytes on the
// wire, in wall time, and they alternate so that a machine whose load comes and goes weighs on them
// alike. The goal's ratio is the median of the rounds' ratios to the echo with the same threads; the
// ratio to the echo whose caller reads is printed beside it, and over TCP the ratio to the asio echo
// that reads through asio's reactor (a fourth timing in each round).
template <class Echo>
void ScopeSignalRoundTrip(benchmark::State& state, StackKind stack, const std::string& what) {
    constexpr int RoundTripsPerRound = 100;
    Rig rig(stack, 1);
    Echo sameThreads(EchoLayout::AnswersThread), callerReads(EchoLayout::CallerReads);
    if (!sameThreads.Ready() || !callerReads.Ready()) {
        state.SkipWithError("no echo connection");
        return;
    }
    constexpr bool ReactorEcho = std::is_same_v<Echo, AsioEcho>;
    std::unique_ptr<AsioReactorEcho> reactorEcho;
    if constexpr (ReactorEcho) reactorEcho = std::make_unique<AsioReactorEcho>();
    auto& scope = *rig.scopes[0];
    int32_t n = 0;
    std::vector<double> ours, echo, ratios, callerReadsRatios, reactorEchoRatios;
    for (auto _ : state) {
        const double echoTime = TimeRoundTrips(RoundTripsPerRound, [&] { return sameThreads.RoundTrip(); });
        const double oursTime = TimeRoundTrips(RoundTripsPerRound, [&] {
            scope.SendToServer().Ping(++n);
            return rig.FramesUntil([&] { return scope.lastPong == n; });
        });
        const double callerReadsTime =
            TimeRoundTrips(RoundTripsPerRound, [&] { return callerReads.RoundTrip(); });
        if (echoTime <= 0.0 || oursTime <= 0.0 || callerReadsTime <= 0.0) {
            state.SkipWithError("a round trip got no answer");
            return;
        }
        ours.push_back(oursTime);
        echo.push_back(echoTime);
        ratios.push_back(oursTime / echoTime);
        callerReadsRatios.push_back(oursTime / callerReadsTime);
        if constexpr (ReactorEcho) {
            const double reactorTime =
                TimeRoundTrips(RoundTripsPerRound, [&] { return reactorEcho->RoundTrip(); });
            if (reactorTime <= 0.0) {
                state.SkipWithError("a round trip got no answer");
                return;
            }
            reactorEchoRatios.push_back(oursTime / reactorTime);
        }
    }
    constexpr double Goal = 1.3;
    const double ratio = Median(ratios);
    state.counters["us_ours"] = Median(ours) * 1e6;
    state.counters["us_echo"] = Median(echo) * 1e6;
    state.counters["ratio"] = ratio;
    state.counters["goal"] = Goal;
    state.counters["x_caller_reads"] = Median(callerReadsRatios);
    if constexpr (ReactorEcho) state.counters["x_reactor_echo"] = Median(reactorEchoRatios);
    state.SetLabel(what + " <= 1.30 " + (ratio <= Goal ? "met" : "NOT met") + " (an iteration is " +
                   std::to_string(RoundTripsPerRound) + " round trips of each)");
}

void BM_ScopeSignalRoundTrip(benchmark::State& state) {
    if (state.range(0) == Tcp)
        ScopeSignalRoundTrip<AsioEcho>(state, Tcp, "our TCP stack, x plain asio echo");
    else
        ScopeSignalRoundTrip<EnetEcho>(state, Udp, "our UDP stack, x plain ENet echo");
}
BENCHMARK(BM_ScopeSignalRoundTrip)->Arg(Tcp)->Arg(Udp)->UseRealTime()->Unit(benchmark::kMillisecond);

// One iteration is a round: RoundTripsPerRound round trips of a small signal over the plain stack and
// as many over the encrypted one (TLS over TCP; the sealed UDP), alternating; the ratio is the
// median of the rounds' ratios, beside the goal.
void BM_EncryptedSignalRoundTrip(benchmark::State& state) {
    constexpr int RoundTripsPerRound = 100;
    const auto stack = static_cast<StackKind>(state.range(0));
    int32_t n = 0;
    // One engine at a time: each round makes its rigs anew, their connecting left out of the time.
    auto roundTrips = [&](bool plain) {
        Rig rig(stack, 1, plain);
        auto& scope = *rig.scopes[0];
        return TimeRoundTrips(RoundTripsPerRound, [&] {
            scope.SendToServer().Ping(++n);
            return rig.FramesUntil([&] { return scope.lastPong == n; });
        });
    };
    std::vector<double> plainTimes, encryptedTimes, ratios;
    for (auto _ : state) {
        const double plainTime = roundTrips(true);
        const double encryptedTime = roundTrips(false);
        if (plainTime <= 0.0 || encryptedTime <= 0.0) {
            state.SkipWithError("a round trip got no answer");
            return;
        }
        plainTimes.push_back(plainTime);
        encryptedTimes.push_back(encryptedTime);
        ratios.push_back(encryptedTime / plainTime);
    }
    constexpr double Goal = 1.3;
    const double ratio = Median(ratios);
    state.counters["us_encrypted"] = Median(encryptedTimes) * 1e6;
    state.counters["us_plain"] = Median(plainTimes) * 1e6;
    state.counters["ratio"] = ratio;
    state.counters["goal"] = Goal;
    state.SetLabel(
        std::string(stack == Tcp ? "TLS over our TCP stack" : "sealed messages over our UDP stack") +
        ", x plain: <= 1.30 " + (ratio <= Goal ? "met" : "NOT met"));
}
BENCHMARK(BM_EncryptedSignalRoundTrip)->Arg(Tcp)->Arg(Udp)->UseRealTime()->Unit(benchmark::kMillisecond);

// Every client sends 10 signals per iteration; an iteration ends when the server scope has them all.
void BM_ServerSignalsPerSecondWith100Clients(benchmark::State& state) {
    constexpr int Clients = 100, PerClient = 10;
    Rig rig(static_cast<StackKind>(state.range(0)), Clients);
    int64_t expected = 0;
    for (auto _ : state) {
        for (auto& scope : rig.scopes)
            for (int i = 0; i < PerClient; ++i) scope->SendToServer().Count(i);
        expected += Clients * PerClient;
        if (!rig.FramesUntil([&] { return rig.scope->counted == expected; })) {
            state.SkipWithError("signals went missing");
            break;
        }
    }
    state.SetItemsProcessed(expected);
    state.SetLabel(state.range(0) == Tcp ? "our TCP stack, 100 clients" : "our UDP stack, 100 clients");
}
BENCHMARK(BM_ServerSignalsPerSecondWith100Clients)
    ->Arg(Tcp)
    ->Arg(Udp)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Connections of their own, each on a thread of its own, that send signals for a channel nobody
// serves as fast as the server takes them, framed as a conforming peer frames them (whole 64-byte
// writer buffers over TCP, the written bytes over UDP).
class Flood {
public:
    Flood(StackKind stack, int port, int connections) {
        for (int i = 0; i < connections; ++i) {
            if (stack == Tcp)
                threads.emplace_back([this, port] { FloodTcp(port); });
            else
                threads.emplace_back([this, port] { FloodUdp(port); });
        }
    }
    ~Flood() {
        stop = true;
        {
            // A write blocked on a server that reads no more returns once its socket is shut.
            std::lock_guard lock(mutex);
            for (int fd : sockets) ::shutdown(fd, SHUT_RDWR);
        }
        for (auto& t : threads) t.join();
    }

private:
    void FloodTcp(int port) {
        asio::io_context io;
        asio::ip::tcp::socket socket(io);
        asio::error_code ec;
        socket.connect({asio::ip::make_address("127.0.0.1"), static_cast<uint16_t>(port)}, ec);
        if (ec) return;
        {
            std::lock_guard lock(mutex);
            sockets.push_back(socket.native_handle());
        }
        std::vector<uint8_t> batch;
        for (int i = 0; i < 256; ++i) {
            uint8_t frame[68] = {0, 0, 0, 64, 12, 0};
            batch.insert(batch.end(), frame, frame + sizeof frame);
        }
        while (!stop && !ec) asio::write(socket, asio::buffer(batch), ec);
    }

    struct Quiet : IUdpTransportListener {
        void OnPeerConnected(const std::shared_ptr<UdpTransportPeer>&) override {}
        void OnPeerDisconnected(const std::shared_ptr<UdpTransportPeer>&, UdpDisconnectReason) override {}
        void OnNetworkError(std::string_view, std::string_view) override {}
        void OnNetworkReceive(const std::shared_ptr<UdpTransportPeer>&, std::vector<uint8_t>&) override {}
        void OnNetworkReceiveUnconnected(std::string_view, std::vector<uint8_t>&,
                                         UdpUnconnectedMessageType) override {}
        void OnNetworkLatencyUpdate(const std::shared_ptr<UdpTransportPeer>&, int) override {}
        void OnConnectionRequest(UdpConnectionRequest&) override {}
    };

    void FloodUdp(int port) {
        Quiet quiet;
        UdpTransportManager manager(quiet);
        if (!manager.Start(0, 4)) return;
        auto peer = manager.Connect("127.0.0.1", port, Key);
        const std::vector<uint8_t> signal = {12, 0, 1, 2, 3, 4, 5, 6};
        while (!stop) {
            manager.Poll();
            if (peer->IsConnected())
                for (int i = 0; i < 16; ++i) manager.Send(*peer, signal);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::vector<int> sockets;
    std::vector<std::thread> threads;
};

// The client asks ten times per iteration and the server answers each; an iteration ends when every
// answer is in. Items: the signals the client received.
void BM_SignalsToAWellBehavedClientWhileConnectionsFlood(benchmark::State& state) {
    auto stack = static_cast<StackKind>(state.range(0));
    auto flooders = static_cast<int>(state.range(1));
    // The flood's warnings are the server's business, not the benchmark's output.
    ScopedSubscription quietLog =
        EngineLog::OnMessage().Add([](const std::string&, const std::string&, LogType) {});
    Rig rig(stack, 1);
    Flood flood(stack, rig.port, flooders);
    if (!rig.FramesUntil([&] { return rig.server->PeerCount() >= 1 + flooders; })) {
        state.SkipWithError("the flooders did not connect");
        return;
    }
    auto& scope = *rig.scopes[0];
    int32_t n = 0;
    int64_t asked = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) scope.SendToServer().Ping(++n);
        asked += 10;
        if (!rig.FramesUntil([&] { return scope.pongs == asked; })) {
            state.SkipWithError("answers went missing");
            break;
        }
    }
    state.SetItemsProcessed(scope.pongs);
    std::string label = stack == Tcp ? "our TCP stack, " : "our UDP stack, ";
    state.SetLabel(label + std::to_string(flooders) + " flooding connections");
}
BENCHMARK(BM_SignalsToAWellBehavedClientWhileConnectionsFlood)
    ->Args({Tcp, 0})
    ->Args({Tcp, 8})
    ->Args({Udp, 0})
    ->Args({Udp, 8})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace oudiro
