/*
 * Plays the client as a person would, with mouse events pushed into an offscreen SDL window, from
 * the welcome screen through the menu to a finished or an online game. The fixture puts the
 * engine, backend, game server and client into one process, and the engine's frames move them on.
 * A click is merely queued, so tests step frames after it, both to deliver it and to let the views
 * settle before the next position is read. Steps that depend on the network wait with FramesUntil
 * instead of a fixed number of frames. Screenshots are saved along the way.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../gameserver/ServerTestSupport.h"
#include "../support/TestTransportKeys.h"
#include "ai/AiControllerFactory.h"
#include "allscreens/AllScreenTypes.h"
#include "alltypes/AllTypes.h"
#include "appservices/LocalizationManager.h"
#include "appservices/Preferences.h"
#include "client/ClientApplication.h"
#include "client/FeltboxDebugPreferences.h"
#include "client/LoadingOverlay.h"
#include "client/MainMenuScene.h"
#include "client/PopupView.h"
#include "client/WelcomeViewV3.h"
#include "clientplatform/AdConsentForm.h"
#include "cloud/records/RecordSupport.h"
#include "engine/VirtualClock.h"
#include "engine/sdl/SdlPlatform.h"
#include "gameserver/FeltboxServerLauncher.h"
#include "localbackend/LocalBackend.h"
#include "menu/TeamModeSelector.h"
#include "menu/TrixMainMenuButtonsView.h"
#include "menu/TrixMainMenuNavigation.h"
#include "menu/TrixMainMenuScene.h"
#include "menu/TrixSinglePlayerSelectionView.h"
#include "menu/TrixVenueDetailView.h"
#include "menu/TrixVenuesView.h"
#include "runtime/CommandLineParser.h"
#include "runtime/TranslateUtility.h"
#include "social/MoreGamesViewV2.h"
#include "store/ProductGridView.h"
#include "store/ShellStoreEnvironment.h"
#include "store/ShopScreens.h"
#include "support/MatchmakerFixtures.h"
#include "support/RealTimeFrames.h"
#include "support/ScreenTest.h"
#include "support/ServerOnFreePort.h"
#include "tablescene/TrixGameOverPopup.h"
#include "tablescene/TrixGameScene.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/rules/IControllerFactory.h"
#include "trix/rules/TrixUtility.h"
#include "trixbots/TrixBots.h"
#include "trixeconomy/TrixEconomyPlugin.h"
#include "trixmatch/TrixServerLauncher.h"
#include "views/Views.h"
#include "widgets/InfoPanel.h"

// The offscreen drivers keep allocations of their own until the process ends; the client's leaks
// are checked by the headless suites.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace oudiro {
namespace {

// The window's size. Click turns y over with Height and the Arabic test takes Width / 2 = 270 as
// the middle, so the platform has to be made with these same numbers.
constexpr int Width = 540;
constexpr int Height = 960;
using Loomwork::Views;
using servertest::AdminToken;
using servertest::DataDir;

// SDL copies the event into its queue, so the caller may change and push the same one again, as
// Click does.
void Push(SDL_Event& e) {
    SDL_PushEvent(&e);
}

// A press and release at a point of the canvas (y up), as the window's mouse brings them.
void Click(Vector2 at) {
    // Queues both events and returns at once; nothing reacts until the engine steps its next
    // frames. SDL counts y downwards from the top, so a canvas point at y = 900 becomes 960 - 900
    // = 60.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = Height - static_cast<int>(at.y);
    Push(e);
    // Changing the type alone keeps the button and the position, so the release lands exactly
    // where the press did.
    e.type = SDL_MOUSEBUTTONUP;
    Push(e);
}

// The position is read at the moment of the call. An object still sliding in would be missed by
// the time the click arrives, which is why the tests step frames before asking.
Vector2 CentreOf(const EngineObject& o) {
    return o.Transform().WorldRect().Center();
}

// How many pixels of the rectangle differ strongly from its first pixel (text drawn on a plain fill).
int InkIn(SdlPlatform& p, const Rect& r) {
    // The reference colour is taken two pixels inside the rectangle's corner, so that spot must
    // show the plain fill; if it lay on a letter, the fill itself would count as ink.
    const std::uint32_t base = p.PixelAt(static_cast<int>(r.x + 2), static_cast<int>(r.y + 2));
    int ink = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); y += 2)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); x += 2) {
            const std::uint32_t px = p.PixelAt(x, y);
            int d = 0;
            // Adds up the differences of red, green and blue, leaving out the lowest byte. Against
            // a fill of (40, 40, 40), a pixel of (90, 80, 70) gives 50 + 40 + 30 = 120 and is not
            // counted; one step more in any channel is.
            for (int s : {24, 16, 8}) d += std::abs(int((px >> s) & 0xFF) - int((base >> s) & 0xFF));
            if (d > 120) ++ink;
        }
    return ink;
}

// The client with its menu in an offscreen window on a virtual clock, with the stand-in backend and the game
// server on loopback driven by the same frames.
class MenuWindowTest : public ::testing::Test {
protected:
    // The stand-in backend serves the records of `fixturesDir`.
    explicit MenuWindowTest(const std::string& fixturesDir = DataDir() + "/backend") {
        // SDL picks its drivers when it starts, so these are set before the platform is made. The
        // last argument replaces a value that the shell may already hold.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("OUDIRO_RESOURCES", DataDir().c_str(), 1);
        // mkdtemp writes the folder's final name over the six X's, so it needs a string it can
        // change and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-client-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        testsupport::ResetScreenSingletons();
        Preferences::ResetStaticState("client-window");
        FeltboxDebugPreferences::enableAutoPlay = false;
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"client", Width, Height, true, true});
        // Kept before the ownership moves into the options: the engine owns the platform from then
        // on, and this pointer is good only as long as the engine lives.
        platform = p.get();
        EngineOptions o;
        o.platform = std::move(p);
        // Each frame is a sixtieth of a virtual second, however long it really takes, so
        // StepFrames(60) is one second for the client's animations and timers.
        o.clock = std::make_unique<VirtualClock>(1.0 / 60);
        o.dataFolder = folder;
        o.resourceFolder = DataDir();
        o.assetsFolder = OUDIRO_ASSETS_DIR;
        engine = std::make_unique<Engine>(std::move(o));

        localbackend::BackendOptions options;
        // The folder is remembered as well as passed on, because the derived fixture deletes its
        // own copy at the end.
        options.fixturesDir = backendFixtures = fixturesDir;
        options.adminToken = AdminToken;
        backend = std::make_unique<localbackend::LocalBackend>(options);
        std::string error;
        // An EXPECT, since googletest's fatal assertions return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(backend->Start(&error)) << error;
        // The launcher gets the backend's address through this variable, so the backend has to be
        // running and the variable set before the server starts below.
        setenv(FeltboxServerLauncher::BackendUrlVariable, backend->BaseUrl().c_str(), 1);
        // Fills in launcher and port; OpenClient and the bots need that port to reach the server.
        testsupport::StartServerOnFreePort(
            *engine, launcher, port,
            {.adminToken = AdminToken, .configure = [this](FeltboxServerLauncher& l) {
                 l.Cloud().AddPlugin(std::make_shared<TrixEconomyPlugin>());
                 // A Trix match for every table the matchmaker opens, with the tools' short pauses.
                 trix = std::make_unique<TrixServerLauncher>(l);
                 // The timers are set to zero before Install, so that the matches start out with
                 // the short pauses.
                 trix->sharedServices.timers.ZeroOutTimers();
                 trix->Install();
             }});
    }
    // Takes things down from the outside in: the bots and the client first, then the server they
    // talk to, then the backend behind it, and last the engine, which the client and the server
    // were given by reference. The statics follow once nothing that uses them is left.
    ~MenuWindowTest() override {
        IStoreEnvironment::Install(nullptr);
        bots.reset();
        app.reset();
        // OpenClient handed out the address of the member computers, so the static must let go of
        // it before the fixture's members are destroyed.
        IControllerFactory::Set(nullptr);
        FeltboxDebugPreferences::enableAutoPlay = false;
        launcher.reset();
        trix.reset();
        backend.reset();
        engine.reset();
        CommandLineParser::customCommandLineArgs.reset();
        unsetenv(FeltboxServerLauncher::BackendUrlVariable);
        testsupport::ResetScreenSingletons();
        LoadingOverlay::Reset();
        Preferences::ResetStaticState();
        // Last, because this is the engine's data folder and the engine has to be gone first.
        std::filesystem::remove_all(folder);
    }
    // Starts the client against the backend and server that the constructor brought up. It is not
    // part of the constructor, so that a test can prepare things first, as the ranked match does
    // with its bots. The welcome screen is not there yet on return; the tests wait for Welcome().
    void OpenClient() {
        ClientOptions options;
        options.backendUrl = backend->BaseUrl();
        options.gameServer = HostAddress("127.0.0.1", port);
        options.udpConnectionKey = servertest::UdpKey;
        options.facades = std::make_shared<NullShellFacades>();
        options.termFolder = DataDir() + "/localization";
        RegisterAllTypes();
        RegisterAllScreenTypes();
        // Set before the client is made, so that a game can get its computer players. The factory
        // stays with the fixture.
        IControllerFactory::Set(&computers);
        app = std::make_unique<ClientApplication>(*engine, options);
        // As the client program does: the store screens' seam, and the server's matches open the table.
        IStoreEnvironment::Install(std::make_shared<ShellStoreEnvironment>());
        // Needs the client's network, so it can only follow the making of app.
        TrixGameScene::ShowTableForMatches(*app->Network().MatchScope());
    }
    // Steps the engine until done() holds and returns false if that does not happen within ms. The
    // inner call is qualified because this member hides the function of the same name.
    bool FramesUntil(const std::function<bool()>& done, int ms = testsupport::LoopbackWaitMs) {
        return testsupport::FramesUntil(*engine, done, ms);
    }
    // Null while there is no scene yet or while the current one shows no such view, so it can be
    // polled from the first frame on.
    WelcomeViewV3* Welcome() const {
        Loomwork::Scene* s = Views::currentScene();
        if (!s) return nullptr;
        for (Loomwork::View* v : s->ActiveSubViews())
            if (auto* w = dynamic_cast<WelcomeViewV3*>(v)) return w;
        return nullptr;
    }

    std::filesystem::path folder;
    SdlPlatform* platform = nullptr;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<localbackend::LocalBackend> backend;
    std::unique_ptr<FeltboxServerLauncher> launcher;
    std::unique_ptr<TrixServerLauncher> trix;
    std::string backendFixtures;
    // Empty except in the ranked test; the destructor's reset does nothing then.
    std::unique_ptr<TrixBots> bots;
    AiControllerFactory computers;
    std::unique_ptr<ClientApplication> app;
    int port = 0;
};

// Where the screenshots go: the test's build folder, for a person to look at.
std::string Shot(const std::string& name) {
    return (std::filesystem::path(OUDIRO_SHOTS_DIR) / ("menu_sdl_" + name + ".png")).string();
}

TEST_F(MenuWindowTest, AGuestReachesTheMenuAndPlaysAComplexGameWithoutDeclarationsToItsEnd) {
    OpenClient();
    ASSERT_TRUE(FramesUntil([&] { return Welcome() != nullptr; }));
    // Two thirds of a virtual second for the welcome screen to settle before the button's centre
    // is read.
    engine->StepFrames(40);
    Click(CentreOf(Welcome()->guestButton.Get()->Object()));
    ASSERT_TRUE(FramesUntil([] { return Views::IsCurrentSceneOfType<TrixMainMenuScene>(); }));
    engine->StepFrames(60);
    // A first run asks for the advert consent: declined by a click.
    for (auto* p : Loomwork::View::popups())
        if (auto* form = dynamic_cast<AdConsentForm*>(p))
            Click(CentreOf(form->declineButton.Get()->Object()));
    // A popup left open would lie over the menu and take the clicks meant for it, so the test goes
    // on only when none remains.
    engine->StepFrames(60);
    ASSERT_TRUE(Loomwork::View::popups().empty());
    auto& menu = *Views::CurrentSceneAs<TrixMainMenuScene>();
    auto* buttons = dynamic_cast<TrixMainMenuButtonsView*>(menu.currentCenterView.Get());
    ASSERT_NE(buttons, nullptr);
    EXPECT_GT(InkIn(*platform, buttons->singleplayerButton.Get()->Object().Transform().WorldRect()), 20);
    EXPECT_TRUE(platform->SaveScreenshot(Shot("menu")));

    // The venue list, and back.
    Click(CentreOf(buttons->multiplayerButton.Get()->Object()));
    // One and a half virtual seconds: the list has come up, and the explanation of the teams is
    // past the first second, in which a tap would not close it.
    engine->StepFrames(90);
    auto* list = dynamic_cast<TrixVenuesView*>(menu.currentCenterView.Get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->venuePanels.size(), 4u);
    // The first visit explains the teams; a tap after its second closes it.
    auto* info = list->Object().GetComponentInChildren<InfoScreen>();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(platform->SaveScreenshot(Shot("teaminfo")));
    Click(CentreOf(info->Object()));
    engine->StepFrames(120);
    EXPECT_TRUE(Preferences::Instance().info_teamModeShown);
    EXPECT_TRUE(platform->SaveScreenshot(Shot("venues")));
    // The client does not load the level table yet, so a guest is level 0, below every venue.
    if (RecordConfigs::LevelConfig == nullptr) app->Cloud().Account()->currentProfile()->storedLevel(5);
    // Each panel opens the detail of a ranked venue of its style, solo and in teams, whose close
    // brings the list back; the classic one in teams leads on to the friendly venue.
    for (int pass = 0; pass < 2; ++pass) {
        // Read anew in each pass. The pass ends by pressing the toggle and checking that the mode
        // changed, so both modes are covered whichever one comes first.
        const TeamMode mode = list->teamModeSelector.Get()->teamMode();
        for (std::size_t i = 0; i < list->venuePanels.size(); ++i) {
            // Copied before the click, since the detail takes the list's place and the panel may
            // be gone afterwards.
            const TrixGameStyle style = list->venuePanels[i].Get()->gameMode;
            const std::string road =
                std::to_string(static_cast<int>(style)) + (mode == TeamMode::Team ? " teams" : " solo");
            Click(CentreOf(list->venuePanels[i].Get()->button.Get()->Object()));
            engine->StepFrames(40);
            auto* detail = dynamic_cast<TrixVenueDetailView*>(menu.currentCenterView.Get());
            ASSERT_NE(detail, nullptr) << road;
            ASSERT_NE(detail->defaultVenue, nullptr) << road;
            EXPECT_EQ(detail->defaultVenue->settings().options->GetGameStyle(), style) << road;
            EXPECT_EQ(detail->defaultVenue->GetTeamMode(), mode) << road;
            EXPECT_TRUE(detail->defaultVenue->isRanked()) << road;
            // Of the eight visits, four panels in two modes, this one also tries the friendly
            // venue, so that the switch is tested without repeating it on every road.
            if (style == TrixGameStyle::Classic && mode == TeamMode::Team) {
                EXPECT_TRUE(platform->SaveScreenshot(Shot("detail")));
                Click(CentreOf(detail->friendlyModeToggle.Get()->Object()));
                engine->StepFrames(60);
                EXPECT_FALSE(detail->isRanked);
                const auto& friendly = detail->rewardSelector.Get()->SelectedVenue;
                ASSERT_NE(friendly, nullptr);
                EXPECT_FALSE(friendly->isRanked());
                // The id comes from the backend's records, so a change to those venues has to be
                // followed here.
                EXPECT_EQ(friendly->id(), 3);
                EXPECT_TRUE(platform->SaveScreenshot(Shot("detail_friendly")));
            }
            Click(CentreOf(detail->closeButton.Get()->Object()));
            engine->StepFrames(30);
            // Closing the detail sets the centre view again, so the pointer is fetched anew; the
            // loop's condition and the next click both go through it.
            list = dynamic_cast<TrixVenuesView*>(menu.currentCenterView.Get());
            ASSERT_NE(list, nullptr) << road;
        }
        Click(CentreOf(list->teamModeSelector.Get()->toggleButton.Get()->Object()));
        engine->StepFrames(60);
        ASSERT_NE(list->teamModeSelector.Get()->teamMode(), mode);
    }
    Click(CentreOf(*list->Object().FindChild("Back")));
    engine->StepFrames(30);
    buttons = dynamic_cast<TrixMainMenuButtonsView*>(menu.currentCenterView.Get());
    ASSERT_NE(buttons, nullptr);

    // Single player: complex, declarations off, play.
    Click(CentreOf(buttons->singleplayerButton.Get()->Object()));
    engine->StepFrames(30);
    auto* choice = dynamic_cast<TrixSinglePlayerSelectionView*>(menu.currentCenterView.Get());
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(platform->SaveScreenshot(Shot("singleplayer")));
    // The mode is chosen first and given a few frames, as the declaring toggle pressed next
    // belongs to the complex mode.
    Click(CentreOf(choice->complexMode.button.Get()->Object()));
    engine->StepFrames(5);
    Click(CentreOf(choice->complexMode.declaringToggle.Get()->Object()));
    engine->StepFrames(30);
    ASSERT_EQ(choice->GetSelectedGameStyle(), TrixGameStyle::Complex);
    // The click flips the toggle, so this holds only if it was on before, as it is with the fresh
    // preferences of the fixture.
    ASSERT_FALSE(choice->complexMode.declaringToggle.Get()->IsOn());
    // The developer switch answers for the person's seat: contracts, cards and the end.
    FeltboxDebugPreferences::enableAutoPlay = true;
    Click(CentreOf(choice->playButton.Get()->Object()));
    ASSERT_TRUE(FramesUntil([] { return Views::IsCurrentSceneOfType<TrixGameScene>(); }));
    auto& table = *Views::CurrentSceneAs<TrixGameScene>();
    ASSERT_NE(table.singleplayerGame(), nullptr);
    // A reference into the table's game, good only while this scene keeps it; a rematch must not
    // come before the checks below are done.
    TrixGameCore& game = *table.singleplayerGame();
    EXPECT_EQ(table.gameOptions.GetGameStyle(), TrixGameStyle::Complex);
    EXPECT_FALSE(table.gameOptions.isDeclaringEnabled);
    int declarations = 0;
    // The subscription lasts as long as this object. It is declared after the counter it writes
    // to, so it is destroyed first and cannot call into a dead variable; the same goes for the
    // flag over and its subscription.
    ScopedSubscription declared =
        game.OnPlayerDidDeclare().Add([&](const DeclareParams&, PlaySource) { ++declarations; });
    bool over = false;
    ScopedSubscription ended = table.OnGameOverShown.Add([&] { over = true; });
    // Four virtual seconds at the normal pace, for the table to be laid and the game to start
    // before the clock is sped up.
    engine->StepFrames(240);
    EXPECT_TRUE(table.IsGameStarted);
    EXPECT_TRUE(platform->SaveScreenshot(Shot("table")));

    // Half-second virtual frames to the end: the table's timers still fire in order, one a frame.
    auto& clock = static_cast<VirtualClock&>(engine->Clock());
    clock.SetDeltaTime(0.5);
    // At most 6000 * 0.5 = 3000 virtual seconds, so a game that hangs fails instead of running
    // forever. Stepping one frame at a time stops the loop at the very frame that shows the popup;
    // larger steps could run on into the rematch.
    for (int f = 0; f < 6000 && !over; ++f) engine->StepFrames(1);
    ASSERT_TRUE(over) << "the game did not end: deal " << game.CurrentGameIndex();
    EXPECT_TRUE(game.IsGameOver());
    // The popup in place with its rewards counted (3.5 s in), before auto-play's rematch at 5 s.
    clock.SetDeltaTime(1.0 / 30);
    // 110 frames of a thirtieth are about 3.7 seconds, after the rewards at 3.5 and before the
    // rematch at 5. With the half-second frames kept, the same count would be 55 seconds.
    engine->StepFrames(110);
    auto* popup = table.Object().GetComponentInChildren<TrixGameOverPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(game.IsGameOver()) << "no rematch yet";
    EXPECT_TRUE(platform->SaveScreenshot(Shot("game_over")));
    // Its medal is the person's place by the final scores (a game of four, no teams).
    ASSERT_FALSE(game.Options().isTeamGame);
    const auto standings = TrixUtility::GetPlayersSortedByTotalScore(game.Players(), game.Options());
    const auto local =
        std::find_if(standings.begin(), standings.end(), [](TrixPlayer* p) { return p->isLocal(); });
    ASSERT_NE(local, standings.end());
    // The place counts from 1 and the position in the list from 0: a person second in the
    // standings is at distance 1 and must get place 2.
    EXPECT_EQ(static_cast<int>(popup->finishPlace()), static_cast<int>(local - standings.begin()) + 1);
    EXPECT_GT(InkIn(*platform, popup->medalImage.Get()->Transform().WorldRect()), 20) << "the medal is drawn";
    // The game played to its end is the one the options file holds: complex, nothing declared.
    EXPECT_EQ(game.Options().GetGameStyle(), TrixGameStyle::Complex);
    EXPECT_FALSE(game.Options().isDeclaringEnabled);
    EXPECT_EQ(declarations, 0);
    // Read back from the file and not from the game in memory, which shows that the choices made
    // in the menu were stored.
    const TrixOptions stored = TrixGameCore::LoadOptions();
    EXPECT_EQ(stored.GetGameStyle(), game.Options().GetGameStyle());
    EXPECT_EQ(stored.isDeclaringEnabled, game.Options().isDeclaringEnabled);
    EXPECT_FALSE(std::filesystem::exists(TrixGameCore::SavePath())) << "a finished game leaves no save";
}

TEST_F(MenuWindowTest, TheMenuInArabic) {
    OpenClient();
    ASSERT_TRUE(FramesUntil([&] { return Welcome() != nullptr; }));
    engine->StepFrames(40);
    Click(CentreOf(Welcome()->guestButton.Get()->Object()));
    ASSERT_TRUE(FramesUntil([] { return Views::IsCurrentSceneOfType<TrixMainMenuScene>(); }));
    engine->StepFrames(60);
    for (auto* p : Loomwork::View::popups())
        if (auto* form = dynamic_cast<AdConsentForm*>(p))
            Click(CentreOf(form->declineButton.Get()->Object()));
    engine->StepFrames(60);
    // The language is switched with the menu already on screen, so the checks below cover views
    // that have to change their texts and sides while they are shown, not views built in Arabic.
    TranslateUtility::ToggleLanguageImmediately();
    engine->StepFrames(30);
    ASSERT_EQ(LocalizationManager::CurrentLanguage(), "Arabic");
    auto& menu = *Views::CurrentSceneAs<TrixMainMenuScene>();
    Text& title = *menu.Object().FindChild("Logo/Title")->GetComponent<Text>();
    // The first check alone would pass if the table gave back the English title, so the second
    // rules that out.
    EXPECT_EQ(title.GetText(), TranslateUtility::Translate("Menu/GameTitle"));
    EXPECT_NE(title.GetText(), "TRIX");
    EXPECT_GT(InkIn(*platform, title.Transform().WorldRect()), 20) << "the Arabic title is drawn";
    auto* buttons = dynamic_cast<TrixMainMenuButtonsView*>(menu.currentCenterView.Get());
    ASSERT_NE(buttons, nullptr);
    // Mirrored: the profile on the right, the inbox on the left, the bar starting with the shop
    // on the right.
    auto x = [](const WeakRef<Button>& b) { return CentreOf(b.Get()->Object()).x; };
    EXPECT_GT(x(menu.profileButton), Width / 2.0f);
    EXPECT_LT(x(menu.inboxButton), Width / 2.0f);
    TrixMainMenuNavigation& bar = *menu.navigation.Get();
    // Two comparisons fix the order of three buttons: from right to left the shop, the friends,
    // the settings.
    EXPECT_GT(x(bar.shopButton), x(bar.friendsButton));
    EXPECT_GT(x(bar.friendsButton), x(bar.settingsButton));
    EXPECT_TRUE(platform->SaveScreenshot(Shot("menu_ar")));
    Click(CentreOf(buttons->multiplayerButton.Get()->Object()));
    engine->StepFrames(200);
    // Closes whatever explanation the list brought up. With none there, the loop does nothing.
    for (auto* info : menu.Object().GetComponentsInChildren<InfoScreen>()) Click(CentreOf(info->Object()));
    engine->StepFrames(120);
    EXPECT_TRUE(platform->SaveScreenshot(Shot("venues_ar")));
    auto* list = dynamic_cast<TrixVenuesView*>(menu.currentCenterView.Get());
    ASSERT_NE(list, nullptr);
    if (RecordConfigs::LevelConfig == nullptr) app->Cloud().Account()->currentProfile()->storedLevel(5);
    Click(CentreOf(list->venuePanels[0].Get()->button.Get()->Object()));
    engine->StepFrames(90);
    auto* detail = dynamic_cast<TrixVenueDetailView*>(menu.currentCenterView.Get());
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(platform->SaveScreenshot(Shot("detail_ar")));
    Click(CentreOf(detail->closeButton.Get()->Object()));
    engine->StepFrames(60);
    // The overlays of the bar, each closed by its own control.
    for (const char* name : {"settings", "shop", "friends"}) {
        // The name picks the button to press and also goes into the file name of the picture.
        // Anything but "settings" and "shop" would open the friends.
        const WeakRef<Button>& button = std::string(name) == "settings" ? bar.settingsButton
                                        : std::string(name) == "shop"   ? bar.shopButton
                                                                        : bar.friendsButton;
        Click(CentreOf(button.Get()->Object()));
        engine->StepFrames(90);
        Loomwork::View* overlay = bar.currentView.Get();
        ASSERT_NE(overlay, nullptr) << name;
        // The real shop shows the stand-in backend's products once they have come.
        if (auto* shop = dynamic_cast<LegacyShopScreen*>(overlay)) {
            // The products come over the loopback in real time, so a fixed number of virtual
            // frames would not do. The grid may still be missing at first, hence the check for
            // null before its cells are asked for.
            EXPECT_TRUE(FramesUntil([&] {
                ProductGridView* grid = shop->productView.Get();
                return grid && !grid->ShownCells().empty();
            }));
            engine->StepFrames(30);
        }
        EXPECT_TRUE(platform->SaveScreenshot(Shot(std::string(name) + "_ar")));
        // Closed directly and not by a click, then given a second to leave. The bar must have let
        // go of the view before the next button is pressed, or the next round could pick up the
        // old overlay.
        overlay->Hide();
        engine->StepFrames(60);
        EXPECT_EQ(bar.currentView.Get(), nullptr) << name;
    }
    Click(CentreOf(bar.contactUsButton.Get()->Object()));
    engine->StepFrames(60);
    EXPECT_TRUE(platform->SaveScreenshot(Shot("contact_ar")));
    Click(CentreOf(bar.moreGamesButton.Get()->Object()));
    engine->StepFrames(60);
    // Unlike the overlays above, this view takes the menu's centre, so it is looked for there and
    // not in the bar's currentView.
    EXPECT_NE(dynamic_cast<MoreGamesViewV2*>(menu.currentCenterView.Get()), nullptr);
    EXPECT_TRUE(platform->SaveScreenshot(Shot("moregames_ar")));
}

// The shipped records, but a matchmaker that waits for four players however long they take: a
// loaded machine may sign the bots in slowly, and no table is opened with computer players meanwhile.
class PatientMatchmakerWindowTest : public MenuWindowTest {
protected:
    // The folder has to exist before the base starts the backend on it. PatientFixtures is static
    // because it runs before any part of the fixture is built.
    PatientMatchmakerWindowTest() : MenuWindowTest(PatientFixtures()) {}
    ~PatientMatchmakerWindowTest() override {
        // Deletes the folder that PatientFixtures made. The base must not do this itself, as its
        // default folder is the shared test data. The error code keeps a failed removal from
        // throwing out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(backendFixtures, ec);
    }
    static std::string PatientFixtures() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "oudiro-menu-backend-XXXXXX").string();
        // Must give back a folder that belongs to this test alone, because the destructor removes
        // it with all it holds.
        return testsupport::PatientMatchmakerFixtures(DataDir(), mkdtemp(pattern.data()));
    }
};

// A ranked match from the venue detail against three load-test bots: the guest opens the classic
// venue, finds a match, and the server's match brings the table, bound to the online match.
TEST_F(PatientMatchmakerWindowTest, ARankedMatchFromTheVenueDetailReachesTheTableAgainstThreeBots) {
    // The server takes up the patient settings while frames run. Without this wait the bots could
    // queue under other settings and be given a table before the guest arrives.
    ASSERT_TRUE(
        FramesUntil([&] { return launcher->GlobalMatchmakerSettings().minimumMatchmakerPlayers == 4; }));
    BotSettings settings;
    settings.backendUrl = backend->BaseUrl();
    settings.server = HostAddress("127.0.0.1", port);
    settings.password = "menu-bots-password";
    // Taken from the server's own configuration, so that the bots sign in as the latest client and
    // a new version number needs no change here.
    settings.clientVersion = launcher->GetSharedConfig().versionControl.LatestVersionString();
    settings.udpConnectionKey = servertest::UdpKey;
    settings.voteDelay = 0.1f;
    settings.playTimers.ZeroOutTimers();
    // Has to be the venue that the first panel leads to; otherwise the bots and the guest would
    // wait in different queues and never meet.
    settings.venueID = 1;
    bots = std::make_unique<TrixBots>(settings);
    bots->AddNewBots(3);
    // The bots move only when Update is called, which the engine's frames do not do. Waits that
    // depend on them must go through this function and not through the fixture's FramesUntil.
    auto framesUntil = [&](const std::function<bool()>& done) {
        return FramesUntil([&] {
            bots->Update();
            return done();
        });
    };
    OpenClient();
    ASSERT_TRUE(framesUntil([&] { return Welcome() != nullptr; }));
    engine->StepFrames(40);
    Click(CentreOf(Welcome()->guestButton.Get()->Object()));
    ASSERT_TRUE(framesUntil([] { return Views::IsCurrentSceneOfType<TrixMainMenuScene>(); }));
    engine->StepFrames(60);
    for (auto* p : Loomwork::View::popups())
        if (auto* form = dynamic_cast<AdConsentForm*>(p))
            Click(CentreOf(form->declineButton.Get()->Object()));
    engine->StepFrames(60);
    auto& menu = *Views::CurrentSceneAs<TrixMainMenuScene>();
    if (RecordConfigs::LevelConfig == nullptr) app->Cloud().Account()->currentProfile()->storedLevel(5);
    auto* buttons = dynamic_cast<TrixMainMenuButtonsView*>(menu.currentCenterView.Get());
    ASSERT_NE(buttons, nullptr);
    Click(CentreOf(buttons->multiplayerButton.Get()->Object()));
    engine->StepFrames(90);
    for (auto* info : menu.Object().GetComponentsInChildren<InfoScreen>()) Click(CentreOf(info->Object()));
    engine->StepFrames(120);
    auto* list = dynamic_cast<TrixVenuesView*>(menu.currentCenterView.Get());
    ASSERT_NE(list, nullptr);
    Click(CentreOf(list->venuePanels[0].Get()->button.Get()->Object()));
    engine->StepFrames(90);
    auto* detail = dynamic_cast<TrixVenueDetailView*>(menu.currentCenterView.Get());
    ASSERT_NE(detail, nullptr);
    // The test does not press this toggle, so it checks that the detail opens as ranked; a
    // friendly search would not bring the guest to the bots.
    ASSERT_TRUE(detail->rankedModeToggle.Get()->IsOn());
    // The bots wait in the venue's queue before the guest asks for the fourth seat.
    ASSERT_TRUE(framesUntil([&] {
        // Counts the bots already in the queue. Three of them and the guest make the four players
        // that the matchmaker waits for, so the click below completes the table.
        return std::count_if(bots->liveBots.begin(), bots->liveBots.end(),
                             [](const auto& b) { return b->status == Bot::Status::Matchmaking; }) == 3;
    })) << bots->ProgressLine();
    Click(CentreOf(detail->findMatchButton.Get()->Object()));
    ASSERT_TRUE(framesUntil([] { return Views::IsCurrentSceneOfType<TrixGameScene>(); }))
        << bots->ProgressLine();
    auto& table = *Views::CurrentSceneAs<TrixGameScene>();
    EXPECT_NE(table.onlineMatch(), nullptr);
    EXPECT_EQ(table.gameOptions.GetGameStyle(), TrixGameStyle::Classic);
    // The guest's table can appear before each bot has entered the match, so their arrival is
    // awaited separately. On failure the bots' progress is printed.
    ASSERT_TRUE(framesUntil([&] {
        return std::count_if(bots->liveBots.begin(), bots->liveBots.end(),
                             [](const auto& b) { return b->status == Bot::Status::InGame; }) == 3;
    })) << bots->ProgressLine();
    // Two virtual seconds for the table to settle. The bots are not updated in these frames, so
    // they make no move until the picture is taken.
    engine->StepFrames(120);
    EXPECT_TRUE(platform->SaveScreenshot(Shot("ranked_table")));
}

}  // namespace
}  // namespace oudiro
