#pragma once

#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "views/Scene.h"
#include "views/View.h"

namespace oudiro {

class AuthenticationUtility;

// The older log-in scene, kept beside AuthenticationSceneV3: no path of the client shows it. It
// opens the buttons-only welcome page and has a language button; its buttons may open the
// privacy and terms pages.
class NewAuthenticationScene : public Loomwork::Scene {
public:
    WeakRef<Button> languageButton;

    void OnPrivacyPolicy();
    void OnUsageTerms();

protected:
    void OnCreated() override;
    void ViewWillShow() override;

private:
    ScopedSubscription languageClick;
};

// The older welcome page: buttons only; log-in opens NewLoginView.
class WelcomeView : public Loomwork::View {
public:
    WeakRef<Button> registerButton;
    WeakRef<Button> logInButton;
    WeakRef<Button> guestButton;
    WeakRef<Button> supportButton;
    WeakRef<Button> socialButton_twitter;
    WeakRef<Button> socialButton_facebook;
    WeakRef<Button> socialButton_apple;

    void OnRegister();
    void OnLogIn();
    void OnContactSupport();
    void OnFacebookLogin();
    void OnTwitterLogin();
    // Wired by scene data only.
    void OnGoogleLogin();
    void OnAppleLogin();
    AuthenticationUtility& authUtil() const { return *auth; }

protected:
    void OnCreated() override;

private:
    void InitiateSocialAuthentication(int provider);

    std::shared_ptr<AuthenticationUtility> auth;
    std::vector<ScopedSubscription> subs;
};

// The older log-in page with the two fields.
class NewLoginView : public Loomwork::View {
public:
    static constexpr std::size_t MinimumCredentialLength = 3;

    WeakRef<InputField> usernameInput;
    WeakRef<InputField> passwordInput;
    WeakRef<Button> forgotPasswordButton;
    WeakRef<Button> loginButton;
    WeakRef<Button> cancelButton;

    void ValidateLoginButton();
    void OnLogin();
    void OnForgotPassword();
    void OnCancel();
    AuthenticationUtility& authUtil() const { return *auth; }

protected:
    void OnCreated() override;

private:
    std::shared_ptr<AuthenticationUtility> auth;
    std::vector<ScopedSubscription> subs;
};

}  // namespace oudiro
