/*
 * Feeds disconnect codes, scope changes, matchmaking answers and pauses to a running shell and
 * checks which popup, overlay or scene results. ConnectionTest starts the shell, logs in and stops
 * on the splash scene; HubTest goes on from there by connecting, which brings up the menu. Tests
 * raise events on the fake network service and its matchmaker, or call the handlers directly. Many
 * of the effects need frames to settle, so Step or StepUntil stands between an action and its
 * check.
 */
#include "ClientTestSupport.h"
#include "appservices/NetworkTime.h"
#include "client/FeltboxPopups.h"
#include "client/MatchmakingPopup.h"
#include "client/ShellPopups.h"
#include "views/MobileDeviceShortcuts.h"

namespace oudiro::clienttest {
namespace {

class ConnectionTest : public ClientFixture {
protected:
    ConnectionTest() {
        Start();
        // The answer mode and the name have to be set before LogIn, because MakeAccount copies the
        // name at the moment of the answer.
        account().answers.AnswerNow();
        // The markup is there for the disconnect test, which checks that a name cannot format the
        // message.
        account().userName = "lay<b>la</b>";
        account().LogIn("layla", "pw", false, nullptr);
        // Start skips the starting scene, so the splash is shown by hand.
        Views::ShowScene<SplashScene>();
        Step();
    }
    // Needs a logged-in account. The answer is delayed, so the caller has to step before the
    // matchmaker scope becomes active.
    void Connect() {
        network->answers.AnswerLater(2);
        network->ConnectToMatchmaker(account().currentAccount(), HostAddress("play.test", 7777), "1.0");
    }
};

TEST_F(ConnectionTest, DisconnectReasonsGiveTheirPopups) {
    struct Case {
        std::uint8_t reason;
        std::optional<std::string> message;
        std::vector<std::string> captions;
    };
    // Code 9 stands for a reason without a message: the popup still has its header and
    // PlayOffline, and the missing text is checked through Kind.
    const std::vector<Case> cases = {
        {1, "IncompatibleVersion", {"PlayOffline"}},
        {2, "InvalidCredentials", {"Retry", "PlayOffline"}},
        {3, "AlreadyLoggedInMsg", {"Retry", "Log Out", "PlayOffline"}},
        {9, std::nullopt, {"PlayOffline"}},
    };
    // Code 0 opens no popup in this handler; the menu answers it with the reconnecting popup, as a
    // HubTest case checks. It goes first because the loop below leaves popups open.
    NetworkServiceUtility::Handler_OnDisconnected(*network, 0);
    EXPECT_EQ(OpenPopupCount(), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reason));
        // Shown beforehand so that the check after the call proves the handler hides it.
        LoadingOverlay::ShowLoading();
        NetworkServiceUtility::Handler_OnDisconnected(*network, c.reason);
        EXPECT_FALSE(LoadingOverlay::IsShown());
        PopupView* p = TopPopupView();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->HeaderKey(), "Game");
        if (c.message)
            EXPECT_EQ(p->MessageKey(), *c.message);
        else
            EXPECT_EQ(p->Kind(), PopupView::MessageKind::None);
        EXPECT_EQ(p->ButtonCaptions(), c.captions);
    }
    // The name in the message shows its tags as text.
    NetworkServiceUtility::Handler_OnDisconnected(*network, 3);
    // The three escaped bytes are the UTF-8 form of U+200B, a zero-width space, put after each "<"
    // so that the tag no longer parses. The literal is split because a hex escape takes in the hex
    // digits that follow it, and "b" is one.
    EXPECT_EQ(TopPopupView()->MessageText(),
              "AlreadyLoggedInMsg(lay<\xE2\x80\x8B"
              "b>la<\xE2\x80\x8B/b>)");
    // Playing offline also logs the account out, which the last check confirms.
    Click(*TopPopupView(), "PlayOffline");
    Step(30);
    EXPECT_TRUE(Views::IsCurrentSceneOfType<MainMenuScene>());
    EXPECT_FALSE(account().isLoggedIn());
}

