/*
 * Runs a real client against real servers on loopback and checks connecting, scope entry, signals,
 * promises, drops, reconnects and redirects. ServerSide opens a server for the chosen transport
 * stack and numbers its peers; the fixtures pair it with a NetworkClient whose adapter fits that
 * stack and record the client's events. Tests act on one end, pump frames until the effect shows
 * on the other, and only then compare. One fixture repeats its tests over four stacks, the other
 * repeats the redirects over several frame times.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AdapterTestSupport.h"
#include "DemoScopes.h"
#include "messaging/CombinedNetworkServer.h"
#include "messaging/NetworkClient.h"
#include "messaging/tcp/TcpClientAdapter.h"
#include "messaging/tcp/TcpNetworkServer.h"
#include "messaging/udp/UdpClientAdapter.h"
#include "messaging/udp/UdpNetworkServer.h"

namespace oudiro::nettest {
namespace {

// Shared by the UDP servers and UDP clients; the unreachable-target test gives its server a
// different key to have the client refused.
const std::string Key = "k3y-for-the-tests";

// The combined stacks differ on the server side only: the client still uses a plain TCP or UDP
// adapter.
enum class Stack { Tcp, Udp, CombinedOverTcp, CombinedOverUdp };

std::string StackName(const ::testing::TestParamInfo<Stack>& info) {
    switch (info.param) {
        case Stack::Tcp:
            return "Tcp";
        case Stack::Udp:
            return "Udp";
        case Stack::CombinedOverTcp:
            return "CombinedOverTcp";
        case Stack::CombinedOverUdp:
            return "CombinedOverUdp";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

// One listening server of the stack with the chat scope as its default, numbering its peers.
struct ServerSide {
    // Leaves port at 0 when no combined attempt succeeds, which is what the callers' check for a
    // port above 0 catches.
    explicit ServerSide(Stack stack) {
        std::vector<NetworkServer<NetPeer>*> transports;
        if (stack == Stack::Tcp) {
            auto tcp = std::make_unique<TcpNetworkServer<NetPeer>>();
            // Port 0 lets the system pick a free port. The number is known only after listening
            // starts, and is read before the move below empties tcp.
            tcp->StartListening(0);
            port = tcp->LocalPort();
            server = std::move(tcp);
            transports = {server.get()};
        } else if (stack == Stack::Udp) {
            auto udp = std::make_unique<UdpNetworkServer<NetPeer>>(Key);
            udp->StartListening(0);
            port = udp->LocalPort();
            server = std::move(udp);
            transports = {server.get()};
        } else {
            // Both transports on one port number: take a free TCP port and try it for UDP as well.
            for (int attempt = 0; attempt < 10 && port == 0; ++attempt) {
                // Each attempt builds a new pair; one that fails is destroyed at the end of its
                // pass instead of being told to listen again.
                auto combined = std::make_unique<CombinedNetworkServer<NetPeer>>(
                    std::make_unique<TcpNetworkServer<NetPeer>>(),
                    std::make_unique<UdpNetworkServer<NetPeer>>(Key));
                // The number is free only at the moment of the check, since the probing socket is
                // closed again before the server listens. Both halves are therefore asked
                // afterwards whether they really opened.
                int candidate = UnusedTcpPort();
                combined->StartListening(candidate);
                if (combined->TcpServer().IsListening() && combined->UdpServer().IsListening()) {
                    port = candidate;
                    // These pointers stay valid after the move: it hands over ownership, and the
                    // combined server itself stays where it is.
                    transports = {&combined->TcpServer(), &combined->UdpServer()};
                    server = std::move(combined);
                } else {
                    // Another test took the port meanwhile, for TCP or UDP: that side's error line is
                    // expected.
                    ++failedPortAttempts;
                }
            }
        }
        // Peers are numbered at the transports, so both halves of a combined server share one
        // count: 1 for the first peer, 2 for the next, whichever transport it came by. The handler
        // holds this, so a ServerSide must stay where it was built.
        for (auto* t : transports)
            subs.emplace_back(
                t->OnPeerConnected.Add([this](const std::shared_ptr<NetPeer>& p) { p->tag = ++peersMade; }));
        scope = server->RegisterScope<ServerChatScope>(ChatScopeId);
    }

    // Attempts on a port number taken by another test between its pick and the listen, since the
    // last test ended.
    static inline int failedPortAttempts = 0;

    std::unique_ptr<NetworkServer<NetPeer>> server;
    std::shared_ptr<ServerChatScope> scope;
    int port = 0;
    // Never goes down, unlike PeerCount, so it also reveals a connection that came and went.
    int peersMade = 0;
    // Declared last and so destroyed first, while the server and the counter used by the handlers
    // still exist.
    std::vector<ScopedSubscription> subs;
};

// Besides its own checks, each test here fails in TearDown when an unexpected error or exception
// was logged.
class ScopeOverNetworkTest : public AdapterFixture, public ::testing::WithParamInterface<Stack> {
protected:
    ScopeOverNetworkTest() : first(GetParam()) {
        bool overUdp = GetParam() == Stack::Udp || GetParam() == Stack::CombinedOverUdp;
        if (overUdp)
            client.SetAdapter(std::make_unique<UdpClientAdapter>(Key));
        else
            client.SetAdapter(std::make_unique<TcpClientAdapter>());
        clientScope = client.RegisterScope<ClientChatScope>(ChatScopeId);
        // The game time is noted inside the event, so that the reconnect delay is measured from
        // the drop and not from the later frame on which a test notices it.
        subs.emplace_back(client.OnDisconnected.Add([this](uint8_t reason) {
            disconnects.push_back(reason);
            disconnectedAt = session.engine.GameTime();
        }));
    }
    // A fatal assertion returns from its function and cannot be used in a constructor, so the port
    // is checked here.
    void SetUp() override { ASSERT_GT(first.port, 0); }
    // Runs before the fixture's members are destroyed, so lines logged by their destruction are
    // not examined.
    void TearDown() override {
        // A failed attempt logs at most one line for each transport.
        int portLines = 2 * ServerSide::failedPortAttempts;
        // The count is static and would otherwise excuse port errors in the next test.
        ServerSide::failedPortAttempts = 0;
        for (auto& line : log.lines) {
            const bool portTaken = line.text.find("Cannot open UDP port") != std::string::npos ||
                                   line.text.find("Cannot listen on port") != std::string::npos;
            // Each excused line uses up one allowance: after one failed attempt two port lines
            // pass, and a third is reported as an error.
            if (portLines > 0 && portTaken) {
                --portLines;
                continue;
            }
            EXPECT_TRUE(line.kind != LogType::Error && line.kind != LogType::Exception) << line.text;
        }
    }

    // Waits for both ends, since the client and the server may see the entry on different frames.
    void ConnectAndEnter(ServerSide& side) {
        client.Connect("127.0.0.1", side.port);
        ASSERT_TRUE(FramesUntil([&] { return clientScope->IsActive() && side.scope->Peers().size() == 1; }));
    }

    // The server is declared before the client, so the client is destroyed first.
    ServerSide first;
    NetworkClient client;
    std::shared_ptr<ClientChatScope> clientScope;
    std::vector<uint8_t> disconnects;
    double disconnectedAt = 0.0;
    std::vector<ScopedSubscription> subs;
};

TEST_P(ScopeOverNetworkTest, ConnectsEntersTheDefaultScopeAndExchangesSignalsAndAPromise) {
    ConnectAndEnter(first);
    EXPECT_EQ(clientScope->channel(), ScopeChannel(-32768));

    // One call tests both directions: the server notes the text, then sends Said back. Once the
    // client has heard it, the server's list needs no wait of its own.
    clientScope->SendToServer().Say("hello");
    ASSERT_TRUE(FramesUntil([&] { return clientScope->heard.size() == 1; }));
    EXPECT_EQ(first.scope->heard, std::vector<std::string>{"hello"});
    EXPECT_EQ(clientScope->heard[0], "1: hello");

    EchoRecord echo;
    // The answer arrives on a later frame and is copied into echo, whose count of 0 turns to 1
    // with the server's first answer.
    clientScope->SendToServer().GetEcho()->OnReceive([&](const EchoRecord& r) { echo = r; });
    ASSERT_TRUE(FramesUntil([&] { return echo.count == 1; }));
    EXPECT_EQ(echo.text, "echo from the server");
}

TEST_P(ScopeOverNetworkTest, TheClientSeesTheServerDropItAndReconnectsByItself) {
    client.AutoReconnect = true;
    ConnectAndEnter(first);
    first.scope->Peers()[0]->ForceDisconnect(true);
    ASSERT_TRUE(FramesUntil([&] { return disconnects.size() == 1; }));
    // A drop without a message is reported with reason 0.
    EXPECT_EQ(disconnects[0], 0);
    EXPECT_FALSE(clientScope->IsActive());
    EXPECT_EQ(client.State(), NetworkState::Offline);
    // The server's own count gets a separate wait, as the client may learn of the drop first.
    ASSERT_TRUE(FramesUntil([&] { return first.server->PeerCount() == 0; }));

    // Five seconds of game time after the drop the client is back in its scope as a new peer.
    // The wait is counted from the disconnect itself; the margin absorbs summed frame times.
    ASSERT_TRUE(FramesUntil([&] { return clientScope->IsActive(); }, std::chrono::milliseconds(15000)));
    // With frames of 0.01 s the delay takes about 500 of them. Each costs at least 1 ms of real
    // sleep, so the 15 s limit above is real time with room to spare.
    EXPECT_GE(session.engine.GameTime() - disconnectedAt, 5.0 - 1e-6);
    ASSERT_TRUE(FramesUntil([&] { return first.scope->Peers().size() == 1; }));
    // The server made a new peer object for the returning client, and the count went on from 1.
    EXPECT_EQ(first.scope->Peers()[0]->tag, 2);
    clientScope->SendToServer().Say("back");
    ASSERT_TRUE(FramesUntil([&] { return clientScope->heard.size() == 1; }));
    EXPECT_EQ(clientScope->heard[0], "2: back");
}

TEST_P(ScopeOverNetworkTest, ADisconnectReasonReachesTheClientWhichClosesTheConnection) {
    ConnectAndEnter(first);
    // A value other than 0 shows that the reason travelled to the client, since a plain drop
    // reports 0.
    first.scope->Peers()[0]->DisconnectWithMessage(3);
    ASSERT_TRUE(FramesUntil([&] { return disconnects.size() == 1 && first.server->PeerCount() == 0; }));
    EXPECT_EQ(disconnects[0], 3);
    EXPECT_EQ(client.State(), NetworkState::Offline);
}

TEST_P(ScopeOverNetworkTest, ARedirectMovesTheClientToASecondServer) {
    // Uses the same stack as the first server, because the client keeps its adapter through the
    // redirect.
    ServerSide second(GetParam());
    ASSERT_GT(second.port, 0);
    int redirected = 0;
    subs.emplace_back(client.OnDidRedirect.Add([&] { ++redirected; }));
    ConnectAndEnter(first);
    first.scope->Peers()[0]->Redirect("127.0.0.1", second.port);
    // An active scope alone would prove nothing, as it is active on the first server too; the
    // redirect event tells the two apart.
    ASSERT_TRUE(FramesUntil([&] { return redirected == 1 && clientScope->IsActive(); }));
    ASSERT_TRUE(
        FramesUntil([&] { return second.scope->Peers().size() == 1 && first.server->PeerCount() == 0; }));
    EXPECT_EQ(client.LastPort(), second.port);
    clientScope->SendToServer().Say("moved");
    ASSERT_TRUE(FramesUntil([&] { return second.scope->heard.size() == 1; }));
    // Checked only after the second server has the text, so the message has had its chance to go
    // astray.
    EXPECT_TRUE(first.scope->heard.empty());
}

// The game's network service reconnects 500 ms after every drop during a redirect, so a second
// connect reaches a client that is connected already; it must neither drop that connection nor
// open a second one.
TEST_P(ScopeOverNetworkTest, AConnectWhileConnectedKeepsTheConnection) {
    ConnectAndEnter(first);
    client.Reconnect();
    clientScope->SendToServer().Say("still here");
    ASSERT_TRUE(FramesUntil([&] { return clientScope->heard.size() == 1; }));
    // Gives a late drop or a second connection time to show before the counts are compared.
    for (int i = 0; i < 50; ++i) Tick();
    EXPECT_EQ(clientScope->heard[0], "1: still here");
    // Would be 2 after a second connection, even one that had already closed again.
    EXPECT_EQ(first.peersMade, 1);
    EXPECT_EQ(first.server->PeerCount(), 1);
    EXPECT_TRUE(disconnects.empty());
    EXPECT_TRUE(client.IsConnected());
    EXPECT_FALSE(log.HasPrefix("[Wirefold] Failed to enter scope."));
}

// A TCP adapter tears itself down when its connection is lost; Dispose must still stop the reconnect
// that the loss started.
TEST_P(ScopeOverNetworkTest, DisposeCancelsTheReconnectThatALostConnectionStarted) {
    client.AutoReconnect = true;
    // Short, so that the wait of more than 1.0 s of game time below covers the delay three times
    // over.
    client.AutoReconnectDelay = std::chrono::milliseconds(300);
    ConnectAndEnter(first);
    first.scope->Peers()[0]->ForceDisconnect(true);
    ASSERT_TRUE(FramesUntil([&] { return disconnects.size() == 1; }));
    client.Dispose();
    double disposedAt = session.engine.GameTime();
    ASSERT_TRUE(FramesUntil([&] { return session.engine.GameTime() - disposedAt > 1.0; }));
    // Game time can run ahead of real time; these pauses give the transports' threads at least 100
    // ms to deliver a connection.
    for (int i = 0; i < 20; ++i) {
        Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(first.peersMade, 1);
    EXPECT_EQ(client.State(), NetworkState::Offline);
    int connects = 0;
    // Adds 1 for each matching line. The single one expected is from ConnectAndEnter; an attempt
    // that never reached the server would be missed by peersMade but counted here.
    for (auto& line : log.lines) connects += line.text.find("Client connecting to") != std::string::npos;
    EXPECT_EQ(connects, 1);
}

INSTANTIATE_TEST_SUITE_P(Stacks, ScopeOverNetworkTest,
                         ::testing::Values(Stack::Tcp, Stack::Udp, Stack::CombinedOverTcp,
                                           Stack::CombinedOverUdp),
                         StackName);

// A redirect connects to its target once the old connection has ended, whatever the frame time: the
// old end is reported once, the client never claims a connection while it connects, and a target
// that cannot be reached is a failed connection, retried when the client asks for that.
struct RedirectCase {
    Stack stack;
    // The game time one frame advances, whatever real time it takes.
    double frameSeconds;
};

// Records every state change as well, so that a test can compare the whole sequence and not just
// the end state.
class RedirectAtAnyFrameTimeTest : public AdapterFixture, public ::testing::WithParamInterface<RedirectCase> {
protected:
    RedirectAtAnyFrameTimeTest() : first(GetParam().stack) {
        session.clock.SetDeltaTime(GetParam().frameSeconds);
        // Only the plain Tcp and Udp stacks are among this fixture's cases, so one comparison
        // picks the adapter.
        if (GetParam().stack == Stack::Udp)
            client.SetAdapter(std::make_unique<UdpClientAdapter>(Key));
        else
            client.SetAdapter(std::make_unique<TcpClientAdapter>());
        clientScope = client.RegisterScope<ClientChatScope>(ChatScopeId);
        subs.emplace_back(
            client.OnDisconnected.Add([this](uint8_t reason) { disconnects.push_back(reason); }));
        subs.emplace_back(client.OnStateChanged.Add([this](NetworkState s) { states.push_back(s); }));
        subs.emplace_back(client.OnConnectFailed.Add([this] { ++failures; }));
        subs.emplace_back(client.OnDidRedirect.Add([this] { ++redirected; }));
    }
    void SetUp() override {
        ASSERT_GT(first.port, 0);
        client.Connect("127.0.0.1", first.port);
        ASSERT_TRUE(FramesUntil([&] { return clientScope->IsActive() && first.scope->Peers().size() == 1; }));
        // Forgets the states of the first connection, leaving the tests only those that follow the
        // redirect.
        states.clear();
    }

    ServerSide first;
    NetworkClient client;
    std::shared_ptr<ClientChatScope> clientScope;
    std::vector<uint8_t> disconnects;
    std::vector<NetworkState> states;
    int failures = 0, redirected = 0;
    std::vector<ScopedSubscription> subs;
};

TEST_P(RedirectAtAnyFrameTimeTest, TheOldConnectionEndsOnceBeforeTheTargetIsConnected) {
    ServerSide second(GetParam().stack);
    ASSERT_GT(second.port, 0);
    first.scope->Peers()[0]->Redirect("127.0.0.1", second.port);
    ASSERT_TRUE(FramesUntil(
        [&] { return redirected == 1 && clientScope->IsActive() && second.scope->Peers().size() == 1; }));
    // Exactly one entry: neither the server's closing nor the client's own adds a second report.
    EXPECT_EQ(disconnects, std::vector<uint8_t>{0});
    // The whole list is compared, so a Connected reported too early, or a second Offline, fails
    // the test.
    EXPECT_EQ(states, (std::vector<NetworkState>{NetworkState::Offline, NetworkState::Connecting,
                                                 NetworkState::Connected}));
    EXPECT_FALSE(client.IsRedirecting());
    EXPECT_EQ(failures, 0);
    ASSERT_TRUE(FramesUntil([&] { return first.server->PeerCount() == 0; }));
    clientScope->SendToServer().Say("moved");
    ASSERT_TRUE(FramesUntil([&] { return second.scope->heard.size() == 1; }));
}

TEST_P(RedirectAtAnyFrameTimeTest, ATargetThatCannotBeReachedIsAFailedConnectionAndIsRetried) {
    client.AutoRetryFailedConnection = true;
    client.AutoReconnectDelay = std::chrono::milliseconds(200);
    // Over UDP a server with another key refuses at once; over TCP nobody listens.
    std::unique_ptr<UdpNetworkServer<NetPeer>> refusing;
    // Enough for TCP, where connecting to a port without a listener fails; the UDP case replaces
    // it.
    int target = UnusedTcpPort();
    if (GetParam().stack == Stack::Udp) {
        refusing = std::make_unique<UdpNetworkServer<NetPeer>>("another-key-00000");
        refusing->RegisterScope<ServerChatScope>(ChatScopeId);
        ASSERT_TRUE(refusing->StartListening(0));
        target = refusing->LocalPort();
    }
    first.scope->Peers()[0]->Redirect("127.0.0.1", target);
    // The first failure is the redirect's own attempt; the second can only come from a retry.
    ASSERT_TRUE(FramesUntil([&] { return failures >= 2; }));
    // Failed attempts are counted by OnConnectFailed and add no disconnect to that of the old
    // connection.
    EXPECT_EQ(disconnects, std::vector<uint8_t>{0});
    // The redirect stays open until a connection is made, and the retries keep aiming at the
    // target rather than the first server.
    EXPECT_TRUE(client.IsRedirecting());
    EXPECT_EQ(client.LastPort(), target);
    EXPECT_FALSE(client.IsConnected());
}

// Whole milliseconds keep a decimal point out of the test name, where it is not allowed. Adding
// 0.5 rounds instead of cutting: 0.05 gives 50.5 and so "50", even if the product falls slightly
// short of 50.
std::string RedirectCaseText(const RedirectCase& c) {
    return std::string(c.stack == Stack::Udp ? "Udp" : "Tcp") + "At" +
           std::to_string(static_cast<int>(c.frameSeconds * 1000 + 0.5)) + "ms";
}
// GoogleTest finds this through the namespace of RedirectCase and uses it in messages in place of
// a dump of the bytes.
void PrintTo(const RedirectCase& c, std::ostream* os) {
    *os << RedirectCaseText(c);
}
std::string RedirectCaseName(const ::testing::TestParamInfo<RedirectCase>& info) {
    return RedirectCaseText(info.param);
}

// Stack and frame time together make each name unique, as the suite requires: TcpAt10ms up to
// UdpAt100ms.
INSTANTIATE_TEST_SUITE_P(FrameTimes, RedirectAtAnyFrameTimeTest,
                         ::testing::Values(RedirectCase{Stack::Tcp, 0.01}, RedirectCase{Stack::Tcp, 0.05},
                                           RedirectCase{Stack::Tcp, 0.1}, RedirectCase{Stack::Udp, 0.01},
                                           RedirectCase{Stack::Udp, 0.05}, RedirectCase{Stack::Udp, 0.1}),
                         RedirectCaseName);

}  // namespace
}  // namespace oudiro::nettest
