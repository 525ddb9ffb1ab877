/*
 * Tests the TCP client adapter and the TCP network server with raw sockets at the other end, so
 * that the exact bytes on the wire can be compared. In the first fixture the adapter connects to a
 * listener of the test, in the second raw sockets connect to a real server. Both run engine frames
 * with Tick or FramesUntil and then check the recorded calls, signals and log lines. The last test
 * adds a real client to a flood from several threads and measures what the server queues
 * meanwhile.
 */
#include <gtest/gtest.h>

#include "AdapterTestSupport.h"
#include "DemoScopes.h"
#include "encoding/SignalWriter.h"
#include "messaging/NetworkClient.h"
#include "messaging/tcp/TcpClientAdapter.h"
#include "messaging/tcp/TcpConstants.h"
#include "messaging/tcp/TcpNetworkServer.h"
#include "messaging/tcp/TcpPeerAdapter.h"
#include "messaging/tcp/TcpTransportClient.h"

namespace oudiro::nettest {
namespace {

// A ping as it stands on the wire: a four-byte big-endian length, 0x40 = 64, then a 64-byte body
// that starts with the id 0x5F in little-endian order and is zero to the end. That makes 4 + 64 =
// 68 bytes.
Bytes PingWire() {
    Bytes wire{0x00, 0x00, 0x00, 0x40, 0x5F, 0x00};
    wire.resize(68, 0);
    return wire;
}

// The framing is read by a raw socket of the test: plain TCP on loopback (the TLS layer has its own tests).
class TcpClientAdapterTest : public AdapterFixture {
protected:
    test::ScopedPlainTransports plain;
    // Connects the adapter to a socket of the test's own.
    void ConnectToRaw() {
        adapter.SetupClient(events, true);
        adapter.Connect("127.0.0.1", listener.Port());
        // Accept can come before any frame because the system completes a loopback connection on
        // its own; the adapter reports it in the frames that follow.
        listener.Accept(raw);
        ASSERT_TRUE(FramesUntil([&] { return !events.calls.empty(); }));
        ASSERT_EQ(events.calls, std::vector<std::string>{"DidConnect"});
        EXPECT_TRUE(adapter.IsConnected());
        // IsConnecting stays true after the connect, so it does not mean "not connected yet".
        // SetStateDisconnected clears both flags.
        EXPECT_TRUE(adapter.IsConnecting());
    }

    RawListener listener;
    RawSocket raw;
    EventsRecorder events;
    TcpClientAdapter adapter;
};

TEST_F(TcpClientAdapterTest, SendsTheWholeWriterBufferBehindItsLengthAndAnswersPingsWithTheSamePacket) {
    ConnectToRaw();
    SignalWriter signal(int16_t{12});
    signal.Write(int32_t{0x11223344});
    signal.Write(int32_t{-1});
    ASSERT_EQ(signal.Position(), 10u);
    adapter.SendSignal(signal);
    // The id and the two values take 2 + 4 + 4 = 10 bytes, but the whole 64-byte buffer is sent,
    // so the length says 64 and zeros follow. The length is big-endian, the fields are
    // little-endian: 12 is 0C 00 and 0x11223344 is 44 33 22 11.
    Bytes expected{0x00, 0x00, 0x00, 0x40, 0x0C, 0x00, 0x44, 0x33, 0x22, 0x11, 0xFF, 0xFF, 0xFF, 0xFF};
    expected.resize(68, 0);
    EXPECT_EQ(raw.Read(68), expected);

    adapter.SendPong();
    EXPECT_EQ(raw.Read(68), PingWire());
    EXPECT_EQ(TcpConstants::PingPongPacket().Buffer().size(), 64u);
}

TEST_F(TcpClientAdapterTest, ASignalOfTheLargestSizeGoesAndOneByteMoreIsRefused) {
    ConnectToRaw();
    SignalWriter fits(int16_t{12});
    while (fits.Position() < 16384) fits.Write(uint8_t{1});
    adapter.SendSignal(fits);
    Bytes wire = raw.Read(4 + 16384);
    ASSERT_EQ(wire.size(), 4u + 16384u);
    EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 4), (Bytes{0x00, 0x00, 0x40, 0x00}));

