/*
 * Runs a game server on loopback and connects test clients to it, to check who is let in, which
 * scopes they reach and which reason a refused client is given. The parameterised tests go over
 * TCP and UDP in turn against a server started in the set-up; the others start their own, often
 * with command-line arguments. Time moves by pumping frames: a test connects, waits with
 * FramesUntil for a condition, then reads the client's scopes and the server's. The server's
 * scopes are reached through static accessors of FeltboxServer, so the tests look at one running
 * server at a time. Faults injected in the backend, and the requests it recorded, show what the
 * server asked and when.
 */
#include "ServerTestSupport.h"

#include <algorithm>

#include "runtime/Routine.h"

namespace oudiro::servertest {
namespace {

// Used both to inject faults and to count requests, so the two refer to the same backend call.
constexpr const char* CurrentUserPath = "api/account/user/current/";

// The parameter is true for UDP and false for TCP. The server is already running, without extra
// arguments, when a test body begins; tests that need other arguments use ServerFixture directly.
class AuthenticationTest : public ServerFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        StartServer();
    }
    bool overUdp() const { return GetParam(); }
};

TEST_P(AuthenticationTest, APlayerIsPlacedInTheCommandAndMatchmakerScopesInOrder) {
    // The transport is part of the name ("layla0" over TCP, "layla1" over UDP), so the two runs of
    // a test do not share a player name.
    Player layla = NewPlayer("layla" + std::to_string(overUdp()));
    TestClient c(overUdp(), layla.id, layla.token, Version());
    c.client.Connect("127.0.0.1", port);
    ASSERT_TRUE(FramesUntil([&] { return c.matchmaker->IsActive(); }));
    // The order matters: the client enters the command scope while it is still in the
    // authentication scope, gets the constants hash and the server time there, and leaves
    // authentication before it enters the matchmaker.
    EXPECT_EQ(c.log.events, (std::vector<std::string>{"enter auth", "enter command", "VerifyConstantsHash",
                                                      "SetServerTime", "exit auth", "enter matchmaker"}));
    EXPECT_TRUE(c.commands->IsActive());
    EXPECT_FALSE(c.auth->IsActive());
    EXPECT_NE(c.auth->serverTime & (std::int64_t(1) << 63), 0);  // a local-time value

    auto* mm = FeltboxServer::Matchmaker();
    ASSERT_EQ(mm->Peers().size(), 1u);
    const auto& peer = mm->Peers()[0];
    EXPECT_TRUE(peer->IsAuthenticated());
    EXPECT_EQ(peer->profile->userID(), layla.id);
    EXPECT_EQ(peer->user()->userName(), peer->profile->friendlyUserName());
    // Two calls give the same object: the user is kept with the peer, not built anew per call.
    EXPECT_EQ(peer->user().get(), peer->user().get());
    EXPECT_EQ(FeltboxServer::Commands()->Peers().size(), 1u);
    EXPECT_TRUE(FeltboxServer::Authenticator()->Peers().empty());
}

TEST_P(AuthenticationTest, AnOldVersionIsRefusedWithReasonOneBeforeTheBackendIsAsked) {
    Player omar = NewPlayer("omar" + std::to_string(overUdp()));
    // Drops what was recorded up to here, so the count of 0 below speaks for this connection
    // alone.
    backend->ClearRecordedRequests();
    TestClient c(overUdp(), omar.id, omar.token, "0.1");
    c.client.Connect("127.0.0.1", port);
    ASSERT_TRUE(FramesUntil([&] { return !c.reasons.empty(); }));
    EXPECT_EQ(c.reasons[0], 1);
    EXPECT_EQ(RequestsTo(CurrentUserPath), 0);
    EXPECT_TRUE(FeltboxServer::Commands()->Peers().empty());
}

// The id and the token must belong together: b's token is valid, but fails when it is sent with
// a's id. The token with a line break starts with a's valid token and must be refused as a whole.
// The four cases share reason 2, and no peer may be left in the command or matchmaker scope.
TEST_P(AuthenticationTest, AWrongTokenOrAnotherUsersTokenIsReasonTwoAndPlacesNothing) {
    std::string suffix = std::to_string(overUdp());
    Player a = NewPlayer("nadia" + suffix);
    Player b = NewPlayer("karim" + suffix);
    struct Case {
        std::string what;
        std::int32_t id;
        std::string token;
    };
    for (const Case& k : std::vector<Case>{{"unknown token", a.id, "not-a-token-of-anyone"},
                                           {"another user's token", a.id, b.token},
                                           {"a token with a line break", a.id, a.token + "\r\nX: y"},
                                           {"an empty token", a.id, ""}}) {
        // A new client per case starts with an empty list of reasons, so reasons[0] belongs to
        // this case.
        TestClient c(overUdp(), k.id, k.token, Version());
        c.client.Connect("127.0.0.1", port);
        ASSERT_TRUE(FramesUntil([&] { return !c.reasons.empty(); })) << k.what;
        EXPECT_EQ(c.reasons[0], 2) << k.what;
        EXPECT_FALSE(c.commands->IsActive()) << k.what;
        EXPECT_TRUE(FeltboxServer::Commands()->Peers().empty()) << k.what;
        EXPECT_TRUE(FeltboxServer::Matchmaker()->Peers().empty()) << k.what;
    }
}

