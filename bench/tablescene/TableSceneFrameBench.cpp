// Frame time of the shipped table scene while a single-player game is dealt and played (the
// computer players and the developer auto-play for the local seat), headless (layout, input,
// tweens and the draw list) and in an SDL window with the software renderer under the offscreen
// driver. Printed beside the screens' goal of 2 ms a frame; wall-clock per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "ai/AiControllerFactory.h"
#include "alltypes/AllTypes.h"
#include "client/FeltboxDebugPreferences.h"
#include "engine/Engine.h"
#include "engine/HeadlessSession.h"
#include "engine/VirtualClock.h"
#include "engine/assets/TemplateIO.h"
#include "engine/sdl/SdlPlatform.h"
#include "tablescene/TableSceneTypes.h"
#include "tablescene/TrixGameScene.h"
#include "trix/driver/TrixGameCore.h"

namespace oudiro {
namespace {

constexpr double goalMs = 2.0;

// The table in the engine with a game under way: past the first deal's dealing.
TrixGameScene* OpenTable(Engine& engine) {
    RegisterAllTypes();
    RegisterTableSceneTypes();
    engine.Resources().SetSearchPath(Engine::ResourceSearchPath(std::filesystem::path(OUDIRO_DATA_DIR),
                                                                std::filesystem::path(OUDIRO_ASSETS_DIR)));
    EngineObject* root = engine.Templates().Instantiate("ui/tablescene/TrixGameScene.json");
    TrixGameScene* scene = root ? root->GetComponent<TrixGameScene>() : nullptr;
    if (!scene) return nullptr;
    FeltboxDebugPreferences::enableAutoPlay = true;
    scene->InitializeForSingleplayer(1234, false, true, TrixOptions());
    for (int i = 0; i < 240; ++i) engine.Tick();
    return scene;
}

void Report(benchmark::State& state) {
    state.counters["goal_ms"] = goalMs;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TableSceneFrameHeadless(benchmark::State& state) {
    AiControllerFactory computers;
    IControllerFactory::Set(&computers);
    {
        HeadlessSession session;
        session.Platform().SetScreen(ScreenMetrics::Of(1080, 1920));
        session.Platform().SetRendersFrames(true);
        if (!OpenTable(session.engine)) {
            state.SkipWithError("the table template did not open");
            return;
        }
        for (auto _ : state) session.engine.Tick();
        Report(state);
        std::error_code ignored;
        std::filesystem::remove(TrixGameCore::SavePath(), ignored);
    }
    IControllerFactory::Set(nullptr);
}
BENCHMARK(BM_TableSceneFrameHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TableSceneFrameSoftwareRenderer(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AiControllerFactory computers;
    IControllerFactory::Set(&computers);
    const auto folder = std::filesystem::temp_directory_path() / "oudiro-bench-tablescene";
    {
        EngineOptions options;
        options.platform = std::make_unique<SdlPlatform>(SdlOptions{"bench", 540, 960, true, false});
        options.clock = std::make_unique<VirtualClock>(1.0 / 60);
        options.dataFolder = folder;
        Engine engine(std::move(options));
        if (!OpenTable(engine)) {
            state.SkipWithError("the table template did not open");
            return;
        }
        for (auto _ : state) engine.Tick();
        Report(state);
    }
    IControllerFactory::Set(nullptr);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TableSceneFrameSoftwareRenderer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace oudiro
