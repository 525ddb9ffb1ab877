/*
 * Tests the server side of scopes without a transport: TestServer makes peers on demand, and each
 * peer's RecordingAdapter keeps the exact bytes sent to it. Connect reports the peer through
 * PeerConnected, so it enters the default scope, and Receive hands in raw bytes as if they had
 * come from that peer. Channels are given out in the order of registration from -32768 up, which
 * is why the expected bytes are fixed. Tests often clear a peer's sent list first to drop the
 * enter message.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ScopeTestFixture.h"
#include "encoding/SignalReader.h"
#include "messaging/CombinedNetworkServer.h"

namespace oudiro::testing {
namespace {

// A peer adapter that keeps what is sent to it.
class RecordingAdapter final : public INetworkPeerAdapter {
public:
    bool IsConnected() const override { return connected; }
    std::string ipAddress() const override { return "10.0.0.1"; }
    void SendSignal(const SignalWriter& signal) override {
        // Copies the written bytes, as the writer belongs to the caller and may be gone when the
        // test looks.
        sent.emplace_back(signal.Written().begin(), signal.Written().end());
    }
    void TrySendPing() override { ++pings; }
    // Only counted: connected keeps its value, and the peer stays in the server's list until a
    // test calls Drop.
    void Disconnect() override { ++disconnects; }

    std::vector<Bytes> sent;
    bool connected = true;
    int pings = 0;
    int disconnects = 0;
};

// A transport server driven by hand: peers come and go when the test says so.
class TestServer final : public NetworkServer<TestPeer> {
public:
    bool IsListening() const override { return listening; }
    // Assigns and returns the result in one step; canListen set to false stands for a port that
    // cannot be opened.
    bool StartListening(int) override { return listening = canListen; }
    std::vector<PeerPtr> Peers() const override { return peers; }

    PeerPtr Connect(int tag) {
        auto peer = std::make_shared<TestPeer>();
        peer->tag = tag;
        // Tag and adapter must be in place before PeerConnected, since entering the default scope
        // sends the enter signal and calls the hook that records the tag.
        peer->SetAdapter(std::make_unique<RecordingAdapter>());
        peers.push_back(peer);
        PeerConnected(peer);
        return peer;
    }
    void Drop(const PeerPtr& peer) {
        // The peer must be in the list, because erase may not be given the end iterator. It goes
        // before PeerDisconnected, so code run from there no longer finds it in Peers().
        peers.erase(std::find(peers.begin(), peers.end(), peer));
        PeerDisconnected(peer);
    }
    void Receive(const PeerPtr& peer, Bytes bytes) {
        SignalReader reader(std::move(bytes));
        ProcessSignal(reader, peer);
    }

    std::vector<PeerPtr> peers;
    bool listening = false;
    bool canListen = true;
};

RecordingAdapter& Wire(const std::shared_ptr<TestPeer>& peer) {
    // Holds only for peers made by TestServer::Connect, which gives each a RecordingAdapter; a
    // static_cast does not check the type.
    return static_cast<RecordingAdapter&>(*peer->Adapter());
}

class ServerScopeTest : public ::testing::Test {
protected:
    ServerScopeTest() : session(0.01) {
        // The order matters: the first scope becomes the default and gets -32768, match gets
        // -32767 and extra -32766.
        lobby = server.RegisterScope<ServerDemoScope>(0);
        match = server.RegisterScope<ServerDemoScope>(2);
        extra = server.RegisterScope<ServerDemoScope>(3);
    }
    void Frames(int n) { session.engine.StepFrames(n); }

    HeadlessSession session;
    LogRecorder log;
    TestServer server;
    std::shared_ptr<ServerDemoScope> lobby, match, extra;
};

TEST_F(ServerScopeTest, NewPeersEnterTheDefaultScopeWithAnEnterMessage) {
    EXPECT_EQ(lobby->channel(), -32768);
    EXPECT_EQ(match->channel(), -32767);
    auto peer = server.Connect(1);
    EXPECT_EQ(server.PeerCount(), 1);
    EXPECT_EQ(lobby->Peers().size(), 1u);
    // 5A 00 is 90, the enter message; 00 80 is -32768, low byte first; the last byte is identifier
    // 0.
    EXPECT_EQ(Wire(peer).sent, (std::vector<Bytes>{{0x5A, 0x00, 0x00, 0x80, 0x00}}));
    EXPECT_EQ(lobby->hooks, (std::vector<std::string>{"enter 1"}));
}

TEST_F(ServerScopeTest, HandoverSendsOnlyTheSwitchSignal) {
    auto peer = server.Connect(1);
    Wire(peer).sent.clear();
    lobby->HandoverPeer(peer, *match);
    // One message does both: 5C 00, leave 00 80 (-32768), enter 01 80 (-32767), identifier 02.
    // Separate exit and enter messages would show up as further entries.
    EXPECT_EQ(Wire(peer).sent, (std::vector<Bytes>{{0x5C, 0x00, 0x00, 0x80, 0x01, 0x80, 0x02}}));
    EXPECT_TRUE(lobby->Peers().empty());
    EXPECT_EQ(match->Peers().size(), 1u);
    EXPECT_EQ(lobby->hooks.back(), "exit 1");
    EXPECT_EQ(match->hooks, (std::vector<std::string>{"enter 1"}));
}

TEST_F(ServerScopeTest, RemoveWithExitMessageAndThePeerGuards) {
    auto peer = server.Connect(1);
    Wire(peer).sent.clear();
    lobby->RemovePeer(peer, true);
    // Exit names the channel alone, without an identifier.
    EXPECT_EQ(Wire(peer).sent, (std::vector<Bytes>{{0x5B, 0x00, 0x00, 0x80}}));

    try {
        lobby->RemovePeer(peer, true);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Peer has not been added to this scope and cannot be removed.");
    }
    match->AddPeer(peer, false);
    try {
        match->AddPeer(peer, false);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Peer already exists in this scope.");
    }
    // The refused second add must not have listed the peer twice.
    EXPECT_EQ(match->Peers().size(), 1u);
}

TEST_F(ServerScopeTest, ForceDisconnectLeavesEveryScopeOnceWithoutExitSignals) {
    auto peer = server.Connect(1);
    match->AddPeer(peer, true);
    extra->AddPeer(peer, true);
    Wire(peer).sent.clear();
    int raised = 0;
    peer->OnDisconnect.Add([&](NetworkPeer&) { ++raised; });

    peer->ForceDisconnect(false);
    // The peer is already destroyed, so this call does nothing: no second event, and disconnects
    // stays 0 below even with true.
    peer->ForceDisconnect(true);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(peer->IsDestroyed());
    for (auto* scope : {lobby.get(), match.get(), extra.get()}) {
        EXPECT_TRUE(scope->Peers().empty());
        EXPECT_EQ(std::count(scope->hooks.begin(), scope->hooks.end(), "exit 1"), 1);
    }
    EXPECT_TRUE(Wire(peer).sent.empty());
    EXPECT_EQ(Wire(peer).disconnects, 0);
    EXPECT_EQ(server.PeerCount(), 1);  // the connection is still the transport's

    // Signals from it now reach no scope, silently.
    server.Receive(peer, {0x00, 0x80, 0, 0, 0, 0});
    // 00 80 is the lobby's channel, which is still registered; the signal is dropped because the
    // lobby no longer holds the peer.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ServerScopeTest, GroupSendsReachEachReceiverOnceAndSkipTheException) {
    std::vector<std::shared_ptr<TestPeer>> peers;
    for (int i = 1; i <= 4; ++i) peers.push_back(server.Connect(i));
    for (auto& p : peers) Wire(p).sent.clear();
    // Takes the index in peers, from 0, while the tags run from 1.
    auto count = [&](int i) { return Wire(peers[static_cast<size_t>(i)]).sent.size(); };

    lobby->SendToAllExcept(peers[1]).Fail();
    EXPECT_EQ(std::vector<size_t>({count(0), count(1), count(2), count(3)}),
              std::vector<size_t>({1, 0, 1, 1}));
    // The exception wins over the list, so only peers[0] gets this one. The next goes to peers[2],
    // which turns 1, 0, 1, 1 into 2, 0, 2, 1.
    lobby->SendToPeersExcept({peers[0], peers[3]}, peers[3]).Fail();
    lobby->SendToPeer(peers[2]).Fail();
    EXPECT_EQ(std::vector<size_t>({count(0), count(1), count(2), count(3)}),
              std::vector<size_t>({2, 0, 2, 1}));

    // The newest entry of peers[0] comes from SendToPeersExcept and starts with the scope's
    // channel and the hash of the name.
    SignalReader sent(Wire(peers[0]).sent.back());
    EXPECT_EQ(sent.ReadInt16(), -32768);
    EXPECT_EQ(sent.ReadInt32(), SignalId("Fail"));
}

TEST_F(ServerScopeTest, ReceiversSeeTheSenderAndBadSignalsAreDropped) {
    auto a = server.Connect(7);
    auto b = server.Connect(8);
    // Built by hand in the form a client sends: channel first, then the id, then the arguments in
    // the order PlayCard takes them.
    SignalWriter play(int16_t{-32768});
    play.Write(SignalId("PlayCard"));
    play.Write(int32_t{3});
    play.Write("JD");
    server.Receive(b, {play.Written().begin(), play.Written().end()});
    EXPECT_EQ(lobby->received, (std::vector<std::string>{"3:JD from 8"}));
    // Still names the last sender after the receiver has returned.
    EXPECT_EQ(lobby->SenderPeer, b);

    struct Case {
        Bytes signal;
        std::string line;  // empty: dropped without a line
    };
    // The first two bytes are the channel, low one first: 0C 00 is 12, 5A 00 is 90, 5F 00 is 95
    // and 01 80 is -32767. A single byte is too short to hold a channel.
    const Case cases[] = {
        {{0x0C, 0x00, 0, 0, 0, 0},
         "[Wirefold] Server could not process signal on unknown channel [Channel 12]."},
        {{0x5A, 0x00}, "[Wirefold] Server could not process signal on unknown channel [Channel 90]."},
        {{0x5F, 0x00}, ""},
        {{0x01, 0x80, 0, 0, 0, 0}, ""},  // the match scope does not hold this peer
        // PlayCard without its arguments: the receiver's read fails and is logged.
        {{0x00, 0x80, 0x8E, 0xAA, 0x87, 0x5E},
         "[Wirefold] Failed to call method ServerDemoScope_Abstract.ReceiveSignal_PlayCard"},
        {{0x00}, "[Wirefold] Server dropped a signal it could not process."},
    };
    for (const Case& c : cases) {
        log.lines.clear();
        server.Receive(a, c.signal);
        if (c.line.empty())
            EXPECT_TRUE(log.lines.empty()) << log.lines[0].text;
        else
            EXPECT_TRUE(log.Has(c.line)) << c.line;
    }
    // Just the card from b; none of the cases added an entry.
    EXPECT_EQ(lobby->received.size(), 1u);
}

TEST_F(ServerScopeTest, ASignalForAScopeThatJustEndedIsDroppedWithoutAWarning) {
    auto a = server.Connect(7);
    // Read before UnregisterScope, while the scope still holds its channel.
    const ScopeChannel ended = extra->channel();
    server.UnregisterScope(*extra);
    SignalWriter late(static_cast<int16_t>(ended));
    late.Write(SignalId("LeaveMatch"));
    log.lines.clear();
    server.Receive(a, {late.Written().begin(), late.Written().end()});
    EXPECT_TRUE(log.lines.empty()) << log.lines[0].text;
    // A channel that never held a scope is still worth a line.
    server.Receive(a, {0x0C, 0x00, 0, 0, 0, 0});
    EXPECT_TRUE(log.Has("[Wirefold] Server could not process signal on unknown channel [Channel 12]."));
}

TEST_F(ServerScopeTest, APeerWhoseSignalsKeepFailingStopsFillingTheLogWhileOthersAreStillLogged) {
    auto flooder = server.Connect(7);
    auto other = server.Connect(8);
    const Bytes bad{0x00, 0x80, 0x8E, 0xAA, 0x87, 0x5E};  // PlayCard without arguments: two lines
    // Adds up the three types that report trouble; lines of other types do not count.
    auto problems = [&] {
        return log.Count(LogType::Error) + log.Count(LogType::Exception) + log.Count(LogType::Warning);
    };
    const std::string failed =
        "[Wirefold] Failed to call method ServerDemoScope_Abstract.ReceiveSignal_PlayCard";
    log.lines.clear();
    // Without a limit this would write 1000 times two lines.
    for (int i = 0; i < 1000; ++i) server.Receive(flooder, bad);
    // Its burst of lines, then one line to say that the rest go unlogged.
    EXPECT_EQ(problems(), static_cast<int>(NetworkPeer::ProblemLineBurst) + 1);
    EXPECT_TRUE(log.Has(
        "[Wirefold] Signals of peer 10.0.0.1 keep failing; its next lines are not logged for a while."));

    // Good signals still work, and another peer's failures are still logged.
    SignalWriter play(int16_t{-32768});
    play.Write(SignalId("PlayCard"));
    play.Write(int32_t{1});
    play.Write("2C");
    server.Receive(flooder, {play.Written().begin(), play.Written().end()});
    EXPECT_EQ(lobby->received, (std::vector<std::string>{"1:2C from 7"}));
    log.lines.clear();
    server.Receive(other, bad);
    EXPECT_TRUE(log.Has(failed));

    // The budget comes back with engine time: one line every refill period.
    log.lines.clear();
    // 100 frames of 10 ms make a second, so this waits two refill periods.
    Frames(static_cast<int>(2 * NetworkPeer::ProblemLineRefillSeconds * 100));  // two lines' worth
    // Two lines of budget pay for one failing signal. The notice about unlogged lines is not
    // repeated, or the count below would be 3.
    for (int i = 0; i < 100; ++i) server.Receive(flooder, bad);
    EXPECT_EQ(problems(), 2);  // one failing signal: its error and its exception
    EXPECT_TRUE(log.Has(failed));
}

TEST_F(ServerScopeTest, DisconnectWithMessageLeavesTheCloseToTheClientForAGracePeriod) {
    auto peer = server.Connect(1);
    Wire(peer).sent.clear();
    peer->DisconnectWithMessage(3);
    // 5D 00 is 93, followed by the reason byte.
    EXPECT_EQ(Wire(peer).sent, (std::vector<Bytes>{{0x5D, 0x00, 0x03}}));
    EXPECT_TRUE(lobby->Peers().empty());
    EXPECT_EQ(server.PeerCount(), 1);

    // Stops two frames short of the grace period and then steps four, so the close must fall
    // within two frames of its end.
    Frames(static_cast<int>(NetworkPeer::DisconnectGraceSeconds * 100) - 2);
    EXPECT_EQ(Wire(peer).disconnects, 0);
    Frames(4);
    EXPECT_EQ(Wire(peer).disconnects, 1);  // the client did not close it: the server does
    // The adapter only counts the close, so the test plays the transport's part and reports the
    // peer as gone.
    server.Drop(peer);
    EXPECT_EQ(server.PeerCount(), 0);

    // A client that closes in time is not closed again; no 93 goes to a closed connection.
    auto quick = server.Connect(2);
    Wire(quick).connected = false;
    Wire(quick).sent.clear();
    quick->DisconnectWithMessage(1);
    EXPECT_TRUE(Wire(quick).sent.empty());
    server.Drop(quick);
    Frames(400);
    EXPECT_EQ(Wire(quick).disconnects, 0);
}

TEST_F(ServerScopeTest, RedirectIsSentEvenWhenTheConnectionLooksDown) {
    auto peer = server.Connect(1);
    Wire(peer).connected = false;
    Wire(peer).sent.clear();
    peer->Redirect("b", 9);
    // 5E 00 is 94; then comes the host as a 32-bit length of 1 and its one byte, then port 9 in 32
    // bits, low byte first.
    EXPECT_EQ(Wire(peer).sent, (std::vector<Bytes>{{0x5E, 0x00, 1, 0, 0, 0, 'b', 9, 0, 0, 0}}));
    EXPECT_TRUE(peer->IsDestroyed());
}

TEST_F(ServerScopeTest, UnregisteringFreesTheChannelAndGuardsTheDefault) {
    try {
        server.UnregisterScope(*lobby);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Failed to unregister Scope because it is the default Scope");
    }
    server.UnregisterScope(*match);
    // Three scopes from the fixture less match; the refused removal of the default left the count
    // alone.
    EXPECT_EQ(server.RegisteredScopeCount(), 2);
    try {
        server.UnregisterScope(*match);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "Failed to remove the Scope oudiro::testing::ServerDemoScope because it was not "
                     "registered TestServer.");
    }
    // Round-robin: the freed channel comes back only after the whole range.
    auto next = server.RegisterScope<ServerDemoScope>(2);
    // -32768 to -32766 went to the fixture's scopes, so the search goes on to -32765 although
    // -32767 is free. A late signal for the old match therefore does not land in the new one.
    EXPECT_EQ(next->channel(), -32765);
}

TEST(NetworkServerTest, APeerBeforeAnyScopeIsAnError) {
    HeadlessSession session;
    TestServer server;
    try {
        // With no scope registered, PeerConnected has no default to put the peer in and throws.
        server.Connect(1);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Default scope is not yet set.");
    }
}

TEST(NetworkServerTest, CombinedServerSharesScopesAcrossBothTransports) {
    // Half a second per frame, so the two frames below give the first peer a connection time of
    // 1.0 s.
    HeadlessSession session(0.5);
    auto tcpOwned = std::make_unique<TestServer>();
    auto udpOwned = std::make_unique<TestServer>();
    // Taken before both servers are moved into combined, which owns them from then on; the
    // references hold while combined lives.
    TestServer& tcp = *tcpOwned;
    TestServer& udp = *udpOwned;
    udp.canListen = false;
    CombinedNetworkServer<TestPeer> combined(std::move(tcpOwned), std::move(udpOwned));

    auto auth = combined.RegisterScope<ServerDemoScope>(0);
    EXPECT_EQ(auth->channel(), -32768);
    EXPECT_EQ(combined.GetDefaultScope(), auth);
    // One scope object is the default of both inner servers, so peers of either transport meet in
    // it.
    EXPECT_EQ(tcp.GetDefaultScope(), auth);
    EXPECT_EQ(udp.GetDefaultScope(), auth);
    EXPECT_TRUE(combined.StartListening(7777));  // only one of the two opened the port

    auto overUdp = udp.Connect(1);
    session.engine.StepFrames(2);
    auto overTcp = tcp.Connect(2);
    EXPECT_EQ(auth->Peers().size(), 2u);
    EXPECT_EQ(combined.PeerCount(), 2);
    // Listed by transport, with the peers of the first server in front, not by time of connecting:
    // overUdp came earlier.
    EXPECT_EQ(combined.Peers(), (std::vector<std::shared_ptr<TestPeer>>{overTcp, overUdp}));
    EXPECT_FLOAT_EQ(overUdp->ConnectionDuration(), 1.0f);
    EXPECT_EQ(combined.FindPeer([](const TestPeer& p) { return p.tag == 1; }), overUdp);

    // A signal of a UDP peer reaches the shared scope; a send goes through each peer's own adapter.
    SignalWriter play(int16_t{-32768});
    play.Write(SignalId("PlayCard"));
    play.Write(int32_t{0});
    play.Write("2H");
    udp.Receive(overUdp, {play.Written().begin(), play.Written().end()});
    EXPECT_EQ(auth->received, (std::vector<std::string>{"0:2H from 1"}));
    Wire(overTcp).sent.clear();
    Wire(overUdp).sent.clear();
    auth->SendToAll().Fail();
    EXPECT_EQ(Wire(overTcp).sent.size(), 1u);
    EXPECT_EQ(Wire(overUdp).sent.size(), 1u);

    auto match = combined.RegisterScope<ServerDemoScope>(2);
    combined.UnregisterScope(*match);
    // Removing through the combined server takes the scope out of both inner ones; auth is what
    // remains in each.
    EXPECT_EQ(tcp.RegisteredScopeCount(), 1);
    EXPECT_EQ(udp.RegisteredScopeCount(), 1);
}

}  // namespace
}  // namespace oudiro::testing
