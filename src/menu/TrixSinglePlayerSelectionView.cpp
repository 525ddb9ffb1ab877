/*
 * Runs the menu's way into a game. The two main menu buttons swap the centre view for the
 * single-player choice or the venue list. In the single-player view the selected panel determines
 * the options; play may first show a video, then StartNewGame opens the table and stores those
 * options, while continue opens it with the stored ones. Both routes go through ShowGameSceneHook,
 * the one place that knows the table scene.
 */
#include "menu/TrixSinglePlayerSelectionView.h"

#include <filesystem>

#include "client/FeltboxDebugPreferences.h"
#include "client/LoadingOverlay.h"
#include "client/Services.h"
#include "clientplatform/AdsService.h"
#include "menu/TrixMainMenuButtonsView.h"
#include "menu/TrixMainMenuScene.h"
#include "menu/TrixVenuesView.h"
#include "runtime/Log.h"
#include "runtime/Routine.h"
#include "tablescene/TrixGameScene.h"
#include "trix/driver/TrixGameCore.h"
#include "trixeconomy/TrixVenue.h"
#include "views/Views.h"

namespace oudiro {

using Loomwork::Views;

void TrixMainMenuButtonsView::OnCreated() {
    View::OnCreated();
    if (Button* b = singleplayerButton.Get()) single = b->onClick.Add([this] { OnSingleplayer(); });
    if (Button* b = multiplayerButton.Get()) {
        multi = b->onClick.Add([this] { OnMultiplayer(); });
        // Multiplayer stays visible offline but can't be pressed; this is decided once, when the
        // view is created.
        if (Services::isOfflineMode()) b->interactable = false;
    }
}

void TrixMainMenuButtonsView::OnSingleplayer() {
    if (auto* scene = Views::CurrentSceneAs<TrixMainMenuScene>())
        scene->ShowCenterView<TrixSinglePlayerSelectionView>();
}

void TrixMainMenuButtonsView::OnMultiplayer() {
    if (auto* scene = Views::CurrentSceneAs<TrixMainMenuScene>()) scene->ShowCenterView<TrixVenuesView>();
}

std::function<void(bool, const TrixOptions&)>& TrixSinglePlayerSelectionView::ShowGameSceneHook() {
    // One function object shared by the whole process and returned by reference, so assigning to
    // it replaces the start for every later game.
    static std::function<void(bool, const TrixOptions&)> show = [](bool continueGame,
                                                                   const TrixOptions& options) {
        Views::ShowScene<TrixGameScene>().InitializeForSingleplayer(continueGame, &options);
    };
    return show;
}

void TrixSinglePlayerSelectionView::OnCreated() {
    View::OnCreated();
    if (Button* b = playButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnPlay(); }));
    if (Button* b = continueButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnContinue(); }));
    for (GameModePanel* panel : {&classicMode, &complexMode, &mixedMode}) {
        // The handlers hold pointers to the panels, which are members of this view; the
        // subscriptions in subs belong to the same view.
        if (Button* b = panel->button.Get())
            subs.emplace_back(b->onClick.Add([this, panel] { SelectGameMode(*panel); }));
        if (ToggleSwitch* s = panel->declaringToggle.Get()) {
            s->SetIsOn(panel->declaringOn);
            if (Button* flip = s->Object().GetComponent<Button>())
                subs.emplace_back(flip->onClick.Add([s] { s->Toggle(); }));
        }
    }
    const bool saved = TrixGameCore::HasSavedGame();
    if (saved) {
        // The error_code overload keeps a file system error from throwing; a missing file only
        // logs, and LoadOptions is still asked.
        std::error_code ec;
        if (!std::filesystem::exists(TrixGameCore::OptionsPath(), ec))
            Log::Warning("A saved game without its options file; preselecting as for a new game");
        const TrixOptions stored = TrixGameCore::LoadOptions();
        // Forced complex is tested first because it decides alone: forced gives complex, enabled
        // but not forced gives mixed, and neither gives classic.
        if (stored.isForceComplexEnabled)
            SelectGameMode(complexMode);
        else if (stored.isComplexEnabled)
            SelectGameMode(mixedMode);
        else
            SelectGameMode(classicMode);
    } else {
        SelectGameMode(mixedMode);
    }
    if (Button* b = continueButton.Get()) b->Object().SetActive(saved);
}

