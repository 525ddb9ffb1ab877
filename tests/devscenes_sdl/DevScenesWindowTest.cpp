#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../engine_sdl/WindowedEngine.h"
#include "../support/LoopbackPorts.h"
#include "../support/RealTimeFrames.h"
#include "../support/TestTransportKeys.h"
#include "ai/AiControllerFactory.h"
#include "allscreens/AllScreenTypes.h"
#include "appservices/LocalizationManager.h"
#include "appservices/Preferences.h"
#include "cloud/CurlHttpClient.h"
#include "devgui/sdl/ImGuiOverlay.h"
#include "devscenes/TrixBotsScene.h"
#include "devscenes/TrixHistoryReplayScene.h"
#include "engine/EngineObject.h"
#include "engine/VirtualClock.h"
#include "engine/assets/TemplateIO.h"
#include "gameserver/FeltboxServerLauncher.h"
#include "localbackend/LocalBackend.h"
#include "runtime/CommandLineParser.h"
#include "support/LogRecorder.h"
#include "support/ScreenTest.h"
#include "support/ServerOnFreePort.h"
#include "tablescene/TrixGameScene.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/rules/IControllerFactory.h"
#include "trix/rules/TrixPlayer.h"
#include "trixbots/TrixBots.h"
#include "trixmatch/TrixServerLauncher.h"
#include "views/LoomworkEngine.h"

// The offscreen drivers keep allocations of their own until the process ends.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace oudiro {
namespace {

namespace fs = std::filesystem;

const std::string MatchLog = std::string(OUDIRO_TEST_DIR) + "/../devscenes/data/classic-match.log";

// A developer scene in the client's window size with the developer GUI over it.
class DevScenesWindowTest : public ::testing::Test {
protected:
    DevScenesWindowTest() {
        testsupport::ResetScreenSingletons();
        Preferences::ResetStaticState("devscenes-window");
        RegisterAllScreenTypes();
        IControllerFactory::Set(&computers);
        w.engine->Resources().SetSearchPath(
            Engine::ResourceSearchPath(fs::path(OUDIRO_DATA_DIR), fs::path(OUDIRO_ASSETS_DIR)));
        LocalizationManager::LoadTermTables(std::string(OUDIRO_DATA_DIR) + "/localization");
        fs::remove(TrixGameCore::SavePath());
        overlay = std::make_unique<DevGUI::ImGuiOverlay>(*w.platform);
    }
    ~DevScenesWindowTest() override {
        if (root) root->Destroy();
        if (client) client->Destroy();
        w.engine->Tick();
        overlay.reset();
        IControllerFactory::Set(nullptr);
        std::error_code ignored;
        fs::remove(TrixGameCore::SavePath(), ignored);
        Preferences::ResetStaticState();
    }

    template <class T>
    T& Open(const std::string& path) {
        root = w.engine->Templates().Instantiate(path);
        EXPECT_NE(root, nullptr) << path;
        EXPECT_TRUE(w.engine->Templates().Reports().empty());
        return *root->GetComponent<T>();
    }
    // A click on the developer GUI's button as the last pass laid it out; false when it is not shown.
    bool ClickButton(const std::string& text) {
        const DevGUI::ImGuiLayer::Box* box = overlay->Layer().LastBox(text);
        if (!box) return false;
        const int x = static_cast<int>(box->x + box->w / 2), y = static_cast<int>(box->y + box->h / 2);
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x, e.motion.y = y;
        SDL_PushEvent(&e);
        w.engine->Tick();
        e = {};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x, e.button.y = y;
        SDL_PushEvent(&e);
        w.engine->Tick();
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
        w.engine->Tick();
        return true;
    }
    bool TicksUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            w.engine->Tick();
        }
        return done();
    }
    void Screenshot(const std::string& name) {
        const fs::path out = fs::temp_directory_path() / "oudiro-devscenes-window";
        fs::create_directories(out);
        EXPECT_TRUE(w.platform->SaveScreenshot((out / name).string()));
        w.platform->RequestScreenshot((out / ("overlay-" + name)).string());
        w.engine->Tick();
    }

    WindowedEngine w{{}, 360, 640};
    AiControllerFactory computers;
    std::unique_ptr<DevGUI::ImGuiOverlay> overlay;
    EngineObject* root = nullptr;
    EngineObject* client = nullptr;
};

