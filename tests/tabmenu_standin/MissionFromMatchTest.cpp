// A mission set's mission completed by a match played on the real game server: the stand-in
// backend, the game server with the Trix matches, three load-test bots and the client's program
// composition on one headless engine, the person's seat played by the developer auto-play switch.
// The set is chosen and the reward claimed through the missions panel.

#include <chrono>
#include <filesystem>

#include "../netclient/NetClientTestSupport.h"
#include "MissionFixtures.h"
#include "ai/AiControllerFactory.h"
#include "allscreens/AllScreenTypes.h"
#include "client/ClientApplication.h"
#include "client/FeltboxDebugPreferences.h"
#include "client/LoadingOverlay.h"
#include "client/MainMenuScene.h"
#include "client/ShellFacades.h"
#include "engine/HeadlessPlatform.h"
#include "engine/ScreenMetrics.h"
#include "support/ScreenTest.h"
#include "tablescene/TrixGameOverPopup.h"
#include "tablescene/TrixGameScene.h"
#include "tabmenu/MissionCells.h"
#include "tabmenu/MissionSetPopups.h"
#include "trixbots/TrixBots.h"
#include "trixmatch/TrixServerLauncher.h"
#include "views/Views.h"

namespace oudiro::clienttest {
namespace {

using Loomwork::View;
using Loomwork::Views;

// The daily set's first mission is done by any game played to its end.
void PlayAGame(Json& daily) {
    daily["missions"][0] = Json{{"description", "Play a game"},
                                {"description_ar", "العب لعبة"},
                                {"counts", "games"},
                                {"max_progress", 1},
                                {"coin_reward", 100},
                                {"gem_reward", 2},
                                {"xp_reward", 20},
                                {"gem_skip_cost", 2}};
}

class MissionFromMatchTest : public NetClientFixture {
protected:
    MissionFromMatchTest() { fixturesDir = fixtures.string(); }
    ~MissionFromMatchTest() override { std::filesystem::remove_all(fixtures); }

    void SetUp() override {
        NetClientFixture::SetUp();
        testsupport::ResetScreenSingletons();
        Preferences::ResetStaticState("mission-from-match");
        session.Platform().SetScreen(ScreenMetrics::Of(540, 960));
        IControllerFactory::Set(&computerPlayers);
        auto withVenues = configureLauncher;
        configureLauncher = [this, withVenues](FeltboxServerLauncher& l) {
            withVenues(l);
            trix = std::make_unique<TrixServerLauncher>(l);
            trix->sharedServices.timers.ZeroOutTimers();
            trix->Install();
        };
        StartServer();
    }
    void TearDown() override {
        bots.reset();
        app.reset();
        FeltboxDebugPreferences::enableAutoPlay = false;
        testsupport::ResetScreenSingletons();
        LoadingOverlay::Reset();
        NetClientFixture::TearDown();
        launcher.reset();
        trix.reset();
        IControllerFactory::Set(nullptr);
    }

    BotSettings Settings() {
        BotSettings settings;
        settings.backendUrl = backend->BaseUrl();
        settings.server = HostAddress("127.0.0.1", port);
        settings.password = "bots-test-password";
        settings.clientVersion = Version();
        settings.udpConnectionKey = UdpKey;
        settings.voteDelay = 0.1f;
        settings.playTimers.ZeroOutTimers();
        return settings;
    }
    Json Balance(std::int32_t userID) {
        return Call("GET",
                    backend->BaseUrl() + "api/v2/trix/trixprofile/" + std::to_string(userID) + "/.json",
                    AdminToken)
            .json()["balance"];
    }
    template <class T>
    static T* Shown() {
        for (auto* p : View::popups())
            if (auto* t = dynamic_cast<T*>(p)) return t;
        return nullptr;
    }

