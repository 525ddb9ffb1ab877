/*
 * Runs the views on the real SDL platform with an offscreen driver and judges them by the pixels
 * drawn. The one test loads the demo scene, clicks its button to open a popup, closes it with
 * Escape and compares colours at each stage. Time comes from a virtual clock of 60 frames a
 * second, so a step count is a fixed span.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/VirtualClock.h"
#include "engine/assets/TemplateIO.h"
#include "engine/sdl/SdlPlatform.h"
#include "views/MobileDeviceShortcuts.h"
#include "views/Popup.h"
#include "views/ViewTypes.h"
#include "views/Views.h"

// The offscreen drivers keep allocations of their own until the process ends; the framework's
// leaks are checked by the headless suite.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace oudiro::Loomwork {
namespace {

constexpr int Width = 540;
constexpr int Height = 960;
const char* const Data = OUDIRO_TEST_DIR "/../../data";

// Pixels are packed with red in the top byte: for 0x1E5A32FF a shift of 24 gives 0x1E.
int Channel(std::uint32_t rgba, int shift) {
    return static_cast<int>((rgba >> shift) & 0xFF);
}

// Allows 4 steps out of 255 per channel for rounding in blending; alpha is not compared.
void ExpectColour(std::uint32_t rgba, int r, int g, int b, const char* what) {
    EXPECT_NEAR(Channel(rgba, 24), r, 4) << what;
    EXPECT_NEAR(Channel(rgba, 16), g, 4) << what;
    EXPECT_NEAR(Channel(rgba, 8), b, 4) << what;
}

TEST(ViewsWindowTest, PopupShowsOverTheSceneAndEscapeClosesIt) {
    // SDL reads the driver names when it initialises, so they are set before the platform is
    // built.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-views-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, which is why the pattern is a writable string.
    const std::filesystem::path folder = mkdtemp(pattern.data());
    Views::Reset();
    View::ResetPopups();
    MobileDeviceShortcuts::Reset();
    FadeView::ResetInstance();
    RegisterViewTypes();
    {
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"views", Width, Height, true, true});
        // Ownership moves into the options below; this pointer stays valid while the engine lives,
        // which the enclosing block limits.
        SdlPlatform* platform = p.get();
        EngineOptions o;
        o.platform = std::move(p);
        o.clock = std::make_unique<VirtualClock>(1.0 / 60);
        o.dataFolder = folder;
        o.resourceFolder = Data;
        Engine engine(std::move(o));
        ASSERT_NE(engine.Templates().Instantiate("ui/views/ViewsDemo.json"), nullptr);
        engine.StepFrames(2);
        Scene* scene = Views::currentScene();
        ASSERT_NE(scene, nullptr);
        ExpectColour(platform->PixelAt(5, 5), 0x1E, 0x5A, 0x32, "scene background");

        const Vector2 at = scene->Object().FindChild("PopupButton")->Transform().WorldRect().Center();
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x);
        // World y grows upwards and SDL's window y downwards, so a centre at y 200 is clicked at
        // 960 - 200 = 760.
        e.button.y = Height - static_cast<int>(at.y);
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
        // Thirty frames are half a second, enough for the popup to finish opening.
        engine.StepFrames(30);
        ASSERT_EQ(View::popups().size(), 1u);
        ExpectColour(platform->PixelAt(Width / 2, Height / 2), 0xF4, 0xF0, 0xE6, "popup panel");
        // Half-dark background over the green scene.
        ExpectColour(platform->PixelAt(5, 5), 0x0F, 0x2D, 0x19, "dimmed scene");

        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&k);
        engine.StepFrames(30);
        EXPECT_TRUE(View::popups().empty());
        ExpectColour(platform->PixelAt(5, 5), 0x1E, 0x5A, 0x32, "scene again");
    }
    // The engine is gone by now, so no view is alive while the statics are reset and the folder
    // removed.
    Views::Reset();
    View::ResetPopups();
    MobileDeviceShortcuts::Reset();
    FadeView::ResetInstance();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace oudiro::Loomwork
