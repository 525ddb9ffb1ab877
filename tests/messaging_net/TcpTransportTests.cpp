/*
 * Runs a TcpTransportServer on loopback against the matching client or raw sockets and checks
 * framing, order, limits, time-outs and log lines. The transports read, write and close on their
 * own, while what they have to report waits in a queue until the test calls Poll. Handlers then
 * run inside Poll and fill the record structs, so a test acts, pumps until a condition on the
 * records holds, and only then indexes into them. Raw sockets play the peers that the real client
 * cannot: cut frames, bad lengths, floods and silence. Tests that need their own settings build a
 * server locally instead of using the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "NetTestSupport.h"
#include "messaging/tcp/TcpTransportClient.h"
#include "messaging/tcp/TcpTransportServer.h"

namespace oudiro::nettest {
namespace {

// What a transport server raised, by connection.
struct ServerRecord {
    // The handlers capture this, so a record has to stay at the address where it was built;
    // copying or moving it would leave them writing to the old object.
    explicit ServerRecord(TcpTransportServer& server) {
        subs.emplace_back(server.OnConnected.Add([this](int32_t id) { connected.push_back(id); }));
        // The message comes as a mutable reference and its contents are moved into the list of its
        // connection, so messages keep their delivery order per id but not across ids.
        subs.emplace_back(
            server.OnData.Add([this](int32_t id, Bytes& m) { data[id].push_back(std::move(m)); }));
        subs.emplace_back(server.OnDisconnected.Add([this](int32_t id) { disconnected.push_back(id); }));
    }
    std::vector<int32_t> connected, disconnected;
    // Tests read it with operator[], which makes an empty list for an id not heard from yet, so a
    // wait condition may ask for the size before the first message.
    std::map<int32_t, std::vector<Bytes>> data;
    // Declared last and therefore destroyed first, while the lists that the handlers write to
    // still exist.
    std::vector<ScopedSubscription> subs;
};

// Both kinds of connection event go into one list of strings, so a test can compare their order as
// well as their number; a failed connect shows as a lone "disconnected".
struct ClientRecord {
    explicit ClientRecord(TcpTransportClient& client) {
        subs.emplace_back(client.OnConnected.Add([this] { events.push_back("connected"); }));
        subs.emplace_back(client.OnData.Add([this](Bytes& m) { data.push_back(std::move(m)); }));
        subs.emplace_back(client.OnDisconnected.Add([this] { events.push_back("disconnected"); }));
    }
    std::vector<std::string> events;
    std::vector<Bytes> data;
    std::vector<ScopedSubscription> subs;
};

// Member order matters here: each record is built from the transport declared just above it and,
// as members are destroyed in reverse, is gone before that transport. The log recorder comes first
// and so outlasts both ends.
class TcpTransportTest : public ::testing::Test {
protected:
    // Port 0 lets the system pick a free port, which the tests then read with LocalPort. A fatal
    // failure here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(server.Start(0)); }
    // Each end reports through its own Poll, so both get a turn; a wait for an event of the client
    // would not end if only the server were polled.
    void Pump() {
        server.Poll(100000);
        client.Poll(100000);
    }
    // Gives false when the time runs out first. The tests wrap it in ASSERT_TRUE because the lines
    // that follow index into lists that the condition has waited for.
    bool Until(const std::function<bool()>& done) {
        return PumpUntil(done, [this] { Pump(); });
    }

    LogRecorder log;
    TcpTransportServer server;
    ServerRecord serverRecord{server};
    TcpTransportClient client;
    ClientRecord clientRecord{client};
};

TEST_F(TcpTransportTest, ExchangesFramedMessagesBothWays) {
    client.Connect("127.0.0.1", server.LocalPort());
    // The two ends learn of the connection in separate polls, so both records are waited for;
    // connected[0] exists only after that.
    ASSERT_TRUE(Until([&] { return !serverRecord.connected.empty() && !clientRecord.events.empty(); }));
    EXPECT_EQ(clientRecord.events, std::vector<std::string>{"connected"});
    int32_t id = serverRecord.connected[0];
    EXPECT_EQ(server.RemoteAddress(id), "127.0.0.1");

    // The smallest and the largest size the transport takes: Message pads its bytes to 64, and
    // 16384 is the upper limit.
    Bytes small = Message({1, 2, 3}), large(16384, 0xAB);
    client.Send(small);
    client.Send(large);
    server.Send(id, Message({42}));
    ASSERT_TRUE(Until([&] { return serverRecord.data[id].size() == 2 && clientRecord.data.size() == 1; }));
    EXPECT_EQ(serverRecord.data[id][0], small);
    EXPECT_EQ(serverRecord.data[id][1], large);
    EXPECT_EQ(clientRecord.data[0], Message({42}));
}

TEST_F(TcpTransportTest, WireFormIsTheBigEndianLengthThenTheBytes) {
    RawSocket raw(server.LocalPort());
    ASSERT_TRUE(Until([&] { return serverRecord.connected.size() == 1; }));
    int32_t id = serverRecord.connected[0];
    // A length of 256 is 00 00 01 00 in big-endian order and 00 01 00 00 in little-endian order,
    // so the check below tells the two apart.
    Bytes payload(256, 0x5A);
    server.Send(id, payload);
    // 4 bytes of length and 256 of payload.
    Bytes wire = raw.Read(260);
    EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 4), (Bytes{0x00, 0x00, 0x01, 0x00}));
    EXPECT_EQ(Bytes(wire.begin() + 4, wire.end()), payload);

    // Frames may arrive cut anywhere.
    Bytes two = Frame(Message({7, 7}));
    // The cut falls inside the 4-byte length, so the server has to keep three bytes of it until
    // the next read. Should TCP join the two writes, the outcome must be the same.
    raw.Write(Bytes(two.begin(), two.begin() + 3));
    raw.Write(Bytes(two.begin() + 3, two.end()));
    ASSERT_TRUE(Until([&] { return serverRecord.data[id].size() == 1; }));
    EXPECT_EQ(serverRecord.data[id][0], Message({7, 7}));
}

// A length that cannot be right leaves no way to find the next frame, so the connection that sent
// it ends; a second connection opened beside it must go on in both directions.
TEST_F(TcpTransportTest, ABadLengthClosesOnlyThatConnection) {
    auto closed = [&](int32_t id) {
        return std::find(serverRecord.disconnected.begin(), serverRecord.disconnected.end(), id) !=
               serverRecord.disconnected.end();
    };
    // Lengths no writer buffer has: 0, 1, 100, one past the largest, huge.
    for (Bytes bad : {Bytes{0, 0, 0, 0}, Bytes{0, 0, 0, 1}, Bytes{0, 0, 0, 100}, Bytes{0, 0, 0x40, 0x01},
                      Bytes{0x7F, 0xFF, 0xFF, 0xFF}}) {
        // Only the two low bytes go into the trace: 0x40 and 0x01 show as 16385, while the last
        // case shows as 65535 although its full value is 2147483647.
        SCOPED_TRACE(int(bad[2]) * 256 + bad[3]);
        // The records grow over all rounds of the loop, so ids are found relative to their size at
        // the start of the round.
        size_t before = serverRecord.connected.size();
        RawSocket good(server.LocalPort());
        // Waiting for the first socket before the second is opened fixes which id belongs to
        // which: connected[before] is the good one.
        ASSERT_TRUE(Until([&] { return serverRecord.connected.size() == before + 1; }));
        RawSocket evil(server.LocalPort());
        ASSERT_TRUE(Until([&] { return serverRecord.connected.size() == before + 2; }));
        int32_t goodId = serverRecord.connected[before], evilId = serverRecord.connected[before + 1];

        evil.Write(bad);
        // Nothing polls the server during this wait: the socket is closed without the owner's
        // help, and only the report of it waits for the pump below.
        EXPECT_TRUE(evil.WaitClosed());
        ASSERT_TRUE(Until([&] { return closed(evilId); }));
        EXPECT_TRUE(
            log.HasPrefix("[TcpTransport] Connection " + std::to_string(evilId) + " closed: message length"));

        good.Write(Frame(Message({1})));
        ASSERT_TRUE(Until([&] { return serverRecord.data[goodId].size() == 1; }));
        server.Send(goodId, Message({2}));
        // 68 bytes are the 4 of the length and the 64 of the padded message.
        EXPECT_EQ(good.Read(68), Frame(Message({2})));
        EXPECT_FALSE(closed(goodId));
    }
}

// Disconnect follows Send with no poll between, so the message may still be queued; it has to go
// out before the close does.
TEST_F(TcpTransportTest, ServerDisconnectReachesTheClientAfterWhatWasSentBefore) {
    client.Connect("127.0.0.1", server.LocalPort());
    ASSERT_TRUE(Until([&] { return !serverRecord.connected.empty() && !clientRecord.events.empty(); }));
    int32_t id = serverRecord.connected[0];
    server.Send(id, Message({9, 3}));
    server.Disconnect(id);
    // Both ends are waited for: the client's second event is its "disconnected", and the server
    // reports the end that it asked for itself as well.
    ASSERT_TRUE(
        Until([&] { return clientRecord.events.size() == 2 && serverRecord.disconnected.size() == 1; }));
    EXPECT_EQ(clientRecord.events, (std::vector<std::string>{"connected", "disconnected"}));
    EXPECT_EQ(clientRecord.data, std::vector<Bytes>{Message({9, 3})});
    // An id whose connection has ended yields an empty address rather than an error.
    EXPECT_EQ(server.RemoteAddress(id), "");
}

// A peer that reads slowly takes only part of what is sent at once: the rest waits, is written in
// order from where the socket left off, and a disconnect still follows the last of it.
TEST(TcpTransportSendQueueTest, MessagesSentFasterThanThePeerReadsArriveWholeInOrderBeforeTheClose) {
    TcpTransportSettings settings;
    // The 200 small and 400 large frames below add up to 6568800 bytes (200 * 68 + 400 * 16388).
    // 64 MiB holds them all, so no Send may refuse even though the peer reads nothing yet.
    settings.maxQueuedSendBytes = 64 * 1024 * 1024;
    TcpTransportServer server(settings);
    ServerRecord record(server);
    ASSERT_TRUE(server.Start(0));
    auto pump = [&] { server.Poll(1000); };
    RawSocket raw(server.LocalPort());
    ASSERT_TRUE(PumpUntil([&] { return record.connected.size() == 1; }, pump));
    int32_t id = record.connected[0];
    // More than the socket buffers of both ends hold.
    constexpr int Count = 600;
    Bytes expected;
    for (int i = 0; i < Count; ++i) {
        // Every third message has the smallest size and the others the largest. The fill is the
        // low byte of i and payload[1] the high byte, as 600 does not fit one byte: message 300 is
        // filled with 44 and has a 1 at index 1.
        Bytes payload(i % 3 == 0 ? 64 : 16384, static_cast<uint8_t>(i));
        payload[1] = static_cast<uint8_t>(i >> 8);
        ASSERT_TRUE(server.Send(id, payload));
        Bytes frame = Frame(payload);
        expected.insert(expected.end(), frame.begin(), frame.end());
    }
    server.Disconnect(id);
    // The first read of the peer, after everything was sent and the disconnect asked for.
    // Comparing the whole stream finds a lost, repeated or misplaced byte at any frame border, and
    // the queue drains here without a poll.
    EXPECT_TRUE(raw.Read(expected.size()) == expected);
    EXPECT_TRUE(raw.WaitClosed());
    ASSERT_TRUE(PumpUntil([&] { return record.disconnected.size() == 1; }, pump));
}

TEST_F(TcpTransportTest, SendsOnlyWholeWriterBuffersAndKeepsTheConnection) {
    client.Connect("127.0.0.1", server.LocalPort());
    ASSERT_TRUE(Until([&] { return !serverRecord.connected.empty() && !clientRecord.events.empty(); }));
    EXPECT_FALSE(client.Send(Bytes(16385, 1)));
    EXPECT_TRUE(log.Has(
        "[TcpTransport] Message of 16385 bytes not sent: a message holds 64, 128, ... or 16384 bytes."));
    // Sizes on both sides of 64, then 192, which is a multiple of 64 but not reached by doubling,
    // and 32768, the doubling after the largest.
    for (size_t size : {0, 1, 63, 65, 192, 32768}) EXPECT_FALSE(client.Send(Bytes(size, 1))) << size;
    EXPECT_TRUE(client.Send(Message({5})));
    int32_t id = serverRecord.connected[0];
    ASSERT_TRUE(Until([&] { return serverRecord.data[id].size() == 1; }));
    // The first thing the server hears is the valid message, so the refused ones left no bytes on
    // the wire that would have upset the framing.
    EXPECT_EQ(serverRecord.data[id][0], Message({5}));
    EXPECT_TRUE(serverRecord.disconnected.empty());
}

TEST_F(TcpTransportTest, AFailedConnectReportsDisconnectedWithoutConnected) {
    // Nobody listens on this port. The failure comes as an event through Poll, not from Connect
    // itself, whereas the bad arguments below throw at once.
    client.Connect("127.0.0.1", UnusedTcpPort());
    ASSERT_TRUE(Until([&] { return !clientRecord.events.empty(); }));
    EXPECT_EQ(clientRecord.events, std::vector<std::string>{"disconnected"});
    EXPECT_THROW(client.Connect("127.0.0.1", 0), std::invalid_argument);
    EXPECT_THROW(client.Connect("", 80), std::invalid_argument);
}

TEST(TcpTransportTimeoutTest, ASilentConnectionIsClosedAfterTheReceiveTimeout) {
    TcpTransportSettings settings;
    // Wide enough that a loaded machine's scheduling stalls never starve the chatty peer.
    settings.receiveTimeout = std::chrono::milliseconds(400);
    TcpTransportServer server(settings);
    ServerRecord record(server);
    ASSERT_TRUE(server.Start(0));
    RawSocket chatty(server.LocalPort());
    // Both are waited for together, so the test does not know which id is whose and tells them
    // apart by their sockets.
    RawSocket silent(server.LocalPort());
    auto pump = [&] { server.Poll(1000); };
    ASSERT_TRUE(PumpUntil([&] { return record.connected.size() == 2; }, pump));
    // The chatty one keeps talking for twice the time-out and stays.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
    // A frame every 20 ms gives about twenty in each time-out of 400 ms. Polling in the same loop
    // keeps the received messages from piling up.
    while (std::chrono::steady_clock::now() < end) {
        chatty.Write(Frame(Message({1})));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pump();
    }
    EXPECT_TRUE(silent.WaitClosed());
    ASSERT_TRUE(PumpUntil([&] { return record.disconnected.size() == 1; }, pump));
    // One end out of two: the silent socket is known to be closed, so the chatty one is still
    // connected.
    EXPECT_EQ(record.disconnected.size(), 1u);
}

// A peer that sends faster than the owner polls is held back by TCP itself; nothing is lost and the
// other connections keep flowing.
TEST(TcpTransportFloodTest, AFloodingPeerIsHeldBackWithoutLossAndDoesNotStallOthers) {
    TcpTransportSettings settings;
    // The flood is 2000 frames of 1028 bytes, about 2 MB, so this limit is passed many times over
    // unless the server stops reading.
    settings.maxQueuedReceiveBytes = 64 * 1024;
    TcpTransportServer server(settings);
    ServerRecord record(server);
    ASSERT_TRUE(server.Start(0));
    RawSocket flooder(server.LocalPort());
    RawSocket quiet(server.LocalPort());
    ASSERT_TRUE(PumpUntil([&] { return record.connected.size() == 2; }, [&] { server.Poll(10); }));
    // Takes the order of the reports as the order in which the sockets were opened.
    int32_t floodId = record.connected[0], quietId = record.connected[1];

    // 2000 messages of 1 KiB numbered in their first two bytes, written from a thread of its own
    // because the writes block once the transport stops reading.
    constexpr int Count = 2000;
    std::thread writer([&] {
        Bytes all;
        for (int i = 0; i < Count; ++i) {
            Bytes m(1024, 0);
            // High byte first, as the check at the end reads it: message 1999 starts with 7 and
            // 207, and 7 * 256 + 207 = 1999.
            m[0] = static_cast<uint8_t>(i >> 8);
            m[1] = static_cast<uint8_t>(i);
            Bytes f = Frame(m);
            all.insert(all.end(), f.begin(), f.end());
        }
        flooder.Write(all);
    });
    // No poll during this time, so the queue fills up to its limit and the writer blocks.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The transport holds back at most its limit (plus one read) rather than the whole flood.
    EXPECT_LT(server.QueuedEvents() * 1024, settings.maxQueuedReceiveBytes + 20 * 1024);

    // Sent while the flooding connection is held back; it must be heard although the other still
    // has most of its data to deliver.
    quiet.Write(Frame(Message({0xEE})));
    bool quietHeard = PumpUntil([&] { return record.data[quietId].size() == 1; }, [&] { server.Poll(50); });
    EXPECT_TRUE(quietHeard);
    // Each poll makes room, the server reads on and the writer gets further. All 2000 must come,
    // hence the longer limit of 20 seconds.
    ASSERT_TRUE(PumpUntil([&] { return record.data[floodId].size() == Count; }, [&] { server.Poll(50); },
                          std::chrono::milliseconds(20000)));
    writer.join();
    for (int i = 0; i < Count; ++i) {
        const Bytes& m = record.data[floodId][i];
        ASSERT_EQ((m[0] << 8) | m[1], i);
    }
}

// Small frames cannot hide their cost: each queued message counts with its event, so one connection's
// queue stays near the limit whatever the frame size, and nothing is lost once the owner catches up.
TEST(TcpTransportFloodTest, TheSmallestFramesQueueNoMoreThanTheLimitWithTheirEventsCost) {
    TcpTransportSettings settings;
    TcpTransportServer server(settings);
    ServerRecord record(server);
    ASSERT_TRUE(server.Start(0));
    RawSocket flooder(server.LocalPort());
    ASSERT_TRUE(PumpUntil([&] { return record.connected.size() == 1; }, [&] { server.Poll(10); }));
    int32_t id = record.connected[0];

    constexpr int Count = 20000;
    std::thread writer([&] {
        Bytes all;
        for (int i = 0; i < Count; ++i) {
            Bytes f = Frame(Message({static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)}));
            all.insert(all.end(), f.begin(), f.end());
        }
        // This overload hands a failed write back in ec. A throwing one would let an exception
        // leave the thread function, which ends the process.
        asio::error_code ec;
        asio::write(flooder.Socket(), asio::buffer(all), ec);
    });
    // Until the transport stops reading: the queue no longer grows.
    size_t last = 0;
    // At most 5 seconds. Two equal readings 50 ms apart count as a stop, but not while both are 0,
    // which only means that nothing has arrived yet.
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        size_t now = server.QueuedEvents();
        if (now > 0 && now == last) break;
        last = now;
    }
    // One read past the limit at most: a read holds at most one largest frame's worth of bytes.
    const size_t perEvent = 64 + 128;
    // Upper bound for the frames in one read. With 16384 as the largest message that is 16388 / 68
    // = 241, and one more for a frame that an earlier read had begun.
    const size_t oneRead = (settings.maxMessageSize + 4) / (64 + 4) + 1;
    // Guards the upper bounds below, which an empty queue would meet as well.
    EXPECT_GT(server.QueuedEvents(), 100u);
    EXPECT_LE(server.QueuedEvents(), settings.maxQueuedReceiveBytes / perEvent + oneRead);
    EXPECT_LE(server.QueuedBytes(), settings.maxQueuedReceiveBytes + oneRead * perEvent);
    // Exact, because only messages of one size are queued here: each counts 64 bytes and 128 for
    // its event.
    EXPECT_EQ(server.QueuedBytes(), server.QueuedEvents() * perEvent);

    ASSERT_TRUE(PumpUntil([&] { return record.data[id].size() == Count; }, [&] { server.Poll(1000); },
                          std::chrono::milliseconds(20000)));
    writer.join();
    for (int i = 0; i < Count; ++i) ASSERT_EQ((record.data[id][i][0] << 8) | record.data[id][i][1], i);
    // What a message was counted with is given back when it is handed on; otherwise the connection
    // would stay held back for good.
    EXPECT_EQ(server.QueuedBytes(), 0u);
}

TEST_F(TcpTransportTest, APollHandsOnAtMostTheBudgetOfOneConnectionAndKeepsItsOrder) {
    RawSocket busy(server.LocalPort());
    ASSERT_TRUE(Until([&] { return serverRecord.connected.size() == 1; }));
    RawSocket calm(server.LocalPort());
    ASSERT_TRUE(Until([&] { return serverRecord.connected.size() == 2; }));
    int32_t busyId = serverRecord.connected[0], calmId = serverRecord.connected[1];

    Bytes all;
    for (int i = 0; i < 200; ++i) {
        Bytes f = Frame(Message({static_cast<uint8_t>(i)}));
        all.insert(all.end(), f.begin(), f.end());
    }
    busy.Write(all);
    busy.Socket().close();  // its end waits behind its messages
    calm.Write(Frame(Message({0xCC})));
    // 200 messages and the end of the busy socket, plus one message of the calm one. The empty
    // pump only waits, since a poll would take events out of the queue that is to be counted.
    ASSERT_TRUE(PumpUntil([&] { return server.QueuedEvents() == 202; }, [] {}));

    // The second argument caps what one connection gets per poll: 64 of the busy one and the
    // single message of the calm one make 65. Two more polls bring the busy one to 192.
    EXPECT_EQ(server.Poll(100000, 64), 65u);
    EXPECT_EQ(serverRecord.data[busyId].size(), 64u);
    EXPECT_EQ(serverRecord.data[calmId].size(), 1u);
    EXPECT_EQ(server.Poll(100000, 64), 64u);
    EXPECT_EQ(server.Poll(100000, 64), 64u);
    // The end of the connection is already queued but must not overtake the 8 messages still
    // before it.
    EXPECT_TRUE(serverRecord.disconnected.empty());
    EXPECT_EQ(server.Poll(100000, 64), 9u);  // the last 8 and then the end
    ASSERT_EQ(serverRecord.data[busyId].size(), 200u);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(serverRecord.data[busyId][i][0], i);
    EXPECT_EQ(serverRecord.disconnected, std::vector<int32_t>{busyId});
}

TEST(TcpTransportLimitsTest, ConnectionsPastTheLimitsInAllOrFromOneAddressAreClosedAtOnce) {
    TcpTransportSettings settings;
    settings.maxConnections = 3;
    settings.maxConnectionsPerAddress = 2;
    LogRecorder log;
    TcpTransportServer server(settings);
    ServerRecord record(server);
    ASSERT_TRUE(server.Start(0));
    auto pump = [&] { server.Poll(1000); };
    // Counts the connections ever reported, not those open now, so it goes on to 4 after one has
    // left.
    auto count = [&](size_t n) { return PumpUntil([&] { return record.connected.size() == n; }, pump); };

    RawSocket a1(server.LocalPort()), a2(server.LocalPort());
    ASSERT_TRUE(count(2));
    RawSocket a3(server.LocalPort());  // a third from 127.0.0.1
    // The system completes the TCP connect, so the refusal shows to the peer as a close and not as
    // a failed connect.
    EXPECT_TRUE(a3.WaitClosed());
    // A second loopback address, so that the cap per address does not interfere. This one fills
    // the total of 3, and the next is refused although its address holds only one.
    RawSocket b1(server.LocalPort(), "127.0.0.2");
    ASSERT_TRUE(count(3));
    RawSocket b2(server.LocalPort(), "127.0.0.2");  // a fourth in all
    EXPECT_TRUE(b2.WaitClosed());
    pump();
    EXPECT_EQ(record.connected.size(), 3u);
    // The line stands for the first refusal, that of a3, hence the count of 1.
    EXPECT_TRUE(
        log.HasPrefix("[TcpTransport] Refused 1 connection(s) past the limits of 3 in all and 2 from "
                      "one address; the last from 127.0.0.1."));

    // A place that frees up is taken again.
    a1.Socket().close();
    ASSERT_TRUE(PumpUntil([&] { return record.disconnected.size() == 1; }, pump));
    RawSocket a4(server.LocalPort());
    ASSERT_TRUE(count(4));
    // The third to be reported was b1, which kept its place while others came and went.
    EXPECT_EQ(server.RemoteAddress(record.connected[2]), "127.0.0.2");
}

// Connections come and go as fast as a peer likes, each able to cause one error line: the transport
// writes a burst of them and then about one a second.
TEST_F(TcpTransportTest, ErrorLinesOfConnectionsThatComeAndGoAreBounded) {
    auto start = std::chrono::steady_clock::now();
    constexpr size_t Connections = 60;
    for (size_t i = 0; i < Connections; ++i) {
        RawSocket evil(server.LocalPort());
        evil.Write({0, 0, 0, 1});
        EXPECT_TRUE(evil.WaitClosed());
    }
    ASSERT_TRUE(Until([&] { return serverRecord.disconnected.size() == Connections; }));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    size_t lines = 0;
    for (auto& line : log.lines) lines += line.text.find("closed: message length") != std::string::npos;
    // The burst is 20 lines. Over it the bound allows one line per whole second elapsed and one
    // for the part cut off by the cast, so a run of 0.4 s may write 21 where 60 connections
    // failed.
    EXPECT_GE(lines, 20u);
    EXPECT_LE(lines, 20u + static_cast<size_t>(seconds) + 1);
}

}  // namespace
}  // namespace oudiro::nettest
