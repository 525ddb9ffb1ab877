/*
 * Drives the controls gallery through a real SDL window on the offscreen driver, with mouse events
 * going in and drawn pixels coming out. One test taps a locked button, inspects the bubble that
 * opens, closes it and repeats this in a second language. The language is switched by tapping the
 * gallery's own button at the end of the first pass, so the order of the two passes matters. World
 * rectangles serve directly as click points and as pixel positions.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "alltypes/AllTypes.h"
#include "appservices/LocalizationManager.h"
#include "appservices/Preferences.h"
#include "engine/Engine.h"
#include "engine/VirtualClock.h"
#include "engine/assets/AssetCache.h"
#include "engine/assets/TemplateIO.h"
#include "engine/sdl/SdlPlatform.h"
#include "runtime/TranslateUtility.h"
#include "support/ScreenTest.h"
#include "widgets/FeltboxButton.h"
#include "widgets/InfoPanel.h"

// The offscreen drivers keep allocations of their own until the process ends; the widgets' leaks
// are checked by the headless suite.
extern "C" const char* __lsan_default_options() {
    // LeakSanitizer finds this hook by its plain C name and takes its options from the returned
    // text.
    return "detect_leaks=0";
}

namespace oudiro {
namespace {

constexpr int Width = 540;
constexpr int Height = 960;
const std::string Data = OUDIRO_TEST_DIR "/../../data";

// Pixels are packed with red in the top byte, so shifts of 24, 16 and 8 pick red, green and blue.
int Channel(std::uint32_t rgba, int shift) {
    return static_cast<int>((rgba >> shift) & 0xFF);
}

// Allows a difference of 6 per channel for blending and rounding, and leaves alpha out.
bool Near(std::uint32_t rgba, int r, int g, int b) {
    return std::abs(Channel(rgba, 24) - r) <= 6 && std::abs(Channel(rgba, 16) - g) <= 6 &&
           std::abs(Channel(rgba, 8) - b) <= 6;
}

// Takes canvas points as they are, with y up; Click below has to flip y for SDL.
std::uint32_t PixelAt(SdlPlatform& platform, Vector2 at) {
    return platform.PixelAt(static_cast<int>(at.x), static_cast<int>(at.y));
}

// A press and release at a point of the canvas (y up), as the window's mouse brings them.
void Click(Vector2 at) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    // SDL counts y from the top: a canvas y of 20 becomes 940 in the window of 960.
    e.button.y = Height - static_cast<int>(at.y);
    // SDL copies the event into its queue, so the same variable can be turned into the release.
    // Nothing reacts until the engine runs its next frames.
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
}

InfoPanel* BubbleOf(EngineObject& button) {
    // A closed panel may still be among the children while its destruction is pending, so such
    // panels are skipped. The result is null when no visible one is left.
    for (InfoPanel* p : button.GetComponentsInChildren<InfoPanel>())
        if (!p->Object().IsDestroyRequested() && p->isVisible()) return p;
    return nullptr;
}

// The gallery in a window: a tap on the interaction-disabled button opens its bubble, kept on
// screen at the right edge with the arrow still under the button, in English and in Arabic.
TEST(ControlsGalleryWindowTest, ATapOnALockedButtonOpensItsBubbleInBothLanguages) {
    // Both drivers must be chosen before the platform is created, because SDL reads these
    // variables when it starts up.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // mkdtemp writes the final name over the X characters, so it needs a string it can change.
    std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-gallery-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    testsupport::ResetScreenSingletons();
    RegisterAllTypes();
    ASSERT_TRUE(LocalizationManager::LoadTermTables(Data + "/localization"));
    {
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"gallery", Width, Height, true, true});
        // The options and then the engine take ownership. This pointer is for reading pixels and
        // is valid while the engine lives, which is why the inner block encloses both.
        SdlPlatform* platform = p.get();
        EngineOptions o;
        o.platform = std::move(p);
        o.clock = std::make_unique<VirtualClock>(1.0 / 60);
        o.dataFolder = folder;
        o.resourceFolder = Data;
        o.assetsFolder = OUDIRO_ASSETS_DIR;
        Engine engine(std::move(o));
        Preferences::ResetStaticState("gallery-test");
        EngineObject* root = engine.Templates().Instantiate("ui/widgets/ControlsGallery.json");
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(engine.Templates().Reports().empty());
        // Lets the gallery lay itself out and be drawn before rectangles and pixels are read.
        engine.StepFrames(3);

        EngineObject& locked = *root->FindChild("Locked");
        ASSERT_TRUE(locked.GetComponent<FeltboxButton>()->InteractionDisabled());
        const Rect button = locked.Transform().WorldRect();
        // A point 30 above the button, bare felt for now, which the bubble will cover. It is
        // measured once, as the button is, so both passes rely on the button keeping its place
        // when the language changes.
        const Vector2 above{button.Center().x, button.yMax() + 30};
        ASSERT_TRUE(Near(PixelAt(*platform, above), 0x1E, 0x5A, 0x32)) << "felt above the button";

        for (const char* language : {"English", "Arabic"}) {
            SCOPED_TRACE(language);
            Click(button.Center());
            engine.StepFrames(5);
            InfoPanel* bubble = BubbleOf(locked);
            ASSERT_NE(bubble, nullptr);
            // Canvas units match window pixels here, so the right edge can be held against Width:
            // 540 - 21, plus half a unit for rounding, is 519.5.
            const Rect shown = bubble->Transform().WorldRect();
            EXPECT_TRUE(Near(PixelAt(*platform, shown.Center()), 0xFF, 0xF4, 0xC8)) << "the bubble is drawn";
            EXPECT_TRUE(Near(PixelAt(*platform, above), 0xFF, 0xF4, 0xC8)) << "over the felt";
            // Kept inside the screen less the margin; the arrow moved right, under the button.
            EXPECT_LE(shown.xMax(), Width - 42 * 0.5f + 0.5f);
            const Rect arrow = bubble->pointerRect.Get()->Transform().WorldRect();
            // The bubble was pushed left to fit, so its arrow must sit right of the bubble's own
            // centre to stay on the button.
            EXPECT_GT(arrow.Center().x, shown.Center().x + 5);
            EXPECT_NEAR(arrow.Center().x, button.Center().x, 0.5f);
            EXPECT_EQ(bubble->Text(),
                      TranslateUtility::Translate("OneTime/MatchmakingResult.MaintenanceMode"));

            Click({20, 20});  // a tap anywhere closes it
            engine.StepFrames(5);
            EXPECT_EQ(BubbleOf(locked), nullptr);
            EXPECT_TRUE(Near(PixelAt(*platform, above), 0x1E, 0x5A, 0x32)) << "felt again";

            if (std::string(language) == "English") {
                // Measured before the tap, since the switch to Arabic mirrors the layout.
                const Rect marker = root->FindChild("Marker")->Transform().WorldRect();
                Click(root->FindChild("Language")->Transform().WorldRect().Center());
                engine.StepFrames(5);
                ASSERT_EQ(LocalizationManager::CurrentLanguage(), "Arabic");
                const Rect mirrored = root->FindChild("Marker")->Transform().WorldRect();
                // Mirroring turns the old right edge into the new left edge: a marker from 40 to
                // 100 would start at 540 - 100 = 440.
                EXPECT_NEAR(mirrored.x, Width - marker.xMax(), 0.5f);
                EXPECT_TRUE(Near(PixelAt(*platform, mirrored.Center()), 0xD2, 0x3C, 0x28))
                    << "marker on the right";
            }
        }
    }
    // Runs after the block has destroyed the engine, so nothing of it still uses the shared state
    // or the folder being removed.
    testsupport::ResetScreenSingletons();
    Preferences::ResetStaticState();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace oudiro