// A backend that cannot tell (no answer, a failure of its own, too busy) says nothing of the token:
// the connection asks it nothing more and closes without a reason when its 20 s run out (on the
// virtual clock), so the client connects again, and the next try gets in.
TEST_P(AuthenticationTest, ABackendThatFailsClosesWithoutAReasonAndTheNextTryGetsIn) {
    std::string suffix = std::to_string(overUdp());
    // One row per way to fail. With a count of 1 a second request would succeed and let the client
    // in, so these rows also show that the server does not ask again. The row without an answer
    // has a count of 100, more than the tries made, so no try gets through; its status of 0 is not
    // used as an answer.
    struct Case {
        std::string what;
        bool profile;  // the profile's request fails, not the user's
        localbackend::FaultKind kind;
        int status;
        int count;
    };
    int n = 0;
    for (const Case& k : std::vector<Case>{
             {"the user: 503", false, localbackend::FaultKind::Status, 503, 1},
             {"the user: 429", false, localbackend::FaultKind::Status, 429, 1},
             {"the user: no answer, every try", false, localbackend::FaultKind::NoAnswer, 0, 100},
             {"the user: a success that is not a user", false, localbackend::FaultKind::NonJsonBody, 200, 1},
             {"the profile: 500", true, localbackend::FaultKind::Status, 500, 1}}) {
        // A fresh player per row, such as "hala0x0" and "hala0x1" over TCP. The profile's path
        // contains the player's id, so it can be built only after the player exists.
        Player p = NewPlayer("hala" + suffix + "x" + std::to_string(n++));
        const std::string path = k.profile ? "api/v2/trix/trixprofile/" + std::to_string(p.id) + "/"
                                           : std::string(CurrentUserPath);
        backend->InjectFault(
            {.method = "GET", .path = path, .count = k.count, .kind = k.kind, .status = k.status});
        {
            // The inner block destroys the refused client before the next try starts, so the two
            // never compete for the same user.
            TestClient c(overUdp(), p.id, p.token, Version());
            c.client.Connect("127.0.0.1", port);
            ASSERT_TRUE(FramesUntil([&] { return !c.reasons.empty(); })) << k.what;
            // Reason 0 stands for a close without a reason; 2 would blame the token, which is
            // valid here.
            EXPECT_EQ(c.reasons[0], 0) << k.what;
            EXPECT_FALSE(c.commands->IsActive()) << k.what;
            EXPECT_TRUE(FeltboxServer::Commands()->Peers().empty()) << k.what;
        }
        // Faults with uses left, as in the row with a count of 100, would otherwise hit the next
        // try too.
        backend->ClearFaults();
        TestClient again(overUdp(), p.id, p.token, Version());
        again.client.Connect("127.0.0.1", port);
        ASSERT_TRUE(FramesUntil([&] { return again.matchmaker->IsActive(); })) << k.what;
        EXPECT_TRUE(again.reasons.empty()) << k.what;
    }
}

TEST_P(AuthenticationTest, TheSameUserTwiceDropsTheFirstConnectionWithReasonThree) {
    Player p = NewPlayer("rania" + std::to_string(overUdp()));
    TestClient first(overUdp(), p.id, p.token, Version());
    first.client.Connect("127.0.0.1", port);
    ASSERT_TRUE(FramesUntil([&] { return first.matchmaker->IsActive(); }));
    // The second connection takes the other transport, so the rule is shown to hold per user
    // across TCP and UDP, not per transport.
    TestClient second(!overUdp(), p.id, p.token, Version());
    second.client.Connect("127.0.0.1", port);
    ASSERT_TRUE(FramesUntil([&] { return second.matchmaker->IsActive() && !first.reasons.empty(); }));
    EXPECT_EQ(first.reasons[0], 3);
    EXPECT_TRUE(second.reasons.empty());
    // The first client can learn its reason before the server has taken its peer out of the
    // matchmaker, so the count needs a wait of its own.
    ASSERT_TRUE(FramesUntil([&] { return FeltboxServer::Matchmaker()->Peers().size() == 1; }));
    EXPECT_EQ(FeltboxServer::Commands()->Peers().size(), 1u);
}

