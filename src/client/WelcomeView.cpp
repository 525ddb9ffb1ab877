/*
 * Runs the older log-in scene, its buttons-only welcome page and the log-in page with two text
 * fields. Each view connects its buttons when it is created and keeps the subscriptions as
 * members, skipping widgets the scene data left unset. Taps either replace the current page with
 * another or hand over to an AuthenticationUtility that each page creates for itself. The social
 * buttons lead no further than a warning in the log, apart from Apple, which has its own entry
 * point.
 */
#include "client/WelcomeView.h"

#include "client/AppleSignIn.h"
#include "client/AuthenticationUtility.h"
#include "client/ClientSettings.h"
#include "client/ForgotPassView.h"
#include "client/ShellFacades.h"
#include "client/StubViews.h"
#include "client/TextSafety.h"
#include "client/WelcomeViewV3.h"
#include "cloud/account/SocialSignIn.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "runtime/TranslateUtility.h"
#include "widgets/FeltboxButton.h"

namespace oudiro {

namespace {
// An unset or vanished field reads as empty text, so the length check and the log-in call need no
// null test of their own.
std::string TextOf(const WeakRef<InputField>& field) {
    InputField* f = field.Get();
    return f ? f->GetText() : std::string();
}

void OpenPage(const std::string& url, const char* what) {
    // Anything that is not a web link stops here with a warning, so an address left blank in the
    // settings never reaches the platform's OpenUrl.
    if (!IsWebLink(url)) {
        EngineLog::Warning(std::string("The ") + what + " page has no web address in this build.");
        return;
    }
    // TryCurrent may give null, and then the tap does nothing.
    if (Engine* e = Engine::TryCurrent()) e->Platform().OpenUrl(url);
}
}  // namespace

void NewAuthenticationScene::OnCreated() {
    Scene::OnCreated();
    if (Button* b = languageButton.Get())
        languageClick = b->onClick.Add([] { TranslateUtility::ToggleLanguage(); });
}

void NewAuthenticationScene::ViewWillShow() {
    Scene::ViewWillShow();
    IShellFacades::Current().AnalyticsSetCurrentView("Login Menu");
    IShellFacades::Current().DiagWriteNavigation(ShellNavigation::Login);
    ShowSubView<WelcomeView>(true);
}

void NewAuthenticationScene::OnPrivacyPolicy() {
    OpenPage(ClientSettings::Instance().privacyPolicyUrl, "privacy policy");
}

void NewAuthenticationScene::OnUsageTerms() {
    OpenPage(ClientSettings::Instance().usageTermsUrl, "terms of use");
}

void WelcomeView::OnCreated() {
    View::OnCreated();
    auth = std::make_shared<AuthenticationUtility>();
    // Turns a member function into a click handler. The handler keeps a bare this, so its
    // subscription must go into subs, which the page owns, and not be held anywhere that outlives
    // the page.
    auto on = [this](const WeakRef<Button>& button, void (WelcomeView::*handler)()) {
        if (Button* b = button.Get())
            subs.emplace_back(b->onClick.Add([this, handler] { (this->*handler)(); }));
    };
    on(registerButton, &WelcomeView::OnRegister);
    on(logInButton, &WelcomeView::OnLogIn);
    if (Button* b = guestButton.Get()) {
        // The guest handler shares ownership of the pipeline instead of capturing this, so it does
        // not touch the page.
        auto pipeline = auth;
        subs.emplace_back(b->onClick.Add([pipeline] { pipeline->GuestLogIn(); }));
    }
    on(supportButton, &WelcomeView::OnContactSupport);
    on(socialButton_facebook, &WelcomeView::OnFacebookLogin);
    on(socialButton_twitter, &WelcomeView::OnTwitterLogin);
    on(socialButton_apple, &WelcomeView::OnAppleLogin);
    // As on the newer page: without a web view the social buttons have nothing to open.
    if (!IShellFacades::Current().HasWebViewService())
        for (const WeakRef<Button>* button :
             {&socialButton_twitter, &socialButton_facebook, &socialButton_apple})
            if (Button* b = button->Get()) b->Object().SetActive(false);
}

void WelcomeView::OnRegister() {
    ReplaceWithView<NewRegisterView>();
}

void WelcomeView::OnLogIn() {
    ReplaceWithView<NewLoginView>();
}

void WelcomeView::OnContactSupport() {
    Loomwork::View::ShowPopup<CustomerSupportPopup>();
}

void WelcomeView::OnFacebookLogin() {
    InitiateSocialAuthentication(static_cast<int>(SocialLoginProvider::Facebook));
}

void WelcomeView::OnTwitterLogin() {
    InitiateSocialAuthentication(static_cast<int>(SocialLoginProvider::Twitter));
}

// OnCreated connects no button to this one, and it ends in the same warnings as the other
// providers.
void WelcomeView::OnGoogleLogin() {
    InitiateSocialAuthentication(static_cast<int>(SocialLoginProvider::Google));
}

void WelcomeView::OnAppleLogin() {
    StartAppleSignIn();
}

// Both paths only log and return to the caller; the provider number appears in the first message
// and decides nothing.
void WelcomeView::InitiateSocialAuthentication(int provider) {
    // The sign-in page would open in a web view; a button bound by scene data must not throw.
    if (!IShellFacades::Current().HasWebViewService()) {
        EngineLog::Warning("Social sign-in (provider " + std::to_string(provider) +
                           ") needs a web view, which this platform does not have.");
        return;
    }
    EngineLog::Warning("Social sign-in is not offered by this client.");
}

void NewLoginView::OnCreated() {
    View::OnCreated();
    auth = std::make_shared<AuthenticationUtility>();
    MaskPasswordField(passwordInput.Get());
    if (Button* b = loginButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnLogin(); }));
    if (Button* b = forgotPasswordButton.Get())
        subs.emplace_back(b->onClick.Add([this] { OnForgotPassword(); }));
    if (Button* b = cancelButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnCancel(); }));
    // A change in either field rechecks both, because the button depends on the two together.
    for (auto* field : {usernameInput.Get(), passwordInput.Get()})
        if (field)
            subs.emplace_back(
                field->onValueChanged.Add([this](const std::string&) { ValidateLoginButton(); }));
}

void NewLoginView::ValidateLoginButton() {
    Button* b = loginButton.Get();
    if (!b) return;
    // Both lengths must reach the minimum of 3: "ab" with "secret" gives 2 and 6, so valid is
    // false, while "abc" with "xyz" passes. Spaces count, since nothing is trimmed here.
    const bool valid = AuthenticationUtility::Utf16Length(TextOf(usernameInput)) >= MinimumCredentialLength &&
                       AuthenticationUtility::Utf16Length(TextOf(passwordInput)) >= MinimumCredentialLength;
    // A disabled log-in still takes a tap (to explain itself) when it is the shell's button.
    if (auto* feltbox = dynamic_cast<FeltboxButton*>(b))
        feltbox->InteractionDisabled(!valid);
    else
        b->interactable = valid;
}

// The length rule is not repeated here; both texts go to LogIn exactly as typed, and a missing
// field goes as an empty string.
void NewLoginView::OnLogin() {
    auth->LogIn(TextOf(usernameInput), TextOf(passwordInput));
}

void NewLoginView::OnForgotPassword() {
    ReplaceWithView<ForgotPassView>();
}

void NewLoginView::OnCancel() {
    ReplaceWithView<WelcomeView>();
}

}  // namespace oudiro
