/*
 * Drives the log-in, registration and password-recovery pages with simulated taps and typing, then
 * checks button states, popups and the calls recorded by the fake account and backend. The fixture
 * opens AuthenticationSceneV3, finds pages by type among the scene's active sub-views and
 * addresses widgets by their object path. Tests set the account's or backend's answer before the
 * tap that needs it, so a request either stays pending or ends in a known way. The hint matcher is
 * tested without a running client, and the Apple sign-in test installs its own platform and reads
 * the log.
 */
#include "ClientTestSupport.h"
#include "client/AppleSignIn.h"
#include "client/AuthenticationSceneV3.h"
#include "client/ForgotPassView.h"
#include "client/StubViews.h"
#include "client/WelcomeView.h"
#include "client/WelcomeViewV3.h"
#include "clientplatform/FeltboxDiag.h"
#include "cloud/account/SocialSignIn.h"
#include "runtime/Log.h"

namespace oudiro::clienttest {
namespace {

// Walks from the object up to the root and puts each parent's name in front, so a button B on page
// P under root R gives "R/P/B". There is no leading slash, and two siblings with the same name
// would give the same path.
std::string PathOf(const EngineObject& o) {
    std::string path = o.Name();
    for (const EngineObject* p = o.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

class LoginPagesTest : public ClientFixture {
protected:
    // gtest builds a new fixture object for each test, so every test here begins with a newly
    // shown scene.
    LoginPagesTest() {
        Start();
        Views::ShowScene<AuthenticationSceneV3>();
        Step(40);
    }
    template <class T>
    T* Page() const {
        // There may be no current scene, for instance between two scenes, so callers can poll this
        // while stepping. The cast also accepts types derived from T, and the first match wins.
        Loomwork::Scene* s = Views::currentScene();
        if (!s) return nullptr;
        for (Loomwork::View* v : s->ActiveSubViews())
            if (auto* t = dynamic_cast<T*>(v)) return t;
        return nullptr;
    }
    template <class T>
    T& ShowPage() {
        // Opens nothing itself: the tap or scene change before it must bring the page up. This is
        // an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(StepUntil([&] { return Page<T>() != nullptr; }, 2));
        // The page counts as active before it has settled, so these extra steps come before any
        // test touches its widgets. The lookup is then repeated instead of keeping an earlier
        // pointer.
        Step(30);
        return *Page<T>();
    }
    // Text is added to what the field already holds: "la" followed by " " leaves "la ".
    void TypeInto(InputField* field, const std::string& text) { Type(PathOf(field->Object()), text); }
    void TapOn(Button* button) { Tap(PathOf(button->Object())); }
    void Erase(InputField* field) {
        // The tap puts the focus on the field, so that the Backspace reaches it and removes its
        // last character.
        Tap(PathOf(field->Object()));
        Key(KeyCode::Backspace);
    }
};

TEST_F(LoginPagesTest, TheLogInButtonNeedsThreeUntrimmedCharactersInEachField) {
    auto& page = ShowPage<WelcomeViewV3>();
    Button* logIn = page.logInButton.Get();
    EXPECT_FALSE(logIn->interactable);
    // Two characters here against six in the password: one field that is long enough must not
    // enable the button while the other is too short.
    TypeInto(page.usernameInput.Get(), "la");
    TypeInto(page.passwordInput.Get(), "abcdef");
    EXPECT_FALSE(logIn->interactable);
    TypeInto(page.usernameInput.Get(), " ");  // "la ": three as typed
    EXPECT_TRUE(page.AreCredentialsValid());
    EXPECT_TRUE(logIn->interactable);
    // Takes the space off again, which leaves "la" and disables the button. The "y" typed next
    // makes "lay", the name found in the recorded call below.
    Erase(page.usernameInput.Get());
    EXPECT_FALSE(logIn->interactable);
    TypeInto(page.usernameInput.Get(), "y");
    EXPECT_TRUE(logIn->interactable);
    // The password is masked on screen.
    EXPECT_EQ(page.passwordInput->contentType, InputField::ContentType::Password);
    // The content type is just a setting. This line checks the field's own display text, and the
    // draw query after the next step checks what reached the screen.
    EXPECT_EQ(page.passwordInput->DisplayText().find("abcdef"), std::string::npos);
    // A frame has to be drawn with the typed password before the draws can be searched for it.
    Step();
    EXPECT_FALSE(Draws().Any(DrawQuery::TextContains("abcdef")));
    // The texts go to the log-in unchanged.
    account().answers.AnswerNever();
    // With an answer that never comes, the log-in stays pending and the overlay can still be seen
    // two lines down.
    TapOn(logIn);
    // Comparing the whole list also proves that one tap made exactly one call.
    EXPECT_EQ(account().answers.Calls(), std::vector<std::string>{"LogIn(lay)"});
    EXPECT_TRUE(LoadingOverlay::IsShown());
}

TEST_F(LoginPagesTest, SocialButtonsAreHiddenWithoutAWebView) {
    auto& page = ShowPage<WelcomeViewV3>();
    for (auto* b :
         {page.socialButton_facebook.Get(), page.socialButton_twitter.Get(), page.socialButton_apple.Get()})
        EXPECT_FALSE(b->Object().ActiveSelf());
    // The guest button is the counter-check: the page is up and hides the social buttons by
    // choice, not because all its buttons are inactive.
    EXPECT_TRUE(page.guestButton->Object().ActiveSelf());
}

TEST_F(LoginPagesTest, GuestPlayLogsInTheDevicesGuest) {
    auto& page = ShowPage<WelcomeViewV3>();
    // Set to true first, so that the false at the end can come only from the tap. As the log-in
    // never answers, the flag must be cleared without waiting for a result.
    Preferences::Instance().autoLogin = true;
    account().answers.AnswerNever();
    TapOn(page.guestButton.Get());
    EXPECT_EQ(account().answers.Calls(), std::vector<std::string>{"LogInGuest"});
    EXPECT_FALSE(Preferences::Instance().autoLogin);
}

// There are two gates. The button is enabled once the fields are filled, even with the name "abc",
// and the tap then runs the stricter checks, which must stop before any call to the account.
TEST_F(LoginPagesTest, RegistrationChecksBeforeSendingAndCancelGoesBack) {
    auto& welcome = ShowPage<WelcomeViewV3>();
    TapOn(welcome.registerButton.Get());
    auto& page = ShowPage<NewRegisterView>();
    EXPECT_EQ(page.passInput->contentType, InputField::ContentType::Password);
    EXPECT_EQ(page.confirmPassInput->contentType, InputField::ContentType::Password);
    TypeInto(page.userInput.Get(), "abc");
    TypeInto(page.passInput.Get(), "secret");
    TypeInto(page.confirmPassInput.Get(), "secret");
    EXPECT_FALSE(page.registerButton->interactable);  // no e-mail yet
    TypeInto(page.emailInput.Get(), "abc@example.org");
    EXPECT_TRUE(page.registerButton->interactable);
    TapOn(page.registerButton.Get());
    ASSERT_NE(TopPopupView(), nullptr);
    EXPECT_EQ(TopPopupView()->MessageKey(), "OneTime/UsernameMustBe>=4Chars");
    EXPECT_TRUE(account().answers.Calls().empty());
    View::HideAllPopups();
    // Gives the closed popup time to go away before the page receives input again.
    Step(30);
    // The added letter turns "abc" into "abcd", which has the four characters the popup asked for.
    // The other fields keep their text, so the form can be sent at once.
    TypeInto(page.userInput.Get(), "d");
    account().answers.AnswerNever();
    TapOn(page.registerButton.Get());
    EXPECT_EQ(account().answers.Calls(), std::vector<std::string>{"Register(abcd, abc@example.org)"});
    // The registration never answers, so nothing else would end the overlay. The test takes it
    // down before it goes on with the page.
    LoadingOverlay::HideLoading();
    TapOn(page.cancelButton.Get());
    auto& back = ShowPage<WelcomeViewV3>();
    EXPECT_TRUE(back.usernameInput->GetText().empty());  // a fresh page
}

// A refused request must leave the page usable, because the second attempt is made on the same
// page with the same text. Success then leads back to the welcome page.
TEST_F(LoginPagesTest, RecoveryByEmail) {
    TapOn(ShowPage<WelcomeViewV3>().forgotPasswordButton.Get());
    auto& page = ShowPage<ForgotPassView>();
    EXPECT_FALSE(page.forgotPassButton->interactable);
    TypeInto(page.emailInput.Get(), "a");
    EXPECT_FALSE(page.forgotPassButton->interactable);
    // The button becomes enabled at "a@", so it asks for much less than a complete address.
    // Judging the address is left to the backend.
    TypeInto(page.emailInput.Get(), "@");
    EXPECT_TRUE(page.forgotPassButton->interactable);
    backend->Route(HttpMethod::Post, "forgot-password/", 400, R"({"error":"EmailDoesNotExists"})");
    TapOn(page.forgotPassButton.Get());
    // The answer arrives some steps after the tap, so the popup is awaited. ASSERT is needed
    // because the next line uses the pointer.
    ASSERT_TRUE(StepUntil([&] { return TopPopupView() != nullptr; }, 1));
    EXPECT_EQ(TopPopupView()->HeaderKey(), "Error");
    EXPECT_FALSE(LoadingOverlay::IsShown());
    View::HideAllPopups();
    Step(30);
    // Routes the same path again, so the next request gets this answer in place of the 400.
    backend->Route(HttpMethod::Post, "forgot-password/", 200, "{}");
    TapOn(page.forgotPassButton.Get());
    ASSERT_TRUE(StepUntil([&] { return TopPopupView() != nullptr; }, 1));
    EXPECT_EQ(TopPopupView()->HeaderKey(), "Message");
    EXPECT_EQ(TopPopupView()->MessageKey(), "ResetPassSuccessful");
    EXPECT_NE(backend->SentRequests().back().body.find("a@"), std::string::npos);
    // The returned page is not needed. The check is the expectation inside ShowPage that the
    // welcome page comes back.
    ShowPage<WelcomeViewV3>();
}

// With a user name, the same button works in two stages: the first tap fetches a masked address,
// and a later tap compares the typed address with it before anything is sent.
TEST_F(LoginPagesTest, RecoveryByUserNameMatchesTheHint) {
    TapOn(ShowPage<WelcomeViewV3>().forgotPasswordButton.Get());
    auto& page = ShowPage<ForgotPassView>();
    TapOn(page.enterUsernameModeButton.Get());
    Step(40);
    EXPECT_TRUE(page.isEnteringUsername());
    TypeInto(page.usernameInput.Get(), "la@y");
    EXPECT_EQ(page.usernameInput->GetText(), "lay");  // "@" removed while validating
    EXPECT_TRUE(page.forgotPassButton->interactable);
    backend->Route(HttpMethod::Post, "forgot-password-v2/", 200,
                   R"({"status":"ok","email_hint":"l***a@example.org"})");
    TapOn(page.forgotPassButton.Get());  // fetches the hint first
    // The hint is optional and may also be present but empty, so both conditions are tested before
    // the page counts as holding one.
    ASSERT_TRUE(StepUntil([&] { return page.emailHint().has_value() && !page.emailHint()->empty(); }, 1));
    // The page remembers which name the hint was fetched for. That name is the cleaned "lay", not
    // the typed "la@y".
    EXPECT_EQ(page.lastHintUsername(), "lay");
    EXPECT_FALSE(page.exitUsernameModeButton->Object().ActiveSelf());
    // With the hint present, the address field moves below the user name and shows the masked
    // address as its placeholder.
    EXPECT_FLOAT_EQ(page.emailInput->Transform().anchoredPosition.y,
                    ForgotPassView::EmailBelowUsernamePosition);
    EXPECT_EQ(dynamic_cast<Text*>(page.emailInput->placeholder.Get())->GetText(), "l***a@example.org");
    // A typed address that disagrees with the hint sends nothing.
    TypeInto(page.emailInput.Get(), "lxxxb@example.org");
    // Counted before the tap, because the hint request is already in the list and the total is
    // therefore not zero.
    const std::size_t sent = backend->SentRequests().size();
    TapOn(page.forgotPassButton.Get());
    ASSERT_NE(TopPopupView(), nullptr);
    EXPECT_EQ(TopPopupView()->MessageKey(), "EmailHintMismatch");
    EXPECT_EQ(backend->SentRequests().size(), sent);
}

TEST(ForgotPassHintTest, StarsMatchAnythingLettersIgnoreCaseLengthsMustAgree) {
    struct Case {
        const char* hint;
        const char* typed;
        bool match;
    };
    for (const Case& c : std::vector<Case>{{"l***a@x.org", "LAYLA@X.ORG", true},
                                           {"l***a@x.org", "lzzza@x.org", true},
                                           {"l***a@x.org", "layla@x.orgg", false},
                                           {"l***a@x.org", "layla@x.or", false},
                                           {"l***a@x.org", "kayla@x.org", false},
                                           {"", "", true},
                                           {"", "a", false}}) {
        SCOPED_TRACE(std::string(c.hint) + " / " + c.typed);
        EXPECT_EQ(ForgotPassView::HintMatches(c.hint, c.typed), c.match);
    }
}

// The older log-in scene: buttons only on its welcome page, the fields on a page of their own whose
// cancel comes back, registration's cancel always reaching the newer welcome page, and support.
TEST_F(LoginPagesTest, TheOlderSceneOpensItsButtonsOnlyWelcomeAndTheSeparateLogInPage) {
    // Replaces the scene shown by the fixture, so ShowPage searches the older scene from here on.
    Views::ShowScene<NewAuthenticationScene>();
    auto& welcome = ShowPage<WelcomeView>();
    EXPECT_FALSE(welcome.socialButton_apple->Object().ActiveSelf());
    EXPECT_TRUE(welcome.guestButton->Object().ActiveSelf());
    TapOn(welcome.supportButton.Get());
    bool support = false;
    // Looks through all open popups by type, so the check does not depend on which one is on top.
    for (Loomwork::Popup* p : View::popups())
        support = support || dynamic_cast<CustomerSupportPopup*>(p) != nullptr;
    EXPECT_TRUE(support);
    View::HideAllPopups();
    Step(30);

    TapOn(welcome.logInButton.Get());
    auto& login = ShowPage<NewLoginView>();
    EXPECT_EQ(login.passwordInput->contentType, InputField::ContentType::Password);
    TypeInto(login.usernameInput.Get(), "lay");
    // "ab" is one character short and the "c" below completes three, the same limit as on the
    // newer page.
    TypeInto(login.passwordInput.Get(), "ab");
    EXPECT_FALSE(login.loginButton->interactable);
    TypeInto(login.passwordInput.Get(), "c");
    EXPECT_TRUE(login.loginButton->interactable);
    account().answers.AnswerNever();
    TapOn(login.loginButton.Get());
    EXPECT_EQ(account().answers.Calls(), std::vector<std::string>{"LogIn(lay)"});
    LoadingOverlay::HideLoading();
    TapOn(login.cancelButton.Get());
    auto& again = ShowPage<WelcomeView>();
    TapOn(again.registerButton.Get());
    auto& reg = ShowPage<NewRegisterView>();
    TapOn(reg.cancelButton.Get());
    ShowPage<WelcomeViewV3>();
}

// Apple sign-in turns verbose diagnostics on and logs its outcome; this desktop answers at once
// that it has no Apple sign-in, and a credential is never written out.
TEST_F(LoginPagesTest, AppleSignInLogsItsOutcomeAndNothingElse) {
    // Answers inside the call itself, so all log lines exist when StartAppleSignIn returns and no
    // stepping is needed. The answer must be set before each start, because it is dereferenced
    // without a check.
    struct Answering : IAppleSignInPlatform {
        std::optional<Result> answer;
        bool isSupported() const override { return true; }
        void LoginWithAppleId(int32_t, Callback onResult) override { onResult(*answer); }
        void QuickLogin(Callback) override {}
        void GetCredentialState(const std::string&, std::function<void(AppleCredentialState)>) override {}
        void Update() override {}
    };
    // Declared before the subscription, whose callback holds a reference to it. Locals are
    // destroyed in reverse order, so the callback is removed while the list still exists.
    std::vector<std::string> lines;
    ScopedSubscription log =
        Log::AddOnLogCallback([&](const std::string& text, const std::string&, LogType type) {
            if (type == LogType::Log) lines.push_back(text);
        });
    // The flag is global. Clearing it first lets the check after StartAppleSignIn show that this
    // call turns it on.
    FeltboxDiag::EnableVerboseLogging = false;
    // Drops any instance from earlier use, so the first attempt runs with the desktop's own
    // platform.
    AppleSignIn::ResetInstance();
    StartAppleSignIn();
    EXPECT_TRUE(FeltboxDiag::EnableVerboseLogging);
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "[AppleSignIn] Logging in...", "[AppleSignIn] Error code 0.",
            R"([AppleSignIn] {"code":0,"message":"[AppleSignIn] Current platform is not supported."})"}));

