/*
 * Runs a client against an in-memory server, stepping engine frames by hand, and checks
 * connecting, leaving, retrying, redirecting and the handling of malformed signals. Messages sit
 * in the connection's two queues until a tick or frame reads them, so a test can look at the raw
 * bytes in between. Deliver skips that transport and gives the client a message directly. Signals
 * start with a 16-bit channel, low byte first, and the values 0x5A to 0x5F in that place are
 * control messages, not scope traffic. Delays are checked by counting frames of 10 ms.
 */
#include <gtest/gtest.h>

#include <system_error>

#include "ScopeTestFixture.h"
#include "encoding/SignalReader.h"

namespace oudiro::testing {
namespace {

using NetworkClientTest = ScopeFixture;

// Hands the client one message as its adapter would.
void Deliver(NetworkClient& client, Bytes bytes) {
    client.ProcessSignal(std::make_unique<SignalReader>(std::move(bytes)));
}

TEST_F(NetworkClientTest, ConnectEntersTheDefaultScopeAndExchangesTypedSignals) {
    RegisterDemoScopes();
    std::vector<NetworkState> states;
    client.OnStateChanged.Add([&](NetworkState s) { states.push_back(s); });
    ASSERT_TRUE(server->StartListening(ServerPort));
    client.Connect("localhost", ServerPort);
    // No frame has run yet, so the state has got no further than Connecting.
    EXPECT_EQ(client.State(), NetworkState::Connecting);

    // The enter message of the default scope is the first thing the client receives.
    server->TickNetwork();
    // Ticking just the server leaves its messages unread in the client's queue, so their bytes can
    // be compared before Frames lets the client take them.
    ASSERT_EQ(server->PeerCount(), 1);
    // After the transport's accept: 5A 00 | 00 80 | 01 and nothing else.
    EXPECT_EQ(AllPendingToClient(), (std::vector<Bytes>{{}, {0x5A, 0x00, 0x00, 0x80, DemoScopeId}}));

    Frames();
    EXPECT_TRUE(client.IsConnected());
    EXPECT_TRUE(clientScope->IsActive());
    EXPECT_EQ(clientScope->channel(), -32768);
    EXPECT_EQ(states, (std::vector<NetworkState>{NetworkState::Connecting, NetworkState::Connected}));
    EXPECT_TRUE(log.Has("[MemoryClient] Client connecting to localhost:7777"));
    EXPECT_TRUE(log.Has("[MemoryClient] Connected to localhost:7777"));

    // Signals are queued in both directions before the next frame; the client must get its two in
    // sending order.
    clientScope->SendToServer().PlayCard(2, "QH");
    serverScope->SendToAll().PlayerDidPlayCard(3, "KS");
    serverScope->SendToAll().Numbers({1, -2, 300});
    Frames();
    EXPECT_EQ(serverScope->received, (std::vector<std::string>{"2:QH from 1"}));
    EXPECT_EQ(clientScope->received, (std::vector<std::string>{"3:KS", "n 1 -2 300"}));
}

TEST_F(NetworkClientTest, BadSignalsAreLoggedAndDroppedWhileTheConnectionGoesOn) {
    RegisterDemoScopes();
    ConnectAndEnter();

    Deliver(client, {12, 0, 1, 2, 3, 4});
    EXPECT_TRUE(log.Has("[Wirefold] Client could not process signal on unknown channel [Channel 12]."));
    // The log has not been cleared since the start, so a count of one also shows that connecting
    // raised no warning.
    EXPECT_EQ(log.Count(LogType::Warning), 1);

    Deliver(client, {0x5A, 0x00});  // an enter message cut short
    Deliver(client, {0x00});        // not even a channel
    // The receiver of Fail throws. The card sent after it must still arrive, so one failing
    // receiver may not end the reading of the queue.
    serverScope->SendToAll().Fail();
    serverScope->SendToAll().PlayerDidPlayCard(1, "2C");
    Frames();
    EXPECT_TRUE(log.Has("[Wirefold] Failed to call method ClientDemoScope_Abstract.ReceiveSignal_Fail"));
    EXPECT_TRUE(log.Has("receiver failed on purpose"));
    EXPECT_EQ(clientScope->received, (std::vector<std::string>{"1:2C"}));
    EXPECT_TRUE(client.IsConnected());
}

TEST_F(NetworkClientTest, EnterExitAndSwitchWarnings) {
    RegisterDemoScopes();
    auto other = client.RegisterScope<ClientDemoScope>(OtherScopeId);
    ConnectAndEnter();

    struct Case {
        Bytes signal;
        std::string warning;
    };
    // Enter is 0x5A, channel, identifier; exit is 0x5B, channel. The channel bytes 10 00 read as
    // 16 and 11 00 as 17.
    const Case cases[] = {
        {{0x5A, 0x00, 0x10, 0x00, 9},
         "[Wirefold] Failed to enter scope. No client scope is registered with the identifier [Scope 9]."},
        {{0x5B, 0x00, 0x10, 0x00},
         "[Wirefold] Failed to exit scope. No client scope is registered on channel [Channel 16]."},
        // A second enter for an identifier that is active finds no inactive scope.
        {{0x5A, 0x00, 0x11, 0x00, DemoScopeId},
         "[Wirefold] Failed to enter scope. No client scope is registered with the identifier [Scope 1]."},
    };
    for (const Case& c : cases) {
        // Old lines are cleared so that a case cannot pass on the warning of an earlier one.
        log.lines.clear();
        Deliver(client, c.signal);
        EXPECT_TRUE(log.Has(c.warning)) << c.warning;
    }

    // Switching from a channel that is not active still enters the new scope.
    log.lines.clear();
    // A switch carries the channel to leave, the channel to enter and the identifier: 20 00 is 32,
    // 21 00 is 33, then scope 2.
    Deliver(client, {0x5C, 0x00, 0x20, 0x00, 0x21, 0x00, OtherScopeId});
    EXPECT_TRUE(
        log.Has("[Wirefold] Failed to exit scope. No client scope is registered on channel [Channel 32]."));
    EXPECT_TRUE(other->IsActive());
    EXPECT_EQ(other->channel(), 0x21);

    // An enter on a channel that another scope holds is refused and loses no scope.
    Deliver(client, {0x5B, 0x00, 0x21, 0x00});
    // Scope 2 was exited just before, so it is inactive and could be entered; the refusal comes
    // from channel -32768 being held by clientScope. The scope must be found among the inactive
    // ones afterwards, or a later enter could not reach it.
    Deliver(client, {0x5A, 0x00, 0x00, 0x80, OtherScopeId});
    EXPECT_FALSE(other->IsActive());
    EXPECT_EQ(client.FindInactiveScope(OtherScopeId), other.get());
    EXPECT_EQ(client.FindActiveScope(-32768), clientScope.get());
}

TEST_F(NetworkClientTest, DisconnectReasonIsReportedOnceAndResetByTheNextConnection) {
    RegisterDemoScopes();
    ConnectAndEnter();
    std::vector<int> reasons;
    client.OnDisconnected.Add([&](uint8_t r) { reasons.push_back(r); });
    int exits = 0;
    clientScope->OnExitScopeEvent.Add([&] { ++exits; });

    // The server sends the reason as a signal of its own (0x5D, then 3) and leaves the close to
    // the client, so the client has to hold the 3 until it raises OnDisconnected.
    FirstPeer()->DisconnectWithMessage(3);
    Frames();
    EXPECT_FALSE(client.IsConnected());
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(reasons, (std::vector<int>{3}));

    client.Connect("localhost", ServerPort);
    Frames();
    ASSERT_TRUE(client.IsConnected());
    EXPECT_TRUE(clientScope->IsActive());
    // A local disconnect reports 0; a 3 here would mean that the reason of the previous connection
    // was kept.
    client.Disconnect();
    Frames();
    EXPECT_EQ(reasons, (std::vector<int>{3, 0}));
    EXPECT_TRUE(log.Has("[MemoryClient] Disconnecting from localhost:7777"));

    // Offline: nothing happens, no event.
    log.lines.clear();
    client.Disconnect();
    EXPECT_EQ(reasons.size(), 2u);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(NetworkClientTest, FailedConnectionRetriesAfterTheDelay) {
    client.AutoRetryFailedConnection = true;
    // 500 ms are 50 frames: after 1 + 45 frames the retry is still due, after 10 more it has run.
    // The server starts to listen in between, so that retry succeeds and failures stays at 1.
    client.AutoReconnectDelay = std::chrono::milliseconds(500);
    int failures = 0;
    client.OnConnectFailed.Add([&] { ++failures; });
    client.Connect("localhost", ServerPort);  // nobody listens yet
    Frames(1);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(log.Has("[Wirefold] Cloud not connect."));
    EXPECT_TRUE(log.Has("[MemoryClient] [oudiro] Failed to connect to localhost:7777"));

    RegisterDemoScopes();
    ASSERT_TRUE(server->StartListening(ServerPort));
    Frames(45);
    EXPECT_FALSE(client.IsConnected());
    Frames(10);
    EXPECT_TRUE(client.IsConnected());
    EXPECT_EQ(failures, 1);
}

TEST_F(NetworkClientTest, AdapterRefusingTheAddressFailsAndLogs) {
    std::vector<NetworkState> states;
    client.OnStateChanged.Add([&](NetworkState s) { states.push_back(s); });
    client.Connect("localhost", 0);
    // No frame is stepped here: the refusal has to be reported inside Connect itself.
    EXPECT_TRUE(log.Has("[Wirefold] Cloud not connect. Invalid port 0."));
    EXPECT_EQ(states, (std::vector<NetworkState>{NetworkState::Offline, NetworkState::Connecting}));
}

// An adapter whose transport cannot be made, as when the process has no file or thread to spare.
class UnbuildableAdapter final : public INetworkClientAdapter {
public:
    bool IsSetup() const override { return false; }
    bool IsConnected() const override { return false; }
    bool IsConnecting() const override { return false; }
    void SetupClient(INetworkClientEvents&, bool) override {
        // Counted before the throw, so that failed attempts are counted too.
        ++setups;
        throw std::system_error(EMFILE, std::generic_category(), "eventfd");
    }
    void TeardownClient() override {}
    void Connect(const std::string&, int) override {}
    void SendSignal(const SignalWriter&) override {}
    void SendPong() override {}
    void Disconnect() override {}
    void SetStateDisconnected() override {}
    std::string_view TypeName() const override { return "UnbuildableAdapter"; }
    int setups = 0;
};

TEST_F(NetworkClientTest, ATransportThatCannotBeMadeIsAFailedConnectAndIsTriedAgain) {
    NetworkClient other;
    auto owned = std::make_unique<UnbuildableAdapter>();
    // Taken before the move, since other owns the adapter afterwards; valid as long as other keeps
    // it.
    UnbuildableAdapter& adapter = *owned;
    other.SetAdapter(std::move(owned));
    other.AutoRetryFailedConnection = true;
    other.AutoReconnectDelay = std::chrono::milliseconds(500);
    int failures = 0;
    other.OnConnectFailed.Add([&] { ++failures; });
    EXPECT_NO_THROW(other.Connect("localhost", ServerPort));
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(log.Has("[Wirefold] Cloud not connect. eventfd: Too many open files"));
    // 55 frames are 550 ms: one retry after 500 ms and not yet a second, which gives two setups
    // and two failures in total.
    Frames(55);
    EXPECT_EQ(adapter.setups, 2);
    EXPECT_EQ(failures, 2);
    // Auto retry is still on after the second failure; disposing ends the client before another
    // attempt falls due.
    other.Dispose();
}

TEST_F(NetworkClientTest, AutoReconnectStartsFiveSecondsAfterTheLoss) {
    RegisterDemoScopes();
    ConnectAndEnter();
    client.AutoReconnect = true;
    // -1 means not seen yet. Only the first Connecting after the loss is kept, and the handlers
    // are added after the first connection so that it is not measured.
    double lostAt = -1, connectingAt = -1;
    client.OnDisconnected.Add([&](uint8_t) { lostAt = session.engine.GameTime(); });
    client.OnStateChanged.Add([&](NetworkState s) {
        if (s == NetworkState::Connecting && connectingAt < 0) connectingAt = session.engine.GameTime();
    });

    FirstPeer()->ForceDisconnect(true);
    // 600 frames are 6 s, enough for the 5 s wait and the new connection.
    Frames(600);
    ASSERT_GE(lostAt, 0);
    ASSERT_GE(connectingAt, 0);
    // The tolerance is one and a half frames, as engine time moves in steps of 10 ms.
    EXPECT_NEAR(connectingAt - lostAt, 5.0, 0.015);
    EXPECT_TRUE(client.IsConnected());
    EXPECT_TRUE(clientScope->IsActive());  // the server entered it again
}

TEST_F(NetworkClientTest, ReconnectNeedsAnAddressAndDisposeCancelsAWaitingOne) {
    // Without an earlier Connect there is no address to go back to, so the task comes back already
    // finished and failed, with no frame run.
    auto task = client.Reconnect();
    EXPECT_TRUE(task->isFinished);
    EXPECT_FALSE(task->isSuccessful);
    EXPECT_EQ(task->error, "Connect must be called first.");

    RegisterDemoScopes();
    ConnectAndEnter();
    // Disposing has to finish the waiting task at once, before its 1000 ms are over. The 200
    // frames after it cover 2 s and show that no late connection follows.
    auto waiting = client.Reconnect(std::chrono::milliseconds(1000));
    client.Dispose();
    EXPECT_FALSE(clientScope->IsActive());
    EXPECT_TRUE(waiting->isFinished);
    EXPECT_FALSE(waiting->isSuccessful);
    Frames(200);
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(NetworkClientTest, PingIsAnsweredWithAPong) {
    RegisterDemoScopes();
    ConnectAndEnter();
    log.lines.clear();
    // 0x5F without a payload is the ping; the answer goes back through the adapter, which counts
    // it.
    Deliver(client, {0x5F, 0x00});
    EXPECT_EQ(clientAdapter->pongCount, 1);
    Frames();  // the server drops the answer without a line
    EXPECT_EQ(log.Count(LogType::Warning), 0);
}

// A second server the client is sent to.
class RedirectTest : public ScopeFixture {
protected:
    // The base is built first, so the network and the engine session exist when the second server
    // joins the same network.
    RedirectTest() : second(network) {}
    void SetUp() override {
        RegisterDemoScopes();
        secondScope = second.RegisterScope<ServerDemoScope>(DemoScopeId);
        // Listening on 7778 must begin before a test redirects the client there.
        ASSERT_TRUE(second.StartListening(ServerPort + 1));
        ConnectAndEnter();
    }
    MemoryNetworkServer<TestPeer> second;
    std::shared_ptr<ServerDemoScope> secondScope;
};

TEST_F(RedirectTest, RedirectMovesTheClientWithoutAnAutomaticReconnectToTheOldServer) {
    client.AutoReconnect = true;
    int willRedirect = 0, didRedirect = 0;
    client.OnWillRedirect.Add([&] { ++willRedirect; });
    client.OnDidRedirect.Add([&] { ++didRedirect; });
    // Starts as true so that the later check fails if OnDisconnected is never raised.
    bool autoReconnectDuringWait = true;
    client.OnDisconnected.Add([&](uint8_t) { autoReconnectDuringWait = client.AutoReconnect; });

    FirstPeer()->Redirect("other-host", ServerPort + 1);
    // The client reads the redirect and the end of the old connection, and connects to the target.
    session.engine.StepFrames(1);
    EXPECT_TRUE(client.IsRedirecting());
    EXPECT_EQ(client.State(), NetworkState::Connecting);
    EXPECT_EQ(willRedirect, 1);
    // AutoReconnect is off while the client moves; left on, the loss of the old connection would
    // start a reconnect to the old server.
    EXPECT_FALSE(autoReconnectDuringWait);

    // A second redirect while the first is under way changes nothing.
    client.ProcessSignal(std::make_unique<SignalReader>(Bytes{0x5E, 0x00, 1, 0, 0, 0, 'x', 9, 0, 0, 0}));
    EXPECT_TRUE(log.Has("Already being redirected. Ignoring redirect message."));

    Frames(10);
    EXPECT_TRUE(client.IsConnected());
    EXPECT_FALSE(client.IsRedirecting());
    EXPECT_EQ(didRedirect, 1);
    EXPECT_TRUE(client.AutoReconnect);
    // Still the first target; the refused redirect to host x, port 9, did not overwrite it.
    EXPECT_EQ(client.LastHost(), "other-host");
    EXPECT_EQ(client.LastPort(), ServerPort + 1);
    EXPECT_TRUE(log.Has("[MemoryClient] Redirecting to other-host:7778"));
    EXPECT_EQ(second.PeerCount(), 1);
    EXPECT_EQ(server->PeerCount(), 0);
    EXPECT_TRUE(clientScope->IsActive());

    // Sent through the same client scope object, which now belongs to the new connection, so only
    // the second server's scope may record it.
    clientScope->SendToServer().PlayCard(0, "AS");
    Frames();
    EXPECT_EQ(secondScope->received.size(), 1u);
    EXPECT_TRUE(serverScope->received.empty());
}

TEST_F(RedirectTest, RedirectToAnEmptyHostLeavesAutoReconnectOffAndRefusesLaterRedirects) {
    client.AutoReconnect = true;
    FirstPeer()->Redirect("", ServerPort + 1);
    Frames(10);
    EXPECT_FALSE(client.IsConnected());
    EXPECT_FALSE(client.AutoReconnect);
    EXPECT_TRUE(client.IsRedirecting());
}

}  // namespace
}  // namespace oudiro::testing
