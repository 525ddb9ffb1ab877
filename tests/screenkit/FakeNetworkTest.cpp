/*
 * Runs the fake network service through connecting, matchmaking and a match, and checks that it
 * raises the same kinds of events a screen would listen to. A test first sets the answer mode on
 * the service or on one of its scopes, then makes a request, then steps frames until the answer is
 * due. The service, the matchmaker scope and the match scope are scripted separately through their
 * own answers object. Connecting activates the matchmaker scope, and losing the connection leaves
 * both scopes.
 */
#include <gtest/gtest.h>

#include "cloud/account/TrixCloudService.h"
#include "support/FakeBackend.h"
#include "support/FakeNetworkService.h"
#include "support/ScreenTest.h"

namespace oudiro::testsupport {
namespace {

// Gives each test a new network service on top of a cloud service with a fake backend.
class FakeNetworkTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        cloud = std::make_shared<TrixCloudService>(std::make_shared<FakeBackend>());
        net = std::make_shared<FakeNetworkService>();
        net->InitializeBare(cloud);
    }
    void TearDown() override {
        // The service goes first, before the base fixture takes down what it set up.
        net.reset();
        ScreenTest::TearDown();
    }

    std::shared_ptr<TrixCloudService> cloud;
    std::shared_ptr<FakeNetworkService> net;
};

TEST_F(FakeNetworkTest, AConnectIsAnsweredLaterNeverOrWithAFailure) {
    struct Case {
        const char* name;
        std::function<void(FakeAnswers&)> mode;
        bool connected, failed;
    };
    const std::vector<Case> cases = {
        {"later", [](FakeAnswers& a) { a.AnswerLater(3); }, true, false},
        {"never", [](FakeAnswers& a) { a.AnswerNever(); }, false, false},
        {"failing", [](FakeAnswers& a) { a.Fail(); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case, because the state left by the last one (connected, or still
        // connecting) would spoil the next. The subscriptions below end with the loop body, before
        // the service they listen to is replaced.
        net = std::make_shared<FakeNetworkService>();
        net->InitializeBare(cloud);
        c.mode(net->answers);
        int entered = 0, failures = 0;
        ScopedSubscription e = net->MatchmakerScope()->OnEnterScopeEvent.Add([&] { ++entered; });
        ScopedSubscription f = net->OnConnectFailed.Add([&] { ++failures; });
        net->ConnectToMatchmaker(nullptr, HostAddress("play.example.org", 7777), "1.0");
        // Even the failing mode does not answer inside the call: the state is Connecting in all
        // three cases.
        EXPECT_EQ(net->State(), NetworkState::Connecting);
        // Five frames outlast the three-frame delay, so a case still connecting afterwards really
        // has no answer.
        Step(5);
        EXPECT_EQ(net->IsConnected(), c.connected);
        EXPECT_EQ(net->Matchmaker().IsActive(), c.connected);
        EXPECT_EQ(entered, c.connected ? 1 : 0);
        EXPECT_EQ(failures, c.failed ? 1 : 0);
        EXPECT_EQ(net->State(), c.connected ? NetworkState::Connected
                                : c.failed  ? NetworkState::Offline
                                            : NetworkState::Connecting);
    }
    // The last case is the failing one, so the address is kept even when the connect fails.
    EXPECT_EQ(net->host, HostAddress("play.example.org", 7777));
}

TEST_F(FakeNetworkTest, ADroppedConnectionLeavesTheScopesAndSaysWhy) {
    net->Connect("h", 1);
    Step(3);
    // Entered by hand, so that the drop has two active scopes to leave.
    net->MatchScope()->Enter();
    std::vector<std::uint8_t> reasons;
    ScopedSubscription d = net->OnDisconnected.Add([&](std::uint8_t r) { reasons.push_back(r); });
    net->DropConnection(3);
    EXPECT_FALSE(net->Matchmaker().IsActive());
    EXPECT_FALSE(net->MatchScope()->IsActive());
    EXPECT_EQ(net->State(), NetworkState::Offline);
    net->Disconnect();  // already down: nothing more
    // The one entry is the reason given to DropConnection; the later Disconnect() raised no second
    // event.
    EXPECT_EQ(reasons, (std::vector<std::uint8_t>{3}));
}

TEST_F(FakeNetworkTest, MatchmakingIsAnsweredByTheServerLaterOrWithAFailure) {
    FakeMatchmakerScope& mm = net->Matchmaker();
    std::vector<std::string> heard;
    ScopedSubscription r = mm.OnMatchmakingResultReceived.Add(
        [&](MatchmakingResult res) { heard.push_back(std::string("result ") + ToString(res)); });
    ScopedSubscription f =
        mm.OnMatchFound.Add([&](const std::string& code) { heard.push_back("found " + code); });
    ScopedSubscription i = mm.OnMatchInviteResultReceived.Add(
        [&](std::int32_t user, InviteResult) { heard.push_back("invite " + std::to_string(user)); });

    mm.Enter();
    // The fake server reports this code in OnMatchFound once matchmaking succeeds.
    mm.matchJoinCode = "AB12";
    mm.answers.AnswerLater(2);
    mm.StartMatchmaking(3);
    // With a delay of two frames the first step must stay silent; the second brings the result and
    // then the found match, in that order.
    Step(1);
    EXPECT_TRUE(heard.empty());
    Step(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"result Success", "found AB12"}));
    EXPECT_TRUE(mm.isMatchmaking);
    EXPECT_EQ(mm.LastMatchmakingVenueID, 3);

    heard.clear();
    mm.answers.Fail();
    // A failed request is reported through the matchmaking result, the invitation as well, so the
    // list below has two equal entries and no "invite 9".
    mm.failureResult = MatchmakingResult::VenueValidationFailed;
    mm.StartMatchmaking(4);
    mm.InvitePlayer(9, 4, TeamPreference::Team1);
    Step(2);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"result VenueValidationFailed", "result VenueValidationFailed"}));
    // The flag was still set by the first, successful search; the failure clears it.
    EXPECT_FALSE(mm.isMatchmaking);
    // The invitation is recorded when it is sent, whatever the answer.
    ASSERT_EQ(mm.invitations.size(), 1u);
    EXPECT_EQ(mm.invitations[0].userID, 9);

    // An answer on its way when the scope is left never arrives.
    heard.clear();
    mm.answers.AnswerLater(2);
    mm.InvitePlayer(5, 4, TeamPreference::None);
    mm.Exit();
    Step(3);
    EXPECT_TRUE(heard.empty());
    // The counts cover the whole test, so the second InvitePlayer is the one whose answer was
    // dropped on leaving.
    EXPECT_EQ(mm.answers.CallCount("StartMatchmaking"), 2u);
    EXPECT_EQ(mm.answers.CallCount("InvitePlayer"), 2u);
}

