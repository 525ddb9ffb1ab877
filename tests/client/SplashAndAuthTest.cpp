/*
 * Tests how the splash scene decides where to go and when, and how AuthenticationUtility handles
 * log-in, registration and their failures. The splash tests store credentials first, start the
 * client themselves and measure engine time from the scene's start. They cover the remote settings
 * wait, the automatic log-in and maintenance mode. The authentication tests begin in the main menu
 * and script the account, the preload and the connection, so each stage can succeed, fail or hang.
 * Call counts add up over a test unless its records are cleared.
 */
#include "ClientTestSupport.h"
#include "client/AuthenticationSceneV3.h"
#include "client/ShellPopups.h"
#include "client/WelcomeViewV3.h"

namespace oudiro::clienttest {
namespace {

class SplashTest : public ClientFixture {
protected:
    // The text recorded for an automatic log-in with the credentials of AutoLogInStored. The two
    // must be changed together, or the counts below stay at zero.
    static constexpr const char* Quick = "QuickAuthenticate(41, tok-41)";
    // Does not call Start: each test first stores its credentials and maintenance state, which
    // must be in place when the client comes up. Settings and log-in both hang unless a test says
    // otherwise.
    SplashTest() {
        remote->holdFetches = true;
        account().answers.AnswerNever();
    }
    void AutoLogInStored() { StoreCredentials(true, "tok-41", 41); }
    double Elapsed(double since) const { return engine.RealTimeSinceStartup() - since; }
};

TEST_F(SplashTest, WithoutAutomaticLogInTheLogInSceneFollowsAfterTheWait) {
    struct Case {
        const char* name;
        bool autoLogin;
        const char* token;
        std::int32_t id;
    };
    // Each row lacks something that the automatic log-in needs: the first has no token and no
    // user, the second has the flag off, and the third has a token but user 0.
    for (const Case& c : std::vector<Case>{{"first start", true, "", 0},
                                           {"guest", false, "tok-41", 41},
                                           {"token without user", true, "tok-41", 0}}) {
        SCOPED_TRACE(c.name);
        StoreCredentials(c.autoLogin, c.token, c.id);
        // The client is started in the first pass only. Later rows store new credentials in the
        // running client and show the splash again.
        if (!root) Start();
        auto& splash = Views::ShowScene<SplashScene>();
        // Copied now, because the splash scene has been replaced by the time the value is used.
        const double started = splash.startTime();
        ASSERT_TRUE(StepUntil([] { return Views::IsCurrentSceneOfType<AuthenticationSceneV3>(); }, 4));
        // From the scene's first frame, where its routine starts.
        EXPECT_NEAR(Elapsed(started), 2.2, 2.5 / 60);
        // The wait of 2.2 s is longer than the 1.8 s after which the overlay can appear, so its
        // absence shows that it belongs to the automatic log-in.
        EXPECT_EQ(LoadingOverlay::ShowCount(), 0);
        EXPECT_TRUE(account().answers.Calls().empty());
        EXPECT_TRUE(backend->SentRequests().empty());
        Step(30);
        ASSERT_NE(Views::currentScene(), nullptr);
        EXPECT_EQ(Views::currentScene()->ActiveSubViews().size(), 1u);
        // Reads the first sub-view, which must exist because the fixture has just waited 30 steps,
        // and the count above shows that no second page is left beside it.
        EXPECT_NE(dynamic_cast<WelcomeViewV3*>(Views::currentScene()->ActiveSubViews()[0]), nullptr);
    }
    // One entry for each of the three rows, so showing the scene again reports it again.
    EXPECT_EQ(facades->Count("AnalyticsSetCurrentView(Login Menu)"), 3u);
    EXPECT_EQ(facades->Count("DiagWriteNavigation(0)"), 3u);
}

TEST_F(SplashTest, TheRemoteSettingsWaitEndsOnTheNextPollOrAt5000Ms) {
    AutoLogInStored();
    Start();
    // Settings that answer after 300 ms end the wait at the next 0.05 s test.
    auto& splash = Views::ShowScene<SplashScene>();
    const double started = splash.startTime();
    // Steps until the settings have been held back for 0.3 s, which puts their release between two
    // polls or on one.
    StepUntil([&] { return Elapsed(started) >= 0.3; });
    remote->ReleaseFetches();
    ASSERT_TRUE(StepUntil([&] { return account().answers.CallCount(Quick) == 1; }, 1));
    // The limit is 0.3 s for the settings, at most 0.05 s until the next poll and two frames of
    // 1/60 s, together about 0.383 s.
    EXPECT_LE(Elapsed(started), 0.3 + 0.05 + 2.0 / 60);
    EXPECT_EQ(account().currentAccount()->authToken, "tok-41");  // adopted locally first
    // Settings that never answer: at 5000 ms.
    remote->holdFetches = true;
    auto& second = Views::ShowScene<SplashScene>();
    const double again = second.startTime();
    // The count includes the call of the first scene, so the second attempt is number two.
    ASSERT_TRUE(StepUntil([&] { return account().answers.CallCount(Quick) == 2; }, 6));
    EXPECT_NEAR(Elapsed(again), 5.0, 0.05 + 2.0 / 60);
    // The overlay came after 1.8 s, at the bottom without darkening.
    EXPECT_TRUE(LoadingOverlay::IsShown());
    EXPECT_TRUE(LoadingOverlay::IsAtBottom());
    EXPECT_FALSE(LoadingOverlay::FadesBackground());
}

TEST_F(SplashTest, AFailedLogInOffersRetryAndOfflinePlayAndNoLateOverlay) {
    AutoLogInStored();
    // The settings answer without delay here, so what follows depends on the log-in alone.
    remote->holdFetches = false;
    account().answers.Fail("Invalid token", 3);
    Start();
    Views::ShowScene<SplashScene>();
    ASSERT_TRUE(StepUntil([&] { return TopPopupView() != nullptr; }, 2));
    PopupView& popup = *TopPopupView();
    EXPECT_EQ(popup.HeaderKey(), "NotConnected");
    EXPECT_EQ(popup.MessageKey(), "Invalid token");
    EXPECT_EQ(popup.ButtonCaptions(), (std::vector<std::string>{"Retry", "PlayOffline"}));
    // At 60 steps a second this is 2.5 s, well beyond the delay. An overlay that came late would
    // cover the popup and its buttons.
    Step(150);  // past the 1.8 s overlay delay: skipped while a popup is open
    EXPECT_EQ(LoadingOverlay::ShowCount(), 0);
    // Retry: the overlay at once at the bottom, a new attempt, the hook set again.
    account().answers.Fail("Invalid token", 3);
    Click(popup, "Retry");
    EXPECT_TRUE(LoadingOverlay::IsShown());
    EXPECT_TRUE(LoadingOverlay::IsAtBottom());
    EXPECT_EQ(account().answers.CallCount(Quick), 2u);
    Step(40);
    ASSERT_NE(TopPopupView(), nullptr);
    // The second failure shows its own popup and the old one must be gone, so that there is just
    // one to answer.
    EXPECT_EQ(OpenPopupCount(), 1u);
    EXPECT_EQ(TopPopupView()->HeaderKey(), "NotConnected");
    EXPECT_FALSE(LoadingOverlay::IsShown());
    // Opens the main menu without an account: the failed log-in is given up, and the popup does
    // not follow into the new scene.
    Click(*TopPopupView(), "PlayOffline");
    Step(60);
    EXPECT_TRUE(Views::IsCurrentSceneOfType<MainMenuScene>());
    EXPECT_FALSE(account().isLoggedIn());
    EXPECT_EQ(OpenPopupCount(), 0u);
}

TEST_F(SplashTest, MaintenanceStopsEverythingForItsPopup) {
    AutoLogInStored();
    // Set before Start, so the splash finds maintenance already on. It must then neither fetch
    // settings nor try the stored log-in.
    FeltboxRemoteSettings::ForceMaintenanceModeState(true);
    Start();
    auto& splash = Views::ShowScene<SplashScene>();
    const double created = splash.startTime();
    ASSERT_TRUE(StepUntil([] { return View::IsPopupShown<MaintenancePopup>(); }, 5));
    EXPECT_NEAR(Elapsed(created), 3.2, 1.5 / 60);
    EXPECT_TRUE(remote->fetches.empty());
    EXPECT_TRUE(account().answers.Calls().empty());
    // Maintenance ends: the game reloads once.
    FeltboxRemoteSettings::ForceMaintenanceModeState(false);
    Step(2);
    EXPECT_FALSE(View::IsPopupShown<MaintenancePopup>());
    EXPECT_TRUE(Views::IsCurrentSceneOfType<SplashScene>());
    // A scene of the right type could still be the old one, so the address is compared to prove
    // that a new splash was made.
    EXPECT_NE(Views::currentScene(), &splash);
}

TEST_F(SplashTest, MaintenanceDuringTheAutomaticLogInDropsTheRequests) {
    AutoLogInStored();
    remote->holdFetches = false;
    Start();
    auto& splash = Views::ShowScene<SplashScene>();
    ASSERT_TRUE(StepUntil([&] { return account().answers.CallCount(Quick) == 1; }, 1));
    // Lets the splash get past its opening phase while the log-in still hangs, so maintenance
    // begins in the middle of the attempt.
    StepUntil([&] { return Elapsed(splash.startTime()) > 2.5; });
    backend->answers.AnswerNever();
    // Queues a request whose continuation fails the test. Dropping it must therefore also mean
    // that no answer, not even an error, is delivered.
    cloud->Get("api/v1/venues/")->ContinueWithUntyped([](const APIResponse&) {
        ADD_FAILURE() << "delivered";
    });
    // Taken after the Get but before any step, so the request is still queued and not part of the
    // count.
    const std::size_t sentBefore = backend->SentRequests().size();
    FeltboxRemoteSettings::ForceMaintenanceModeState(true);
    // Announces the changed state to the listeners, and the time below is measured from here.
    FeltboxRemoteSettings::Updated().Invoke();
    const double guard = engine.RealTimeSinceStartup();
    ASSERT_TRUE(StepUntil([] { return View::IsPopupShown<MaintenancePopup>(); }, 3));
    EXPECT_NEAR(Elapsed(guard), 1.1, 1.5 / 60);
    EXPECT_EQ(backend->SentRequests().size(), sentBefore);  // the queued one never went out
}

class AuthenticationTest : public ClientFixture {
protected:
    // Starts in the main menu, so that a later move to the splash can be told from the starting
    // scene.
    AuthenticationTest() {
        Start();
        Views::ShowScene<MainMenuScene>();
        Step(2);
    }
    std::shared_ptr<AuthenticationUtility> auth = std::make_shared<AuthenticationUtility>();
};

TEST_F(AuthenticationTest, ASuspendedAccountIsHandledBeforeTheHook) {
    for (const char* error : {"AccountDisabled", "Error: User inactive or deleted."}) {
        SCOPED_TRACE(error);
        // Set again in each pass, because the suspended account handling clears it.
        Preferences::Instance().autoLogin = true;
        bool hookCalled = false;
        // Records the call and returns true in one expression. The suspended popup must appear
        // without this hook having been asked.
        auth->HandleAuthenticationResponse = [&](const auto&) { return hookCalled = true; };
        account().answers.Fail(error);
        auth->LogIn("layla", "pw");
        EXPECT_TRUE(LoadingOverlay::IsShown());
        Step(3);
        EXPECT_FALSE(hookCalled);
        EXPECT_FALSE(LoadingOverlay::IsShown());
        EXPECT_FALSE(Preferences::Instance().autoLogin);
        ASSERT_TRUE(View::IsPopupShown<AccountSuspendedPopup>());
        // Closing this popup is what leads to the splash, which is why the scene is checked right
        // after the next step.
        View::HidePopup<AccountSuspendedPopup>();
        Step();
        EXPECT_TRUE(Views::IsCurrentSceneOfType<SplashScene>());
        // Returns to the menu so that the second error starts from the same place as the first.
        Views::ShowScene<MainMenuScene>();
        Step(30);
    }
}

TEST_F(AuthenticationTest, FailuresShowLoginFailedWithTheRightButtons) {
    struct Case {
        const char* name;
        std::function<void()> start;
        std::string error;
        std::vector<std::string> captions;
        std::string message;
    };
    // The buttons depend on the error and not on the kind of log-in: "NoInternet" offers offline
    // play for a user and a guest alike, while a wrong password gets a plain OK.
    const std::vector<Case> cases = {
        {"no internet",
         [&] { auth->LogIn("layla", "pw"); },
         "NoInternet",
         {"PlayOffline", "Cancel"},
         "NoInternet"},
        {"wrong password",
         [&] { auth->LogIn("layla", "pw"); },
         "WrongCredentials",
         {"OK"},
         "WrongCredentials"},
        {"guest", [&] { auth->GuestLogIn(); }, "NoInternet", {"PlayOffline", "Cancel"}, "NoInternet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        account().answers.Fail(c.error);
        c.start();
        Step(3);
        PopupView* p = TopPopupView();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->HeaderKey(), "LoginFailed");
        EXPECT_EQ(p->MessageText(), c.message);
        EXPECT_EQ(p->ButtonCaptions(), c.captions);
        EXPECT_FALSE(LoadingOverlay::IsShown());
    }
    // When the account holds a list of registration errors, that list is shown, one entry per
    // line, and the general error "x" is not.
    account().registerErrors = std::vector<std::string>{"UsernameTaken", "EmailTaken"};
    account().answers.Fail("x");
    auth->Register("layla", "secret", "layla@example.org");
    Step(3);
    ASSERT_NE(TopPopupView(), nullptr);
    EXPECT_EQ(TopPopupView()->HeaderKey(), "LoginFailed");
    EXPECT_EQ(TopPopupView()->MessageText(), "UsernameTaken\nEmailTaken\n");
}

// Follows a log-in through its stages: the hook, the stored credentials, the preload and the
// connection. A guest's token and id are stored too, but the user name stays empty and automatic
// log-in stays off.
TEST_F(AuthenticationTest, SuccessStoresCredentialsPreloadsAndConnects) {
    struct Case {
        const char* name;
        bool guest;
        std::string lastUser;
        bool autoLogin;
    };
    for (const Case& c :
         std::vector<Case>{{"registered", false, "layla", true}, {"guest", true, "", false}}) {
        SCOPED_TRACE(c.name);
        // Cleared in each pass, so the counts of 1 below refer to the current row.
        facades->calls.clear();
        account().isGuest = c.guest;
        account().answers.AnswerLater(2);
        cloud->preload.AnswerLater(3);
        // The connection never completes, which keeps the overlay up long enough for the checks on
        // it.
        network->answers.AnswerNever();
        bool hookSawSuccess = false;
        auth->HandleAuthenticationResponse = [&](const std::shared_ptr<AccountTask>& t) {
            hookSawSuccess = t->isSuccessful;
            // With false returned, the storing, the preload and the connection still go ahead, so
            // a hook can watch the result without taking it over.
            return false;
        };
        if (c.guest)
            auth->GuestLogIn();
        else
            auth->LogIn("layla", "pw");
        // Connection attempts add up over both rows, so the wait compares with the number at this
        // moment and not with 1.
        const std::size_t connects = network->answers.CallCount("Connect");
        ASSERT_TRUE(StepUntil([&] { return network->answers.CallCount("Connect") > connects; }, 2))
            << ::testing::PrintToString(account().answers.Calls())
            << ::testing::PrintToString(cloud->preload.Calls()) << ::testing::PrintToString(facades->calls);
        EXPECT_TRUE(hookSawSuccess);
        const Preferences& p = Preferences::Instance();
        EXPECT_EQ(p.cloudToken, "token-of-layla");
        EXPECT_EQ(p.lastUserID, 41);
        EXPECT_EQ(p.lastUser, c.lastUser);
        EXPECT_EQ(p.autoLogin, c.autoLogin);
        // Reads the file again, because the checks above see only the copy in memory.
        EXPECT_EQ(Preferences::LoadFrom(Preferences::Path()).lastUser, c.lastUser);  // saved
        EXPECT_EQ(facades->Count("DiagWriteLoggedIn(41, layla)"), 1u);
        EXPECT_EQ(facades->Count("AnalyticsSendLoggedIn(41)"), 1u);
        EXPECT_TRUE(LoadingOverlay::IsShown());  // up through the preload and the connection
        EXPECT_TRUE(LoadingOverlay::ProgressVisible());
        EXPECT_FLOAT_EQ(LoadingOverlay::LastProgress(), 1);
        EXPECT_EQ(network->clientVersion, "1.0");
        // Undoes the log-in and the connection, so that the guest row does not begin with a user
        // who is already logged in.
        account().LogOut(false);
        network->Disconnect();
        Step(3);
    }
}

TEST_F(AuthenticationTest, AFailedPreloadOffersTryAgainWhichRestartsFromTheSplash) {
    account().answers.AnswerNow();
    // The log-in itself succeeds and the preload fails, so the token is already stored when the
    // popup appears.
    cloud->preload.Fail("time limit");
    auth->LogIn("layla", "pw");
    Step(4);
    PopupView* p = TopPopupView();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->HeaderKey(), "Error");
    EXPECT_EQ(p->MessageKey(), "UnableToConnectToServer");
    EXPECT_EQ(p->ButtonCaptions(), (std::vector<std::string>{"TryAgain", "PlayOffline"}));
    bool loggedOut = false;
    // The flag stays true after the first log-out, so a log-in that follows cannot hide it. The
    // subscription ends with its scope.
    ScopedSubscription watch =
        account().OnPlayerlogInChange().Add([&](bool in) { loggedOut = loggedOut || !in; });
    // Logs the player out but must keep the stored token and user id, because the new splash logs
    // in with both of them.
    Click(*p, "TryAgain");
    EXPECT_TRUE(loggedOut);
    EXPECT_TRUE(Views::IsCurrentSceneOfType<SplashScene>());
    // The splash logs in again with the stored token.
    ASSERT_TRUE(StepUntil(
        [&] { return account().answers.CallCount("QuickAuthenticate(41, token-of-layla)") == 1; }, 1));
}

TEST_F(AuthenticationTest, RegistrationChecksCountUtf16UnitsInTheirOrder) {
    const std::string a40(40, 'a');
    struct Case {
        std::string user, email, pass, confirm;
        const char* key;  // null: passes
    };
    // The mismatch is reported before the length: "pas" with "pax" fails both rules and gives the
    // mismatch key. The name of three two-byte characters has six bytes but just three units, so
    // counting bytes would wrongly accept it. Names of 40 pass and 41 fail.
    const std::vector<Case> cases = {
        {"abcd", "a@b.org", "pass", "pass", nullptr},
        {a40, "a@b.org", "pass", "pass", nullptr},
        {"abc", "a@b.org", "pass", "pass", "OneTime/UsernameMustBe>=4Chars"},
        {a40 + "a", "a@b.org", "pass", "pass", "OneTime/UsernameMustBe<=40Chars"},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "a@b.org", "pass", "pass", nullptr},  // two emoji: 4 units
        {"\xD9\x84\xD9\x8A\xD9\x84", "a@b.org", "pass", "pass", "OneTime/UsernameMustBe>=4Chars"},
        {"abcd", "a@b.o", "pass", "pass", "OneTime/InvalidEmail"},
        {"abcd", "ab.org", "pass", "pass", "OneTime/InvalidEmail"},
        {"abcd", "a@b.or", "pass", "pass", nullptr},
        {"abcd", "a@b.org", "pas", "pas", "OneTime/PasswordMustBe4Chars"},
        {"abcd", "a@b.org", "pas", "pax", "OneTime/PasswordsDoNotMatch"},
        {"abcd", "a@b.org", "Pass", "pass", "OneTime/PasswordsDoNotMatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user + " " + c.email + " " + c.pass);
        // Clears the popup of the previous row, which could otherwise satisfy the check for this
        // one.
        View::HideAllPopups();
        Step(30);
        const bool ok = AuthenticationUtility::ValidateRegistration(c.user, c.email, c.pass, c.confirm);
        EXPECT_EQ(ok, c.key == nullptr);
        // Rows with a null key check the return value alone; the others must also name the first
        // rule that was broken.
        if (c.key) {
            ASSERT_NE(TopPopupView(), nullptr);
            EXPECT_EQ(TopPopupView()->MessageKey(), c.key);
            EXPECT_EQ(TopPopupView()->HeaderKey(), "Error");
        }
    }
}

TEST_F(AuthenticationTest, QuickAuthenticateAsksForTheConstantsEvenWithABadToken) {
    account().answers.Fail("Invalid token");
    auth->QuickAuthenticate(41, "bad");
    Step(3);
    bool asked = false;
    // The log-in goes through the fake account and is not looked for here. The backend's list is
    // searched for the constants request, in whatever place it was sent.
    for (const auto& sent : backend->SentRequests())
        if (sent.url.find("constants") != std::string::npos) asked = true;
    EXPECT_TRUE(asked);
}

TEST_F(AuthenticationTest, SocialSignInFailureShowsLoginFailedAndNoOverlay) {
    // Shown by the test itself, so that the failure has an overlay to take down.
    LoadingOverlay::ShowLoading();
    auth->ProcessSocialAuthenticationResponse(false, "SocialDenied");
    EXPECT_FALSE(LoadingOverlay::IsShown());
    ASSERT_NE(TopPopupView(), nullptr);
    EXPECT_EQ(TopPopupView()->HeaderKey(), "LoginFailed");
    EXPECT_EQ(TopPopupView()->MessageKey(), "SocialDenied");
}

}  // namespace
}  // namespace oudiro::clienttest
