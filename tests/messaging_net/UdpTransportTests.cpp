/*
 * Drives UdpTransportManager from both ends over loopback, one manager as the server and others as
 * clients, each with a Recorder that keeps what its Poll delivers. The transports take datagrams
 * on threads of their own and queue them; the callbacks run when the owner polls. A test therefore
 * pumps both ends until a condition holds, or leaves one end unpolled on purpose to see its queue,
 * its limits or its arrival times. Two helpers read thread names and socket buffers from /proc, so
 * the code needs Linux.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "../support/CaptureRelay.h"
#include "NetTestSupport.h"
#include "messaging/udp/UdpTransportManager.h"

namespace oudiro::nettest {
namespace {

const std::string Key = "k3y-for-the-tests";  // 17 printable characters, like the configured one

// Records what a manager delivers; answers requests by the key unless told to stay silent.
struct Recorder : IUdpTransportListener {
    std::optional<std::string> acceptKey;  // none: leave requests unanswered
    std::vector<std::shared_ptr<UdpTransportPeer>> connected;
    std::vector<std::pair<std::shared_ptr<UdpTransportPeer>, UdpDisconnectReason>> disconnected;
    // Keyed by the peer's id. Reading it with operator[] makes an empty list for an unknown peer,
    // so a condition may ask for the size before anything has come.
    std::map<uint64_t, std::vector<Bytes>> received;
    // Counts requests shown to the listener, answered or not, so a test can tell that one attempt
    // was offered just once.
    int requests = 0;

    void OnPeerConnected(const std::shared_ptr<UdpTransportPeer>& peer) override {
        connected.push_back(peer);
    }
    void OnPeerDisconnected(const std::shared_ptr<UdpTransportPeer>& peer,
                            UdpDisconnectReason reason) override {
        disconnected.emplace_back(peer, reason);
    }
    void OnNetworkError(std::string_view, std::string_view) override {}
    void OnNetworkReceive(const std::shared_ptr<UdpTransportPeer>& peer, Bytes& message) override {
        received[peer->Id()].push_back(std::move(message));
        // Has to be read here: the arrival time exists only while a message is being delivered and
        // is gone once the callback has returned.
        arrivals.push_back(UdpTransportManager::DeliveringArrival());
    }
    // One entry per message in delivery order over all peers, while received splits the messages
    // by peer.
    std::vector<std::optional<std::chrono::steady_clock::time_point>> arrivals;
    void OnNetworkReceiveUnconnected(std::string_view, Bytes&, UdpUnconnectedMessageType) override {}
    void OnNetworkLatencyUpdate(const std::shared_ptr<UdpTransportPeer>&, int) override {}
    void OnConnectionRequest(UdpConnectionRequest& request) override {
        ++requests;
        // Returns with the request neither accepted nor rejected, which leaves its end to the
        // disconnect time-out.
        if (!acceptKey) return;
        if (request.Key() == *acceptKey)
            request.Accept();
        else
            request.Reject();
    }
};

// The recorders are declared before the managers that hold references to them, so they are still
// there while the managers are destroyed.
class UdpTransportTest : public ::testing::Test {
protected:
    UdpTransportTest() { serverRecord.acceptKey = Key; }
    void SetUp() override {
        ASSERT_TRUE(server.Start(0));
        ASSERT_GT(server.LocalPort(), 0);
        ASSERT_TRUE(client.Start(0, 4));
    }
    void Pump() {
        server.Poll();
        client.Poll();
        // SetUp leaves this third manager stopped; it is polled all the same, and a test that
        // needs a second client starts it.
        other.Poll();
    }
    bool Until(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
        return PumpUntil(
            done, [this] { Pump(); }, limit);
    }
    // Expects a record without any earlier connection, since it waits for exactly one. The
    // server's size may be read after Connect, because nothing polls in between. It returns a
    // value, so it uses EXPECT: the ASSERT macros need a void function. The peer therefore comes
    // back even when the wait has failed.
    std::shared_ptr<UdpTransportPeer> ConnectClient(UdpTransportManager& manager, Recorder& record) {
        auto peer = manager.Connect("127.0.0.1", server.LocalPort(), Key);
        size_t before = serverRecord.connected.size();
        EXPECT_TRUE(Until(
            [&] { return record.connected.size() == 1 && serverRecord.connected.size() == before + 1; }));
        return peer;
    }

    LogRecorder log;
    Recorder serverRecord, clientRecord, otherRecord;
    UdpTransportManager server{serverRecord};
    UdpTransportManager client{clientRecord};
    UdpTransportManager other{otherRecord};
};

TEST_F(UdpTransportTest, DeliversExactlyTheSentBytesReliablyAndInOrder) {
    auto toServer = ConnectClient(client, clientRecord);
    ASSERT_TRUE(toServer->IsConnected());
    auto atServer = serverRecord.connected[0];
    EXPECT_EQ(atServer->Address(), "127.0.0.1");

    // Small ones, one larger than a datagram (split and joined by the transport), in one order.
    std::vector<Bytes> sent;
    // Sizes from 1 to 148 bytes, each filled with its own number, so a swap of two messages shows
    // in both size and content.
    for (int i = 0; i < 50; ++i)
        sent.push_back(Bytes(static_cast<size_t>(1 + i * 3), static_cast<uint8_t>(i)));
    sent.push_back(Bytes(16384, 0x77));
    // All are sent before anything is pumped, so the transport has to keep their order by itself,
    // across the split message too.
    for (auto& m : sent) ASSERT_TRUE(client.Send(*toServer, m));
    ASSERT_TRUE(server.Send(*atServer, Bytes(10, 1)));
    ASSERT_TRUE(Until([&] {
        return serverRecord.received[atServer->Id()].size() == sent.size() &&
               clientRecord.received[toServer->Id()].size() == 1;
    }));
    // Comparing the whole lists checks order, sizes and bytes at once; the wait above looked only
    // at the number.
    EXPECT_EQ(serverRecord.received[atServer->Id()], sent);
    EXPECT_EQ(clientRecord.received[toServer->Id()][0].size(), 10u);
}

// A message that waited for the poll is handed on with the time its datagram came, not the poll's.
TEST_F(UdpTransportTest, ADeliveredMessageCarriesTheTimeItArrived) {
    auto toServer = ConnectClient(client, clientRecord);
    auto atServer = serverRecord.connected[0];
    const auto sentAt = std::chrono::steady_clock::now();
    ASSERT_TRUE(server.Send(*atServer, Bytes(8, 3)));
    // The transport thread takes the datagram meanwhile; nothing polls the client.
    ASSERT_TRUE(PumpUntil([&] { return client.QueuedEvents() > 0; }, [this] { server.Poll(); },
                          std::chrono::milliseconds(5000)));
    // The message is already queued on the client here, so it must age these 200 ms without its
    // recorded time moving.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto polledAt = std::chrono::steady_clock::now();
    ASSERT_TRUE(Until([&] { return clientRecord.received[toServer->Id()].size() == 1; }));
    ASSERT_EQ(clientRecord.arrivals.size(), 1u);
    ASSERT_TRUE(clientRecord.arrivals[0].has_value());
    EXPECT_GE(*clientRecord.arrivals[0], sentAt);
    // A time taken at the poll could not be before polledAt. The true one is about 200 ms earlier,
    // and 150 leaves room for coarse timing.
    EXPECT_LE(*clientRecord.arrivals[0], polledAt - std::chrono::milliseconds(150));
    EXPECT_FALSE(UdpTransportManager::DeliveringArrival().has_value()) << "only while a message is delivered";
}

TEST_F(UdpTransportTest, AWrongKeyIsRejectedBeforeTheServerReportsAnything) {
    auto peer = client.Connect("127.0.0.1", server.LocalPort(), "not-the-right-key");
    ASSERT_TRUE(Until([&] { return !clientRecord.disconnected.empty(); }));
    EXPECT_EQ(clientRecord.disconnected[0].second, UdpDisconnectReason::ConnectionRejected);
    EXPECT_TRUE(clientRecord.connected.empty());
    // The server's listener was asked once and said no; it hears neither a connect nor a
    // disconnect for a request it refused.
    EXPECT_EQ(serverRecord.requests, 1);
    EXPECT_TRUE(serverRecord.connected.empty());
    EXPECT_TRUE(serverRecord.disconnected.empty());
    // Sending to a peer whose attempt has ended returns false rather than throwing.
    EXPECT_FALSE(client.Send(*peer, Bytes{1}));
}

TEST_F(UdpTransportTest, ServerDisconnectReachesTheClient) {
    auto toServer = ConnectClient(client, clientRecord);
    auto atServer = serverRecord.connected[0];
    server.Send(*atServer, Bytes{93, 0, 3});
    server.Disconnect(*atServer);
    // Checked before any pump: on the side that calls Disconnect the peer counts as gone at once,
    // though the event itself comes with a later poll.
    EXPECT_FALSE(atServer->IsConnected());
    ASSERT_TRUE(
        Until([&] { return !clientRecord.disconnected.empty() && !serverRecord.disconnected.empty(); }));
    // Each side gets its own reason for the same end: the caller that it asked for it, the other
    // that the remote side closed.
    EXPECT_EQ(serverRecord.disconnected[0].second, UdpDisconnectReason::DisconnectPeerCalled);
    EXPECT_EQ(clientRecord.disconnected[0].second, UdpDisconnectReason::RemoteConnectionClose);
    // What was sent before the disconnect still arrives first.
    EXPECT_EQ(clientRecord.received[toServer->Id()], std::vector<Bytes>{(Bytes{93, 0, 3})});
    EXPECT_FALSE(toServer->IsConnected());
}

TEST_F(UdpTransportTest, AnUnansweredRequestEndsAfterTheDisconnectTimeout) {
    // With no key to accept, the recorder leaves the request without an answer.
    serverRecord.acceptKey.reset();
    server.SetDisconnectTimeout(300);
    // Ten times the server's 300 ms, so the server gives up first and its refusal reaches the
    // client; that is why the reason below is ConnectionRejected and not a time-out of the
    // client's own.
    client.SetDisconnectTimeout(3000);
    client.Connect("127.0.0.1", server.LocalPort(), Key);
    ASSERT_TRUE(Until([&] { return !clientRecord.disconnected.empty(); }, std::chrono::milliseconds(15000)));
    EXPECT_EQ(serverRecord.requests, 1);
    EXPECT_TRUE(clientRecord.connected.empty());
    EXPECT_EQ(clientRecord.disconnected[0].second, UdpDisconnectReason::ConnectionRejected);
}

// What a peer may make the server hold counts every message with its event's cost, so a flood of the
// smallest messages is cut off as early, in bytes held, as one of large ones.
TEST_F(UdpTransportTest, APeerThatFloodsTheServerIsDisconnectedAndOthersStay) {
    constexpr size_t Limit = 64 * 1024, Overhead = 128;
    struct Case {
        size_t size;
        int count;
    };
    // 40 messages of 4096 bytes count 4224 each, and 15 of those fit into 65536; 2000 messages of
    // 1 byte count 129 each, and 508 fit. Both floods go well past the limit.
    for (Case c : {Case{4096, 40}, Case{1, 2000}}) {
        SCOPED_TRACE(c.size);
        // All managers are stopped before the records are emptied, so no event of the last round
        // can land in a fresh record. Assigning in place keeps the references that the managers
        // hold valid.
        server.Stop();
        client.Stop();
        other.Stop();
        serverRecord = {};
        serverRecord.acceptKey = Key;
        clientRecord = {};
        otherRecord = {};
        // Set while the server is stopped, and so in force from the first connection of this
        // round.
        server.SetMaxQueuedReceiveBytes(Limit);
        ASSERT_TRUE(server.Start(0));
        ASSERT_TRUE(client.Start(0, 4));
        ASSERT_TRUE(other.Start(0, 4));
        auto flooder = ConnectClient(client, clientRecord);
        auto quiet = ConnectClient(other, otherRecord);
        // The clients were connected one after the other, so the first entry is the flooding one.
        auto floodAtServer = serverRecord.connected[0];
        auto quietAtServer = serverRecord.connected[1];

        // The server does not poll while the flood arrives.
        for (int i = 0; i < c.count; ++i) client.Send(*flooder, Bytes(c.size, 1));
        // Only the client is polled here. Polling the server would empty the queue that is meant
        // to overflow.
        ASSERT_TRUE(PumpUntil([&] { return !clientRecord.disconnected.empty(); }, [&] { client.Poll(); }));
        // The server's host hands its events over after its turn has sent the disconnect, so the
        // client may hear of it first.
        ASSERT_TRUE(Until([&] { return !serverRecord.disconnected.empty(); }));
        EXPECT_TRUE(log.HasPrefix("[UdpTransport] Peer 127.0.0.1:"));
        ASSERT_EQ(serverRecord.disconnected.size(), 1u);
        EXPECT_EQ(serverRecord.disconnected[0].first, floodAtServer);
        EXPECT_EQ(serverRecord.disconnected[0].second, UdpDisconnectReason::ReceiveQueueFull);
        // The messages taken before the cut are still delivered. The one added allows for the
        // message that passes the limit: at most 16 for the large size and 509 for the small.
        EXPECT_LE(serverRecord.received[floodAtServer->Id()].size(), Limit / (c.size + Overhead) + 1);

        // The other client had its own allowance all along, so its connection still carries
        // messages.
        other.Send(*quiet, Bytes{1});
        ASSERT_TRUE(Until([&] { return serverRecord.received[quietAtServer->Id()].size() == 1; }));
        EXPECT_TRUE(quiet->IsConnected());
    }
}

TEST_F(UdpTransportTest, AMessageLargerThanTheTcpLimitIsRefusedOnSendAndOnReceipt) {
    // A client whose own limit is larger, as a peer that does not follow the protocol.
    client.Stop();
    // Changed while stopped and only for this client; the server keeps the default limit, against
    // which both directions are checked.
    client.SetMaxMessageSize(64 * 1024);
    ASSERT_TRUE(client.Start(0, 4));
    auto toServer = ConnectClient(client, clientRecord);
    auto atServer = serverRecord.connected[0];

    EXPECT_FALSE(server.Send(*atServer, Bytes(16385, 1)));
    EXPECT_TRUE(
        log.Has("[UdpTransport] Message of 16385 bytes not sent: a message holds at most 16384 bytes."));
    // Exactly the limit passes, one byte more was refused above.
    EXPECT_TRUE(server.Send(*atServer, Bytes(16384, 1)));
    ASSERT_TRUE(Until([&] { return clientRecord.received[toServer->Id()].size() == 1; }));

    // 20000 bytes are within this client's own 65536, so Send takes them and it is up to the
    // server to turn them down.
    ASSERT_TRUE(client.Send(*toServer, Bytes(20000, 2)));
    // There is no event to wait for when something must not happen, so the test pumps for a fixed
    // half second.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < end) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(serverRecord.received[atServer->Id()].empty());
}

TEST_F(UdpTransportTest, APollHandsOnAtMostTheBudgetOfOnePeerAndKeepsItsOrder) {
    ASSERT_TRUE(other.Start(0, 4));
    auto busy = ConnectClient(client, clientRecord);
    auto calm = ConnectClient(other, otherRecord);
    auto busyAtServer = serverRecord.connected[0], calmAtServer = serverRecord.connected[1];
    for (int i = 0; i < 200; ++i) client.Send(*busy, Bytes{static_cast<uint8_t>(i)});
    other.Send(*calm, Bytes{0xCC});
    // The server is not polled, so its events pile up. The test asks for at least 201 rather than
    // exactly that, as other events such as latency updates may be queued as well.
    ASSERT_TRUE(PumpUntil([&] { return server.QueuedEvents() >= 201; },
                          [&] {
                              client.Poll();
                              other.Poll();
                          }));

    // The argument caps what one peer gets per poll. The calm peer's only message was sent after
    // all 200 of the busy one, yet this poll delivers it together with the first 64 of those.
    server.Poll(64);
    EXPECT_EQ(serverRecord.received[busyAtServer->Id()].size(), 64u);
    EXPECT_EQ(serverRecord.received[calmAtServer->Id()].size(), 1u);
    server.Poll(64);
    EXPECT_EQ(serverRecord.received[busyAtServer->Id()].size(), 128u);
    ASSERT_TRUE(Until([&] { return serverRecord.received[busyAtServer->Id()].size() == 200; }));
    // Each message holds its own number, and 199 still fits one byte. The order must hold across
    // the borders between polls.
    for (int i = 0; i < 200; ++i) ASSERT_EQ(serverRecord.received[busyAtServer->Id()][i][0], i);
}

// The server's host sees only the slots up to the highest in use and a few free ones: a burst of
// connections, slots freed below others and taken again, and every end still heard.
TEST_F(UdpTransportTest, ABurstOfClientsAllConnectAndFreedSlotsAreTakenAgain) {
    struct End {
        Recorder record;
        // Built from the record above it, whose address it keeps.
        UdpTransportManager manager{record};
        std::shared_ptr<UdpTransportPeer> peer;
    };
    // Held by pointer because each manager refers to the record beside it: growing the vector must
    // not move an End.
    std::vector<std::unique_ptr<End>> ends;
    auto pumpAll = [&] {
        server.Poll();
        for (auto& e : ends) e->manager.Poll();
    };
    auto connectBurst = [&](int count) {
        for (int i = 0; i < count; ++i) {
            auto& e = ends.emplace_back(std::make_unique<End>());
            ASSERT_TRUE(e->manager.Start(0, 4));
            e->peer = e->manager.Connect("127.0.0.1", server.LocalPort(), Key);
        }
        // The total to wait for, taken before anything is polled: those already reported plus this
        // burst. The server's list keeps peers that have left, so it only grows.
        const size_t atServer = serverRecord.connected.size() + static_cast<size_t>(count);
        ASSERT_TRUE(PumpUntil(
            [&] {
                // An end without a peer has left on purpose and must not hold up the wait.
                return serverRecord.connected.size() >= atServer &&
                       std::all_of(ends.begin(), ends.end(),
                                   [](const auto& e) { return !e->peer || e->peer->IsConnected(); });
            },
            pumpAll));
    };
    connectBurst(12);
    ASSERT_EQ(serverRecord.connected.size(), 12u);

    // The first six leave, so the free slots are below those in use.
    for (int i = 0; i < 6; ++i) {
        ends[i]->manager.Disconnect(*ends[i]->peer);
        // The empty pointer marks this end as gone for the loops below, while its manager goes on
        // being polled.
        ends[i]->peer.reset();
    }
    ASSERT_TRUE(PumpUntil([&] { return serverRecord.disconnected.size() == 6; }, pumpAll));
    // Two more than the six freed slots, so the burst takes slots again and also needs new ones.
    connectBurst(8);
    // 12 and 8 ever connected; with six gone, 14 are live below.
    ASSERT_EQ(serverRecord.connected.size(), 20u);

    for (size_t i = 0; i < ends.size(); ++i)
        if (ends[i]->peer) {
            // Each sends its index as its only byte, which lets the server's side be matched with
            // the ends.
            ASSERT_TRUE(ends[i]->manager.Send(*ends[i]->peer, Bytes{static_cast<uint8_t>(i)}));
        }
    std::vector<std::shared_ptr<UdpTransportPeer>> live = server.ConnectedPeers();
    ASSERT_EQ(live.size(), 14u);
    ASSERT_TRUE(PumpUntil(
        [&] {
            return std::all_of(live.begin(), live.end(),
                               [&](const auto& p) { return serverRecord.received[p->Id()].size() == 1; });
        },
        pumpAll));
    std::vector<uint8_t> heard;
    for (auto& p : live) heard.push_back(serverRecord.received[p->Id()][0][0]);
    // The server lists its peers in an order of its own, so the bytes are sorted before the
    // comparison. 0 to 5 are missing because those ends left.
    std::sort(heard.begin(), heard.end());
    std::vector<uint8_t> expected = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    EXPECT_EQ(heard, expected);
}

// Clients from several loopback addresses (127.0.0.1 up), each with its ends to one server port.
struct LoopbackClients {
    // Pointers, as the managers refer to these recorders while both vectors grow. Declared before
    // the clients, so they are destroyed after them.
    std::vector<std::unique_ptr<Recorder>> records;
    std::vector<std::unique_ptr<UdpTransportManager>> clients;
    std::vector<std::pair<size_t, std::shared_ptr<UdpTransportPeer>>> ends;  // client index, its peer

    // The assertions leave only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well. Connect just starts the attempts; callers pump until AllConnected.
    void Connect(int port, size_t addresses, size_t perAddress) {
        for (size_t a = 0; a < addresses; ++a) {
            records.push_back(std::make_unique<Recorder>());
            clients.push_back(std::make_unique<UdpTransportManager>(*records.back()));
            // Chosen before Start, which binds the socket. On Linux the whole 127 network is
            // loopback, so these addresses need no setup.
            ASSERT_TRUE(clients.back()->SetLocalAddress("127.0.0." + std::to_string(a + 1)));
            ASSERT_TRUE(clients.back()->Start(0, perAddress));
            for (size_t i = 0; i < perAddress; ++i)
                ends.emplace_back(a, clients.back()->Connect("127.0.0.1", port, Key));
        }
        endsPerClient = perAddress;
    }
    // Every client has heard that each of its ends is connected (it sends only then).
    bool AllConnected() const {
        // With no records this is true at once, so it says something only after Connect has run.
        return std::all_of(records.begin(), records.end(),
                           [&](const auto& r) { return r->connected.size() == endsPerClient; });
    }

private:
    size_t endsPerClient = 0;
};

TEST(UdpTransportHostsTest, FourHostsOnOnePortServeManyClientsAndKeepThemApart) {
    LogRecorder log;
    Recorder serverRecord;
    serverRecord.acceptKey = Key;
    UdpTransportManager server{serverRecord};
    server.SetHostCount(4);
    ASSERT_TRUE(server.Start(0));
    EXPECT_EQ(server.HostCount(), 4u);
    // Clients from four loopback addresses, sixteen ends each.
    constexpr size_t Addresses = 4, PerAddress = 16;
    LoopbackClients loopback;
    ASSERT_NO_FATAL_FAILURE(loopback.Connect(server.LocalPort(), Addresses, PerAddress));
    auto& records = loopback.records;
    auto& clients = loopback.clients;
    auto& ends = loopback.ends;
    // The server answers every message to the peer it came from.
    std::map<uint64_t, size_t> answered;
    // Besides polling, this echoes each message once. The map entry n is taken by reference and
    // keeps how many of a peer's messages were answered, so the next call goes on from there.
    auto pump = [&] {
        server.Poll();
        for (auto& client : clients) client->Poll();
        for (const auto& peer : serverRecord.connected)
            for (auto& n = answered[peer->Id()]; n < serverRecord.received[peer->Id()].size(); ++n)
                server.Send(*peer, serverRecord.received[peer->Id()][n]);
    };
    auto until = [&](const std::function<bool()>& done) {
        return PumpUntil(done, pump, std::chrono::milliseconds(30000));
    };
    // 4 times 16 makes 64 ends. Both sides are awaited because an end may send only once it has
    // heard that it is connected.
    ASSERT_TRUE(until(
        [&] { return serverRecord.connected.size() == Addresses * PerAddress && loopback.AllConnected(); }));
    // Ids must differ across the hosts too: received and answered are keyed by them, so two peers
    // with one id would share their messages.
    std::set<uint64_t> ids;
    std::map<std::string, size_t> perAddress;
    for (const auto& peer : serverRecord.connected) {
        ids.insert(peer->Id());
        ++perAddress[peer->Address()];
    }
    EXPECT_EQ(ids.size(), Addresses * PerAddress);
    EXPECT_EQ(perAddress, (std::map<std::string, size_t>{
                              {"127.0.0.1", 16}, {"127.0.0.2", 16}, {"127.0.0.3", 16}, {"127.0.0.4", 16}}));

    // A letter and the index of the end, at most 63, so each answer names the end it belongs to.
    auto tag = [](size_t n) { return Bytes{static_cast<uint8_t>('e'), static_cast<uint8_t>(n)}; };
    for (size_t n = 0; n < ends.size(); ++n)
        ASSERT_TRUE(clients[ends[n].first]->Send(*ends[n].second, tag(n)));
    ASSERT_TRUE(until([&] {
        return std::all_of(ends.begin(), ends.end(), [&](const auto& end) {
            return !records[end.first]->received[end.second->Id()].empty();
        });
    }));
    // Exactly one answer, and its own: a message routed to the wrong host or peer would show as a
    // foreign tag or a second entry.
    for (size_t n = 0; n < ends.size(); ++n)
        EXPECT_EQ(records[ends[n].first]->received[ends[n].second->Id()], std::vector<Bytes>{tag(n)}) << n;
    EXPECT_TRUE(serverRecord.disconnected.empty());

    // Every host tells its ends when the server stops.
    server.Stop();
    ASSERT_TRUE(until([&] {
        // Each client hears all sixteen of its ends close, whichever hosts had held them.
        return std::all_of(records.begin(), records.end(),
                           [&](const auto& r) { return r->disconnected.size() == PerAddress; });
    }));
}

// One poll hands on the hosts' messages in the order they arrived, whichever hosts hold their ends,
// and each end's own in the order it sent them.
TEST(UdpTransportHostsTest, APollDeliversTheMessagesOfAllHostsInTheOrderTheyArrived) {
    LogRecorder log;
    Recorder serverRecord;
    serverRecord.acceptKey = Key;
    UdpTransportManager server{serverRecord};
    server.SetHostCount(4);
    server.SetPingInterval(60000);  // no latency events among the messages counted below
    ASSERT_TRUE(server.Start(0));
    constexpr size_t Addresses = 4, PerAddress = 4;
    LoopbackClients loopback;
    ASSERT_NO_FATAL_FAILURE(loopback.Connect(server.LocalPort(), Addresses, PerAddress));
    auto& clients = loopback.clients;
    auto& ends = loopback.ends;
    auto pumpAll = [&] {
        server.Poll();
        for (auto& client : clients) client->Poll();
    };
    ASSERT_TRUE(
        PumpUntil([&] { return serverRecord.connected.size() == ends.size() && loopback.AllConnected(); },
                  pumpAll, std::chrono::milliseconds(30000)));
    // Two waves, the second sent once the server holds all of the first, and one poll for both: a
    // host's second wave then arrived after every host's first.
    auto pumpClients = [&] {
        // Leaves the server out, so that both waves stay in its queue until the one poll below.
        for (auto& client : clients) client->Poll();
    };
    // Only the entries added from here on belong to the two waves.
    const size_t before = serverRecord.arrivals.size();
    for (uint8_t wave = 1; wave <= 2; ++wave) {
        for (size_t n = 0; n < ends.size(); ++n)
            ASSERT_TRUE(clients[ends[n].first]->Send(*ends[n].second, Bytes{wave, static_cast<uint8_t>(n)}));
        // 16 events after the first wave and 32 after the second, since nothing is taken out in
        // between. The second wave starts only when the first is wholly queued.
        ASSERT_TRUE(PumpUntil([&] { return server.QueuedEvents() >= wave * ends.size(); }, pumpClients,
                              std::chrono::milliseconds(30000)));
    }
    // One call hands on all 32, two for each of the 16 peers.
    EXPECT_EQ(server.Poll(), 2 * ends.size());
    ASSERT_EQ(serverRecord.arrivals.size(), before + 2 * ends.size());
    std::vector<std::chrono::steady_clock::time_point> arrivals;
    for (size_t i = before; i < serverRecord.arrivals.size(); ++i) {
        ASSERT_TRUE(serverRecord.arrivals[i].has_value());
        arrivals.push_back(*serverRecord.arrivals[i]);
    }
    // Equal times are allowed; what must not occur is a later message before an earlier one.
    // Emptying one host after the other would put a second wave before some host's first and fail
    // here.
    EXPECT_TRUE(std::is_sorted(arrivals.begin(), arrivals.end()));
    for (const auto& peer : serverRecord.connected) {
        const auto& got = serverRecord.received[peer->Id()];
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0][0], 1);
        EXPECT_EQ(got[1][0], 2);
        // Byte 1 is the index of the sending end, so both messages of a peer must come from the
        // same end.
        EXPECT_EQ(got[0][1], got[1][1]);
    }
}

// Threads of this process by name.
size_t ThreadsNamed(const std::string& name) {
    // Linux lists each thread of the process under /proc/self/task with its name in comm. A thread
    // that ends during the walk has no readable file any more and is simply not counted. The
    // kernel keeps 15 characters of a name, so longer ones would never match.
    size_t count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name) ++count;
    }
    return count;
}

// A load test's clients share a few threads; each still connects, talks and leaves on its own.
TEST(UdpTransportSharedThreadsTest, ClientsOnTwoThreadsTalkAndOneThatStopsTellsTheServerAtOnce) {
    LogRecorder log;
    Recorder serverRecord;
    serverRecord.acceptKey = Key;
    UdpTransportManager server{serverRecord};
    ASSERT_TRUE(server.Start(0));
    // A static setting for the whole process that clients use when they start. It is set back to 0
    // after the loop, so later tests get their usual threads, while the clients already started
    // stay on the two.
    UdpTransportManager::ShareClientThreads(2);
    constexpr size_t Clients = 12;
    std::vector<std::unique_ptr<Recorder>> records;
    std::vector<std::unique_ptr<UdpTransportManager>> clients;
    std::vector<std::shared_ptr<UdpTransportPeer>> ends;
    for (size_t i = 0; i < Clients; ++i) {
        records.push_back(std::make_unique<Recorder>());
        clients.push_back(std::make_unique<UdpTransportManager>(*records.back()));
        ASSERT_TRUE(clients.back()->Start(0, 4));
        ends.push_back(clients.back()->Connect("127.0.0.1", server.LocalPort(), Key));
    }
    UdpTransportManager::ShareClientThreads(0);

    std::map<uint64_t, size_t> answered;
    auto pump = [&] {
        server.Poll();
        // Half of the pointers are empty after the reset further down.
        for (auto& client : clients)
            if (client) client->Poll();
        for (const auto& peer : serverRecord.connected)
            for (auto& n = answered[peer->Id()]; n < serverRecord.received[peer->Id()].size(); ++n)
                server.Send(*peer, serverRecord.received[peer->Id()][n]);
    };
    auto until = [&](const std::function<bool()>& done) {
        return PumpUntil(done, pump, std::chrono::milliseconds(10000));
    };
    ASSERT_TRUE(until([&] {
        return serverRecord.connected.size() == Clients &&
               std::all_of(records.begin(), records.end(),
                           [](const auto& r) { return r->connected.size() == 1; });
    }));
    // Counted once they have served: a thread names itself when it starts.
    EXPECT_EQ(ThreadsNamed("udp-clients"), 2u);
    EXPECT_EQ(ThreadsNamed("udp-host"), 1u);  // the server's
    // Two rounds each way: the second is sent from the client's answer to the first.
    for (size_t i = 0; i < Clients; ++i)
        ASSERT_TRUE(clients[i]->Send(*ends[i], Bytes{1, static_cast<uint8_t>(i)}));
    // One flag for each client, so that the second message goes out once only.
    std::vector<bool> answeredFirst(Clients, false);
    ASSERT_TRUE(until([&] {
        // The condition also acts: on each turn it sends the second message of those clients that
        // have their first answer. The flag takes the result of Send, so a send that failed is
        // tried again on the next turn.
        for (size_t i = 0; i < Clients; ++i)
            if (!answeredFirst[i] && !records[i]->received[ends[i]->Id()].empty())
                answeredFirst[i] = clients[i]->Send(*ends[i], Bytes{2, static_cast<uint8_t>(i)});
        return std::all_of(records.begin(), records.end(),
                           [&](const auto& r) { return r->received[r->connected[0]->Id()].size() == 2; });
    }));
    // The echo returns both messages in the order they were sent, each with the client's own
    // index, so clients that share a thread do not mix.
    for (size_t i = 0; i < Clients; ++i)
        EXPECT_EQ(records[i]->received[ends[i]->Id()],
                  (std::vector<Bytes>{{1, static_cast<uint8_t>(i)}, {2, static_cast<uint8_t>(i)}}))
            << i;

    // Half stop: the server hears it well before a time-out, and the others still talk.
    for (size_t i = 0; i < Clients; i += 2) clients[i].reset();
    // Six of the twelve. Destroying a manager counts as a proper leave: the reason is a remote
    // close, where a client that just vanished would end by time-out.
    ASSERT_TRUE(until([&] { return serverRecord.disconnected.size() == Clients / 2; }));
    for (const auto& [peer, reason] : serverRecord.disconnected)
        EXPECT_EQ(reason, UdpDisconnectReason::RemoteConnectionClose);
    for (size_t i = 1; i < Clients; i += 2) ASSERT_TRUE(clients[i]->Send(*ends[i], Bytes{3}));
    ASSERT_TRUE(until([&] {
        // The two answers from before and the one to the message just sent.
        for (size_t i = 1; i < Clients; i += 2)
            if (records[i]->received[ends[i]->Id()].size() != 3) return false;
        return true;
    }));
    for (size_t i = 1; i < Clients; i += 2) EXPECT_TRUE(records[i]->disconnected.empty()) << i;
}

// A shared client with nothing in flight is turned less often; it must still ping, so that an idle
// connection stays up and a server that falls silent is noticed within the time-out.
TEST(UdpTransportSharedThreadsTest, AnIdleClientStillPingsAndHearsOfAServerThatFellSilent) {
    LogRecorder log;
    Recorder serverRecord, clientRecord;
    serverRecord.acceptKey = Key;
    UdpTransportManager server{serverRecord};
    // Ten pings fit into the time-out of 1500 ms on either side, so a single late one does not end
    // the connection.
    server.SetPingInterval(150);
    server.SetDisconnectTimeout(1500);
    ASSERT_TRUE(server.Start(0));
    std::atomic<bool> silent{false};
    // The callback returns the datagrams to pass on: the one it got, or none once silent is set.
    // It ignores the direction, so both ways are cut together. The flag is atomic because it is
    // set by the test while the relay may be reading it, and is declared first so that it outlasts
    // the relay.
    test::UdpRelay relay(server.LocalPort(), [&](const test::RelayBytes& d, bool) {
        return silent ? std::vector<test::RelayBytes>{} : std::vector<test::RelayBytes>{d};
    });
    UdpTransportManager::ShareClientThreads(1);
    UdpTransportManager client{clientRecord};
    client.SetPingInterval(150);
    client.SetDisconnectTimeout(1500);
    ASSERT_TRUE(client.Start(0, 1));
    UdpTransportManager::ShareClientThreads(0);
    // Through the relay's port, not the server's, so that the link can be cut while both ends keep
    // running.
    auto toServer = client.Connect("127.0.0.1", relay.Port(), Key);
    auto pump = [&] {
        server.Poll();
        client.Poll();
    };
    ASSERT_TRUE(
        PumpUntil([&] { return clientRecord.connected.size() == 1 && serverRecord.connected.size() == 1; },
                  pump, std::chrono::milliseconds(5000)));

    // Idle for longer than the time-out: only the pings keep it.
    const auto idleUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    // The condition is the clock alone, so the result says nothing and is not checked. The 2500 ms
    // are a full second more than the time-out: without pings the connection would be gone.
    PumpUntil([&] { return std::chrono::steady_clock::now() >= idleUntil; }, pump,
              std::chrono::milliseconds(4000));
    EXPECT_TRUE(clientRecord.disconnected.empty());
    EXPECT_TRUE(serverRecord.disconnected.empty());
    EXPECT_TRUE(toServer->IsConnected());

    silent = true;
    // The server still runs and sends but is no longer heard, so only the missing answers can tell
    // the client.
    ASSERT_TRUE(
        PumpUntil([&] { return !clientRecord.disconnected.empty(); }, pump, std::chrono::milliseconds(8000)));
    // The reason shows that the client found out by itself; a goodbye from the server would read
    // RemoteConnectionClose.
    EXPECT_EQ(clientRecord.disconnected[0].second, UdpDisconnectReason::Timeout);
}

// The receive buffer the kernel keeps for the socket of this process bound to the port, 0 if none.
int ReceiveBufferOfPort(int port) {
    // Walks the open descriptors by number. getsockname fails for those that are not sockets,
    // which skips them, and sin_port is in network order, so it is converted before it is
    // compared.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_in address{};
        // Set anew for each descriptor, because getsockname overwrites it with the size it found.
        socklen_t length = sizeof address;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            address.sin_family != AF_INET || ntohs(address.sin_port) != port)
            continue;
        int bytes = 0;
        socklen_t size = sizeof bytes;
        if (getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, &size) == 0) return bytes;
    }
    return 0;
}

// A server's peers answer one of its turns at once; a client's socket has one peer to hear.
TEST(UdpTransportSetupTest, AServerSocketHasRoomForABurstFromItsPeersAndAClientKeepsENetsSize) {
    // The system's cap on what an ordinary process may ask for; the expected sizes depend on it,
    // so it is read rather than assumed.
    std::ifstream limitFile("/proc/sys/net/core/rmem_max");
    long limit = 0;
    ASSERT_TRUE(limitFile >> limit);
    LogRecorder log;
    Recorder serverRecord, clientRecord;
    UdpTransportManager server{serverRecord}, client{clientRecord};
    ASSERT_TRUE(server.Start(0, 4095));
    ASSERT_TRUE(client.Start(0, 1));
    // 2048 bytes for each of the 4095 peers, 8386560 in all.
    const long wanted = 4095 * 2048;
    // Linux keeps twice what it was asked, capped at rmem_max for a process that may not pass it.
    const long granted = ReceiveBufferOfPort(server.LocalPort());
    // Either the full size, for a process that may pass the cap, or the capped one: with a limit
    // of 212992 the kernel would report 425984 instead of 16773120.
    EXPECT_TRUE(granted == 2 * wanted || granted == 2 * std::min(wanted, limit)) << granted;
    // 256 KiB, the size ENet itself asks for, under the same cap and doubling.
    EXPECT_EQ(ReceiveBufferOfPort(client.LocalPort()), 2 * std::min<long>(256 * 1024, limit));
    const bool warned = std::any_of(log.lines.begin(), log.lines.end(), [](const auto& line) {
        return line.kind == LogType::Warning &&
               line.text.find("receive buffer of UDP port") != std::string::npos;
    });
    // The warning has to appear exactly when less was granted than wanted, so the test holds on
    // machines with either setting.
    EXPECT_EQ(warned, granted < 2 * wanted);
}

TEST(UdpTransportSetupTest, ConnectChecksItsArguments) {
    Recorder record;
    UdpTransportManager manager(record);
    // Calling too early is an error of the caller's order, hence logic_error; the bad values below
    // give invalid_argument although the manager runs.
    EXPECT_THROW(manager.Connect("127.0.0.1", 7777, Key), std::logic_error);  // not started
    ASSERT_TRUE(manager.Start(0));
    EXPECT_THROW(manager.Connect("127.0.0.1", 0, Key), std::invalid_argument);
    EXPECT_THROW(manager.Connect("", 7777, Key), std::invalid_argument);
    // A key of 256 characters is refused for its length before any attempt is made.
    EXPECT_THROW(manager.Connect("127.0.0.1", 7777, std::string(256, 'k')), std::invalid_argument);
}

}  // namespace
}  // namespace oudiro::nettest