    // One byte past 16384 makes the writer double its buffer to 32768. Since whole buffers are
    // sent, the refusal names that size and not 16385.
    SignalWriter tooLarge(int16_t{12});
    while (tooLarge.Position() < 16385) tooLarge.Write(uint8_t{1});
    adapter.SendSignal(tooLarge);
    EXPECT_TRUE(log.Has(
        "[TcpTransport] Message of 32768 bytes not sent: a message holds 64, 128, ... or 16384 bytes."));
    // The connection stays and carries the next signal.
    adapter.SendPong();
    EXPECT_EQ(raw.Read(68), PingWire());
    EXPECT_TRUE(adapter.IsConnected());
}

TEST_F(TcpClientAdapterTest, DeliversAtMostAHundredMessagesPerFrameAndTheReadersOwnTheirBytes) {
    ConnectToRaw();
    Bytes all;
    for (int i = 0; i < 150; ++i) {
        Bytes m(64, 0);
        m[0] = static_cast<uint8_t>(i);
        Bytes f = Frame(m);
        all.insert(all.end(), f.begin(), f.end());
    }
    raw.Write(all);
    // The pump is empty, so no frame runs while waiting. All 150 messages must be queued first,
    // otherwise earlier frames would take some and the split into 100 and 50 would not show.
    ASSERT_TRUE(PumpUntil([&] { return adapter.Transport()->QueuedEvents() == 150; }, [] {}));
    Tick();
    EXPECT_EQ(events.signals.size(), 100u);
    Tick();
    ASSERT_EQ(events.signals.size(), 150u);

    // Read only now, after the transport has let go of every buffer.
    adapter.TeardownClient();
    for (int i = 0; i < 150; ++i) {
        Bytes got = EventsRecorder::Drain(*events.signals[i]);
        ASSERT_EQ(got.size(), 64u);
        EXPECT_EQ(got[0], i);
    }
}

TEST_F(TcpClientAdapterTest, AConnectionLossTearsTheAdapterDownAndTheNextConnectSetsItUpAgain) {
    ConnectToRaw();
    raw.Socket().close();
    ASSERT_TRUE(FramesUntil([&] { return events.calls.size() == 3; }));
    EXPECT_EQ(events.calls, (std::vector<std::string>{"DidConnect", "WillDisconnect", "DidDisconnect"}));
    EXPECT_FALSE(adapter.IsSetup());
    // Only the client clears the flags.
    EXPECT_TRUE(adapter.IsConnected());
    adapter.SetStateDisconnected();
    EXPECT_FALSE(adapter.IsConnected());
    EXPECT_FALSE(adapter.IsConnecting());
    EXPECT_TRUE(log.Has("[TcpClientAdapter] Disconnected"));

    events.calls.clear();
    RawSocket second;
    // The loss ended the setup along with the connection, so SetupClient has to come before the
    // next Connect.
    adapter.SetupClient(events, false);
    adapter.Connect("127.0.0.1", listener.Port());
    listener.Accept(second);
    ASSERT_TRUE(FramesUntil([&] { return !events.calls.empty(); }));
    EXPECT_EQ(events.calls, std::vector<std::string>{"DidConnect"});
}

TEST_F(TcpClientAdapterTest, AFailedConnectIsReportedAsSuchAndTearsDown) {
    adapter.SetupClient(events, false);
    adapter.Connect("127.0.0.1", UnusedTcpPort());
    EXPECT_TRUE(adapter.IsConnecting());
    ASSERT_TRUE(FramesUntil([&] { return !events.calls.empty(); }));
    EXPECT_EQ(events.calls, std::vector<std::string>{"DidFailToConnect"});
    EXPECT_TRUE(log.Has("[Wirefold] Cloud not connect."));
    // Unlike after a lost connection, a failed attempt clears the flag without a call to
    // SetStateDisconnected.
    EXPECT_FALSE(adapter.IsConnecting());
    EXPECT_FALSE(adapter.IsSetup());
}

TEST_F(TcpClientAdapterTest, AHandlerThatConnectsAgainAtOnceKeepsItsNewAttempt) {
    // Connects again from inside the failure callback. This works only if the adapter does nothing
    // after the callback returns that would tear down the new attempt.
    struct Reconnecting : EventsRecorder {
        TcpClientAdapter* adapter = nullptr;
        int port = 0;
        void DidFailToConnect() override {
            EventsRecorder::DidFailToConnect();
            // Only the first failure retries, so a second one cannot start an endless loop.
            if (calls.size() == 1) {
                adapter->SetupClient(*this, false);
                adapter->Connect("127.0.0.1", port);
            }
        }
    } handler;
    handler.adapter = &adapter;
    handler.port = listener.Port();
    adapter.SetupClient(handler, false);
    adapter.Connect("127.0.0.1", UnusedTcpPort());
    ASSERT_TRUE(FramesUntil([&] { return !handler.calls.empty(); }));
    listener.Accept(raw);
    ASSERT_TRUE(FramesUntil([&] { return handler.calls.size() == 2; }));
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"DidFailToConnect", "DidConnect"}));
}

