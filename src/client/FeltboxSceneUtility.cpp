/*
 * Answers which scene is current and switches between the client's scenes through the view
 * framework, keeping no state of its own. The two switches that leave a session, offline play and
 * the reload, first end the login and close the popups, and only then show the next scene.
 */
#include "client/FeltboxSceneUtility.h"

#include "appservices/Preferences.h"
#include "client/AuthenticationSceneV3.h"
#include "client/GameScene.h"
#include "client/MainMenuScene.h"
#include "client/Services.h"
#include "client/SplashScene.h"
#include "cloud/IAccountService.h"
#include "netclient/FeltboxNetworkService.h"
#include "views/Views.h"

namespace oudiro {

using Loomwork::View;
using Loomwork::Views;

bool FeltboxSceneUtility::IsInSplashScene() {
    return Views::IsCurrentSceneOfType<SplashScene>();
}

bool FeltboxSceneUtility::IsInSingleplayerScene() {
    auto* game = Views::CurrentSceneAs<GameScene>();
    return game && game->gameType() == GameType::Singleplayer;
}

bool FeltboxSceneUtility::IsInMainMenuScene() {
    return Views::IsCurrentSceneOfType<MainMenuScene>();
}

bool FeltboxSceneUtility::IsInGameScene() {
    return Views::IsCurrentSceneOfType<GameScene>();
}

void FeltboxSceneUtility::ShowSplashScene() {
    Views::ShowScene<SplashScene>();
}

void FeltboxSceneUtility::ShowAuthenticationScene() {
    Views::ShowScene<AuthenticationSceneV3>();
}

MainMenuScene* FeltboxSceneUtility::ShowMainMenuScene(bool forceLoad) {
    if (!forceLoad && IsInMainMenuScene()) return nullptr;
    return &Views::ShowScene<MainMenuScene>();
}

namespace {
// Does nothing without a cloud service or a logged-in account, so callers need not check first.
void LogOutLocally() {
    auto cloud = Services::Get<ICloudService>(false);
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    if (account && account->isLoggedIn()) account->LogOut(false);
}
}  // namespace

void FeltboxSceneUtility::ShowMainMenuOfflineScene() {
    LogOutLocally();
    View::HideAllPopups();
    Views::ShowScene<MainMenuScene>();
}

GameScene& FeltboxSceneUtility::ShowGameScene() {
    return Views::ShowScene<GameScene>();
}

void FeltboxSceneUtility::ReloadGame() {
    LogOutLocally();
    View::HideAllPopups();
    if (auto network = Services::Get<FeltboxNetworkService>(false); network && network->IsConnected()) {
        // Cleared before Disconnect so that the connection is already marked as not to be kept
        // when it closes.
        network->KeepAlive = false;
        network->Disconnect();
    }
    // Comes last because the splash scene starts the application flow again, which should find the
    // old login and connection gone.
    ShowSplashScene();
}

void FeltboxSceneUtility::ResetPreferencesAndReloadGame() {
    // Reset first, so the restarted flow reads the default preferences.
    Preferences::Instance().ResetToDefaults();
    ReloadGame();
}

}  // namespace oudiro