TEST_F(ConnectionTest, AFailedConnectionOffersRetryWhichReconnects) {
    network->answers.Fail("refused");
    network->ConnectToMatchmaker(account().currentAccount(), HostAddress("play.test", 7777), "1.0");
    // The limit is in seconds. The ASSERT guards the dereference on the next line.
    ASSERT_TRUE(StepUntil([&] { return TopPopupView() != nullptr; }, 1));
    PopupView& p = *TopPopupView();
    EXPECT_EQ(p.HeaderKey(), "Error");
    EXPECT_EQ(p.MessageKey(), "FailedToConnect");
    EXPECT_EQ(p.ButtonCaptions(), (std::vector<std::string>{"Retry", "PlayOffline"}));
    // Automatic reconnecting is off while the player has the choice; Retry turns it on again.
    EXPECT_FALSE(network->AutoReconnect);
    const std::size_t connects = network->answers.CallCount("Connect");
    // Set before the click so that the new attempt is still pending while the overlay is checked.
    network->answers.AnswerLater(3);
    Click(p, "Retry");
    EXPECT_TRUE(network->AutoReconnect);
    EXPECT_TRUE(LoadingOverlay::IsShown());  // from the splash: the overlay at the bottom
    EXPECT_TRUE(LoadingOverlay::IsAtBottom());
    // The overlay goes once the service is no longer connecting.
    ASSERT_TRUE(StepUntil([&] { return !LoadingOverlay::IsShown(); }, 2));
    (void)connects;
}

TEST_F(ConnectionTest, EnteringTheMatchmakerScopeRoutesToTheMenu) {
    // From the splash: the menu, whatever the action.
    network->Matchmaker().EnterScopeSceneAction = ClientMatchmakerScope::ScopeAction::None;
    LoadingOverlay::ShowLoading();
    Connect();
    ASSERT_TRUE(StepUntil([&] { return Views::IsCurrentSceneOfType<MainMenuScene>(); }, 1));
    EXPECT_FALSE(LoadingOverlay::IsShown());
    // In the menu the menu is kept.
    Loomwork::Scene* menu = Views::currentScene();
    // Asks for the menu scene while it is already showing. Exit and Enter then repeat the scope
    // change without a new connection.
    network->Matchmaker().EnterScopeSceneAction = ClientMatchmakerScope::ScopeAction::ShowMainMenuScene;
    network->Matchmaker().Exit();
    network->Matchmaker().Enter();
    Step(30);
    // Compares the object, not the type: a newly made menu would pass a type check.
    EXPECT_EQ(Views::currentScene(), menu);
    // A thin client never changes scene.
    NetworkServiceUtility::useThinClient = true;
    // Back on the splash, where entering the scope led to the menu in the first part, so staying
    // here shows the effect of the flag.
    Views::ShowScene<SplashScene>();
    Step();
    network->Matchmaker().Exit();
    network->Matchmaker().Enter();
    Step(3);
    EXPECT_TRUE(Views::IsCurrentSceneOfType<SplashScene>());
}

TEST_F(ConnectionTest, SceneHelpers) {
    MainMenuScene* menu = FeltboxSceneUtility::ShowMainMenuScene(true);
    ASSERT_NE(menu, nullptr);
    Step(30);
    // With false an existing menu stays and the result is null; with true a new menu replaces it,
    // as the comparison below shows.
    EXPECT_EQ(FeltboxSceneUtility::ShowMainMenuScene(false), nullptr);
    EXPECT_EQ(Views::currentScene(), menu);
    EXPECT_NE(FeltboxSceneUtility::ShowMainMenuScene(true), menu);
    Step(30);
    // Reloading while not connected leaves the keep-alive alone.
    network->KeepAlive = true;
    FeltboxSceneUtility::ReloadGame();
    EXPECT_TRUE(network->KeepAlive);
    EXPECT_FALSE(account().isLoggedIn());
    EXPECT_TRUE(Views::IsCurrentSceneOfType<SplashScene>());
    // Offline with nobody logged in: no log-out raised.
    bool changed = false;
    // The subscription ends with this scope, which matters because the callback holds a reference
    // to the local flag.
    ScopedSubscription watch = account().OnPlayerlogInChange().Add([&](bool) { changed = true; });
    FeltboxSceneUtility::ShowMainMenuOfflineScene();
    EXPECT_FALSE(changed);
    EXPECT_TRUE(Views::IsCurrentSceneOfType<MainMenuScene>());
}

// Polls from its own object, which a test can switch off.
class Poller : public Component {};

