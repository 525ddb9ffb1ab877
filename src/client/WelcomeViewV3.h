#pragma once

#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "views/View.h"

namespace oudiro {

class AuthenticationUtility;

// The first page of the log-in scene: user name and password with a log-in button, registration,
// guest play, password recovery; the social buttons show only while a web view can serve them.
class WelcomeViewV3 : public Loomwork::View {
public:
    // The log-in button needs this many characters in each field, counted untrimmed.
    static constexpr std::size_t MinimumCredentialLength = 3;

    WeakRef<InputField> usernameInput;
    WeakRef<InputField> passwordInput;
    WeakRef<Button> logInButton;
    WeakRef<Button> registerButton;
    WeakRef<Button> guestButton;
    WeakRef<Button> forgotPasswordButton;
    WeakRef<Button> socialButton_twitter;
    WeakRef<Button> socialButton_facebook;
    WeakRef<Button> socialButton_apple;

    bool AreCredentialsValid() const;
    void ValidateLoginButton();
    void OnLogIn();
    void OnRegister();
    void OnForgotPassword();
    AuthenticationUtility& authUtil() const { return *auth; }

protected:
    void OnCreated() override;

private:
    std::shared_ptr<AuthenticationUtility> auth;
    std::vector<ScopedSubscription> subs;
};

// The registration page: four fields, registration after the shell's checks.
class NewRegisterView : public Loomwork::View {
public:
    WeakRef<InputField> userInput;
    WeakRef<InputField> emailInput;
    WeakRef<InputField> passInput;
    WeakRef<InputField> confirmPassInput;
    WeakRef<Button> registerButton;
    WeakRef<Button> cancelButton;

    void ValidateRegisterButton();
    void OnRegister();
    void OnCancel();

protected:
    void OnCreated() override;

private:
    std::shared_ptr<AuthenticationUtility> auth;
    std::vector<ScopedSubscription> subs;
};

// Masks a password field whatever its template says.
void MaskPasswordField(InputField* field);

}  // namespace oudiro