// Selects the panel even when the marker or its button is missing; only the marker's move is
// skipped then.
void TrixSinglePlayerSelectionView::SelectGameMode(GameModePanel& panel) {
    selectedGameMode = &panel;
    EngineObject* marker = gameModeSelection.Get();
    Button* target = panel.button.Get();
    if (!marker || !target) return;
    // The anchored position is kept across the change of parent, so the marker sits at the same
    // offset in every button.
    const Vector2 position = marker->Transform().anchoredPosition;
    marker->SetParent(&target->Object(), false);
    marker->Transform().anchoredPosition = position;
    marker->SetAsFirstSibling();
}

// Mixed is also the answer when nothing is selected yet.
TrixGameStyle TrixSinglePlayerSelectionView::GetSelectedGameStyle() const {
    if (selectedGameMode == &classicMode) return TrixGameStyle::Classic;
    if (selectedGameMode == &complexMode) return TrixGameStyle::Complex;
    return TrixGameStyle::Mixed;
}

TrixOptions TrixSinglePlayerSelectionView::MakeNewGameOptions() const {
    TrixVenueSettings settings;
    // The style is set through the settings, so the options object must exist first; the result is
    // then copied out of it.
    settings.options = std::make_shared<TrixOptions>();
    settings.gameStyle(GetSelectedGameStyle());
    TrixOptions options = *settings.options;
    const ToggleSwitch* declaring = selectedGameMode ? selectedGameMode->declaringToggle.Get() : nullptr;
    // A panel without a declaring switch gives a game without declaring.
    options.isDeclaringEnabled = declaring && declaring->IsOn();
    return options;
}

void TrixSinglePlayerSelectionView::OnPlay() {
    // Ignores further presses while a video or its timeout is still pending.
    if (starting) return;
    auto ads = Services::Get<AdsService>(false);
    if (Services::isOfflineMode() || !ads || !ads->IsVideoAdAvailable() ||
        FeltboxDebugPreferences::disableSinglePlayerAds) {
        StartNewGame();
        return;
    }
    starting = true;
    LoadingOverlay::ShowLoading();
    WeakRef<TrixSinglePlayerSelectionView> self = MakeWeak(this);
    // Shared by the video's callback and the timeout: whichever comes first starts the game, and
    // the other finds the flag set and does nothing.
    auto closed = std::make_shared<bool>(false);
    auto start = [self, closed] {
        if (*closed) return;
        *closed = true;
        if (auto* v = self.Get()) v->StartNewGame();
    };
    // The result is ignored, so the game starts whether or not the video was watched to its end.
    ads->ShowVideoAd([start](bool) { start(); });
    // A video that never reports its close must not hold the player at the overlay.
    Routine::GlobalDelay(static_cast<float>(AdvertTimeoutSeconds), [start, closed] {
        if (!*closed) Log::Warning("The video did not close; starting the game");
        start();
    });
}

void TrixSinglePlayerSelectionView::StartNewGame() {
    // The options are read here, after any video, from the panel and switch as they stand now.
    const TrixOptions options = MakeNewGameOptions();
    ShowGameScene(false, options);
    TrixGameCore::SaveOptions(options);
    // Also reached when no video was shown and no overlay was raised by OnPlay.
    LoadingOverlay::HideLoading();
}

void TrixSinglePlayerSelectionView::OnContinue() {
    ShowGameScene(true, TrixGameCore::LoadOptions());
}

void TrixSinglePlayerSelectionView::ShowGameScene(bool continueGame, const TrixOptions& options) {
    // An empty hook makes starting a game do nothing instead of throwing std::bad_function_call.
    if (ShowGameSceneHook()) ShowGameSceneHook()(continueGame, options);
}

}  // namespace oudiro