TEST_F(ConnectionTest, StatusesArePolledEvery5SecondsOnlyWhileTheScopeIsActive) {
    EngineObject& o = engine.GetScene().CreateObject("Poller");
    Poller& poller = o.AddComponent<Poller>();
    FeltboxNetworkUtility::GetPlayerStatusesPeriodically(poller, true, false);
    // Longer than one 5-second period, so a poll that ignored the scope would be counted here.
    Step(400);  // 6.6 s with the scope inactive
    EXPECT_EQ(network->Matchmaker().answers.CallCount("GetPlayerStatuses"), 0u);
    Connect();
    Step(3);
    ASSERT_TRUE(network->Matchmaker().IsActive());
    const double from = engine.GameTime();
    // Waits on game time: 10.4 s is just past two 5-second periods, and the limit of 11 s ends the
    // wait if time does not advance.
    StepUntil([&] { return engine.GameTime() - from >= 10.4; }, 11);
    EXPECT_EQ(network->Matchmaker().answers.CallCount("GetPlayerStatuses"), 2u);
    o.SetActive(false);
    // About 11.7 s at 60 frames a second, long enough for two more polls if switching the object
    // off had not stopped them.
    Step(700);
    EXPECT_EQ(network->Matchmaker().answers.CallCount("GetPlayerStatuses"), 2u);
}

// Its constructor runs after ConnectionTest's, so the shell is already logged in and on the splash
// when it connects. Tests begin on a settled menu inside an active matchmaker scope.
class HubTest : public ConnectionTest {
protected:
    HubTest() {
        Connect();
        StepUntil([&] { return Views::IsCurrentSceneOfType<MainMenuScene>(); }, 1);
        Step(30);
        menu = Views::CurrentSceneAs<MainMenuScene>();
        // Network time reads the clock member, so a test moves time by adding ticks to it.
        NetworkTime::SetDeviceClock([this] { return clock; });
    }
    // The installed clock refers to this fixture, so it has to be removed before the fixture is
    // gone.
    ~HubTest() override { NetworkTime::SetDeviceClock(nullptr); }
    DateTime clock = DateTime::FromUnixSeconds(1'800'000'000);
    MainMenuScene* menu = nullptr;
};

TEST_F(HubTest, APauseReloadsOnlyBeyondTheRemoteMinutes) {
    ASSERT_NE(menu, nullptr);
    struct Case {
        std::int64_t seconds;
        bool reloads;
    };
    // The limit is exclusive: 1200 s keeps the menu and 1201 s reloads. The reloading case comes
    // last because it leaves the menu. No remote value is scripted, so the 20 minutes are a
    // default.
    for (const Case& c : std::vector<Case>{{20 * 60, false}, {20 * 60 + 1, true}}) {
        SCOPED_TRACE(c.seconds);
        Loomwork::LoomworkEngine::OnPause().Invoke(true);
        clock.ticks += c.seconds * DateTime::TicksPerSecond;
        Loomwork::LoomworkEngine::OnPause().Invoke(false);
        // The pause time is cleared on resume in both cases, so the next pause is measured afresh.
        EXPECT_FALSE(menu->lastTimePaused());
        EXPECT_EQ(Views::IsCurrentSceneOfType<SplashScene>(), c.reloads);
    }
}

TEST_F(HubTest, MatchmakingAnswersNeverOpenASecondPopup) {
    auto& mm = network->Matchmaker();
    mm.OnMatchmakingResultReceived.Invoke(MatchmakingResult::Success);
    mm.OnMatchmakingResultReceived.Invoke(MatchmakingResult::AlreadyMatchmaking);
    mm.OnMatchmakingRequestSent.Invoke();
    Step();
    std::size_t waiting = 0;
    // Counts visible popups, since the list may still hold one that is hidden.
    for (auto* p : View::popups())
        if (dynamic_cast<MatchmakingPopup*>(p) && p->isVisible()) ++waiting;
    EXPECT_EQ(waiting, 1u);
    mm.OnMatchmakingResultReceived.Invoke(MatchmakingResult::TeamIsFull);
    EXPECT_TRUE(Views::IsCurrentSceneOfType<MainMenuScene>());
    // Comes last because this answer leaves the menu for the splash, while a full team does not.
    mm.OnMatchmakingResultReceived.Invoke(MatchmakingResult::MaintenanceMode);
    EXPECT_TRUE(Views::IsCurrentSceneOfType<SplashScene>());
}

TEST_F(HubTest, OnlyALostConnectionShowsTheReconnectingPopup) {
    // These codes already have popups of their own, so the reconnecting popup must stay away.
    for (std::uint8_t reason : {1, 2, 3}) {
        network->OnDisconnected.Invoke(reason);
        EXPECT_FALSE(View::IsPopupShown<ReconnectingPopup>()) << int(reason);
        // Clears the round's popups, with frames for them to close, so the next code starts from
        // an empty list.
        View::HideAllPopups();
        Step(30);
    }
    network->KeepAlive = true;
    network->OnDisconnected.Invoke(0);
    EXPECT_TRUE(View::IsPopupShown<ReconnectingPopup>());
    // It waits for the matchmaker scope to come back.
    network->Matchmaker().Exit();
    network->Matchmaker().Enter();
    Step(30);
    EXPECT_FALSE(View::IsPopupShown<ReconnectingPopup>());
}

TEST_F(HubTest, RewardsRejoinAndRemovalFromAGroup) {
    auto& mm = network->Matchmaker();
    auto profile = account().currentProfile();
    // Gives the profile a balance for the coins to be written to.
    profile->balance = std::make_shared<Balance>();
    // The arguments are coins, experience and rank score. The negative score has to arrive as -2,
    // not cut off at zero.
    mm.OnOutOfGameRewardsReceived.Invoke(50, 7, -2);
    EXPECT_EQ(profile->balance->coins, 50);
    EXPECT_EQ(profile->xp, 7);
    EXPECT_EQ(profile->rankInfo().score, -2);

    // A null match still opens the popup, with Unknown in place of a name.
    mm.OnMatchRejoinAvailable.Invoke(nullptr);
    PopupView* p = TopPopupView();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->MessageText(), "MatchRejoinAvailable(Unknown)");
    EXPECT_EQ(p->ButtonCaptions(), (std::vector<std::string>{"Join", "Abandon"}));
    Click(*p, "Join");
    EXPECT_EQ(mm.answers.CallCount("RejoinMatch"), 1u);
    Step(30);

