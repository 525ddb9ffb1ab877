// Frame cost of the drawing, in wall time per frame, beside each goal: a table-sized scene with
// 52 card pictures on the SDL2 software renderer, and a scrolled list of 1,000 objects and 500
// labels headless (the built draw list), on the software renderer and on the hardware one (the
// label names the renderer SDL gave; without a hardware one it is the software one again).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/HeadlessSession.h"
#include "engine/ResourceLibrary.h"
#include "engine/VirtualClock.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

namespace oudiro {
namespace {

// Each call makes a new folder, since mkdtemp replaces the X's in pattern, which therefore has to
// be a writable string. The caller removes the folder when its engine is gone.
std::filesystem::path BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-drawbench-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    // A card picture: a light face with a dark corner mark.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 180, 260, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 245, 240, 230, 255));
    const SDL_Rect mark{10, 10, 40, 60};
    SDL_FillRect(s, &mark, SDL_MapRGBA(s->format, 180, 20, 30, 255));
    IMG_SavePNG(s, (folder / "card.png").c_str());
    SDL_FreeSurface(s);
    return folder;
}

// The reference size has the same shape as the 540 x 960 window used with SDL: 540 / 1080 and 960
// / 1920 are both 0.5, so width and height ask for the same scale.
EngineObject& MakeCanvas(Scene& scene) {
    EngineObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& scaler = canvas.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 1920};
    return canvas;
}

// About 150 objects: felt, four hands of 13 turned, shining card pictures, a dozen labels,
// panels and markers.
void BuildTable(Engine& engine) {
    // The count comes to 150: canvas, felt, 4 hands, 52 cards, 12 labels and 80 markers.
    Scene& scene = engine.GetScene();
    EngineObject& canvas = MakeCanvas(scene);
    const Sprite* card = engine.Resources().GetSprite("card");
    EngineObject& felt = scene.CreateObject("Felt", &canvas);
    felt.Transform().Stretch();
    felt.AddComponent<Image>().color = {0.12f, 0.35f, 0.2f, 1};
    for (int seat = 0; seat < 4; ++seat) {
        EngineObject& hand = scene.CreateObject("Hand" + std::to_string(seat), &canvas);
        hand.Transform().sizeDelta = {1000, 200};
        // The hands sit at y = -700, -300, 100 and 500.
        hand.Transform().anchoredPosition = {0, -700.0f + 400.0f * seat};
        // The negative spacing overlaps the cards: 13 * 90 - 12 * 20 = 930, which fits the hand's
        // width of 1000.
        hand.AddComponent<HorizontalLayoutGroup>().spacing = -20;
        for (int c = 0; c < 13; ++c) {
            EngineObject& o = scene.CreateObject("Card", &hand);
            o.Transform().sizeDelta = {90, 130};
            // The angles run from -18 for the first card through 0 for the seventh to 18 for the
            // last, so all but one card in a hand are drawn turned.
            o.Transform().localRotationZ = static_cast<float>(c - 6) * 3;
            auto& image = o.AddComponent<Image>();
            image.sprite = card;
            image.preserveAspect = true;
            // Only the first hand shines, 13 of the 52 cards.
            image.shine = seat == 0;
        }
    }
    for (int i = 0; i < 12; ++i) {
        EngineObject& label = scene.CreateObject("Label", &canvas);
        label.Transform().sizeDelta = {400, 60};
        label.Transform().anchoredPosition = {i % 2 ? 300.0f : -300.0f, -500.0f + 90.0f * i};
        auto& text = label.AddComponent<Text>();
        text.fontSize = 40;
        // Odd labels hold Arabic text with digits and even ones bold markup, so both kinds of text
        // are in each frame.
        text.SetText(i % 2 ? "ﺐﻌﻠﻟﺍ 12" : "Score <b>12</b>");
    }
    for (int i = 0; i < 80; ++i) scene.CreateObject("Marker", &canvas).AddComponent<CanvasGroup>();
}

// A scrolled list: a masked viewport over 500 rows, each a background and a label.
EngineObject* BuildList(Engine& engine) {
    Scene& scene = engine.GetScene();
    EngineObject& canvas = MakeCanvas(scene);
    EngineObject& viewport = scene.CreateObject("Viewport", &canvas);
    viewport.Transform().Stretch();
    viewport.AddComponent<Image>().color = {0.1f, 0.1f, 0.12f, 1};
    viewport.AddComponent<Mask>();
    EngineObject& content = scene.CreateObject("Content", &viewport);
    // Anchored along the viewport's top edge with its pivot at the top, the content moves up as
    // its y grows, which Scroll relies on.
    content.Transform().anchorMin = {0, 1};
    content.Transform().anchorMax = {1, 1};
    content.Transform().pivot = {0.5f, 1};
    // Each row takes 100 plus a spacing of 10, hence 110. Change this together with the row
    // height, the spacing or the row count.
    content.Transform().sizeDelta = {0, 500 * 110.0f};
    auto& column = content.AddComponent<VerticalLayoutGroup>();
    column.spacing = 10;
    for (int i = 0; i < 500; ++i) {
        EngineObject& row = scene.CreateObject("Row", &content);
        row.Transform().sizeDelta = {1000, 100};
        row.AddComponent<Image>().color = {0.2f, 0.22f, 0.3f, 1};
        EngineObject& label = scene.CreateObject("Label", &row);
        label.Transform().Stretch();
        auto& text = label.AddComponent<Text>();
        text.fontSize = 40;
        text.alignment = TextAnchor::MiddleLeft;
        // The row number makes every label's text different, so no two rows could share one
        // rendered text.
        text.SetText("Player " + std::to_string(i) + " <b>" + std::to_string(i * 37 % 1000) + "</b>");
    }
    return &content;
}

