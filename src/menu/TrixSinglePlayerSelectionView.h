#pragma once

#include <functional>

#include "engine/ui/Button.h"
#include "trix/rules/TrixGameStyle.h"
#include "trix/rules/TrixOptions.h"
#include "views/View.h"
#include "widgets/ToggleSwitch.h"

namespace oudiro {

// One style's panel: its select button and its declaring switch.
struct GameModePanel {
    WeakRef<Button> button;
    WeakRef<ToggleSwitch> declaringToggle;
    // The switch's authored position when the view is made; a button on the switch flips it.
    bool declaringOn = true;
};

template <>
struct RecordFields<GameModePanel> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("button", &GameModePanel::button);
        f("declaringToggle", &GameModePanel::declaringToggle);
        f("declaringOn", &GameModePanel::declaringOn);
    }
};

// The single-player choice: classic, mixed or complex, each with a declaring switch; play starts a
// new game (after a rewarded video when one is ready online), continue resumes the saved one. The
// options of every new game are stored, and the next visit preselects the saved game's style.
class TrixSinglePlayerSelectionView : public Loomwork::View {
public:
    // How long a video may stay open before the game starts as if it had closed.
    static constexpr double AdvertTimeoutSeconds = 120;

    GameModePanel classicMode;
    GameModePanel complexMode;
    GameModePanel mixedMode;
    WeakRef<EngineObject> gameModeSelection;
    WeakRef<Button> playButton;
    WeakRef<Button> continueButton;
    GameModePanel* selectedGameMode = nullptr;

    // Starts the table; replaceable so the menu can be tested without the table scene.
    static std::function<void(bool continueGame, const TrixOptions& options)>& ShowGameSceneHook();

    void SelectGameMode(GameModePanel& panel);
    TrixGameStyle GetSelectedGameStyle() const;
    void OnPlay();
    void OnContinue();
    void ShowGameScene(bool continueGame, const TrixOptions& options);
    // The options a new game of the selected panel gets.
    TrixOptions MakeNewGameOptions() const;

protected:
    void OnCreated() override;

private:
    void StartNewGame();
    std::vector<ScopedSubscription> subs;
    bool starting = false;
};

}  // namespace oudiro