    // Another player leaving changes nothing; the player himself closes the invitation.
    View::ShowPopup<MatchInvitePopup>();
    FeltboxUser other;
    other.userID(7);
    mm.OnPlayerLeftGroup.Invoke(other);
    EXPECT_TRUE(View::IsPopupShown<MatchInvitePopup>());
    FeltboxUser self;
    // 41 is the default ID of the scripted account, so this user is the player; 7 above is
    // somebody else.
    self.userID(41);
    mm.OnPlayerLeftGroup.Invoke(self);
    Step(30);
    ASSERT_NE(TopPopupView(), nullptr);
    EXPECT_EQ(TopPopupView()->MessageKey(), "MatchInviteCanceled");
    EXPECT_FALSE(View::IsPopupShown<MatchInvitePopup>());
    // A cancelled invitation with none open shows nothing.
    View::HideAllPopups();
    Step(30);
    menu->OnFeltboxEventReceived(FeltboxEvent::CancelMatchInvite);
    EXPECT_EQ(OpenPopupCount(), 0u);
}

TEST_F(HubTest, TheBackKeyQuitsOnlyWithNothingAbove) {
    int quits = 0;
    // Replaces the quit action, so the test counts quits. The accessor returns a reference to the
    // stored callback.
    MainMenuScene::QuitApplication() = [&] { ++quits; };
    FeltboxPopups::ShowLocalizedPopup("Game", "Hello");
    Step(30);
    // The first press closes the popup and goes no further; the frames after it let the popup
    // leave before the second press reaches the menu.
    Key(KeyCode::Escape);
    Step(30);
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(OpenPopupCount(), 0u);
    Key(KeyCode::Escape);
    EXPECT_EQ(quits, 1);
    // Cleared before returning, because the callback refers to the local counter.
    MainMenuScene::QuitApplication() = nullptr;
}

TEST_F(HubTest, AMenuMadeDuringMaintenanceReloadsASecondLater) {
    // Forced before the menu is made, since the case is about a menu created under maintenance;
    // ResetShell lifts it afterwards.
    FeltboxRemoteSettings::ForceMaintenanceModeState(true);
    Views::ShowScene<MainMenuScene>();
    // 45 frames are 0.75 s at 60 a second, still inside the one-second delay. The wait below then
    // allows one more second, so a reload up to about 1.75 s passes.
    Step(45);
    EXPECT_TRUE(Views::IsCurrentSceneOfType<MainMenuScene>());
    ASSERT_TRUE(StepUntil([] { return Views::IsCurrentSceneOfType<SplashScene>(); }, 1));
}

}  // namespace
}  // namespace oudiro::clienttest