TEST_F(TcpClientAdapterTest, DestroyingTheEngineObjectStopsThePollAndQuitTearsDown) {
    adapter.SetupClient(events, false);
    EXPECT_NE(session.engine.GetScene().Find("TcpDispatcher"), nullptr);
    // IsSetup has to be false as soon as Quit returns, while the scene object is looked for only
    // after one more frame.
    session.engine.Quit();
    EXPECT_FALSE(adapter.IsSetup());
    Tick();
    EXPECT_EQ(session.engine.GetScene().Find("TcpDispatcher"), nullptr);
}

// The server side: pings on real time since start-up, stepped frame by frame.
class TcpNetworkServerTest : public AdapterFixture {
protected:
    test::ScopedPlainTransports plain;
    // Each frame advances the clock by a quarter second, which a double holds exactly, so the ping
    // times can be compared for equality without a tolerance.
    TcpNetworkServerTest() { session.clock.SetDeltaTime(0.25); }
    void SetUp() override {
        server.RegisterScope<ServerChatScope>(ChatScopeId);
        ASSERT_TRUE(server.StartListening(0));
        ASSERT_GT(server.LocalPort(), 0);
    }

    // Reads one whole frame from the raw socket.
    static Bytes ReadFrame(RawSocket& s) {
        Bytes head = s.Read(4);
        if (head.size() < 4) return {};
        // The length is big-endian: 00 00 00 40 gives 64. The casts to size_t keep the shifts out
        // of int, where a high first byte would overflow. The header stays in the result, so a
        // frame can be compared with PingWire.
        size_t n = (size_t{head[0]} << 24) | (size_t{head[1]} << 16) | (size_t{head[2]} << 8) | head[3];
        Bytes body = s.Read(n);
        head.insert(head.end(), body.begin(), body.end());
        return head;
    }

    TcpNetworkServer<NetPeer> server;
};

TEST_F(TcpNetworkServerTest, PingsEachPeerFiveSecondsAfterItConnectedAndThenAtLeastFiveApart) {
    RawSocket raw(server.LocalPort());
    ASSERT_TRUE(FramesUntil([&] { return server.PeerCount() == 1; }));
    auto* adapter = dynamic_cast<TcpPeerAdapter*>(server.Peers()[0]->Adapter());
    ASSERT_NE(adapter, nullptr);
    EXPECT_TRUE(adapter->IsConnected());
    EXPECT_EQ(adapter->ipAddress(), "127.0.0.1");
    // LastPingSent starts as the time of the connection, which is why the first ping comes five
    // seconds later and not at once.
    double connectedAt = adapter->LastPingSent();

    Bytes enter = ReadFrame(raw);
    ASSERT_EQ(enter.size(), 68u);
    EXPECT_EQ(enter[4], 0x5A);  // the default scope's enter message comes first

    std::vector<double> pings;
    // Pings fall due at 5 and 10 s, and the one at 15 s is out of reach, so two are expected. A
    // changed LastPingSent marks a new ping.
    for (int frame = 0; frame < 50; ++frame) {  // 12.5 s
        Tick();
        if (adapter->LastPingSent() != (pings.empty() ? connectedAt : pings.back()))
            pings.push_back(adapter->LastPingSent());
    }
    ASSERT_EQ(pings.size(), 2u);
    EXPECT_EQ(pings[0], connectedAt + 5.0);
    EXPECT_EQ(pings[1], connectedAt + 10.0);
    EXPECT_EQ(ReadFrame(raw), PingWire());
    EXPECT_EQ(ReadFrame(raw), PingWire());
}

TEST_F(TcpNetworkServerTest, ABadLengthFromOneClientDropsOnlyThatPeer) {
    // The good client is counted before the second one connects, so that the first entry of
    // Peers() is its peer.
    RawSocket good(server.LocalPort());
    ASSERT_TRUE(FramesUntil([&] { return server.PeerCount() == 1; }));
    RawSocket evil(server.LocalPort());
    ASSERT_TRUE(FramesUntil([&] { return server.PeerCount() == 2; }));
    auto goodPeer = server.Peers()[0];
    evil.Write({0, 0, 0, 0});
    ASSERT_TRUE(FramesUntil([&] { return server.PeerCount() == 1; }));
    EXPECT_EQ(server.Peers()[0], goodPeer);
    EXPECT_FALSE(goodPeer->IsDestroyed());
}