// The user is already connected once. If the abandoned attempt were carried through, it would push
// the first connection out with reason 3, so the first connection staying in place is the sign
// that the late answer had no effect.
TEST_P(AuthenticationTest, APeerThatLeavesBeforeItsProfileArrivesEndsTheAttemptQuietly) {
    Player p = NewPlayer("yara" + std::to_string(overUdp()));
    TestClient first(overUdp(), p.id, p.token, Version());
    first.client.Connect("127.0.0.1", port);
    ASSERT_TRUE(FramesUntil([&] { return first.matchmaker->IsActive(); }));
    backend->InjectFault({.method = "GET",
                          .path = CurrentUserPath,
                          .count = 1,
                          .kind = localbackend::FaultKind::Delay,
                          .delayMs = 600});
    // Cleared after the first log-in, so the counts at the end cover the second attempt alone: one
    // request for the user and none for the profile.
    backend->ClearRecordedRequests();
    {
        TestClient second(!overUdp(), p.id, p.token, Version());
        second.client.Connect("127.0.0.1", port);
        // Waits until the peer's authentication is pending, so that the disconnect falls between
        // the server's request and the delayed answer.
        ASSERT_TRUE(FramesUntil([&] {
            return !FeltboxServer::Authenticator()->Peers().empty() &&
                   FeltboxServer::Authenticator()->Peers()[0]->authenticationPending;
        }));
        second.client.Disconnect();
        ASSERT_TRUE(FramesUntil([&] { return FeltboxServer::Authenticator()->Peers().empty(); }));
    }
    ASSERT_TRUE(FramesUntil([&] { return RequestsTo(CurrentUserPath) == 1; }));
    Frames(800);  // well past the delayed answer
    EXPECT_TRUE(first.reasons.empty());
    EXPECT_TRUE(first.matchmaker->IsActive());
    EXPECT_EQ(FeltboxServer::Matchmaker()->Peers().size(), 1u);
    // The profile is asked for after the user; with the peer gone, the attempt ends before that
    // step.
    EXPECT_EQ(RequestsTo("api/v2/trix/trixprofile/" + std::to_string(p.id) + "/"), 0);
}

TEST_P(AuthenticationTest, TheDashboardWithAPlayersTokenIsClosed) {
    Player p = NewPlayer("sami" + std::to_string(overUdp()));
    TestClient c(overUdp(), p.id, p.token, Version());
    // Replaces what the client sends on entering the authentication scope, so it must be set
    // before Connect. The player's token is offered as the dashboard's token in place of a normal
    // log-in.
    c.auth->onEnter = [&] { c.auth->SendToServer().AuthenticateAdminDashboard(p.token); };
    c.client.Connect("127.0.0.1", port);
    ASSERT_TRUE(FramesUntil([&] { return !c.reasons.empty(); }));
    EXPECT_EQ(c.reasons[0], 0);
    EXPECT_FALSE(c.commands->IsActive());
}