// The position swings between 5000 and 35000, well inside the content's 55000, so a 1920-high view
// is filled with rows at every frame. A step is at most about 15000 * 0.02 = 300, under three
// rows, and a full swing takes about 314 frames.
void Scroll(EngineObject& content, int frame) {
    content.Transform().anchoredPosition.y = 20000 + 15000 * std::sin(static_cast<float>(frame) * 0.02f);
}

// The drivers have to be set before the platform is made. The last argument 0 keeps a value
// already in the environment, so a run can choose another driver.
std::unique_ptr<Engine> SdlEngine(bool software, const std::filesystem::path& folder) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    EngineOptions options;
    options.platform = std::make_unique<SdlPlatform>(SdlOptions{"bench", 540, 960, software, false});
    options.clock = std::make_unique<VirtualClock>(1.0 / 60);
    options.dataFolder = folder / "data";
    // The folder with card.png is the resource folder, which is how BuildTable finds the sprite
    // "card".
    options.resourceFolder = folder;
    return std::make_unique<Engine>(std::move(options));
}

// The goal is only text in the label; the measured time is not compared with it here.
void Report(benchmark::State& state, const char* goal, const std::string& renderer = {}) {
    state.SetLabel(std::string("goal ") + goal + " a frame" + (renderer.empty() ? "" : ", " + renderer));
}

void BM_TableFrameSoftware(benchmark::State& state) {
    const auto folder = BenchFolder();
    {
        // The inner block destroys the engine before its folder is removed below.
        auto engine = SdlEngine(true, folder);
        BuildTable(*engine);
        // One frame before the loop keeps first-frame work out of the timing.
        engine->Tick();
        for (auto _ : state) engine->Tick();
        Report(state, "<= 2 ms", static_cast<SdlPlatform&>(engine->Platform()).RendererName());
    }
    std::filesystem::remove_all(folder);
}
// Real time also decides how many iterations run, not just what is printed.
BENCHMARK(BM_TableFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListScrollHeadless(benchmark::State& state) {
    HeadlessSession session;
    session.Platform().SetScreen(ScreenMetrics::Of(1080, 1920));
    session.Platform().SetRendersFrames(true);
    EngineObject* content = BuildList(session.engine);
    session.engine.Tick();
    int frame = 0;
    for (auto _ : state) {
        Scroll(*content, ++frame);
        session.engine.Tick();
    }
    // This counts the last frame's commands only, so it depends on where the scrolling stopped.
    state.counters["commands"] = static_cast<double>(session.Platform().LastFrame().commands.size());
    Report(state, "<= 0.5 ms");
}
BENCHMARK(BM_ListScrollHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

// Shared by the software and hardware runs, so the two differ only in the renderer asked for and
// the goal printed.
void ListOnSdl(benchmark::State& state, bool software, const char* goal) {
    const auto folder = BenchFolder();
    {
        auto engine = SdlEngine(software, folder);
        EngineObject* content = BuildList(*engine);
        engine->Tick();
        int frame = 0;
        for (auto _ : state) {
            // Moving the content is timed too, but it is one sine and an assignment beside a whole
            // frame.
            Scroll(*content, ++frame);
            engine->Tick();
        }
        auto& platform = static_cast<SdlPlatform&>(engine->Platform());
        // The extra 1 is the untimed first frame, whose rasters are in the count as well: 100
        // timed frames divide by 101.
        state.counters["rasters/frame"] =
            static_cast<double>(platform.LabelRasterCount()) / static_cast<double>(frame + 1);
        Report(state, goal, platform.RendererName());
    }
    std::filesystem::remove_all(folder);
}

void BM_ListScrollSoftware(benchmark::State& state) {
    ListOnSdl(state, true, "<= 8 ms");
}
BENCHMARK(BM_ListScrollSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ListScrollHardware(benchmark::State& state) {
    // Passing false only asks for a hardware renderer, so read the time against this goal together
    // with the renderer named in the label.
    ListOnSdl(state, false, "<= 3 ms");
}
BENCHMARK(BM_ListScrollHardware)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace oudiro
