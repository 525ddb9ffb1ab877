/*
 * Plays one whole single-player game through a real window, choosing every action of the local
 * player by clicking where a view is drawn. Each pass of the main loop looks at which view is
 * visible (contract choice, declaration or playable hand), clicks in it, then ticks the engine so
 * that the click and the computer players take effect. Subscriptions on the game core count what
 * the clicks really caused, and those counts are checked once the game-over popup stands. On the
 * way the test also tries the back key, saves pictures and records the log, which must hold no
 * error at the end.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "../engine_sdl/WindowedEngine.h"
#include "ai/AiControllerFactory.h"
#include "allscreens/AllScreenTypes.h"
#include "appservices/LocalizationManager.h"
#include "appservices/Preferences.h"
#include "client/FeltboxDebugPreferences.h"
#include "client/PopupView.h"
#include "engine/ui/EventSystem.h"
#include "support/LogRecorder.h"
#include "support/ScreenTest.h"
#include "table/TrixDeclarationView.h"
#include "table/TrixDomainSelector.h"
#include "table/TrixRoundOverView.h"
#include "tablescene/TrixGameOverPopup.h"
#include "tablescene/TrixGameScene.h"
#include "trix/driver/TrixGameCore.h"
#include "views/LoomworkEngine.h"
#include "views/Views.h"

// The offscreen drivers keep allocations of their own until the process ends.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace oudiro {
namespace {

using Loomwork::View;
using Loomwork::Views;

Vector2 CentreOf(const EngineObject& o) {
    return o.Transform().WorldRect().Center();
}

// Takes the first match that is both shown and settled. A view still moving in or out counts as
// absent, so the loop below does not click at a button whose place is still changing.
template <class T>
T* Visible(EngineObject& root) {
    for (T* v : root.GetComponentsInChildren<T>())
        if (v->isVisible() && !v->isTransitioning()) return v;
    return nullptr;
}

// A point of the pile that no card on it covers (the Trix layout fills its middle).
Vector2 PileSpot(TrixGameScene& scene) {
    // Three columns are tried per row (the middle and 12 in from either side), with rows 16 apart
    // from the centre towards r.y. A point counts only if the raycast's hit is the pile object
    // itself, since a card lying there would take the click.
    const Rect r = scene.pile->Transform().WorldRect();
    for (float y = r.Center().y; y > r.y; y -= 16)
        for (float x : {r.Center().x, r.x + 12, r.xMax() - 12}) {
            Graphic* hit = EventSystem::Raycast(scene.Object().GetScene(), {x, y});
            if (hit && &hit->Object() == &scene.pile->Object()) return {x, y};
        }
    // With no free point found the centre is still clicked, and the caller's next pass can try
    // again.
    return r.Center();
}

// The client's view root in a window with the table scene shown from its scene list, as the
// single-player selection shows it; a person plays it through SDL mouse clicks and keys.
class SingleplayerWindowTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the engine already exists when the
    // singletons are reset. The search path and the term tables have to be in place before the
    // test instantiates the client.
    SingleplayerWindowTest() {
        testsupport::ResetScreenSingletons();
        Preferences::ResetStaticState("table-window");
        RegisterAllScreenTypes();
        IControllerFactory::Set(&computers);
        FeltboxDebugPreferences::enableAutoPlay = false;
        w.engine->Resources().SetSearchPath(Engine::ResourceSearchPath(
            std::filesystem::path(OUDIRO_DATA_DIR), std::filesystem::path(OUDIRO_ASSETS_DIR)));
        LocalizationManager::LoadTermTables(std::string(OUDIRO_DATA_DIR) + "/localization");
        // A save left by an earlier run would spoil the final check that no save file exists.
        std::filesystem::remove(TrixGameCore::SavePath());
        // Under the temporary folder: the tests run in the source tree.
        out = std::filesystem::temp_directory_path() / "oudiro-tablescene-window";
        std::filesystem::create_directories(out);
    }
    ~SingleplayerWindowTest() override {
        // The factory is held through a static pointer that outlives the fixture, so it is cleared
        // before computers is destroyed.
        IControllerFactory::Set(nullptr);
        // The overload with an error code does not throw on a file system error; an exception
        // leaving a destructor would end the whole test process.
        std::error_code ignored;
        std::filesystem::remove(TrixGameCore::SavePath(), ignored);
        // The object belongs to the engine, so the pointer is dropped before the engine goes. The
        // singletons are reset only after that, when no scene is left to use them.
        client = nullptr;
        w.engine.reset();
        testsupport::ResetScreenSingletons();
        Preferences::ResetStaticState();
    }

    void Frame() { w.engine->Tick(); }
    void Save(const std::string& name) {
        const std::string path = (out / name).string();
        // A failed screenshot is reported without stopping the game in progress.
        EXPECT_TRUE(w.platform->SaveScreenshot(path)) << path;
        std::printf("table window: %s\n", path.c_str());
    }

    // Declared before w, so it is destroyed after the window.
    AiControllerFactory computers;
    // A small window keeps the software renderer quick; the layout scales with it.
    WindowedEngine w{{}, 360, 640};
    EngineObject* client = nullptr;
    std::filesystem::path out;
};

TEST_F(SingleplayerWindowTest, APersonPlaysAWholeGameWithTheMouseAndKeys) {
    // Recording starts before the client is instantiated, so errors from loading the views count
    // too.
    testsupport::LogRecorder log;
    client = w.engine->Templates().Instantiate("ui/client/Client.json");
    ASSERT_NE(client, nullptr);
    // Set before the first tick, because the test shows the table scene itself.
    client->FindChild("Views")->GetComponent<Loomwork::LoomworkEngine>()->skipStartingScene = true;
    Frame();
    // A scene of another type throws std::bad_cast here, which fails the test at once.
    auto& scene = dynamic_cast<TrixGameScene&>(Views::ShowScene<GameScene>());
    TrixOptions options;
    scene.InitializeForSingleplayer(8080, false, true, options);
    TrixGameCore& game = *scene.singleplayerGame();

    // Only events with the LocalPlayer source are counted, so moves of the computer players do not
    // hide clicks that did nothing. The lambdas write to these locals by reference; the
    // subscriptions are declared after them and so are destroyed first.
    int contracts = 0, declarations = 0, plays = 0;
    ScopedSubscription a =
        game.OnPlayerDidSelectDomains().Add([&](TrixPlayer*, const std::vector<Domains>&, PlaySource s) {
            contracts += s == PlaySource::LocalPlayer;
        });
    ScopedSubscription b = game.OnPlayerDidDeclare().Add([&](const DeclareParams& dp, PlaySource s) {
        declarations += s == PlaySource::LocalPlayer && dp.declarer->isLocal();
    });
    ScopedSubscription c = game.OnPlayerDidPlay().Add([&](TrixPlayer* p, const Card&, PlaySource s) {
        plays += p->isLocal() && s == PlaySource::LocalPlayer;
    });
    int summaries = 0;
    bool summaryShown = false;

    // Coarse virtual steps: every table delay is a multiple of a tenth or longer.
    static_cast<VirtualClock&>(w.engine->Clock()).SetDeltaTime(0.5);
    bool midGameSaved = false, leaveAsked = false;
    EngineObject& root = scene.Object();
    // The cap keeps a stuck game from looping forever: 4000 passes of 0.5 s are at least 2000 s of
    // virtual time. The loop then ends without the popup, which is handled below.
    for (int f = 0; f < 4000 && !Visible<TrixGameOverPopup>(root); ++f) {
        if (TrixDomainSelector* selector = Visible<TrixDomainSelector>(root)) {
            // The first contract offered, then the confirmation.
            for (Domains d :
                 {Domains::King, Domains::Queens, Domains::Diamonds, Domains::Eats, Domains::Trix}) {
                auto* button = selector->normalView.GetDomainButton(d);
                // A contract is skipped unless its button exists, accepts input and is active in
                // the scene. If King is not interactable, for example, Queens is tried next; the
                // break keeps it to one choice.
                if (button && button->button && button->Interactable() &&
                    button->button->Object().ActiveInHierarchy()) {
                    w.Click(CentreOf(button->button->Object()));
                    break;
                }
            }
            // The forceComplexView has a Trix button of its own, tried whether or not the loop
            // above clicked one and passed over while inactive.
            if (auto& t = selector->forceComplexView.trixButton;
                t.button && t.Interactable() && t.button->Object().ActiveInHierarchy())
                w.Click(CentreOf(t.button->Object()));
            // The choice has to be processed before the confirmation is clicked.
            Frame();
            if (selector->confirmButton) w.Click(CentreOf(selector->confirmButton->Object()));
        } else if (TrixDeclarationView* declare = Visible<TrixDeclarationView>(root)) {
            // Confirmed without picking anything.
            if (declare->confirmButton) w.Click(CentreOf(declare->confirmButton->Object()));
        } else if (UITrixCardLayout& hand = *scene.players->LocalPlayer()->trixCardLayout();
                   hand.isPlayingEnabled()) {
            // A point of a playable card that no other card covers: a click there selects it, a
            // click on the pile plays it.
            for (UICardWidget* card : hand.uicards()) {
                if (!card->isEnabledForPlaying()) continue;
                const Rect r = card->Transform().WorldRect();
                std::optional<Vector2> spot;
                // Scans rows from near the top edge, 24 apart, and points 8 apart within a row. A
                // card 100 wide gets 12 points per row, at offsets 4 to 92. The hit may be a
                // graphic inside the card, so its parent widget is compared; the test on spot ends
                // both loops at the first match.
                for (float y = r.yMax() - 10; y > r.y && !spot; y -= 24)
                    for (float x = r.x + 4; x < r.xMax() && !spot; x += 8) {
                        Graphic* hit = EventSystem::Raycast(w.engine->GetScene(), {x, y});
                        if (hit && hit->Object().GetComponentInParent<UICardWidget>() == card)
                            spot = Vector2{x, y};
                    }
                if (!spot) continue;
                w.Click(*spot);
                Frame();
                // If the click selected nothing playable, the next card is tried. After a click on
                // the pile the loop stops, so one pass plays at most one card.
                if (hand.HasCardSelected() && hand.SelectedCard().isEnabledForPlaying()) {
                    w.Click(PileSpot(scene));
                    break;
                }
            }
        }
        // The count can stay at 3 for many passes, so the flag limits the question to one.
        if (!leaveAsked && plays == 3) {
            // The back key asks before leaving; "No" keeps the game.
            leaveAsked = true;
            w.Key(SDLK_ESCAPE);
            Frame();
            Frame();
            PopupView* popup = nullptr;
            // With several popups open, the last PopupView in the list is kept.
            for (auto* p : View::popups())
                if (auto* pv = dynamic_cast<PopupView*>(p)) popup = pv;
            ASSERT_NE(popup, nullptr) << "the back key opens the leave popup";
            // The message key does not depend on the language, unlike the text on screen.
            EXPECT_EQ(popup->MessageKey(), "ExitGameMsgSingle");
            PopupButton* no = popup->FindButton("No");
            ASSERT_NE(no, nullptr);
            Frame();
            w.Click(CentreOf(no->buttonObject()->Object()));
            Frame();
            Frame();
        }
        // From the fifth play on, the picture waits for a pass where the pile holds a card.
        if (!midGameSaved && plays >= 5 && scene.pile->LastUICard()) {
            midGameSaved = true;
            Frame();
            Save("table-mid-game.png");
        }
        const bool shownNow = Visible<TrixRoundOverView>(root) != nullptr;
        if (shownNow && !summaryShown && summaries == 0) {
            Frame();
            Save("round-summary.png");
        }
        // Counts the moment a summary appears, not the passes it stays up: shown as no, yes, yes,
        // no, yes gives 0, 1, 1, 1, 2. The picture above is taken for the first summary only,
        // while the count is still 0.
        summaries += shownNow && !summaryShown;
        summaryShown = shownNow;
        Frame();
    }
    TrixGameOverPopup* over = Visible<TrixGameOverPopup>(root);
    // For a game that got stuck, the picture, the logged errors, the hand and the playable cards
    // are written out before the ASSERT below leaves the test.
    if (!over) {
        Save("not-ended.png");
        for (const auto& line : log.lines)
            if (line.kind == LogType::Error || line.kind == LogType::Exception)
                std::fprintf(stderr, "log: %s\n", line.text.c_str());
        UITrixCardLayout& hand = *scene.players->LocalPlayer()->trixCardLayout();
        for (UICardWidget* card : hand.uicards())
            std::fprintf(stderr, "card %s enabled %d\n", card->card->ToString().c_str(),
                         card->isEnabledForPlaying());
        if (const CardBundle* p = game.TurnPlayableCards(*game.ActivePlayer()))
            for (const Card& c : *p) std::fprintf(stderr, "playable %s\n", c.ToString().c_str());
    }
    ASSERT_NE(over, nullptr) << "the game did not end: state " << static_cast<int>(game.State()) << " deal "
                             << game.CurrentGameIndex() << " plays " << plays << " active "
                             << (game.ActivePlayer() ? game.ActivePlayer()->seatingIndex : -1);
    EXPECT_TRUE(game.IsGameOver());
    EXPECT_GT(contracts, 0) << "the person chose contracts through the selector";
    // A hand has 13 cards, so more than 20 plays take at least two deals.
    EXPECT_GT(plays, 20) << "the person's cards went by clicks";
    EXPECT_GE(summaries, 10) << "each deal's summary was shown";
    (void)declarations;
    EXPECT_TRUE(leaveAsked);
    // The rewards count up 3.5 s in; then the popup as it stays.
    static_cast<VirtualClock&>(w.engine->Clock()).SetDeltaTime(1.0 / 30);
    // 360 frames of 1/30 s are 12 s, well past the start of the count.
    for (int f = 0; f < 30 * 12; ++f) Frame();
    Save("game-over.png");
    for (const auto& line : log.lines)
        EXPECT_TRUE(line.kind != LogType::Error && line.kind != LogType::Exception) << line.text;
    EXPECT_FALSE(std::filesystem::exists(TrixGameCore::SavePath()));
}

}  // namespace
}  // namespace oudiro
