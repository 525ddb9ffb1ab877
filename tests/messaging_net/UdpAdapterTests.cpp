/*
 * Checks the UDP client adapter against a bare transport, and the UDP network server against bare
 * transport clients and hand-driven ENet hosts, all over loopback. Both sides must agree on the
 * connection key and the server's key pair before a connection opens. The engine side advances
 * through Tick and the bare transport through its own Poll, so each fixture's Until does both.
 * Results show up as recorded adapter events, as peers and messages kept by RawServer, and as the
 * server's peer count.
 */
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>

#include "AdapterTestSupport.h"
#include "DemoScopes.h"
#include "encoding/SignalWriter.h"
#include "messaging/tcp/TcpTransportSettings.h"
#include "messaging/udp/UdpClientAdapter.h"
#include "messaging/udp/UdpNetworkServer.h"
#include "messaging/udp/UdpSecureChannel.h"
#include "messaging/udp/UdpTransportManager.h"
#include "messaging/udp/UdpWire.h"

namespace oudiro::nettest {
namespace {

const std::string Key = "k3y-for-the-tests";

// A bare transport on the server's side that accepts the key and records what arrives.
struct RawServer : IUdpTransportListener {
    // With the process's key pair, so the adapter's encrypted connection opens here and the messages
    // recorded are the adapter's own bytes.
    RawServer() : manager(*this) {
        manager.SetServerKeyPair(test::TestTransportKeys::Get().udp);
        manager.Start(0);
    }
    // Keeping the shared pointer lets a test use or inspect the peer after this callback, even
    // once its connection is over.
    void OnPeerConnected(const std::shared_ptr<UdpTransportPeer>& peer) override { peers.push_back(peer); }
    void OnPeerDisconnected(const std::shared_ptr<UdpTransportPeer>&, UdpDisconnectReason) override {
        ++disconnects;
    }
    void OnNetworkError(std::string_view, std::string_view) override {}
    void OnNetworkReceive(const std::shared_ptr<UdpTransportPeer>&, Bytes& message) override {
        received.push_back(message);
    }
    void OnNetworkReceiveUnconnected(std::string_view, Bytes&, UdpUnconnectedMessageType) override {}
    void OnNetworkLatencyUpdate(const std::shared_ptr<UdpTransportPeer>&, int) override {}
    void OnConnectionRequest(UdpConnectionRequest& request) override {
        if (request.Key() == Key)
            request.Accept();
        else
            request.Reject();
    }
    std::vector<std::shared_ptr<UdpTransportPeer>> peers;
    std::vector<Bytes> received;
    // Refused attempts count too: where this struct plays the client, a request that is turned
    // away raises the number without an entry in peers.
    int disconnects = 0;
    // Declared last, so it is built after the lists that its callbacks fill and destroyed before
    // them.
    UdpTransportManager manager;
};

// The adapter is declared after the recorder and the bare server it works with and is therefore
// destroyed before both.
class UdpClientAdapterTest : public AdapterFixture {
protected:
    void Pump() {
        Tick();
        raw.manager.Poll();
    }
    bool Until(const std::function<bool()>& done) {
        return PumpUntil(done, [this] { Pump(); });
    }
    // Works more than once in a test: it compares with the counts from before the call, so an
    // earlier DidConnect does not satisfy the wait. Setup is done only when the adapter has none.
    // A failed assertion leaves this helper but not the test that called it.
    void Connect() {
        if (!adapter.IsSetup()) adapter.SetupClient(events, true);
        size_t calls = events.calls.size(), peers = raw.peers.size();
        adapter.Connect("127.0.0.1", raw.manager.LocalPort());
        ASSERT_TRUE(Until([&] { return events.calls.size() > calls && raw.peers.size() > peers; }));
        ASSERT_EQ(events.calls.back(), "DidConnect");
    }

