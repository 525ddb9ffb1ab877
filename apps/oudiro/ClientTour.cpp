/*
 * Walks the client through one single-player and one online game as a chain of delayed steps on
 * the global routine, saving numbered pictures. A poll every quarter second checks the time limit
 * and moves the phase on when the awaited scene appears; once a table is followed, its events
 * decide when to leave it. Both paths share the phase, the table pointer and the leaving flag.
 * Scene pictures come in through OnScene whatever the phase, and the exit code is read from the
 * phase.
 */
#include "ClientTour.h"

#include <cstdio>
#include <system_error>

#include "client/ClientApplication.h"
#include "client/FeltboxDebugPreferences.h"
#include "client/FeltboxSceneUtility.h"
#include "client/MainMenuScene.h"
#include "client/WelcomeViewV3.h"
#include "engine/Engine.h"
#include "engine/IPlatform.h"
#include "engine/ui/Button.h"
#include "runtime/Routine.h"
#include "tablescene/TrixGameScene.h"
#include "trix/driver/ITrixHandler.h"
#include "trix/rules/TrixOptions.h"
#include "views/Views.h"

namespace oudiro {

using Loomwork::Views;

namespace {
constexpr float pollEvery = 0.25f;
constexpr float settle = 1.5f;
}  // namespace

struct ClientTour::State {
    // A full tour passes through these in order up to Done; the time limit can lead to Failed from
    // any phase before that.
    enum class Phase { LogIn, Single, Matchmaking, Online, Done, Failed };

    Engine& engine;
    ClientApplication& app;
    std::filesystem::path folder;
    std::int32_t venueID;
    bool wholeGames;
    float limit;
    Phase phase = Phase::LogIn;
    int shots = 0;
    bool guestTapped = false;
    bool leaving = false;
    // Kept as an identity to compare with the current scene, not dereferenced; null between games.
    TrixGameScene* table = nullptr;
    ScopedSubscription dealEnd, gameEnd, deal;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    State(Engine& e, ClientApplication& a, std::filesystem::path f, std::int32_t v, bool w, float l)
        : engine(e), app(a), folder(std::move(f)), venueID(v), wholeGames(w), limit(l) {}

