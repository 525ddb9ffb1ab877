/*
 * Decides where the program goes from the splash: to the log-in scene, to a re-authentication or
 * to the maintenance popup. Start runs a routine that can end in AutoLogIn, while a second routine
 * brings up the loading overlay if the wait is long. A failed log-in comes back through
 * OnResponse, whose "Retry" button runs AutoLogIn again. MaintenanceGuard can cut in from OnEnable
 * or from a settings update, and it stops both routines.
 */
#include "client/SplashScene.h"

#include "appservices/FeltboxRemoteSettings.h"
#include "appservices/Preferences.h"
#include "client/AuthenticationUtility.h"
#include "client/FeltboxPopups.h"
#include "client/FeltboxSceneUtility.h"
#include "client/LoadingOverlay.h"
#include "client/Services.h"
#include "client/ShellPopups.h"
#include "cloud/APIRequestProvider.h"
#include "cloud/account/ExtrasService.h"
#include "engine/Engine.h"
#include "runtime/Routine.h"
#include "views/Views.h"

namespace oudiro {

using Loomwork::View;

namespace {
double Now() {
    return Engine::Current().RealTimeSinceStartup();
}

// Static and not a member, so an endpoint change still reloads the game after the splash scene has
// gone.
EventSubscription& EndpointSubscription() {
    static EventSubscription sub;
    return sub;
}
}  // namespace

std::optional<std::string> SplashScene::CloudToken() {
    return Preferences::Instance().cloudToken;
}

void SplashScene::OnCreated() {
    Scene::OnCreated();
    createdAt = Now();
    auth = std::make_shared<AuthenticationUtility>();
    // Held once however often a splash scene is made.
    EndpointSubscription().Remove();
    EndpointSubscription() =
        APIEndpointPreferences::OnEndpointChanged().Add([] { FeltboxSceneUtility::ReloadGame(); });
}

void SplashScene::OnEnable() {
    if (FeltboxRemoteSettings::enableMaintenanceMode()) {
        MaintenanceGuard();
        return;
    }
    // Only the first update after each enabling is looked at: the handler drops its own
    // subscription before it reads the flag.
    remoteUpdated = FeltboxRemoteSettings::Updated().Add([this] {
        remoteUpdated.Remove();
        if (FeltboxRemoteSettings::enableMaintenanceMode()) MaintenanceGuard();
    });
}

void SplashScene::OnDisabled() {
    remoteUpdated.Remove();
    Scene::OnDisabled();
}

void SplashScene::Start() {
    startRoutine = StartRoutine(StartRoutineBody());
}

EngineRoutine SplashScene::StartRoutineBody() {
    const Preferences& prefs = Preferences::Instance();
    const auto token = CloudToken();
    // Automatic log-in needs the preference, a non-empty token and a user ID other than 0, all
    // together.
    if (!prefs.autoLogin || !token || token->empty() || prefs.lastUserID == 0) {
        co_await WaitForSeconds{noLoadingWaitTime};
        FeltboxSceneUtility::ShowAuthenticationScene();
        co_return;
    }
    overlayRoutine = StartRoutine(DelayedLoading(loadingWaitTime));
    auto fetch = FeltboxRemoteSettings::FetchBareConfigsAsync();
    // The clock counts seconds and the limit milliseconds: at 4.9 s, 4900 < 5000 waits on; from 5
    // s the log-in goes ahead without the settings.
    const double started = Now();
    // The fetch is not cancelled when the wait gives up.
    while (fetch && !fetch->isFinished && (Now() - started) * 1000 < RemoteSettingsWaitMs)
        co_await WaitForSeconds{RemoteSettingsPollSeconds};
    AutoLogIn();
}

EngineRoutine SplashScene::DelayedLoading(float seconds) {
    co_await WaitForSeconds{seconds};
    // Checked after the wait, because a popup or a scene transition may have begun in the
    // meantime.
    if (!Loomwork::Popup::isPopupShown() && !Loomwork::Views::isSceneTransitioning())
        LoadingOverlay::ShowLoading(loadingPositionFromBottom, true, true);
}

void SplashScene::AutoLogIn() {
    const std::string token = CloudToken().value_or("");
    Services::Account().AuthenticateLocally(token);
    // The hook is in place before the re-authentication starts.
    WeakRef<SplashScene> self = MakeWeak(this);
    // The scene is held weakly, so a failure that arrives after it has gone opens no popup from
    // here.
    auth->HandleAuthenticationResponse = [self](const std::shared_ptr<AccountTask>& task) {
        SplashScene* s = self.Get();
        if (task->isSuccessful) return false;
        if (!s) return false;
        return s->OnResponse(false, task->error);
    };
    auth->QuickAuthenticate(Preferences::Instance().lastUserID, token);
}

bool SplashScene::OnResponse(bool success, const std::string& error) {
    if (success) return false;
    LoadingOverlay::HideLoading();
    PopupView& popup = FeltboxPopups::ShowLocalizedPopup("NotConnected", error);
    WeakRef<SplashScene> self = MakeWeak(this);
    popup.AddConfirmButton("Retry", [self] {
        SplashScene* s = self.Get();
        if (!s) return;
        LoadingOverlay::ShowLoading(s->loadingPositionFromBottom, true, true);
        s->AutoLogIn();
    });
    popup.AddConfirmButton("PlayOffline", [] { FeltboxSceneUtility::ShowMainMenuOfflineScene(); });
    return true;
}

void SplashScene::MaintenanceGuard() {
    if (auto cloud = Services::Get<ICloudService>(false)) cloud->requestProvider().CancelRequests(true, true);
    StopRoutine(startRoutine);
    StopRoutine(overlayRoutine);
    SetEnabled(false);
    const double left = createdAt + noLoadingWaitTime - Now();
    // Aims at one second past noLoadingWaitTime: with 2.2, a guard 1.2 s after creation has 1.0
    // left and delays 2.0, so the popup comes at 3.2 s. Once that time has passed, the delay is
    // 1.1 s.
    const double delay = left < 0 ? 1.1 : left + 1.0;
    Routine::GlobalDelay(static_cast<float>(delay), [] { View::ShowPopup<MaintenancePopup>(); });
}

void SplashScene::ViewWillHide() {
    Scene::ViewWillHide();
    LoadingOverlay::HideLoading();
}

void SplashScene::ViewDidHide() {
    Scene::ViewDidHide();
    // Takes down an overlay that came up after the call in ViewWillHide.
    LoadingOverlay::HideLoading();
}

}  // namespace oudiro