    RawServer raw;
    EventsRecorder events;
    UdpClientAdapter adapter{Key};
};

TEST_F(UdpClientAdapterTest, SendsExactlyTheWrittenBytesAndNoPongs) {
    Connect();
    // The signal's id takes two bytes and each number four, all little-endian: 0C 00, then 07 00
    // 00 00 and 08 00 00 00, ten bytes in all.
    SignalWriter signal(int16_t{12});
    signal.Write(int32_t{7});
    signal.Write(int32_t{8});
    // Sent before the signal on purpose: messages keep their order, so a pong would be received[0]
    // and fail the check below.
    adapter.SendPong();
    adapter.SendSignal(signal);
    ASSERT_TRUE(Until([&] { return !raw.received.empty(); }));
    EXPECT_EQ(raw.received[0], (Bytes{0x0C, 0, 7, 0, 0, 0, 8, 0, 0, 0}));
    EXPECT_EQ(raw.received.size(), 1u);

    // Only three bytes, to show that the adapter hands a message on at its own length, id
    // included, with nothing padded or cut.
    raw.manager.Send(*raw.peers[0], Bytes{0x0C, 0, 1});
    ASSERT_TRUE(Until([&] { return !events.signals.empty(); }));
    EXPECT_EQ(EventsRecorder::Drain(*events.signals[0]), (Bytes{0x0C, 0, 1}));
}

TEST_F(UdpClientAdapterTest, AWrongKeyNeverConnects) {
    UdpClientAdapter wrong("another-key-00000");
    // Shares the fixture's recorder; the fixture's own adapter is never set up in this test, so
    // all the calls recorded come from this one.
    wrong.SetupClient(events, true);
    wrong.Connect("127.0.0.1", raw.manager.LocalPort());
    ASSERT_TRUE(Until([&] { return !events.calls.empty(); }));
    EXPECT_EQ(events.calls, std::vector<std::string>{"DidFailToConnect"});
    EXPECT_TRUE(log.Has("[Wirefold] Cloud not connect. ConnectionRejected"));
    EXPECT_FALSE(wrong.IsConnecting());
    // The refusal happens at the request, before the server side has a peer.
    EXPECT_TRUE(raw.peers.empty());
    // A key with a control character is turned down by the constructor, before there is any
    // connection to fail.
    EXPECT_THROW(UdpClientAdapter("bad\nkey"), std::invalid_argument);
}

TEST_F(UdpClientAdapterTest, StaysSetUpAfterALostConnectionAndConnectsAgainAtOnce) {
    Connect();
    raw.manager.Disconnect(*raw.peers[0]);
    // The connect and the two steps of the loss. WillDisconnect has to come before DidDisconnect,
    // as the list comparison checks.
    ASSERT_TRUE(Until([&] { return events.calls.size() == 3; }));
    EXPECT_EQ(events.calls, (std::vector<std::string>{"DidConnect", "WillDisconnect", "DidDisconnect"}));
    EXPECT_TRUE(adapter.IsSetup());
    adapter.SetStateDisconnected();
    EXPECT_TRUE(log.Has("[UdpClientAdapter] Disconnected"));

    // The adapter is still set up, so the helper skips SetupClient and this connects with the
    // existing setup.
    Connect();
    EXPECT_EQ(raw.peers.size(), 2u);
    EXPECT_TRUE(adapter.IsConnected());
}

TEST_F(UdpClientAdapterTest, ANewAttemptIsNotEndedByTheLateEndOfTheConnectionBeforeIt) {
    Connect();
    adapter.Disconnect();
    adapter.Connect("127.0.0.1", raw.manager.LocalPort());  // before the old end has arrived
    EXPECT_FALSE(adapter.IsConnected());
    // True from the call of Connect on, and still true at the end of the test once the connection
    // stands, so it does not mean "not connected yet".
    EXPECT_TRUE(adapter.IsConnecting());
    // The server has seen the old connection end and the new one open, so the late end is under
    // way to the adapter or already there.
    ASSERT_TRUE(
        Until([&] { return raw.disconnects == 1 && raw.peers.size() == 2 && events.calls.size() == 2; }));
    // Further turns give the late end time to do harm; without them the check below could pass
    // just because it had not arrived.
    for (int i = 0; i < 20; ++i) Pump();
    // No WillDisconnect or DidDisconnect between the two: the end of the replaced connection is
    // not reported, neither as its own nor as that of the new one.
    EXPECT_EQ(events.calls, (std::vector<std::string>{"DidConnect", "DidConnect"}));
    EXPECT_TRUE(adapter.IsConnected());
    EXPECT_TRUE(adapter.IsConnecting());
}

TEST_F(UdpClientAdapterTest, ATransportThatCannotStartLeavesTheAdapterToBeSetUpAgain) {
    // An address of no interface here: the socket cannot be bound.
    UdpClientAdapter::localAddressSource = [] { return std::string("192.0.2.1"); };
    adapter.SetupClient(events, true);
    // The hook is static and outlives this test, so it is cleared as soon as SetupClient has used
    // it. The helper below relies on that when it sets the adapter up again.
    UdpClientAdapter::localAddressSource = nullptr;
    EXPECT_FALSE(adapter.IsSetup());
    EXPECT_TRUE(log.Has("[UdpClientAdapter] The UDP client transport could not start."));
    // Without a setup Connect throws instead of reporting DidFailToConnect, and leaves no attempt
    // behind.
    EXPECT_THROW(adapter.Connect("127.0.0.1", raw.manager.LocalPort()), std::logic_error);
    EXPECT_FALSE(adapter.IsConnecting());

    Connect();
    EXPECT_TRUE(adapter.IsConnected());
}

TEST_F(UdpClientAdapterTest, TeardownDisconnectsAndDestroysTheDispatcher) {
    Connect();
    EXPECT_NE(session.engine.GetScene().Find("NetworkDispatcher"), nullptr);
    adapter.TeardownClient();
    EXPECT_FALSE(adapter.IsSetup());
    ASSERT_TRUE(Until([&] { return raw.disconnects == 1; }));
    // Looked up after the ticks of the wait, so a destruction that takes effect in a later tick is
    // covered too.
    EXPECT_EQ(session.engine.GetScene().Find("NetworkDispatcher"), nullptr);
}

// A client that finishes its encrypted handshake and then goes silent, like one whose process died:
// once Silence is called its host is never serviced again, so it answers nothing and says no goodbye.
class SilentClient {
public:
    // A null address makes a host that only connects out. It has one peer, and the two zeros leave
    // the bandwidth unlimited.
    explicit SilentClient(int port) : host(enet_host_create(nullptr, 1, UdpWire::ChannelCount, 0, 0)) {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = static_cast<enet_uint16>(port);
        // ENet drops datagrams whose checksum does not match, so both ends need the same function.
        // It is set before the host is first serviced, which is when the connect goes out.
        host->checksum = enet_crc32;  // as the transport's hosts
        enet_host_connect(host, &address, UdpWire::ChannelCount, 0);
    }
    // Destroying a host resets its peers without telling the other side, so the server gets no
    // goodbye from here either.
    ~SilentClient() { enet_host_destroy(host); }
    // A copy would destroy the same host a second time.
    SilentClient(const SilentClient&) = delete;
    SilentClient& operator=(const SilentClient&) = delete;