// The generator turns the parameter into a suffix, so runs are listed as ".../Tcp" and ".../Udp".
INSTANTIATE_TEST_SUITE_P(Transports, AuthenticationTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Udp" : "Tcp"; });

// A peer that asks the command scope with another hash makes the server fetch its constants again;
// its own hash does not.
// On the virtual clock: silent connections over both transports are closed 20 s after they came,
// while a player who authenticated in time stays.
TEST_F(ServerFixture, AConnectionThatDoesNotAuthenticateWithinTwentySecondsIsClosed) {
    StartServer();
    Player zaid = NewPlayer("zaid");
    TestClient silentTcp(false, 0, "", Version());
    TestClient silentUdp(true, 0, "", Version());
    // Without a handler these clients enter the authentication scope and send nothing.
    silentTcp.auth->onEnter = silentUdp.auth->onEnter = nullptr;
    TestClient prompt(false, zaid.id, zaid.token, Version());
    for (TestClient* c : {&silentTcp, &silentUdp, &prompt}) c->client.Connect("127.0.0.1", port);
    auto* auth = FeltboxServer::Authenticator();
    // Once the prompt player is in the matchmaker, the two peers left in authentication are the
    // silent ones.
    ASSERT_TRUE(FramesUntil([&] { return auth->Peers().size() == 2 && prompt.matchmaker->IsActive(); }));
    // Takes the earlier entry of the two, as each peer's time runs from its own entry. With
    // entries at 1.0 and 1.2, first becomes 1.0 and the limit is due at 21.0.
    float first = Routine::currentTime();
    for (const auto& p : auth->Peers()) first = std::min(first, p->enteredAuthAt);

    // Just under the limit both must still be there, which rules out a sweep that comes too early.
    ASSERT_TRUE(FramesUntil([&] { return Routine::currentTime() - first > 19.8f; }, 20000));
    EXPECT_EQ(auth->Peers().size(), 2u);
    ASSERT_TRUE(FramesUntil([&] { return auth->Peers().empty(); }, 4000));
    // The sweep closes them on the first frame past 20 s; leaving the scope waits on the
    // transports, which a loaded machine spreads over more frames.
    EXPECT_LT(Routine::currentTime() - first, 21.5f);
    EXPECT_TRUE(FramesUntil([&] { return !silentTcp.reasons.empty() && !silentUdp.reasons.empty(); }));
    EXPECT_TRUE(prompt.reasons.empty());
    EXPECT_TRUE(prompt.matchmaker->IsActive());
    EXPECT_EQ(FeltboxServer::Matchmaker()->Peers().size(), 1u);
}

TEST_F(ServerFixture, AClientWithOtherConstantsMakesTheServerRefetchOnce) {
    StartServer();
    // The fetch at the start must have been made before requests are compared, as the counts below
    // build on this 1. The 20 frames after it give the answer time to arrive.
    ASSERT_TRUE(
        FramesUntil([&] { return RequestsTo("api/trix/constants/") == 1 && FeltboxServer::Commands(); }));
    Frames(20);
    Player p = NewPlayer("hala");
    TestClient c(false, p.id, p.token, Version());
    c.client.Connect("127.0.0.1", port);
    ASSERT_TRUE(FramesUntil([&] { return c.matchmaker->IsActive(); }));
    // The server sends its hash once on entry to the command scope; that is the value the client
    // gives back below.
    ASSERT_EQ(c.commands->hashes.size(), 1u);
    std::int32_t serverHash = c.commands->hashes[0];
    EXPECT_NE(serverHash, 0);
    c.commands->SendToServer().VerifyConstantsHash(serverHash);
    // Gives a wrong refetch time to show before the count is checked.
    Frames(50);
    EXPECT_EQ(RequestsTo("api/trix/constants/"), 1);
    c.commands->SendToServer().VerifyConstantsHash(serverHash + 1);
    ASSERT_TRUE(FramesUntil([&] { return RequestsTo("api/trix/constants/") == 2; }));

    // Other hashes, from this client and another, every frame for a while: one shared fetch at most
    // (and perhaps the periodic refresh), not one per report.
    Player q = NewPlayer("huda");
    TestClient d(false, q.id, q.token, Version());
    d.client.Connect("127.0.0.1", port);
    ASSERT_TRUE(FramesUntil([&] { return d.matchmaker->IsActive(); }));
    const int before = RequestsTo("api/trix/constants/");
    // 200 rounds with two reports each. One client sends serverHash + 2 up to + 201, the other
    // serverHash - 1 down to - 200, so no report matches the server's hash and no value comes
    // twice. The 400 reports may add two requests at most.
    for (int i = 0; i < 200; ++i) {
        c.commands->SendToServer().VerifyConstantsHash(serverHash + 2 + i);
        d.commands->SendToServer().VerifyConstantsHash(serverHash - 1 - i);
        Frames(1);
    }
    EXPECT_LE(RequestsTo("api/trix/constants/"), before + 2);
}

// On a match server a correct log-in ends with a redirect to the matchmaker's address.
TEST_F(ServerFixture, AMatchServerRedirectsToTheMatchmakerEntry) {
    StartServer({"-shard"});
    EXPECT_TRUE(FeltboxServer::IsMatchServer);
    EXPECT_FALSE(FeltboxServer::IsMatchmaker);
    EXPECT_EQ(FeltboxServer::Matchmaker(), nullptr);
    EXPECT_EQ(FeltboxServer::RemoteMatchmakerHostAddress.ToString(), "127.0.0.1:7777");  // data/backend
    Player p = NewPlayer("lina");
    TestClient c(false, p.id, p.token, Version());
    c.client.Connect("127.0.0.1", port);
    // Nobody listens at the entry's address here: what counts is that the client was sent there.
    ASSERT_TRUE(FramesUntil([&] { return c.client.LastPort() == 7777; }));
    // The moment is caught by the port, so the old connection may or may not have closed yet. If
    // it has, its reason must be 0. In the same way, the server's peer may be gone or still listed
    // but destroyed.
    EXPECT_TRUE(c.reasons.empty() || c.reasons[0] == 0);
    EXPECT_TRUE(FeltboxServer::Commands()->Peers().empty() ||
                FeltboxServer::Commands()->Peers()[0]->IsDestroyed());
    c.client.Dispose();
}

TEST_F(ServerFixture, TheStyleAndIdentityComeFromTheCommandLine) {
    using Style = FeltboxServer::ServerStyle;
    // Each row gives the arguments and the style, port, run id and host name they lead to. The
    // first two show the defaults: 7979, -1 and 127.0.0.1. With both style arguments present,
    // "-shard" wins over "-matchmaker".
    struct Case {
        std::vector<std::string> args;
        Style style;
        int port;
        int runId;
        std::string host;
    };
    for (const Case& k : std::vector<Case>{
             {{}, Style::Matchmaker, 7979, -1, "127.0.0.1"},
             {{"-shard", "-matchmaker"}, Style::MatchServer, 7979, -1, "127.0.0.1"},
             {{"-matchmaker", "-port", "9001", "-runId", "4", "-hostname", "game.local"},
              Style::Matchmaker,
              9001,
              4,
              "game.local"},
         }) {
        // The first entry takes the place of the program's name, as in argv.
        std::vector<std::string> all{"oudiro-server"};
        all.insert(all.end(), k.args.begin(), k.args.end());
        CommandLineParser::customCommandLineArgs = all;
        launcher = std::make_unique<FeltboxServerLauncher>(AdminToken, std::make_shared<CurlHttpClient>());
        // The style set on the launcher holds when the command line names none, as in the first
        // row. The other rows start from CombinedMatchmaker, so the expected style can come only
        // from the arguments.
        launcher->matchmakerService.serverStyle = Style::CombinedMatchmaker;
        if (k.args.empty()) launcher->matchmakerService.serverStyle = Style::Matchmaker;
        std::string error;
        ASSERT_TRUE(launcher->Start(&error)) << error;
        EXPECT_EQ(launcher->Server()->serverStyle, k.style);
        EXPECT_EQ(FeltboxServer::listenPort, k.port);
        EXPECT_EQ(FeltboxServer::LocalRunID, k.runId);
        EXPECT_EQ(FeltboxServer::LocalHostname, k.host);
        // The old launcher must be gone before the next is built: make_unique would create the new
        // one before the assignment destroyed the old, and the first two rows share port 7979.
        launcher.reset();
    }
    // The placeholder token never starts a server.
    FeltboxServerLauncher placeholder("[Admin token]");
    std::string error;
    EXPECT_FALSE(placeholder.Start(&error));
}

TEST_F(ServerFixture, AnUnknownCloudLogTypeStopsTheStartBeforeAnythingListens) {
    StartServer({"-cloudLogs", "Everything"}, false);
    ASSERT_TRUE(FramesUntil([&] { return launcher->Server()->InitializationFailed(); }, 1000));
    EXPECT_EQ(FeltboxServer::Authenticator(), nullptr);
    EXPECT_FALSE(launcher->Server()->IsListening());
    // The name is matched without regard to case: "failedresponses" selects FailedResponses.
    StartServer({"-cloudLogs", "failedresponses"});
    EXPECT_EQ(launcher->RequestProvider().logType, APIRequestProvider::LogType::FailedResponses);
}

TEST_F(ServerFixture, AMatchmakerSendsPlayersToItsOwnPortAndRegistersItsScopesInOrder) {
    StartServer({"-matchmaker"});
    EXPECT_TRUE(FeltboxServer::IsMatchmaker);
    EXPECT_FALSE(FeltboxServer::IsMatchServer);
    EXPECT_EQ(FeltboxServer::RemoteMatchmakerHostAddress.ToString(), "127.0.0.1:" + std::to_string(port));
    // The default scope is the authenticator, so a new peer has to pass through it first.
    EXPECT_EQ(FeltboxServer::Master()->GetDefaultScope().get(), FeltboxServer::Authenticator());
    EXPECT_EQ(FeltboxServer::Authenticator()->scopeIdentifier(), 0);
    EXPECT_EQ(FeltboxServer::Commands()->scopeIdentifier(), 3);
    EXPECT_EQ(FeltboxServer::Matchmaker()->scopeIdentifier(), 1);
    EXPECT_EQ(FeltboxServer::Dashboard()->scopeIdentifier(), 9);  // in every server style
    // The four are the ids checked above: 0, 3, 1 and 9. A scope added to this style changes the
    // count.
    EXPECT_EQ(FeltboxServer::Master()->RegisteredScopeCount(), 4);
}

}  // namespace
}  // namespace oudiro::servertest