    std::filesystem::path fixtures =
        FixturesWithThreeSets(std::filesystem::path(DataDir()) / "backend", PlayAGame);
    AiControllerFactory computerPlayers;
    std::unique_ptr<TrixServerLauncher> trix;
    std::unique_ptr<TrixBots> bots;
    std::unique_ptr<ClientApplication> app;
};

TEST_F(MissionFromMatchTest, AMatchPlayedToItsEndCompletesTheMissionClaimedFromThePanel) {
    servertest::Player mira = NewPlayer("mira");
    Preferences& p = Preferences::Instance();
    p.autoLogin = true;
    p.cloudToken = mira.token;
    p.lastUserID = mira.id;
    p.voicesVolume = 0;
    FeltboxDebugPreferences::enableAutoPlay = true;

    ClientOptions options;
    options.backendUrl = backend->BaseUrl();
    options.gameServer = HostAddress("127.0.0.1", port);
    options.udpConnectionKey = UdpKey;
    options.facades = std::make_shared<NullShellFacades>();
    RegisterAllScreenTypes();
    app = std::make_unique<ClientApplication>(session.engine, options);
    TrixClientMatchScope& match = *app->Network().MatchScope();
    match.playTimers.ZeroOutTimers();
    match.playTimers.delayAfterDealing = 1.0f;
    TrixGameScene::ShowTableForMatches(match);
    ASSERT_TRUE(FramesUntil([] { return Views::IsCurrentSceneOfType<MainMenuScene>(); }));

    // The daily set chosen through the panel.
    MissionService* missions = MissionScreens::Service();
    ASSERT_NE(missions, nullptr);
    const auto openPanel = [&]() -> MissionsPanel& {
        EngineObject* made = session.engine.Templates().Instantiate("ui/tabmenu/MissionsPanel.json",
                                                                    &Views::currentScene()->Object());
        if (!made) throw std::runtime_error("no missions panel");
        return *made->GetComponent<MissionsPanel>();
    };
    MissionsPanel& menuPanel = openPanel();
    ASSERT_TRUE(FramesUntil([&] { return missions->UserMissionStateObject.hasValue(); }));
    menuPanel.missionsButton.Button()->onClick.Invoke();
    ASSERT_TRUE(FramesUntil([&] { return Shown<MissionSetSelectorPopup>() != nullptr; }));
    MissionSetSelectorPopup& selector = *Shown<MissionSetSelectorPopup>();
    ASSERT_EQ(missions->UserMissionStateObject.value()->availableSets[0].name, "Daily set");
    selector.missionSetPanels[0].selectSetButton.Get()->onClick.Invoke();
    ASSERT_TRUE(FramesUntil([&] { return Shown<MissionSetPopup>() != nullptr; }));
    MissionSetPopup& chosen = *Shown<MissionSetPopup>();
    ASSERT_EQ(chosen.userMissionSet().name, "Daily set");
    for (const auto& m : chosen.userMissionSet().missions)
        EXPECT_EQ(m.progress(), 0) << m.descriptionEN << ": nothing played yet";
    chosen.Close();

    // One whole match against three bots.
    app->Network().MatchmakerScope()->StartMatchmaking(1);
    bots = std::make_unique<TrixBots>(Settings());
    bots->AddNewBots(3);
    TrixGameScene* table = nullptr;
    ScopedSubscription over;
    int gameOvers = 0;
    ASSERT_TRUE(FramesUntil(
        [&] {
            bots->Update();
            auto* scene = Views::CurrentSceneAs<TrixGameScene>();
            if (scene && scene != table) {
                table = scene;
                over = table->OnGameOverShown.Add([&] { ++gameOvers; });
            }
            return gameOvers > 0;
        },
        // A whole match of thirteen deals takes about 20 s; the budget only bounds a failure.
        2 * testsupport::LoopbackWaitMs))
        << bots->ProgressLine();
    // The game-over popup would start a rematch on its own after a while.
    TrixGameOverPopup* gameOver = table->Object().GetComponentInChildren<TrixGameOverPopup>();
    ASSERT_NE(gameOver, nullptr);
    gameOver->Hide();
    ASSERT_TRUE(FramesUntil([&] { return RequestsTo("api/trix/end-game/") > 0; }));

    // The panel on the table shows the finished mission; its reward is claimed from it. The
    // stand-in records the end-game request before it handles it, so a state fetched meanwhile
    // may not count the match yet: it is fetched again, as a player opening the panel again would.
    missions->UserMissionStateObject.SetDirty(true);
    MissionsPanel& tablePanel = openPanel();
    auto lastFetch = std::chrono::steady_clock::now();
    ASSERT_TRUE(FramesUntil([&] {
        auto state = missions->UserMissionStateObject.value();
        if (missions->UserMissionStateObject.isFetching() || !state || !state->currentSet) return false;
        for (const auto& m : state->currentSet->missions)
            if (m.descriptionEN == "Play a game" && m.IsCompleted()) return true;
        if (std::chrono::steady_clock::now() - lastFetch > std::chrono::milliseconds(500)) {
            lastFetch = std::chrono::steady_clock::now();
            missions->UserMissionStateObject.SetDirty(true);
        }
        return false;
    })) << "the stand-in counted the match for the set";
    tablePanel.missionsButton.Button()->onClick.Invoke();
    ASSERT_TRUE(FramesUntil([&] { return Shown<MissionSetPopup>() != nullptr; }));
    MissionSetPopup& popup = *Shown<MissionSetPopup>();
    CurrentMissionCell* claimable = nullptr;
    ASSERT_TRUE(FramesUntil([&] {
        for (auto& c : popup.missionSetPanel.missionCells)
            if (c.collectRewardButton.Get()->Object().ActiveSelf()) claimable = &c;
        return claimable != nullptr;
    }));
    EXPECT_EQ(claimable->progressText.Get()->GetText(), "1/1");
    const Json before = Balance(mira.id);
    claimable->collectRewardButton.Get()->onClick.Invoke();
    ASSERT_TRUE(FramesUntil([&] { return !claimable->collectRewardButton.Get()->Object().ActiveSelf(); }));
    const Json after = Balance(mira.id);
    // Only purchases, skips and claims move gems; coins may also move by what the match posts late.
    EXPECT_EQ(after["gems"].get<int>(), before["gems"].get<int>() + 2);
    EXPECT_GE(after["coins"].get<int>(), before["coins"].get<int>() + 100);
    EXPECT_EQ(claimable->cellImage.Get()->color, popup.missionSetPanel.cellClaimedColor);
}

}  // namespace
}  // namespace oudiro::clienttest
