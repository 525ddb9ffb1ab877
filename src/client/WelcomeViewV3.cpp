/*
 * Runs the current log-in page and the registration page. Both subscribe to their buttons and text
 * fields when created, recheck their main button at each edit, and pass the typed text to their
 * own AuthenticationUtility when it is tapped. Registration adds a validation step between the tap
 * and the request, whereas log-in goes straight through.
 */
#include "client/WelcomeViewV3.h"

#include "client/AppleSignIn.h"
#include "client/AuthenticationUtility.h"
#include "client/ForgotPassView.h"
#include "client/ShellFacades.h"
#include "engine/EngineLog.h"
#include "views/Views.h"

namespace oudiro {

// Accepts null, so callers can pass the result of WeakRef::Get() directly.
void MaskPasswordField(InputField* field) {
    if (field) field->contentType = InputField::ContentType::Password;
}

namespace {
std::string TextOf(const WeakRef<InputField>& field) {
    InputField* f = field.Get();
    return f ? f->GetText() : std::string();
}

void HideButton(const WeakRef<Button>& button) {
    if (Button* b = button.Get()) b->Object().SetActive(false);
}
}  // namespace

void WelcomeViewV3::OnCreated() {
    View::OnCreated();
    auth = std::make_shared<AuthenticationUtility>();
    MaskPasswordField(passwordInput.Get());
    if (Button* b = logInButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnLogIn(); }));
    if (Button* b = registerButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnRegister(); }));
    if (Button* b = guestButton.Get()) {
        // The handler holds its own share of the pipeline and so does not depend on the page.
        auto pipeline = auth;
        subs.emplace_back(b->onClick.Add([pipeline] { pipeline->GuestLogIn(); }));
    }
    if (Button* b = forgotPasswordButton.Get())
        subs.emplace_back(b->onClick.Add([this] { OnForgotPassword(); }));
    for (auto* field : {usernameInput.Get(), passwordInput.Get()})
        if (field)
            subs.emplace_back(
                field->onValueChanged.Add([this](const std::string&) { ValidateLoginButton(); }));
    if (Button* b = socialButton_apple.Get()) subs.emplace_back(b->onClick.Add([] { StartAppleSignIn(); }));
    for (auto* social : {socialButton_facebook.Get(), socialButton_twitter.Get()})
        if (social)
            subs.emplace_back(social->onClick.Add([] {
                EngineLog::Warning("Social sign-in needs a web view, which this platform does not have.");
            }));
    // Social and Apple sign-in need a web view (and an Apple account) this platform does not give.
    if (!IShellFacades::Current().HasWebViewService()) {
        // Hiding comes after subscribing and only deactivates the objects; the click handlers stay
        // attached.
        HideButton(socialButton_twitter);
        HideButton(socialButton_facebook);
        HideButton(socialButton_apple);
    }
}

// Needs 3 in each field: lengths 3 and 3 pass, 8 and 2 fail. An unset field counts as length 0, so
// the result is then false.
bool WelcomeViewV3::AreCredentialsValid() const {
    return AuthenticationUtility::Utf16Length(TextOf(usernameInput)) >= MinimumCredentialLength &&
           AuthenticationUtility::Utf16Length(TextOf(passwordInput)) >= MinimumCredentialLength;
}

void WelcomeViewV3::ValidateLoginButton() {
    if (Button* b = logInButton.Get()) b->interactable = AreCredentialsValid();
}

void WelcomeViewV3::OnLogIn() {
    auth->LogIn(TextOf(usernameInput), TextOf(passwordInput));
}

void WelcomeViewV3::OnRegister() {
    ReplaceWithView<NewRegisterView>();
}

void WelcomeViewV3::OnForgotPassword() {
    ReplaceWithView<ForgotPassView>();
}

void NewRegisterView::OnCreated() {
    View::OnCreated();
    auth = std::make_shared<AuthenticationUtility>();
    MaskPasswordField(passInput.Get());
    MaskPasswordField(confirmPassInput.Get());
    if (Button* b = registerButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnRegister(); }));
    if (Button* b = cancelButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnCancel(); }));
    for (auto* field : {userInput.Get(), emailInput.Get(), passInput.Get(), confirmPassInput.Get()})
        if (field)
            subs.emplace_back(
                field->onValueChanged.Add([this](const std::string&) { ValidateRegisterButton(); }));
}

// Only asks that no field is empty, so "a" in all four enables the button. The stricter checks
// wait until OnRegister, which can still refuse.
void NewRegisterView::ValidateRegisterButton() {
    Button* b = registerButton.Get();
    if (!b) return;
    b->interactable = !TextOf(userInput).empty() && !TextOf(emailInput).empty() &&
                      !TextOf(passInput).empty() && !TextOf(confirmPassInput).empty();
}

void NewRegisterView::OnRegister() {
    const std::string user = TextOf(userInput), email = TextOf(emailInput), pass = TextOf(passInput);
    // The confirmation text is used for this check alone and is not sent on. A refusal leaves the
    // page open with its fields as they were.
    if (!AuthenticationUtility::ValidateRegistration(user, email, pass, TextOf(confirmPassInput))) return;
    // Register takes the password before the email, the reverse of ValidateRegistration. Both are
    // strings, so swapping them would still compile.
    auth->Register(user, pass, email);
}

// Leads to the newer welcome page even when the older WelcomeView opened this one.
void NewRegisterView::OnCancel() {
    ReplaceWithView<WelcomeViewV3>();
}

}  // namespace oudiro
