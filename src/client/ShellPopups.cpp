/*
 * Drives two popups that close themselves when the state they wait on changes. One listens to
 * network events only while it is shown. The other polls the maintenance flag in Update, and its
 * event handlers log settings updates and pass an empty forced state when the program resumes.
 */
#include "client/ShellPopups.h"

#include "appservices/FeltboxRemoteSettings.h"
#include "client/FeltboxSceneUtility.h"
#include "client/Services.h"
#include "netclient/FeltboxNetworkService.h"
#include "runtime/Log.h"
#include "views/LoomworkEngine.h"

namespace oudiro {

void ReconnectingPopup::ViewWillShow() {
    Popup::ViewWillShow();
    auto network = Services::Get<FeltboxNetworkService>(false);
    if (!network) return;
    WeakRef<ReconnectingPopup> self = MakeWeak(this);
    auto hide = [self] {
        if (ReconnectingPopup* p = self.Get()) p->Hide();
    };
    // The scope is read once, as the popup shows; without one, only a failed connection hides the
    // popup from here.
    if (auto scope = network->MatchmakerScope()) enterScope = scope->OnEnterScopeEvent.Add(hide);
    connectFailed = network->OnConnectFailed.Add(hide);
}

void ReconnectingPopup::ViewWillHide() {
    enterScope.Remove();
    connectFailed.Remove();
    Popup::ViewWillHide();
}

void MaintenancePopup::OnCreated() {
    Popup::OnCreated();
    if (Button* b = playOfflineButton.Get())
        click = b->onClick.Add([] { FeltboxSceneUtility::ShowMainMenuOfflineScene(); });
    paused = Loomwork::LoomworkEngine::OnPause().Add([](bool isPaused) {
        if (isPaused) return;
        EngineLog::Log("Reloading remote settings");
        FeltboxRemoteSettings::ForceMaintenanceModeState(std::nullopt);
    });
}

void MaintenancePopup::OnEnable() {
    updated = FeltboxRemoteSettings::Updated().Add([] {
        EngineLog::Log(std::string("Remote settings reloaded. Maintenance mode is ") +
                       (FeltboxRemoteSettings::enableMaintenanceMode() ? "True" : "False"));
    });
}

void MaintenancePopup::Update() {
    if (FeltboxRemoteSettings::enableMaintenanceMode()) return;
    // Disabled first, so that no later frame gets here again and reloads the game a second time.
    SetEnabled(false);
    updated.Remove();
    Hide();
    FeltboxSceneUtility::ReloadGame();
}

}  // namespace oudiro
