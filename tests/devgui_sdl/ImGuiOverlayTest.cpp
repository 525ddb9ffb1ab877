/*
 * Runs the ImGui overlay on a real SDL window with an offscreen driver, and checks its pixels, its
 * mouse input and the screenshot it ends up in. Window owns the engine and a temporary folder, and
 * its helpers push SDL events that the next engine tick picks up. The test lays out a button,
 * clicks it at the recorded box, then takes a shot and compares the file with the screen.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "devgui/CaptureScreenshot.h"
#include "devgui/GUIPass.h"
#include "devgui/QuickGUI.h"
#include "devgui/sdl/ImGuiOverlay.h"
#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/Scene.h"
#include "engine/VirtualClock.h"
#include "engine/sdl/SdlPlatform.h"

// SDL's offscreen drivers keep allocations of their own until the process ends.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace oudiro::DevGUI {
namespace {

constexpr int Width = 480;
constexpr int Height = 360;

struct Window {
    std::filesystem::path folder;
    SdlPlatform* platform = nullptr;
    std::unique_ptr<Engine> engine;
    Window() {
        // SDL reads these variables when it starts its video and audio, so they are set before the
        // platform is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-devgui-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer.
        folder = mkdtemp(pattern.data());
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"devgui", Width, Height, true, true});
        // Ownership moves to the engine below; this plain pointer stays usable until the engine is
        // reset.
        platform = p.get();
        EngineOptions o;
        o.platform = std::move(p);
        o.clock = std::make_unique<VirtualClock>(1.0 / 60);
        o.dataFolder = folder;
        engine = std::make_unique<Engine>(std::move(o));
    }
    ~Window() {
        // The engine is given this folder as its data folder, so it goes before the folder is
        // deleted.
        engine.reset();
        std::filesystem::remove_all(folder);
    }
    void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        // A pushed event does not pass through SDL's keyboard state, so the shift modifier is
        // written into the S event by hand.
        e.key.keysym.mod = key == SDLK_s ? KMOD_LSHIFT : KMOD_NONE;
        SDL_PushEvent(&e);
    }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x, e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
};

TEST(ImGuiOverlayTest, TheOverlayDrawsOverTheFrameTakesClicksAndTheScreenshotKeyWritesTheFrame) {
    Window w;
    // Declared after the window, so it is destroyed before the platform it was built on.
    ImGuiOverlay overlay(*w.platform);
    int clicks = 0;
    GUIPanel root;
    root.AddLabel("Developer tools");
    root.AddButton("Press me", [&] { ++clicks; });
    const auto pass = GUIPass::Add([&](IGUILayer& gui) { root.Draw(gui); });
    // An auto-sized window needs a first frame for measuring, so one tick would not be enough to
    // see the button.
    for (int i = 0; i < 3; ++i) w.engine->Tick();

    const ImGuiLayer::Box* box = overlay.Layer().LastBox("Press me");
    ASSERT_NE(box, nullptr);
    // The button is drawn where ImGui laid it out (rows run downwards in both).
    const std::uint32_t background = w.platform->PixelAt(Width - 5, 5);
    const int bx = static_cast<int>(box->x + box->w / 2), by = static_cast<int>(box->y + box->h / 2);
    // The row is mirrored for PixelAt: a by of 20 is read at 339. The image file further down is
    // indexed with by directly.
    EXPECT_NE(w.platform->PixelAt(bx, Height - 1 - by), background) << "the overlay covers the scene";

    // Move, press and release get a tick each, so that the button sees them as separate steps.
    w.Mouse(SDL_MOUSEMOTION, bx, by);
    w.engine->Tick();
    w.Mouse(SDL_MOUSEBUTTONDOWN, bx, by);
    w.engine->Tick();
    w.Mouse(SDL_MOUSEBUTTONUP, bx, by);
    w.engine->Tick();
    w.engine->Tick();
    EXPECT_EQ(clicks, 1);

    auto& shots = w.engine->GetScene().CreateObject("Shots").AddComponent<CaptureScreenshot>();
    shots.saveDirectory = w.folder / "shots";
    w.Mouse(SDL_MOUSEMOTION, Width - 5,
            Height - 5);  // away from the overlay, which takes keys it is asked for
    w.engine->Tick();
    w.Key(SDLK_LSHIFT, true);
    w.engine->Tick();
    w.Key(SDLK_s, true);
    w.Key(SDLK_s, false);
    w.engine->Tick();
    w.engine->Tick();
    ASSERT_FALSE(shots.LastRequested().empty());
    ASSERT_TRUE(std::filesystem::exists(shots.LastRequested())) << shots.LastRequested();
    SDL_Surface* png = IMG_Load(shots.LastRequested().string().c_str());
    ASSERT_NE(png, nullptr);
    // The file's pixel format is unknown, so it is converted to 32 bits per pixel with alpha in
    // the lowest byte.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA8888, 0);
    ASSERT_EQ(rgba->w, Width);
    ASSERT_EQ(rgba->h, Height);
    // The shot holds the overlay: the button's pixel in the file is the button's on the screen.
    const auto* row = static_cast<const std::uint32_t*>(rgba->pixels) + by * (rgba->pitch / 4);
    EXPECT_NE(row[bx], background);
    // Rows may be padded, so the pitch in bytes divided by 4 gives the step between them. Setting
    // the low byte on both sides leaves alpha out of the comparison.
    EXPECT_EQ(static_cast<const std::uint32_t*>(rgba->pixels)[5 * (rgba->pitch / 4) + Width - 5] | 0xFF,
              background | 0xFF);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
    // The pass refers to root, a local, so it is removed before the test ends.
    GUIPass::Remove(pass);
}

}  // namespace
}  // namespace oudiro::DevGUI
