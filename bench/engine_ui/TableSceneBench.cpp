// Frame cost of a table-sized scene: a hundred objects, 52 card images and a dozen labels, on
// the headless backend (layout, input, tweens and the built draw list, nothing drawn) and on the
// SDL2 backend with the software renderer under the offscreen driver. Times are wall-clock per
// frame (a frame's cost includes what the renderer does off the main thread's CPU time), and the
// frames per second are their reciprocal.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/HeadlessSession.h"
#include "engine/VirtualClock.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

namespace oudiro {
namespace {

void BuildTable(Engine& engine) {
    Scene& scene = engine.GetScene();
    EngineObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& scaler = canvas.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 1920};
    EngineObject& felt = scene.CreateObject("Felt", &canvas);
    felt.Transform().Stretch();
    felt.AddComponent<Image>().color = {0.12f, 0.35f, 0.2f, 1};
    // Four seats of 13 cards each, laid out in rows.
    for (int seat = 0; seat < 4; ++seat) {
        EngineObject& hand = scene.CreateObject("Hand" + std::to_string(seat), &canvas);
        hand.Transform().sizeDelta = {1000, 200};
        hand.Transform().anchoredPosition = {0, -700.0f + 400.0f * seat};
        auto& row = hand.AddComponent<HorizontalLayoutGroup>();
        row.spacing = -20;
        hand.AddComponent<CanvasGroup>();
        for (int c = 0; c < 13; ++c) {
            EngineObject& card = scene.CreateObject("Card", &hand);
            card.Transform().sizeDelta = {90, 130};
            card.AddComponent<Image>().color = {0.96f, 0.94f, 0.9f, 1};
            card.AddComponent<Button>();
        }
    }
    for (int i = 0; i < 12; ++i) {
        EngineObject& label = scene.CreateObject("Label", &canvas);
        label.Transform().sizeDelta = {400, 60};
        label.Transform().anchoredPosition = {i % 2 ? 300.0f : -300.0f, -500.0f + 90.0f * i};
        auto& text = label.AddComponent<Text>();
        text.fontSize = 40;
        text.SetText(i % 2 ? "ﺐﻌﻠﻟﺍ 12" : "Score <b>12</b>");
    }
    // Padding objects up to a hundred and some, as the table's panels and markers are.
    for (int i = 0; i < 30; ++i) scene.CreateObject("Marker", &canvas).AddComponent<CanvasGroup>();
    EngineObject& pulse = scene.CreateObject("Pulse", &canvas);
    pulse.AddComponent<Image>();
    Tweens::Scale(pulse.Transform(), 2, 1000);
}

void BM_HeadlessTableFrame(benchmark::State& state) {
    HeadlessSession session;
    session.Platform().SetScreen(ScreenMetrics::Of(1080, 1920));
    session.Platform().SetRendersFrames(true);
    BuildTable(session.engine);
    session.engine.Tick();
    for (auto _ : state) session.engine.Tick();
    state.counters["commands"] = static_cast<double>(session.Platform().LastFrame().commands.size());
}
BENCHMARK(BM_HeadlessTableFrame)->UseRealTime();

void BM_SoftwareRendererTableFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto folder = std::filesystem::temp_directory_path() / "oudiro-bench-ui";
    EngineOptions options;
    options.platform = std::make_unique<SdlPlatform>(SdlOptions{"bench", 540, 960, true, false});
    options.clock = std::make_unique<VirtualClock>(1.0 / 60);
    options.dataFolder = folder;
    Engine engine(std::move(options));
    BuildTable(engine);
    engine.Tick();
    for (auto _ : state) engine.Tick();
    // With real time, a rate counter divides by the wall-clock time of the iterations.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SoftwareRendererTableFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace oudiro