    // The step holds `alive` weakly. The flag goes with the State, so a delay still pending then
    // does nothing and steps may capture `this`.
    void Later(float seconds, std::function<void()> step) {
        std::weak_ptr<bool> live = alive;
        Routine::GlobalDelay(seconds, [live, step = std::move(step)] {
            if (live.lock()) step();
        });
    }
    void Shot(const std::string& name) {
        char file[64];
        // Counting up first makes the names sort in the order asked for: a third picture named
        // "single-deal" is 03-single-deal.png.
        std::snprintf(file, sizeof file, "%02d-", ++shots);
        const std::filesystem::path path = folder / (file + name + ".png");
        if (engine.Platform().RequestScreenshot(path.string()))
            std::printf("oudiro: picture %s\n", path.string().c_str());
    }
    void Finish(Phase end) {
        phase = end;
        std::printf("oudiro: tour %s\n", end == Phase::Done ? "done" : "failed");
        // Three seconds, which leaves time for pictures already booked.
        Later(settle * 2, [this] { engine.Quit(); });
    }
    void Poll() {
        if (phase == Phase::Done || phase == Phase::Failed) return;
        // Counted from the engine's start, not from the tour's.
        if (engine.RealTimeSinceStartup() > limit) {
            std::printf("oudiro: the tour ran out of time\n");
            Finish(Phase::Failed);
            return;
        }
        Step();
        Later(pollEvery, [this] { Poll(); });
    }
    void Step() {
        Loomwork::Scene* scene = Views::currentScene();
        switch (phase) {
            case Phase::LogIn:
                if (!guestTapped && scene)
                    for (Loomwork::View* v : scene->ActiveSubViews())
                        if (auto* welcome = dynamic_cast<WelcomeViewV3*>(v);
                            welcome && welcome->guestButton) {
                            // Set at once, because polls go on during the settling time and would
                            // book further taps.
                            guestTapped = true;
                            // The welcome view is looked up again after the wait, as the one found
                            // now may have gone by then.
                            Later(settle, [] {
                                if (Loomwork::Scene* s = Views::currentScene())
                                    for (Loomwork::View* w : s->ActiveSubViews())
                                        if (auto* page = dynamic_cast<WelcomeViewV3*>(w);
                                            page && page->guestButton)
                                            page->guestButton->onClick.Invoke();
                            });
                        }
                if (Views::IsCurrentSceneOfType<MainMenuScene>()) StartSingle();
                break;
            case Phase::Single:
            case Phase::Online:
                break;
            case Phase::Matchmaking:
                if (auto* t = Views::CurrentSceneAs<TrixGameScene>(); t && !t->IsSingleplayer())
                    Follow(*t, Phase::Online);
                break;
            default:
                break;
        }
    }
    void StartSingle() {
        // Set before the delay, so that the next poll does not open a second table.
        phase = Phase::Single;
        Later(settle, [this] {
            auto& t = Views::ShowScene<TrixGameScene>();
            TrixOptions options;
            t.InitializeForSingleplayer(false, &options);
            Follow(t, Phase::Single);
        });
    }
    void Follow(TrixGameScene& t, Phase now) {
        phase = now;
        table = &t;
        leaving = false;
        ITrixHandler* game = t.trixGameHandler();
        if (!game) return;
        const std::string kind = now == Phase::Single ? "single" : "online";
        // Runs for each deal, so whole games give several "-deal" pictures. The checks after the
        // wait skip a deal whose table is being left or is no longer shown.
        deal = game->OnStartDealing().Add([this, kind](TrixPlayer*) {
            Later(2.5f, [this, kind] {
                if (!leaving && table && Views::CurrentSceneAs<TrixGameScene>() == table)
                    Shot(kind + "-deal");
            });
        });
        if (!wholeGames)
            dealEnd = game->OnRoundWillEnd().Add([this, kind] { Leave(kind + "-first-deal-over"); });
        gameEnd = t.OnGameOverShown.Add([this, kind] { Leave(kind + "-game-over"); });
    }
    void Leave(const std::string& picture) {
        // The deal's end and the game's end can both arrive; the first one wins until Follow
        // clears the flag for the next table.
        if (leaving) return;
        leaving = true;
        // Remembered now because the time limit may change the phase before the table is left, 2.5
        // seconds later.
        const Phase was = phase;
        Later(2.0f, [this, picture, was] {
            Shot(picture);
            Later(0.5f, [this, was] { LeaveTable(was); });
        });
    }
    void LeaveTable(Phase was) {
        {
            // Unsubscribed before leaving, so nothing the closing table raises starts another
            // step.
            deal.Remove();
            dealEnd.Remove();
            gameEnd.Remove();
            if (auto* t = Views::CurrentSceneAs<TrixGameScene>()) t->LeaveGameImmediately();
            if (!Views::IsCurrentSceneOfType<MainMenuScene>()) FeltboxSceneUtility::ShowMainMenuScene(true);
            table = nullptr;
            if (was == Phase::Single) {
                Later(settle * 2, [this] { Matchmake(); });
            } else {
                Finish(Phase::Done);
            }
        }
    }
    void Matchmake() {
        auto matchmaker = app.Network().MatchmakerScope();
        // The phase is still Single while this retries, so polls do nothing but watch the time
        // limit.
        if (!matchmaker || !matchmaker->IsActive()) {
            // The game server is reached again after the single-player game.
            Later(1.0f, [this] { Matchmake(); });
            return;
        }
        std::printf("oudiro: matchmaking into venue %d\n", venueID);
        phase = Phase::Matchmaking;
        matchmaker->StartMatchmaking(venueID);
    }
};

ClientTour::ClientTour(Engine& engine, ClientApplication& app, std::filesystem::path folder,
                       std::int32_t venueID, bool wholeGames, float limitSeconds)
    : state(std::make_unique<State>(engine, app, std::move(folder), venueID, wholeGames, limitSeconds)) {
    std::error_code ignored;
    // Read from the state because the parameter has been moved from.
    std::filesystem::create_directories(state->folder, ignored);
    FeltboxDebugPreferences::enableAutoPlay = true;
    state->Later(pollEvery, [s = state.get()] { s->Poll(); });
}

// Defined here, where State is complete, as unique_ptr needs to delete it.
ClientTour::~ClientTour() = default;

void ClientTour::OnScene(const std::string& scene) {
    std::string name = scene;
    // Keeps what follows the last dot: "a.b.MenuScene" gives "MenuScene".
    if (auto dot = name.rfind('.'); dot != std::string::npos) name = name.substr(dot + 1);
    state->Later(settle, [s = state.get(), name] { s->Shot(name); });
}

int ClientTour::ExitCode() const {
    // A tour cut short, for example by closing the window, also counts as a failure.
    return state->phase == State::Phase::Done ? 0 : 1;
}

}  // namespace oudiro
