#include "NetClientTestSupport.h"

#include <cstdlib>

#include "../messaging_net/NetTestSupport.h"
#include "appservices/FeltboxRemoteSettings.h"
#include "appservices/NetworkTime.h"
#include "gameserver/ServerScopes.h"
#include "messaging/CombinedNetworkServer.h"
#include "messaging/tcp/TcpNetworkServer.h"
#include "messaging/udp/UdpNetworkServer.h"

namespace oudiro::clienttest {
namespace {

// The transport comes from the remote setting useTcpStack (true: TCP, false: UDP).
class NetworkServiceTransportTest : public NetClientFixture, public ::testing::WithParamInterface<bool> {
protected:
    bool overTcp() const { return GetParam(); }
};

TEST_P(NetworkServiceTransportTest, ASignedInClientAuthenticatesAndEntersTheMatchmakerOnce) {
    StartServer();
    remote->values[FeltboxRemoteSettings::UseTcpStackKey] = overTcp();
    // An offset far off: the server's time (from this very clock) must bring it back to about zero.
    NetworkTime::SetServerTime(DateTime::FromUnixSeconds(0));
    HeadlessClient& c = SignedInClient(std::string("amal") + (overTcp() ? "t" : "u"));
    Connect(c);
    ASSERT_TRUE(FramesUntil([&] { return c.net->MatchmakerScope()->IsActive(); }));

    EXPECT_EQ(c.net->GetAdapterType(), overTcp() ? "TcpClientAdapter" : "UdpClientAdapter");
    EXPECT_EQ(c.matchmakerEntries, 1);
    EXPECT_EQ(c.connects, 1);
    EXPECT_TRUE(c.net->CommandScope()->IsActive());
    EXPECT_FALSE(c.net->AuthenticationScope()->IsActive());
    EXPECT_NE(c.net->CommandScope()->lastServerConstantsHash, 0);
    EXPECT_LT(std::abs(std::chrono::duration_cast<std::chrono::seconds>(NetworkTime::ServerOffset()).count()),
              60);
    auto peer = MatchmakerPeerOf(players.begin()->second.id);
    ASSERT_NE(peer, nullptr);
    EXPECT_TRUE(peer->IsAuthenticated());

    // The first connect's transport stays whatever the setting says later.
    remote->values[FeltboxRemoteSettings::UseTcpStackKey] = !overTcp();
    c.net->KeepAlive = false;
    c.net->Disconnect();
    ASSERT_TRUE(FramesUntil([&] { return !c.reasons.empty() && !c.net->IsConnected(); }));
    Connect(c);
    ASSERT_TRUE(FramesUntil([&] { return c.matchmakerEntries == 2; }));
    EXPECT_EQ(c.net->GetAdapterType(), overTcp() ? "TcpClientAdapter" : "UdpClientAdapter");
}

TEST_P(NetworkServiceTransportTest, ADropWithReasonZeroReconnectsOnceAfterHalfASecond) {
    StartServer();
    remote->values[FeltboxRemoteSettings::UseTcpStackKey] = overTcp();
    HeadlessClient& c = SignedInClient(std::string("badr") + (overTcp() ? "t" : "u"));
    Connect(c);
    ASSERT_TRUE(FramesUntil([&] { return c.net->MatchmakerScope()->IsActive(); }));

    double droppedAt = -1, reconnectingAt = -1;
    ScopedSubscription s1 =
        c.net->OnDisconnected.Add([&](std::uint8_t) { droppedAt = session.engine.GameTime(); });
    ScopedSubscription s2 = c.net->OnStateChanged.Add([&](NetworkState s) {
        if (s == NetworkState::Connecting && reconnectingAt < 0) reconnectingAt = session.engine.GameTime();
    });
    MatchmakerPeerOf(players.begin()->second.id)->ForceDisconnect(true);
    ASSERT_TRUE(FramesUntil([&] { return c.matchmakerEntries == 2; }));
    EXPECT_EQ(c.reasons, std::vector<std::uint8_t>{0});
    EXPECT_GE(reconnectingAt - droppedAt, 0.5 - 1e-6);
    Frames(120);  // two virtual seconds: nothing more
    EXPECT_EQ(c.connectAttempts, 2);
    EXPECT_EQ(c.connects, 2);
    EXPECT_EQ(FeltboxServer::Matchmaker()->Peers().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Transports, NetworkServiceTransportTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Tcp" : "Udp"; });

// Reasons 1, 2 and 3 are final: the service does not reconnect (KeepAlive stays true), nor after a
// drop with reason 0 once KeepAlive is cleared.
TEST_F(NetClientFixture, NoReconnectAfterReasonsOneTwoThreeOrWithoutKeepAlive) {
    StartServer();
    struct Case {
        std::string what;
        std::uint8_t reason;
    };
    HeadlessClient& first = SignedInClient("dana");
    for (const Case& k :
         std::vector<Case>{{"an old version", 1}, {"a wrong token", 2}, {"a second log-in", 3}}) {
        HeadlessClient* c = &first;
        if (k.reason == 1) Connect(first, "0.1");
        if (k.reason == 2) {
            auto account = std::make_shared<Account>(*first.cloud->AccountService()->currentAccount());
            account->authToken = "not-the-token";
            first.net->ConnectToMatchmaker(account, HostAddress("127.0.0.1", port), Version());
        }
        if (k.reason == 3) {
            Connect(first);
            ASSERT_TRUE(FramesUntil([&] { return first.net->MatchmakerScope()->IsActive(); })) << k.what;
            clients.push_back(std::make_unique<HeadlessClient>(backend->BaseUrl()));
            HeadlessClient& second = *clients.back();
            LogIn(second, "dana");
            Connect(second);
            ASSERT_TRUE(FramesUntil([&] { return second.net->MatchmakerScope()->IsActive(); })) << k.what;
        }
        ASSERT_TRUE(FramesUntil([&] { return !c->reasons.empty() && !c->net->IsConnected(); })) << k.what;
        EXPECT_EQ(c->reasons.back(), k.reason) << k.what;
        EXPECT_TRUE(c->net->KeepAlive);
        EXPECT_FALSE(c->net->WillReconnectAfterDisconnect(k.reason)) << k.what;
        int attempts = c->connectAttempts;
        Frames(90);  // 1.5 virtual seconds, three times the reconnect delay
        EXPECT_EQ(c->connectAttempts, attempts) << k.what;
        EXPECT_FALSE(c->net->IsConnected() || c->net->IsConnecting()) << k.what;
        c->reasons.clear();
    }

    HeadlessClient& second = *clients.back();
    EXPECT_TRUE(second.net->WillReconnectAfterDisconnect(0));
    second.net->KeepAlive = false;
    EXPECT_FALSE(second.net->WillReconnectAfterDisconnect(0));
    int attempts = second.connectAttempts;
    MatchmakerPeerOf(players["dana"].id)->ForceDisconnect(true);
    ASSERT_TRUE(FramesUntil([&] { return !second.reasons.empty(); }));
    Frames(90);
    EXPECT_EQ(second.connectAttempts, attempts);
}

// The matchmaker scope against the server's matchmaker: a start in a venue is accepted, a stop
// cancels it.
TEST_F(NetClientFixture, TheServersMatchmakerAcceptsAStartAndCancelsItOnStop) {
    StartServer();
    HeadlessClient& c = SignedInClient("ines");
    Connect(c);
    ClientMatchmakerScope& mm = *c.net->MatchmakerScope();
    ASSERT_TRUE(FramesUntil([&] { return mm.IsActive(); }));
    std::vector<MatchmakingResult> results;
    ScopedSubscription s =
        mm.OnMatchmakingResultReceived.Add([&](MatchmakingResult r) { results.push_back(r); });
    mm.StartMatchmaking(1);
    ASSERT_TRUE(FramesUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<MatchmakingResult>{MatchmakingResult::Success});
    EXPECT_TRUE(mm.isMatchmaking);
    mm.StopMatchmaking();
    ASSERT_TRUE(FramesUntil([&] { return results.size() == 2; }));
    EXPECT_EQ(results.back(), MatchmakingResult::Canceled);
    EXPECT_FALSE(mm.isMatchmaking);
}

// Each side refetches the backend constants when it learns that the other holds another hash.
TEST_F(NetClientFixture, TheConstantsHashIsExchangedBothWays) {
    StartServer();
    // The stand-in hides tokens from its recorder: both sides' fetches are counted together.
    auto fetches = [&] { return RequestsTo("api/trix/constants/"); };
    ASSERT_TRUE(FramesUntil([&] { return fetches() == 1; }));
    HeadlessClient& c = SignedInClient("hoda");
    Connect(c);
    ASSERT_TRUE(FramesUntil([&] { return c.net->MatchmakerScope()->IsActive(); }));
    ClientCommandScope& commands = *c.net->CommandScope();
    const std::int32_t first = commands.lastServerConstantsHash;
    ASSERT_NE(first, 0);
    // The client held none: it fetched them and now holds the server's.
    ASSERT_TRUE(FramesUntil([&] { return c.cloud->Extras()->constantsHash() == first; }));
    Frames(30);
    const int inStep = fetches();

    // New constants reach the client first: it tells the server, which fetches and announces them.
    backend->SetConstantsText(R"({"USER_DAILY_REWARD_AMOUNT": 7, "VERSION_VENUES": 9})");
    c.cloud->FetchConstantsThenCheckForUpdates(false);
    ASSERT_TRUE(FramesUntil([&] {
        return c.cloud->Extras()->constantsHash() != first &&
               commands.lastServerConstantsHash == c.cloud->Extras()->constantsHash();
    }));
    Frames(30);
    EXPECT_EQ(fetches(), inStep + 2);  // the client's, then the server's

    // Outside the scope an update is not announced.
    c.net->KeepAlive = false;
    c.net->Disconnect();
    ASSERT_TRUE(FramesUntil([&] { return !commands.IsActive(); }));
    backend->SetConstantsText(R"({"USER_DAILY_REWARD_AMOUNT": 8})");
    c.cloud->FetchConstantsThenCheckForUpdates(false);
    Frames(60);
    EXPECT_EQ(fetches(), inStep + 3);  // the client's only
}

// A stand-in for the matchmaker server that a match server sends its players to: it counts the
// connections and the authentications that reach it.
class RedirectTarget : public ServerAuthScope_Abstract {
public:
    std::vector<std::int32_t> authenticated;
    void Authenticate(std::int32_t userID, std::string, std::string) override {
        authenticated.push_back(userID);
    }
    void AuthenticateAdminDashboard(std::string) override {}
};

TEST_F(NetClientFixture, ARedirectEndsWithExactlyOneConnectionToTheNewServer) {
    StartServer({"-shard"});
    CombinedNetworkServer<FeltboxPeer> target(std::make_unique<TcpNetworkServer<FeltboxPeer>>(),
                                              std::make_unique<UdpNetworkServer<FeltboxPeer>>(UdpKey));
    int targetPort = FreePort();
    ASSERT_TRUE(target.StartListening(targetPort));
    auto scope = target.RegisterScope<RedirectTarget>(0);
    int targetConnections = 0;
    ScopedSubscription s1 = target.TcpServer().OnPeerConnected.Add([&](const auto&) { ++targetConnections; });
    ScopedSubscription s2 = target.UdpServer().OnPeerConnected.Add([&](const auto&) { ++targetConnections; });
    FeltboxServer::RemoteMatchmakerHostAddress = HostAddress("127.0.0.1", targetPort);

    nettest::LogRecorder log;
    HeadlessClient& c = SignedInClient("farah");
    Connect(c);
    ASSERT_TRUE(FramesUntil([&] { return scope->authenticated.size() == 1; }));
    Frames(120);  // two virtual seconds past the reconnect delay
    EXPECT_EQ(targetConnections, 1);
    EXPECT_EQ(scope->authenticated, std::vector<std::int32_t>{players["farah"].id});
    EXPECT_EQ(c.connects, 2);
    EXPECT_EQ(c.connectAttempts, 2);
    EXPECT_FALSE(c.net->IsRedirecting());
    EXPECT_EQ(c.net->LastPort(), targetPort);
    int secondConnects = 0;  // a reconnect of the service racing the redirect's own
    for (const auto& line : log.lines)
        secondConnects += line.text.find("Already connected or connecting") != std::string::npos;
    EXPECT_EQ(secondConnects, 0);
    c.net->Dispose();
}

// Without an account the connection is made but nothing is proved; a failed connect turns the
// messaging layer's own reconnect off even when a caller had turned it on.
TEST_F(NetClientFixture, ANullAccountSendsNothingAndAFailedConnectTurnsAutoReconnectOff) {
    StartServer();
    clients.push_back(std::make_unique<HeadlessClient>(backend->BaseUrl()));
    HeadlessClient& c = *clients.back();
    c.net->ConnectToMatchmaker(nullptr, HostAddress("127.0.0.1", port), Version());
    ASSERT_TRUE(FramesUntil([&] { return c.net->AuthenticationScope()->IsActive(); }));
    Frames(60);
    EXPECT_TRUE(c.net->AuthenticationScope()->IsActive());
    EXPECT_FALSE(c.net->CommandScope()->IsActive());
    ASSERT_EQ(FeltboxServer::Authenticator()->Peers().size(), 1u);
    EXPECT_FALSE(FeltboxServer::Authenticator()->Peers()[0]->authenticationPending);

    c.net->KeepAlive = false;
    c.net->Disconnect();
    ASSERT_TRUE(FramesUntil([&] { return !c.net->IsConnected() && !c.net->IsConnecting(); }));
    int failures = 0;
    ScopedSubscription s = c.net->OnConnectFailed.Add([&] { ++failures; });
    c.net->AutoReconnect = true;
    c.net->Connect("127.0.0.1", FreePort());  // nobody listens there
    ASSERT_TRUE(FramesUntil([&] { return failures == 1; }));
    EXPECT_FALSE(c.net->AutoReconnect);
    Frames(400);  // past the messaging layer's own 5 s delay
    EXPECT_EQ(failures, 1);
}

// The service in the registry: registered under its own type and enabled there; only the typed
// form makes a match scope.
TEST_F(NetClientFixture, TheServiceIsRegisteredUnderItsOwnTypeAndTheUntypedFormHasNoMatchScope) {
    clients.push_back(std::make_unique<HeadlessClient>(backend->BaseUrl()));
    EXPECT_EQ(ServiceRegistry::GetService<FeltboxNetworkService>(false), clients.back()->net);
    EXPECT_EQ(ServiceRegistry::GetService<TestNetworkService>(false), nullptr);
    EXPECT_NE(clients.back()->net->MatchScope(), nullptr);
    EXPECT_EQ(clients.back()->net->MatchScope().get(),
              clients.back()->net->FeltboxNetworkService::MatchScope().get());

    auto untyped = std::make_shared<FeltboxNetworkService>();
    EXPECT_THROW(untyped->InitializeBare(clients.back()->cloud), std::logic_error);
}

}  // namespace
}  // namespace oudiro::clienttest
