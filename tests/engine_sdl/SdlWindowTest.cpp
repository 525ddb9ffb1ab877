#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "engine/Engine.h"
#include "engine/HeadlessSession.h"
#include "engine/VirtualClock.h"
#include "engine/assets/TemplateIO.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Button.h"

// The graphics drivers SDL loads for its offscreen window keep allocations of their own until the
// process ends (some from libraries already unloaded, which no suppression can name); the
// engine's own leaks are checked by the headless suites.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace oudiro {
namespace {

constexpr int Width = 540;
constexpr int Height = 960;
const char* const Scene = "ui/samples/SmallScene.json";
const char* const Data = OUDIRO_TEST_DIR "/../../data";

int Channel(std::uint32_t rgba, int shift) {
    return static_cast<int>((rgba >> shift) & 0xFF);
}

void ExpectColour(std::uint32_t rgba, int r, int g, int b, const std::string& what) {
    EXPECT_NEAR(Channel(rgba, 24), r, 3) << what;
    EXPECT_NEAR(Channel(rgba, 16), g, 3) << what;
    EXPECT_NEAR(Channel(rgba, 8), b, 3) << what;
}

// The world rectangles of the sample scene's parts as the headless engine lays them out.
std::map<std::string, Rect> HeadlessLayout() {
    HeadlessSession session;
    session.engine.Resources().SetFolder(Data);
    session.Platform().SetScreen(ScreenMetrics::Of(Width, Height));
    EngineObject* root = session.engine.Templates().Instantiate(Scene);
    std::map<std::string, Rect> rects;
    for (const char* part :
         {"Background", "Card", "EnglishLabel", "ArabicLabel", "PlayButton", "Popup/Panel"})
        rects[part] = root->FindChild(part)->Transform().WorldRect();
    return rects;
}

struct WindowedEngine {
    std::filesystem::path folder;
    SdlPlatform* platform = nullptr;
    std::unique_ptr<Engine> engine;
    WindowedEngine() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-sdl-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"test", Width, Height, true, true});
        platform = p.get();
        EngineOptions o;
        o.platform = std::move(p);
        o.clock = std::make_unique<VirtualClock>(1.0 / 60);
        o.dataFolder = folder;
        o.resourceFolder = Data;
        engine = std::make_unique<Engine>(std::move(o));
    }
    ~WindowedEngine() {
        engine.reset();
        std::filesystem::remove_all(folder);
    }
    void Push(SDL_Event e) { SDL_PushEvent(&e); }
};

int DistinctPixels(const SdlPlatform& p, const Rect& r, std::uint32_t background) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
            const std::uint32_t px = p.PixelAt(x, y);
            const int d = std::abs(Channel(px, 24) - Channel(background, 24)) +
                          std::abs(Channel(px, 16) - Channel(background, 16)) +
                          std::abs(Channel(px, 8) - Channel(background, 8));
            if (d > 200) ++n;
        }
    return n;
}

TEST(SdlWindowTest, RendersTheSampleSceneWhereTheHeadlessLayoutPutsIt) {
    const auto layout = HeadlessLayout();
    WindowedEngine w;
    EXPECT_EQ(w.platform->Screen().width, Width);
    EngineObject* root = w.engine->Templates().Instantiate(Scene);
    ASSERT_NE(root, nullptr);
    for (const auto& [part, rect] : layout)
        EXPECT_EQ(root->FindChild(part)->Transform().WorldRect(), rect) << part;
    w.engine->Tick();

    auto centre = [&](const char* part) {
        const Vector2 c = layout.at(part).Center();
        return w.platform->PixelAt(static_cast<int>(c.x), static_cast<int>(c.y));
    };
    ExpectColour(w.platform->PixelAt(5, Height - 5), 0x1E, 0x5A, 0x32, "background");
    ExpectColour(centre("Card"), 0xF4, 0xF0, 0xE6, "card image");
    ExpectColour(w.platform->PixelAt(static_cast<int>(layout.at("PlayButton").x) + 3,
                                     static_cast<int>(layout.at("PlayButton").y) + 3),
                 0xD2, 0x3C, 0x28, "button");
    ExpectColour(centre("Popup/Panel"), 0x1E / 2, 0x5A / 2, 0x32 / 2, "faded popup over the background");
    const std::uint32_t green = w.platform->PixelAt(5, Height - 5);
    EXPECT_GT(DistinctPixels(*w.platform, layout.at("EnglishLabel"), green), 100) << "English label drawn";
    EXPECT_GT(DistinctPixels(*w.platform, layout.at("ArabicLabel"), green), 100) << "Arabic label drawn";
    // Right of the card and above the labels nothing is drawn.
    const Rect empty{layout.at("Card").xMax() + 10, layout.at("EnglishLabel").yMax() + 20, 200, 40};
    EXPECT_EQ(DistinctPixels(*w.platform, empty, green), 0) << "nothing drawn beside the card";
}

TEST(SdlWindowTest, TapAndEscapeArriveThroughSdlEvents) {
    const auto layout = HeadlessLayout();
    WindowedEngine w;
    EngineObject* root = w.engine->Templates().Instantiate(Scene);
    int clicks = 0;
    root->FindChild("PlayButton")->GetComponent<Button>()->onClick.Add([&] { ++clicks; });
    w.engine->Tick();

    const Vector2 at = layout.at("PlayButton").Center();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = Height - static_cast<int>(at.y);  // window rows run downwards
    w.Push(e);
    e.type = SDL_MOUSEBUTTONUP;
    w.Push(e);
    w.engine->Tick();
    EXPECT_EQ(clicks, 1);

    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_ESCAPE;
    w.Push(k);
    w.engine->Tick();
    EXPECT_TRUE(w.engine->GetInput().GetKeyDown(KeyCode::Escape));
    w.engine->Tick();
    EXPECT_FALSE(w.engine->GetInput().GetKeyDown(KeyCode::Escape));

    SDL_Event q{};
    q.type = SDL_QUIT;
    w.Push(q);
    w.engine->Tick();
    EXPECT_TRUE(w.engine->QuitRequested());
}

}  // namespace
}  // namespace oudiro