    // Handles what is waiting and returns, as the time-out of 0 never blocks. The test has to call
    // it in its pump loop, since no thread services this host.
    void Service() {
        ENetEvent event;
        while (!silent && enet_host_service(host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                auto hello = channel.Hello(Key);
                // ENet copies the bytes into the packet here, so hello may go out of scope while
                // the packet is still queued.
                enet_peer_send(event.peer, UdpWire::DataChannel,
                               enet_packet_create(hello.data(), hello.size(), ENET_PACKET_FLAG_RELIABLE));
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                // Once welcomed, later messages are not given to ReadWelcome any more. The packet
                // belongs to the receiver in either case and is destroyed below.
                welcomed = welcomed || channel.ReadWelcome({event.packet->data, event.packet->dataLength});
                enet_packet_destroy(event.packet);
            }
        }
    }
    bool Welcomed() const { return welcomed; }
    // Unserviced, ENet sends neither acknowledgements nor pings, which is what the server sees of
    // a dead process.
    void Silence() { silent = true; }

private:
    ENetHost* host;
    UdpSecureChannel channel = UdpSecureChannel::ForClient(test::TestTransportKeys::Get().udp.publicKey);
    bool welcomed = false;
    bool silent = false;
};

class UdpNetworkServerTest : public AdapterFixture {
protected:
    void SetUp() override {
        // Registered before the server listens, so the first peer already finds the scope whose
        // enter message the tests expect.
        server.RegisterScope<ServerChatScope>(ChatScopeId);
        ASSERT_TRUE(server.StartListening(0));
        ASSERT_TRUE(client.Start(0));
    }
    bool Until(const std::function<bool()>& done) {
        return PumpUntil(done, [this] {
            Tick();
            client.Poll();
        });
    }