    auto platform = std::make_shared<Answering>();
    AppleSignIn::ResetInstance();
    AppleSignIn::UsePlatform(platform);
    lines.clear();
    // A result carries either a credential or an error. This one has a credential and logs two
    // lines; the error set below logs three, its code and then its JSON form, which makes five in
    // the shared list.
    platform->answer = IAppleSignInPlatform::Result{
        AppleIDCredential{"apple-user", "layla@example.org", "Layla", {'t', 'o', 'k'}, {'c'}}, std::nullopt,
        false};
    StartAppleSignIn();
    platform->answer = IAppleSignInPlatform::Result{std::nullopt, AppleSignInError{1001, "canceled"}, false};
    StartAppleSignIn();
    AppleSignIn::ResetInstance();
    FeltboxDiag::EnableVerboseLogging = false;
    EXPECT_EQ(lines,
              (std::vector<std::string>{"[AppleSignIn] Logging in...", "[AppleSignIn] Success",
                                        "[AppleSignIn] Logging in...", "[AppleSignIn] Error code 1001.",
                                        R"([AppleSignIn] {"code":1001,"message":"canceled"})"}));
    for (const std::string& line : lines) EXPECT_EQ(line.find("layla@example.org"), std::string::npos);
}

}  // namespace
}  // namespace oudiro::clienttest
