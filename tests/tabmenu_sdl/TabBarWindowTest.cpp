/*
 * Drives the whole tab menu in an offscreen SDL window: real SDL mouse events go in, the engine is
 * stepped a set number of frames, and the outcome is read back as world rectangles and rendered
 * pixels. Both tests build the same stage, a temporary data folder, an engine on a virtual clock
 * and a canvas scaled from 1080 x 1920, and instantiate TabMenuScene.json on it. The engine lives
 * in an inner block so that it is gone before the singletons are reset and the folder is removed.
 * Screenshots are saved along the way but are not compared with anything.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "allscreens/AllScreenTypes.h"
#include "appservices/LocalizationManager.h"
#include "appservices/NetworkTime.h"
#include "appservices/Preferences.h"
#include "cloud/ServiceRegistry.h"
#include "cloud/account/TrixCloudService.h"
#include "cloud/economy/VenueService.h"
#include "engine/Engine.h"
#include "engine/VirtualClock.h"
#include "engine/assets/AssetCache.h"
#include "engine/assets/TemplateIO.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "progression/SeasonView.h"
#include "support/FakeBackend.h"
#include "support/ScreenTest.h"
#include "tabmenu/MainMenuViewSelector.h"
#include "tabmenu/SpecialVenueCell.h"
#include "tabmenu/VenuesView.h"
#include "trixeconomy/TrixEconomyPlugin.h"
#include "trixeconomy/TrixVenue.h"

// The offscreen drivers keep allocations of their own until the process ends; the bar's leaks
// are checked by the headless suite.
extern "C" __attribute__((weak)) const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace oudiro {
namespace {

// Half the canvas reference size of 1080 x 1920 in both directions, so one window pixel covers two
// canvas units.
constexpr int Width = 540;
constexpr int Height = 960;
const std::string Data = OUDIRO_TEST_DIR "/../../data";

// Pixels are packed with red in the top byte: shift 24 gives red, 16 green and 8 blue. 0x3C281EFF
// with shift 24 gives 0x3C, which is 60. The lowest byte is not read by these helpers.
int Channel(std::uint32_t rgba, int shift) {
    return static_cast<int>((rgba >> shift) & 0xFF);
}

// Compares neighbouring channels only, so red and blue may drift up to 12 apart: 100, 106, 112
// still counts as grey and 100, 107, 107 does not. Black and white pass too, which is why
// brightness is tested separately.
bool IsGrey(std::uint32_t rgba) {
    const int r = Channel(rgba, 24), g = Channel(rgba, 16), b = Channel(rgba, 8);
    return std::abs(r - g) <= 6 && std::abs(g - b) <= 6;
}

// Unweighted mean from 0 to 255, rounded down: 200, 160, 40 adds up to 400 and gives 133.
int Brightness(std::uint32_t rgba) {
    return (Channel(rgba, 24) + Channel(rgba, 16) + Channel(rgba, 8)) / 3;
}

// Takes a point in the coordinates of WorldRect, where y grows upwards, and cuts fractions off.
// Unlike in Click, y is passed on without being flipped.
std::uint32_t PixelAt(SdlPlatform& platform, Vector2 at) {
    return platform.PixelAt(static_cast<int>(at.x), static_cast<int>(at.y));
}

// Only queues the press and the release; the menu reacts when the engine is stepped afterwards, so
// a StepFrames call has to follow.
void Click(Vector2 at) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    // SDL counts mouse y from the top of the window while world rectangles count from the bottom,
    // so y 40 becomes 920.
    e.button.y = Height - static_cast<int>(at.y);
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
}

// Offline: the play page in view on the strip, the highlight under the play tab, and the four
// other tabs grey over a dark underlay that a click does not get past.
TEST(TabBarWindowTest, OfflineTheBarStartsOnPlayWithTheOtherTabsGreyedOut) {
    // SDL picks its drivers from the environment when it is initialised, so both variables have to
    // be set before the platform is created. The final 1 replaces a value that is already there.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-tabbar-XXXXXX").string();
    // mkdtemp writes the folder's unique name over the X characters in place, so the pattern has
    // to be a writable string.
    const std::filesystem::path folder = mkdtemp(pattern.data());
    testsupport::ResetScreenSingletons();
    RegisterAllScreenTypes();
    ASSERT_TRUE(LocalizationManager::LoadTermTables(Data + "/localization"));
    {
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"tabbar", Width, Height, true, true});
        // Ownership moves to the engine through the options below; this plain pointer serves for
        // pixels and screenshots and is valid only while the engine lives.
        SdlPlatform* platform = p.get();
        EngineOptions o;
        o.platform = std::move(p);
        o.clock = std::make_unique<VirtualClock>(1.0 / 60);
        o.dataFolder = folder;
        o.resourceFolder = Data;
        o.assetsFolder = OUDIRO_ASSETS_DIR;
        Engine engine(std::move(o));
        Preferences::ResetStaticState("tabbar-test");
        EngineObject& canvas = engine.GetScene().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        CanvasScaler& scaler = canvas.AddComponent<CanvasScaler>();
        // World rectangles come out in window pixels, while anchored positions stay in reference
        // units. With a factor of 540 / 1080 = 0.5, a full page is 540 wide in WorldRect and 1080
        // wide for the bar.
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1080, 1920};
        EngineObject* root = engine.Templates().Instantiate("ui/tabmenu/TabMenuScene.json", &canvas);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(engine.Templates().Reports().empty());
        engine.StepFrames(60);

        auto* bar = root->GetComponentInChildren<MainMenuViewSelector>();
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->screenWidth(), 1080);
        // The pages lie side by side, each 1080 units wide, and the strip is moved left to show
        // one. Tab 2 is in view at -2 * 1080 = -2160.
        EXPECT_FLOAT_EQ(root->FindChild("Pages")->Transform().anchoredPosition.x, -2160);
        const Rect page = bar->GetTab(2).loadedView->Transform().WorldRect();
        EXPECT_NEAR(page.x, 0, 0.5f) << "the play page fills the window";
        EXPECT_NEAR(page.width, Width, 0.5f);

        // Left in the working folder (the build folder under ctest) to be looked at.
        platform->SaveScreenshot((std::filesystem::path(OUDIRO_SHOTS_DIR) / "TabBarOffline.png").string());
        const Rect highlight = root->FindChild("BarArea/Bar/Highlight")->Transform().WorldRect();
        const Rect play = root->FindChild("BarArea/Bar/Tab2")->Transform().WorldRect();
        EXPECT_NEAR(highlight.Center().x, play.Center().x, 0.5f);
        // Eight pixels in from the tab's left and top edges, so the sample shows the background
        // and the one at the centre shows the icon.
        const Vector2 corner{8, 8};
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const Rect tab = root->FindChild("BarArea/Bar/Tab" + std::to_string(i))->Transform().WorldRect();
            // yMax is the top edge because y grows upwards, hence the subtraction to get inside
            // the tab.
            const std::uint32_t edge = PixelAt(*platform, {tab.x + corner.x, tab.yMax() - corner.y});
            const std::uint32_t icon = PixelAt(*platform, tab.Center());
            if (i == 2) {
                // The two limits leave a gap from 40 to 60 that satisfies neither, so a small
                // change of shade cannot turn an underlay into a highlight.
                EXPECT_GT(Brightness(edge), 60) << "the gold highlight";
                EXPECT_FALSE(IsGrey(edge));
            } else {
                EXPECT_LT(Brightness(edge), 40) << "the dark underlay";
                EXPECT_TRUE(IsGrey(icon)) << "a grey icon";
            }
        }

        // Tab 2 is left out since it is already current. Both the selected tab and the strip's
        // position are checked after 30 frames, so a page that only began to slide would be
        // noticed too.
        for (int i : {0, 1, 3, 4}) {
            Click(root->FindChild("BarArea/Bar/Tab" + std::to_string(i))->Transform().WorldRect().Center());
            engine.StepFrames(30);
            EXPECT_EQ(bar->currentTab(), &bar->GetTab(2)) << i;
            EXPECT_FLOAT_EQ(root->FindChild("Pages")->Transform().anchoredPosition.x, -2160) << i;
        }
    }
    // The closing brace above has destroyed the engine, so nothing of it still uses the singletons
    // or the data folder when they are cleared.
    testsupport::ResetScreenSingletons();
    Preferences::ResetStaticState();
    std::filesystem::remove_all(folder);
}

// An odd id gives a Classic venue and an even one a Complex venue, so id 3 is Classic. A ranked
// venue has invitations off and an unranked one has them on.
std::shared_ptr<TrixVenue> WindowVenue(int id, bool ranked, int level, int coins, int reward) {
    auto v = std::make_shared<TrixVenue>();
    v->data.url = "http://backend.test/api/trix/venue/" + std::to_string(id) + "/";
    v->data.inviteEnabled = !ranked;
    v->data.levelRequired = level;
    v->data.costInCoins = coins;
    v->rewardInCoins_1st = reward;
    v->settings().gameStyle(id % 2 ? TrixGameStyle::Classic : TrixGameStyle::Complex);
    return v;
}

Rect RectOf(const EngineObject& o) {
    return o.Transform().WorldRect();
}

// The venues page over the play tab in both languages, with a running special venue above the
// score tab and its panels, one of them locked; then the season page on the Clubhall tab under
// the start-up setting that asks for it.
TEST(TabBarWindowTest, TheVenuesPageAndTheSeasonPageAreDrawn) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-venues-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    testsupport::ResetScreenSingletons();
    RegisterAllScreenTypes();
    ASSERT_TRUE(LocalizationManager::LoadTermTables(Data + "/localization"));
    {
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"venues", Width, Height, true, true});
        SdlPlatform* platform = p.get();
        EngineOptions o;
        o.platform = std::move(p);
        o.clock = std::make_unique<VirtualClock>(1.0 / 60);
        o.dataFolder = folder;
        o.resourceFolder = Data;
        o.assetsFolder = OUDIRO_ASSETS_DIR;
        Engine engine(std::move(o));
        Preferences::ResetStaticState("venues-test");
        auto cloud = std::make_shared<TrixCloudService>(std::make_shared<testsupport::FakeBackend>());
        cloud->AddPlugin(std::make_shared<TrixEconomyPlugin>());
        // Registered under the interface, in a registry that outlives this block; the reset at the
        // end of the block drops it again.
        ServiceRegistry::RegisterServiceAs<ICloudService>(std::static_pointer_cast<ICloudService>(cloud));
        auto venues = std::make_shared<VenueCollection<TrixVenue>>();
        // Venue 3 asks for level 20 and stands for the locked case. Venue 4 is the only one with
        // invitations on. From these four the page is expected to show three panels.
        venues->StandardVenues = {WindowVenue(1, true, 0, 100, 300), WindowVenue(2, true, 0, 500, 1500),
                                  WindowVenue(3, true, 20, 2000, 6000), WindowVenue(4, false, 0, 100, 300)};
        auto special = WindowVenue(7, true, 0, 250, 1000);
        special->data.isSpecialVenue = true;
        // The window is set around the current server time, one hour back to five hours ahead, so
        // the cell is in its Running state whatever the day.
        special->data.specialFrom = AddTime(NetworkTime::ServerTime(), -std::chrono::hours(1));
        special->data.specialTo = AddTime(NetworkTime::ServerTime(), std::chrono::hours(5));
        special->data.specialPrizeFirst = 5000;
        special->data.specialPrizeSecond = 2500;
        special->data.specialPrizeThird = 1000;
        venues->SpecialVenues = {special};
        // The venues are placed directly in the service's cached object; the test sets up no venue
        // reply on the fake backend.
        dynamic_cast<VenueService<TrixVenue>*>(cloud->Venues())
            ->VenueCollectionObject()
            .SetCachedObject(venues, false);

        EngineObject& canvas = engine.GetScene().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        CanvasScaler& scaler = canvas.AddComponent<CanvasScaler>();
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1080, 1920};

        for (const char* language : {"English", "Arabic"}) {
            SCOPED_TRACE(language);
            // Set before the scene is instantiated, so the menu is built in that language from the
            // start.
            LocalizationManager::SetCurrentLanguage(language);
            EngineObject* root = engine.Templates().Instantiate("ui/tabmenu/TabMenuScene.json", &canvas);
            ASSERT_NE(root, nullptr);
            engine.StepFrames(60);
            auto* bar = root->GetComponentInChildren<MainMenuViewSelector>();
            ASSERT_NE(bar, nullptr);
            EngineObject* button = nullptr;
            // The play page has several buttons of this type, so the target is picked by the page
            // it opens and not by its position, which may differ between languages.
            for (auto* b : root->GetComponentsInChildren<PlayPageButton>())
                if (b->page == PlayPageButton::Page::MultiplayerVenues) button = &b->Object();
            ASSERT_NE(button, nullptr);
            Click(RectOf(*button).Center());
            engine.StepFrames(60);
            auto* page = root->GetComponentInChildren<VenuesView>();
            ASSERT_NE(page, nullptr) << "the play tab's venues button opened the page";
            EXPECT_TRUE(page->isVisible());
            platform->SaveScreenshot(
                (std::filesystem::path(OUDIRO_SHOTS_DIR) / (std::string("VenuesPage-") + language + ".png"))
                    .string());

            ASSERT_EQ(page->ActivePanels().size(), 3u);
            const Rect whole = RectOf(page->Object());
            EXPECT_NEAR(whole.width, Width, 0.5f) << "over the whole play tab";
            for (IVenuePanel* panel : page->ActivePanels()) {
                const Rect r = RectOf(panel->transform().Object());
                EXPECT_GT(r.y, 0) << "inside the window";
                EXPECT_LT(r.yMax(), Height);
                // Sampled eight pixels below the top edge, in the middle of the panel's width. A
                // locked panel may be dimmer, so it has the lower limit of 90 instead of 150.
                const int light = Brightness(PixelAt(*platform, {r.Center().x, r.yMax() - 8}));
                const bool locked = dynamic_cast<LockedVenuePanel*>(panel) != nullptr;
                EXPECT_GT(light, locked ? 90 : 150) << "a light panel over the dark page";
            }
            const auto& panels = page->ActivePanels();
            EXPECT_GT(RectOf(panels[0]->transform().Object()).y, RectOf(panels[1]->transform().Object()).y)
                << "top to bottom in order";
            // The first panel has to be an unlocked one for this cast to give a button; venue 1,
            // with level 0, provides it.
            auto* play = dynamic_cast<VenuePanel*>(panels[0])->findMatchButton.Get();
            const std::uint32_t blue = PixelAt(*platform, RectOf(play->Object()).Center() + Vector2{0, 18});
            // Comparing blue with red checks the hue and leaves the exact shade free.
            EXPECT_GT(Channel(blue, 8), Channel(blue, 24)) << "the blue play button";
            ASSERT_EQ(page->SpecialCells().size(), 1u);
            SpecialVenueCell& cell = *page->SpecialCells()[0];
            EXPECT_EQ(cell.VenueState(), SpecialVenueState::Running);
            const Rect c = RectOf(cell.Object());
            EXPECT_GT(c.y, RectOf(panels[0]->transform().Object()).yMax()) << "the special venue above";
            EXPECT_FALSE(IsGrey(PixelAt(*platform, {c.x + 6, c.Center().y}))) << "the wooden cell";
            // Clicks are aimed by window position, so the old menu has to be off the shared canvas
            // before the next pass puts a new one in the same place.
            root->Destroy();
            engine.StepFrames(2);
        }
        LocalizationManager::SetCurrentLanguage("English");

        // A static switch, so it is set before the scene is built and turned off again ahead of
        // the checks on the season page: an assert that ends the test there cannot leave it on for
        // others.
        TabMenuDesign::UseSeasonPage(true);
        EngineObject* root = engine.Templates().Instantiate("ui/tabmenu/TabMenuScene.json", &canvas);
        ASSERT_NE(root, nullptr);
        engine.StepFrames(30);
        auto* bar = root->GetComponentInChildren<MainMenuViewSelector>();
        Loomwork::View* season = bar->ShowSeasonView();
        engine.StepFrames(60);
        TabMenuDesign::UseSeasonPage(false);
        ASSERT_NE(dynamic_cast<SeasonView*>(season), nullptr);
        // Tab 3 is in view: three pages to the left, -3240.
        EXPECT_FLOAT_EQ(root->FindChild("Pages")->Transform().anchoredPosition.x, -3 * 1080.0f);
        const Rect r = RectOf(season->Object());
        EXPECT_NEAR(r.x, 0, 0.5f) << "the season page fills the window";
        platform->SaveScreenshot((std::filesystem::path(OUDIRO_SHOTS_DIR) / "SeasonTab.png").string());
        root->Destroy();
        engine.StepFrames(2);
        ServiceRegistry::Reset();
    }
    testsupport::ResetScreenSingletons();
    Preferences::ResetStaticState();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace oudiro
