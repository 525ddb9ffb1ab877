#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "allscreens/AllScreenTypes.h"
#include "appservices/LocalizationManager.h"
#include "appservices/Preferences.h"
#include "engine/Engine.h"
#include "engine/VirtualClock.h"
#include "engine/assets/AssetCache.h"
#include "engine/assets/TemplateIO.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "support/ScreenTest.h"
#include "tabmenu/MainMenuViewSelector.h"

// The offscreen drivers keep allocations of their own until the process ends; the bar's leaks
// are checked by the headless suite.
extern "C" __attribute__((weak)) const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace oudiro {
namespace {

constexpr int Width = 540;
constexpr int Height = 960;
const std::string Data = OUDIRO_TEST_DIR "/../../data";

int Channel(std::uint32_t rgba, int shift) {
    return static_cast<int>((rgba >> shift) & 0xFF);
}

bool IsGrey(std::uint32_t rgba) {
    const int r = Channel(rgba, 24), g = Channel(rgba, 16), b = Channel(rgba, 8);
    return std::abs(r - g) <= 6 && std::abs(g - b) <= 6;
}

int Brightness(std::uint32_t rgba) {
    return (Channel(rgba, 24) + Channel(rgba, 16) + Channel(rgba, 8)) / 3;
}

std::uint32_t PixelAt(SdlPlatform& platform, Vector2 at) {
    return platform.PixelAt(static_cast<int>(at.x), static_cast<int>(at.y));
}

void Click(Vector2 at) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = Height - static_cast<int>(at.y);
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
}

// Offline: the play page in view on the strip, the highlight under the play tab, and the four
// other tabs grey over a dark underlay that a click does not get past.
TEST(TabBarWindowTest, OfflineTheBarStartsOnPlayWithTheOtherTabsGreyedOut) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-tabbar-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    testsupport::ResetScreenSingletons();
    RegisterAllScreenTypes();
    ASSERT_TRUE(LocalizationManager::LoadTermTables(Data + "/localization"));
    {
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"tabbar", Width, Height, true, true});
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
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1080, 1920};
        EngineObject* root = engine.Templates().Instantiate("ui/tabmenu/TabMenuScene.json", &canvas);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(engine.Templates().Reports().empty());
        engine.StepFrames(60);

        auto* bar = root->GetComponentInChildren<MainMenuViewSelector>();
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->screenWidth(), 1080);
        EXPECT_FLOAT_EQ(root->FindChild("Pages")->Transform().anchoredPosition.x, -2160);
        const Rect page = bar->GetTab(2).loadedView->Transform().WorldRect();
        EXPECT_NEAR(page.x, 0, 0.5f) << "the play page fills the window";
        EXPECT_NEAR(page.width, Width, 0.5f);

        // Left in the working folder (the build folder under ctest) to be looked at.
        platform->SaveScreenshot((std::filesystem::current_path() / "TabBarOffline.png").string());
        const Rect highlight = root->FindChild("BarArea/Bar/Highlight")->Transform().WorldRect();
        const Rect play = root->FindChild("BarArea/Bar/Tab2")->Transform().WorldRect();
        EXPECT_NEAR(highlight.Center().x, play.Center().x, 0.5f);
        const Vector2 corner{8, 8};
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const Rect tab = root->FindChild("BarArea/Bar/Tab" + std::to_string(i))->Transform().WorldRect();
            const std::uint32_t edge = PixelAt(*platform, {tab.x + corner.x, tab.yMax() - corner.y});
            const std::uint32_t icon = PixelAt(*platform, tab.Center());
            if (i == 2) {
                EXPECT_GT(Brightness(edge), 60) << "the gold highlight";
                EXPECT_FALSE(IsGrey(edge));
            } else {
                EXPECT_LT(Brightness(edge), 40) << "the dark underlay";
                EXPECT_TRUE(IsGrey(icon)) << "a grey icon";
            }
        }

        for (int i : {0, 1, 3, 4}) {
            Click(root->FindChild("BarArea/Bar/Tab" + std::to_string(i))->Transform().WorldRect().Center());
            engine.StepFrames(30);
            EXPECT_EQ(bar->currentTab(), &bar->GetTab(2)) << i;
            EXPECT_FLOAT_EQ(root->FindChild("Pages")->Transform().anchoredPosition.x, -2160) << i;
        }
    }
    testsupport::ResetScreenSingletons();
    Preferences::ResetStaticState();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace oudiro
