/*
 * Connects the scene's two buttons when it is created and, when it is about to show, reports the
 * screen and opens the welcome page.
 */
#include "client/AuthenticationSceneV3.h"

#include "client/ShellFacades.h"
#include "client/StubViews.h"
#include "client/WelcomeViewV3.h"
#include "runtime/TranslateUtility.h"

namespace oudiro {

void AuthenticationSceneV3::OnCreated() {
    Scene::OnCreated();
    // The buttons are weak references; one that is gone is skipped and gets no handler.
    if (Button* b = languageButton.Get())
        languageClick = b->onClick.Add([] { TranslateUtility::ToggleLanguage(); });
    if (Button* b = supportButton.Get()) supportClick = b->onClick.Add([this] { OnContactSupport(); });
}

void AuthenticationSceneV3::OnContactSupport() {
    Loomwork::View::ShowPopup<CustomerSupportPopup>();
}

void AuthenticationSceneV3::ViewWillShow() {
    Scene::ViewWillShow();
    IShellFacades::Current().AnalyticsSetCurrentView("Login Menu");
    IShellFacades::Current().DiagWriteNavigation(ShellNavigation::Login);
    ShowSubView<WelcomeViewV3>(true);
}

}  // namespace oudiro