TEST_F(TcpNetworkServerTest, QuitStopsListening) {
    ASSERT_TRUE(server.IsListening());
    session.engine.Quit();
    EXPECT_FALSE(server.IsListening());
}

// Eight connections flood the server with signals for a channel nobody serves while a ninth, a real
// client, talks to its scope: it is answered, what the server holds stays bounded, and each flooder's
// warnings stop after its budget of lines.
TEST_F(TcpNetworkServerTest, EightFloodingConnectionsStayBoundedWhileAWellBehavedClientIsServed) {
    constexpr int Flooders = 8, PerFlooder = 5000;
    std::vector<std::unique_ptr<RawSocket>> flooders;
    for (int i = 0; i < Flooders; ++i) flooders.push_back(std::make_unique<RawSocket>(server.LocalPort()));
    ASSERT_TRUE(FramesUntil([&] { return server.PeerCount() == Flooders; }));

    NetworkClient client;
    client.enableLogging = false;
    client.SetAdapter(std::make_unique<TcpClientAdapter>());
    auto scope = client.RegisterScope<ClientChatScope>(ChatScopeId);
    client.Connect("127.0.0.1", server.LocalPort());
    ASSERT_TRUE(FramesUntil([&] { return scope->IsActive(); }));

    std::vector<std::thread> writers;
    // Each flooder gets its own thread because asio::write blocks until everything is handed over,
    // while the server takes in more only as this thread runs frames.
    for (auto& f : flooders)
        writers.emplace_back([&socket = f->Socket()] {
            Bytes all;
            for (int i = 0; i < PerFlooder; ++i) {
                Bytes f = Frame(Message({12, 0, static_cast<uint8_t>(i)}));
                all.insert(all.end(), f.begin(), f.end());
            }
            // With an error code, a broken connection just makes the write return; an exception
            // leaving the thread would end the whole process.
            asio::error_code ec;
            asio::write(socket, asio::buffer(all), ec);
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    // The client is answered while the flood goes on; meanwhile the server holds little.
    TcpTransportServer& transport = *server.Transport();
    size_t mostEvents = 0, mostBytes = 0;
    scope->SendToServer().Say("hello");
    ASSERT_TRUE(FramesUntil([&] {
        mostEvents = std::max(mostEvents, transport.QueuedEvents());
        mostBytes = std::max(mostBytes, transport.QueuedBytes());
        return scope->heard.size() == 1;
    }));
    EXPECT_EQ(scope->heard[0], "0: hello");
    const TcpTransportSettings limits;
    // A queued 64-byte message is charged 64 + 128 = 192 bytes, and one read may overshoot a
    // connection's limit by the frames it holds. With 16384 as the largest message that is (16384
    // + 4) / 68 + 1 = 242 frames.
    const size_t perEvent = 64 + 128, oneRead = (limits.maxMessageSize + 4) / (64 + 4) + 1;
    EXPECT_LE(mostEvents, Flooders * (limits.maxQueuedReceiveBytes / perEvent + oneRead) + 8);
    EXPECT_LE(mostBytes, Flooders * (limits.maxQueuedReceiveBytes + oneRead * perEvent));

    for (auto& w : writers) w.join();
    // All 8 * 5000 = 40000 flood messages have to drain through the frames, hence the long limit.
    ASSERT_TRUE(FramesUntil([&] { return transport.QueuedEvents() == 0; }, std::chrono::milliseconds(90000)));
    size_t warnings = 0;
    for (auto& line : log.lines)
        warnings += line.text.find("unknown channel [Channel 12]") != std::string::npos;
    // The line budget refills with game time, so the upper bound for each flooder is the burst
    // plus what came back since the start, with one line to spare.
    double refilled = session.engine.GameTime() / NetworkPeer::ProblemLineRefillSeconds;
    EXPECT_GE(warnings, size_t{Flooders});
    EXPECT_LE(warnings, Flooders * (NetworkPeer::ProblemLineBurst + refilled + 1));
    EXPECT_TRUE(log.HasPrefix("[Wirefold] Signals of peer 127.0.0.1 keep failing"));
    // Eight flooders and the client: signals for an unknown channel cost warnings but not the
    // connection.
    EXPECT_EQ(server.PeerCount(), Flooders + 1);
}

}  // namespace
}  // namespace oudiro::nettest