TEST_F(FakeNetworkTest, TheMatchScopeMirrorsTheServersSignalsAndAnswersTheTable) {
    auto match = net->MatchScope();
    std::vector<std::string> heard;
    ScopedSubscription r = match->OnPlayerReadied.Add(
        [&](TrixPlayer* p) { heard.push_back("ready " + std::to_string(p->seatingIndex)); });
    match->Enter();
    // The first argument is the local seat, and the vote below comes back as that seat being
    // ready: "ready 2".
    match->InitializeGame(2, TrixOptions(), "Layla", 3, 1);
    EXPECT_EQ(match->localPlayerIndex(), 2);

    match->answers.AnswerLater(2);
    match->SendToServer().VoteStartMatch();
    Step(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"ready 2"}));

    // A refused request ends the match, as a lost connection does.
    match->answers.Fail();
    match->SendToServer().RejoinAfterTimeout();
    Step(1);
    EXPECT_FALSE(match->IsActive());

    match->Enter();
    match->answers.AnswerLater(1);
    // Set to something other than None first, so that the reset by LeaveMatch() can be seen. The
    // reset happens inside the call, while the scope stays active until the answer one frame
    // later.
    net->Matchmaker().EnterScopeSceneAction = ClientMatchmakerScope::ScopeAction::ShowMainMenuScene;
    match->LeaveMatch();
    EXPECT_EQ(net->Matchmaker().EnterScopeSceneAction, ClientMatchmakerScope::ScopeAction::None);
    EXPECT_TRUE(match->IsActive());
    Step(1);
    EXPECT_FALSE(match->IsActive());
    // The call log runs on through refusal, leaving and entering again.
    EXPECT_EQ(match->answers.Calls(),
              (std::vector<std::string>{"VoteStartMatch", "RejoinAfterTimeout", "LeaveMatch"}));
}

}  // namespace
}  // namespace oudiro::testsupport
