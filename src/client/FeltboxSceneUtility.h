#pragma once

namespace oudiro {

class MainMenuScene;
class GameScene;

// The scene switches and tests of the shell: splash, log-in, the menu (online or offline), the
// table, and the full reload of the application.
class FeltboxSceneUtility {
public:
    static bool IsInSplashScene();
    static bool IsInSingleplayerScene();
    static bool IsInMainMenuScene();
    static bool IsInGameScene();

    static void ShowSplashScene();
    static void ShowAuthenticationScene();
    // When forceLoad or the menu is not current: shows it and returns it; else null.
    static MainMenuScene* ShowMainMenuScene(bool forceLoad = true);
    // Offline play: a logged-in player is logged out locally, all popups close, the menu shows.
    static void ShowMainMenuOfflineScene();
    static GameScene& ShowGameScene();
    // Local log-out, popups closed, the game-server connection closed without keep-alive, and
    // the splash scene, which starts the application flow again.
    static void ReloadGame();
    static void ResetPreferencesAndReloadGame();
};

}  // namespace oudiro
