/*
 * Fills the type registry with the client's popups, scenes and views, giving each a registered
 * name, its base type and, where it has them, the members that authored data can set.
 * ClientApplication's constructor runs this before it instantiates the root template, so the types
 * are known by the time that template is read. The entries go in as one pass behind a single
 * guard, and a base that is itself in the list comes ahead of the types derived from it.
 */
#include "client/ClientTypes.h"

#include "client/AuthenticationSceneV3.h"
#include "client/ForgotPassView.h"
#include "client/GameScene.h"
#include "client/MainMenuScene.h"
#include "client/MatchmakingPopup.h"
#include "client/PopupView.h"
#include "client/ShellPopups.h"
#include "client/SplashScene.h"
#include "client/StubViews.h"
#include "client/WelcomeView.h"
#include "client/WelcomeViewV3.h"
#include "engine/assets/TypeRegistry.h"

namespace oudiro {

void RegisterClientTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // PopupView is the first entry and stands for the whole list: once it is registered, a later
    // call, such as one from a second ClientApplication in the same process, changes nothing. A
    // new type belongs below this check, and PopupView must not be registered elsewhere
    // beforehand, or all the other entries would be skipped.
    if (r.Of<PopupView>()) return;
    using Loomwork::Popup;
    using Loomwork::Scene;
    using Loomwork::View;
    // The compiler checks the member pointers but not the strings beside them. Renaming a C++
    // member therefore leaves the registered field name as it was, while changing the string
    // changes the name that authored data has to use.
    r.Register<PopupView, Popup>("Client.PopupView", "Client")
        .Field("header", &PopupView::header)
        .Field("message", &PopupView::message)
        .Field("bannerShadow", &PopupView::bannerShadow)
        .Field("confirmButtonTemplate", &PopupView::confirmButtonTemplate)
        .Field("cancelButtonTemplate", &PopupView::cancelButtonTemplate)
        .Field("buttonsGrid", &PopupView::buttonsGrid);
    r.Register<ReconnectingPopup, Popup>("Client.ReconnectingPopup", "Client");
    r.Register<MaintenancePopup, Popup>("Client.MaintenancePopup", "Client")
        .Field("playOfflineButton", &MaintenancePopup::playOfflineButton);
    r.Register<AccountSuspendedPopup, Popup>("Client.AccountSuspendedPopup", "Client");
    r.Register<StubPopup, Popup>("Client.StubPopup", "Client");
    r.Register<MatchmakingPopup, Popup>("Client.MatchmakingPopup", "Client")
        .Field("loadingTransform", &MatchmakingPopup::loadingTransform)
        .Field("cancelButton", &MatchmakingPopup::cancelButton);
    // The fields are only the widgets; the inviter, the venue and the team come at run time
    // through Initialize, which FeltboxPopups::ShowMatchInvite calls right after showing the
    // popup.
    r.Register<MatchInvitePopup, Popup>("Client.MatchInvitePopup", "Client")
        .Field("playerPanel", &MatchInvitePopup::playerPanel)
        .Field("venueElements", &MatchInvitePopup::venueElements)
        .Field("acceptButton", &MatchInvitePopup::acceptButton)
        .Field("declineButton", &MatchInvitePopup::declineButton);
    r.Register<FriendlyMatchPopup, Popup>("Client.FriendlyMatchPopup", "Client");
    // This type and the next name StubPopup as their base, so they stay below its entry.
    r.Register<UpgradeAccountPopup, StubPopup>("Client.UpgradeAccountPopup", "Client");
    r.Register<CustomerSupportPopup, StubPopup>("Client.CustomerSupportPopup", "Client");
    // ClientApplication hands a scene's registered full name to the onScene callback, so a changed
    // scene name also reaches whoever compares those strings.
    r.Register<SplashScene, Scene>("Client.SplashScene", "Client")
        .Field("noLoadingWaitTime", &SplashScene::noLoadingWaitTime)
        .Field("loadingWaitTime", &SplashScene::loadingWaitTime)
        .Field("loadingPositionFromBottom", &SplashScene::loadingPositionFromBottom);
    r.Register<AuthenticationSceneV3, Scene>("Client.AuthenticationSceneV3", "Client")
        .Field("languageButton", &AuthenticationSceneV3::languageButton)
        .Field("supportButton", &AuthenticationSceneV3::supportButton);
    // UseMenuSceneTemplate looks this type up to find the menu's entry among the shell's scenes.
    // Without the registration it returns false, and ClientApplication's constructor throws for
    // either tab design.
    r.Register<MainMenuScene, Scene>("Client.MainMenuScene", "Client");
    r.Register<HubMenuScene, MainMenuScene>("Client.HubMenuScene", "Client");
    r.Register<GameScene, Scene>("Client.GameScene", "Client");
    r.Register<WelcomeViewV3, View>("Client.WelcomeViewV3", "Client")
        .Field("usernameInput", &WelcomeViewV3::usernameInput)
        .Field("passwordInput", &WelcomeViewV3::passwordInput)
        .Field("logInButton", &WelcomeViewV3::logInButton)
        .Field("registerButton", &WelcomeViewV3::registerButton)
        .Field("guestButton", &WelcomeViewV3::guestButton)
        .Field("forgotPasswordButton", &WelcomeViewV3::forgotPasswordButton)
        .Field("socialButton_twitter", &WelcomeViewV3::socialButton_twitter)
        .Field("socialButton_facebook", &WelcomeViewV3::socialButton_facebook)
        .Field("socialButton_apple", &WelcomeViewV3::socialButton_apple);
    r.Register<NewAuthenticationScene, Scene>("Client.NewAuthenticationScene", "Client")
        .Field("languageButton", &NewAuthenticationScene::languageButton);
    r.Register<WelcomeView, View>("Client.WelcomeView", "Client")
        .Field("registerButton", &WelcomeView::registerButton)
        .Field("logInButton", &WelcomeView::logInButton)
        .Field("guestButton", &WelcomeView::guestButton)
        .Field("supportButton", &WelcomeView::supportButton)
        .Field("socialButton_twitter", &WelcomeView::socialButton_twitter)
        .Field("socialButton_facebook", &WelcomeView::socialButton_facebook)
        .Field("socialButton_apple", &WelcomeView::socialButton_apple);
    r.Register<NewLoginView, View>("Client.NewLoginView", "Client")
        .Field("usernameInput", &NewLoginView::usernameInput)
        .Field("passwordInput", &NewLoginView::passwordInput)
        .Field("forgotPasswordButton", &NewLoginView::forgotPasswordButton)
        .Field("loginButton", &NewLoginView::loginButton)
        .Field("cancelButton", &NewLoginView::cancelButton);
    r.Register<NewRegisterView, View>("Client.NewRegisterView", "Client")
        .Field("userInput", &NewRegisterView::userInput)
        .Field("emailInput", &NewRegisterView::emailInput)
        .Field("passInput", &NewRegisterView::passInput)
        .Field("confirmPassInput", &NewRegisterView::confirmPassInput)
        .Field("registerButton", &NewRegisterView::registerButton)
        .Field("cancelButton", &NewRegisterView::cancelButton);
    // ForgotPassView tests each of these references before use, so one left unset drops its part
    // of the page without stopping the rest. It also fades the parent object of
    // enterUsernameModeButton, so whatever else sits under that parent fades with the button.
    r.Register<ForgotPassView, View>("Client.ForgotPassView", "Client")
        .Field("emailInput", &ForgotPassView::emailInput)
        .Field("usernameInput", &ForgotPassView::usernameInput)
        .Field("infoLabel", &ForgotPassView::infoLabel)
        .Field("enterUsernameModeButton", &ForgotPassView::enterUsernameModeButton)
        .Field("exitUsernameModeButton", &ForgotPassView::exitUsernameModeButton)
        .Field("forgotPassButton", &ForgotPassView::forgotPassButton)
        .Field("closeButton", &ForgotPassView::closeButton);
}

}  // namespace oudiro