bool ReadyFor(const TrixGameCore& game, const TrixMatchEvent& e) {
    switch (e.type) {
        case TrixMatchEventType::PlayerSetDomains:
            return game.IsMoveAcceptable(e.GetParameter<std::int32_t>(0), TrixMoveKind::SetDomains);
        case TrixMatchEventType::PlayerDeclare:
            return game.IsMoveAcceptable(e.GetParameter<std::int32_t>(0), TrixMoveKind::Declare);
        case TrixMatchEventType::PlayerPlayCard:
            return game.IsMoveAcceptable(e.GetParameter<std::int32_t>(0), TrixMoveKind::PlayCard);
        default:
            return true;
    }
}

// The first deal goes by "Process" clicks as the log recorded it, one computer card by "AI play
// card", then "Enable AI" has the computer players finish the match on the table.
TEST_F(DevScenesWindowTest, TheReplayerFollowsTheLogByProcessClicksAndEnableAIFinishesTheMatch) {
    testsupport::LogRecorder log;
    client = w.engine->Templates().Instantiate("ui/client/Client.json");
    ASSERT_NE(client, nullptr);
    client->FindChild("Views")->GetComponent<Loomwork::LoomworkEngine>()->skipStartingScene = true;
    w.engine->Tick();
    auto& replayer = Open<TrixHistoryReplayScene>("ui/devtools/TrixHistoryReplayScene.json");
    replayer.matchLogPath = MatchLog;
    ASSERT_TRUE(
        TicksUntil([&] { return replayer.Game() != nullptr && overlay->Layer().LastBox("Process"); }, 5));
    dynamic_cast<VirtualClock&>(w.engine->Clock()).SetDeltaTime(0.1);
    const TrixHistorySimulator& replay = replayer.Replay();
    const auto& events = replay.trixMatchHistory.matchEvents;
    int cards = 0;
    int clicks = 0;
    while (cards < 52 && clicks < 400) {
        ASSERT_TRUE(replay.EventsLeft());
        const TrixMatchEvent& next = events[replay.nextEventIndex];
        ASSERT_TRUE(TicksUntil([&] { return ReadyFor(*replayer.Game(), next); }, 600))
            << replay.nextEventIndex;
        const std::size_t before = replay.nextEventIndex;
        if (next.type == TrixMatchEventType::PlayerPlayCard) ++cards;
        ASSERT_TRUE(ClickButton("Process"));
        ++clicks;
        ASSERT_GT(replay.nextEventIndex, before) << "the click processed the event";
        if (cards == 26) Screenshot("replayer-mid-deal.png");
    }
    EXPECT_TRUE(replay.GetReport().mismatches.empty());
    EXPECT_EQ(replay.GetReport().refused, 0);

    // The next deal's choice, then the computer players' own card for the seat to play.
    ASSERT_TRUE(TicksUntil([&] { return ReadyFor(*replayer.Game(), events[replay.nextEventIndex]); }, 600));
    ASSERT_TRUE(ClickButton("Process"));
    TrixGameCore& game = *replayer.Game();
    ASSERT_TRUE(TicksUntil(
        [&] {
            TrixPlayer* active = game.ActivePlayer();
            return active && game.IsMoveAcceptable(active->seatingIndex, TrixMoveKind::PlayCard);
        },
        600));
    TrixPlayer* seat = game.ActivePlayer();
    int played = 0;
    ScopedSubscription plays = game.OnPlayerDidPlay().Add([&](TrixPlayer* p, const Card&, PlaySource source) {
        if (p == seat && source == PlaySource::Unknown) ++played;
    });
    ASSERT_TRUE(ClickButton("AI play card"));
    EXPECT_EQ(played, 1);
    plays.Remove();

    ASSERT_TRUE(ClickButton("Enable AI"));
    EXPECT_TRUE(game.isAIEnabled());
    // Coarse steps through the computer players' pauses (a whole second a frame puts the table's
    // Trix layout out of step with the game).
    dynamic_cast<VirtualClock&>(w.engine->Clock()).SetDeltaTime(0.5);
    ASSERT_TRUE(TicksUntil([&] { return game.IsGameOver(); }, 40000));
    Screenshot("replayer-game-over.png");
    EXPECT_EQ(log.Count(LogType::Exception), 0) << "neither the table nor the replay failed on the way";
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

// The stand-in backend and the game server as the server program composes it, in this process on
// loopback; eight bots of the scene sign up, wait in the lobby, are seated in matches by "Play"
// clicks in the window, and one is disconnected and connected again by its buttons.
TEST_F(DevScenesWindowTest, TheBotsScenePutsEightBotsInMatchesOnTheRealServer) {
    setenv("OUDIRO_RESOURCES", OUDIRO_DATA_DIR, 1);
    const std::string adminToken = "devscenes-window-administrators-token";
    localbackend::BackendOptions options;
    options.fixturesDir = std::string(OUDIRO_DATA_DIR) + "/backend";
    options.adminToken = adminToken;
    auto backend = std::make_unique<localbackend::LocalBackend>(options);
    std::string error;
    ASSERT_TRUE(backend->Start(&error)) << error;
    setenv(FeltboxServerLauncher::BackendUrlVariable, backend->BaseUrl().c_str(), 1);
    int port = 0;
    // Declared first, ended last: the match launcher outlives the server it is installed on.
    std::unique_ptr<TrixServerLauncher> trix;
    std::unique_ptr<FeltboxServerLauncher> launcher;
    testsupport::StartServerOnFreePort(*w.engine, launcher, port,
                                       {.adminToken = adminToken, .configure = [&](FeltboxServerLauncher& l) {
                                            trix = std::make_unique<TrixServerLauncher>(l);
                                            trix->sharedServices.timers.ZeroOutTimers();
                                            trix->Install();
                                        }});
    ASSERT_FALSE(HasFatalFailure());

    setenv("OUDIRO_BOT_PASSWORD", "devscenes-window-bots", 1);
    auto& scene = Open<TrixBotsScene>("ui/devtools/TrixBotsScene.json");
    scene.backendUrl = backend->BaseUrl();
    scene.server = "127.0.0.1:" + std::to_string(port);
    // They wait in the lobby for "Play".
    scene.autoFindGame = false;
    w.engine->Tick();
    ASSERT_NE(scene.Bots(), nullptr);
    TrixBots& bots = *scene.Bots();
    ASSERT_EQ(bots.liveBots.size(), 8u);
    const auto all = [&](Bot::Status status) {
        return [&bots, status] {
            for (const auto& b : bots.liveBots)
                if (b->status != status) return false;
            return true;
        };
    };
    const auto states = [&] {
        std::string text;
        for (const auto& b : bots.liveBots) text += b->Name + " " + ToString(b->status) + "; ";
        return text;
    };
    ASSERT_TRUE(testsupport::FramesUntil(*w.engine, all(Bot::Status::InLobby))) << states();
    EXPECT_EQ(bots.figures.registrations, 8) << "every bot signed up on first use";
    // Each click takes the lowest row's "Play" (the last one drawn).
    for (int i = 0; i < 8; ++i) {
        w.engine->Tick();
        ASSERT_TRUE(ClickButton("Play")) << states();
    }
    ASSERT_TRUE(testsupport::FramesUntil(*w.engine, all(Bot::Status::InGame))) << states();
    EXPECT_TRUE(bots.figures.disconnectsByReason.empty());
    Screenshot("bots-in-game.png");

    // "DC" on the lowest row: that bot stays offline until its "Connect".
    Bot& last = *bots.liveBots.back();
    ASSERT_TRUE(ClickButton("DC"));
    ASSERT_TRUE(testsupport::FramesUntil(*w.engine, [&] { return last.status == Bot::Status::Offline; }));
    for (int i = 0; i < 60; ++i) w.engine->Tick();
    EXPECT_EQ(last.status, Bot::Status::Offline);
    ASSERT_TRUE(ClickButton("Connect"));
    ASSERT_TRUE(testsupport::FramesUntil(*w.engine, [&] { return last.status == Bot::Status::InLobby; }))
        << states();

    // "New player" in the window adds the ninth bot, named after the others.
    ASSERT_TRUE(ClickButton("New player"));
    ASSERT_EQ(bots.liveBots.size(), 9u);
    EXPECT_EQ(bots.liveBots.back()->Name, "bot9");

    root->Destroy();
    root = nullptr;
    w.engine->Tick();
    launcher.reset();
    trix.reset();
    backend.reset();
    CommandLineParser::customCommandLineArgs.reset();
    unsetenv(FeltboxServerLauncher::BackendUrlVariable);
    unsetenv("OUDIRO_BOT_PASSWORD");
}

}  // namespace
}  // namespace oudiro