    UdpNetworkServer<NetPeer> server{Key};
    RawServer clientSide;  // used as a listener for a bare client transport
    // A shorter name for the transport inside clientSide, not a second one; what it delivers lands
    // in clientSide's lists.
    UdpTransportManager& client = clientSide.manager;
};

TEST_F(UdpNetworkServerTest, AcceptsTheKeyAndAddsTheirPeersWithAUdpAdapter) {
    auto toServer =
        client.Connect("127.0.0.1", server.LocalPort(), Key, test::TestTransportKeys::Get().udp.publicKey);
    // The peer count changes on the server and the message arrives at the client, so both are
    // awaited. In that message 5A 00 is 90, and 00 80 is 0x8000, the lowest 16-bit number when
    // read as signed.
    ASSERT_TRUE(Until([&] { return server.PeerCount() == 1 && !clientSide.received.empty(); }));
    // The default scope's enter message: channel 90, the scope's channel, its identifier; no padding.
    EXPECT_EQ(clientSide.received[0], (Bytes{0x5A, 0x00, 0x00, 0x80, ChatScopeId}));
    // Kept so that the peer can be asked for its state after the server has dropped it.
    auto peer = server.Peers()[0];
    EXPECT_EQ(peer->ipAddress(), "127.0.0.1");
    EXPECT_TRUE(peer->Adapter()->IsConnected());
    peer->TrySendPing();  // nothing on UDP

    client.Disconnect(*toServer);
    ASSERT_TRUE(Until([&] { return server.PeerCount() == 0; }));
    EXPECT_TRUE(peer->IsDestroyed());
    // Still only the enter message: the ping above put nothing on the wire.
    EXPECT_EQ(clientSide.received.size(), 1u);
}

TEST_F(UdpNetworkServerTest, RefusesAnotherKey) {
    // The public key is the right one, so what differs from an accepted attempt is the connection
    // key alone.
    client.Connect("127.0.0.1", server.LocalPort(), "a-key-of-the-past",
                   test::TestTransportKeys::Get().udp.publicKey);
    ASSERT_TRUE(Until([&] { return clientSide.disconnects == 1; }));
    EXPECT_TRUE(clientSide.peers.empty());
    EXPECT_EQ(server.PeerCount(), 0);
}

TEST_F(UdpNetworkServerTest, OneAddressHoldsNoMoreEndsThanTheTcpCap) {
    // The number is checked as well as the equality, so changing both defaults together would be
    // noticed too.
    EXPECT_EQ(server.maxConnectionsPerAddress, 32u);
    EXPECT_EQ(server.maxConnectionsPerAddress, TcpTransportSettings{}.maxConnectionsPerAddress);
    server.maxConnectionsPerAddress = 2;
    auto first =
        client.Connect("127.0.0.1", server.LocalPort(), Key, test::TestTransportKeys::Get().udp.publicKey);
    client.Connect("127.0.0.1", server.LocalPort(), Key, test::TestTransportKeys::Get().udp.publicKey);
    client.Connect("127.0.0.1", server.LocalPort(), Key, test::TestTransportKeys::Get().udp.publicKey);
    ASSERT_TRUE(Until([&] { return server.PeerCount() == 2 && clientSide.disconnects == 1; }));
    EXPECT_EQ(clientSide.peers.size(), 2u);

    // A freed place is taken again.
    client.Disconnect(*first);
    // The server must have let go of the old peer before the next request, or that request would
    // still meet a full address.
    ASSERT_TRUE(Until([&] { return server.PeerCount() == 1; }));
    client.Connect("127.0.0.1", server.LocalPort(), Key, test::TestTransportKeys::Get().udp.publicKey);
    // The client's list keeps peers that have left, so it reaches 3 while the server holds 2.
    ASSERT_TRUE(Until([&] { return server.PeerCount() == 2 && clientSide.peers.size() == 3; }));
}

TEST_F(UdpNetworkServerTest, TheCapOfAnAddressHoldsAcrossTheTransportsHosts) {
    UdpNetworkServer<NetPeer> spread{Key};
    spread.transportHosts = 4;
    spread.maxConnectionsPerAddress = 6;
    ASSERT_TRUE(spread.StartListening(0));
    for (int i = 0; i < 10; ++i)
        client.Connect("127.0.0.1", spread.LocalPort(), Key, test::TestTransportKeys::Get().udp.publicKey);
    // Waits until each of the ten attempts has an outcome and the server agrees with the clients
    // on the number accepted. Six get in and four are refused; if each of the four hosts counted
    // for itself, more than six could.
    ASSERT_TRUE(Until([&] {
        return clientSide.peers.size() + clientSide.disconnects == 10 &&
               static_cast<size_t>(spread.PeerCount()) == clientSide.peers.size();
    }));
    EXPECT_EQ(clientSide.peers.size(), 6u);
    EXPECT_EQ(spread.PeerCount(), 6);
}

TEST_F(UdpNetworkServerTest, AnAddressAtItsCapIsNotRefusedForItsOwnSilentEnds) {
    server.maxConnectionsPerAddress = 2;
    // Shorter than the 3 seconds waited below, yet long enough that the first request, made right
    // after the silence began, still finds both places taken.
    server.silentEndAfter = std::chrono::milliseconds(2500);
    const auto publicKey = test::TestTransportKeys::Get().udp.publicKey;
    SilentClient first(server.LocalPort()), second(server.LocalPort());
    ASSERT_TRUE(Until([&] {
        first.Service();
        second.Service();
        return first.Welcomed() && second.Welcomed() && server.PeerCount() == 2;
    }));
    first.Silence();
    second.Silence();
    // Just gone quiet, the ends still count: an end is not given up on one missed ping.
    client.Connect("127.0.0.1", server.LocalPort(), Key, publicKey);
    ASSERT_TRUE(Until([&] { return clientSide.disconnects == 1; }));

    // Silent past the limit, long before the transport would time them out: a request closes them
    // and is taken.
    const auto quietSince = std::chrono::steady_clock::now();
    // The wait keeps ticking the server, so it has every chance to notice the silence; the two
    // clients are not serviced in it.
    ASSERT_TRUE(
        Until([&] { return std::chrono::steady_clock::now() - quietSince > std::chrono::seconds(3); }));
    client.Connect("127.0.0.1", server.LocalPort(), Key, publicKey);
    client.Connect("127.0.0.1", server.LocalPort(), Key, publicKey);
    ASSERT_TRUE(Until([&] { return clientSide.peers.size() == 2 && server.PeerCount() == 2; }));

    // Live ends answer their pings and keep their places past the same time: the cap holds.
    const auto liveSince = std::chrono::steady_clock::now();
    // The same 3 seconds with live ends. The pump polls the client, and this time the next request
    // is refused.
    ASSERT_TRUE(
        Until([&] { return std::chrono::steady_clock::now() - liveSince > std::chrono::seconds(3); }));
    client.Connect("127.0.0.1", server.LocalPort(), Key, publicKey);
    // The second refusal in this test; the first came while the silent ends still counted.
    ASSERT_TRUE(Until([&] { return clientSide.disconnects == 2; }));
    EXPECT_EQ(server.PeerCount(), 2);
    EXPECT_EQ(clientSide.peers.size(), 2u);
    EXPECT_TRUE(clientSide.peers[0]->IsConnected());
    EXPECT_TRUE(clientSide.peers[1]->IsConnected());
}

}  // namespace
}  // namespace oudiro::nettest
