// Whole games per second of the game driver with four stub computer players, on one core: a
// headless engine on a virtual clock whose frame lasts as long as the zeroed pauses, so every
// armed step is due in the next frame.
#include <benchmark/benchmark.h>

#include "engine/HeadlessSession.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/driver/TrixMetaGameCore.h"
#include "trix/rules/IControllerFactory.h"
#include "trix/rules/StubController.h"

namespace oudiro {
namespace {

template <class Core>
void RunGames(benchmark::State& state, const TrixOptions& options) {
    HeadlessSession session(0.1);
    StubControllerFactory factory;
    IControllerFactory::Set(&factory);
    TrixPlayTimers timers;
    timers.ZeroOutTimers();
    int32_t seed = 1;
    int64_t frames = 0;
    for (auto _ : state) {
        Core game(seed++, options, timers, AiSettings(), true);
        game.StartGame();
        while (!game.IsGameOver()) {
            session.engine.Tick();
            ++frames;
        }
        benchmark::DoNotOptimize(game.players()[0]->scores.GetLastScore());
    }
    IControllerFactory::Set(nullptr);
    state.SetItemsProcessed(state.iterations());
    state.counters["frames/game"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}

void BM_ClassicGame(benchmark::State& state) {
    RunGames<TrixGameCore>(state, TrixOptions());
}

void BM_VotedGame(benchmark::State& state) {
    TrixOptions options;
    options.isFastTrixEnabled = true;
    RunGames<TrixMetaGameCore>(state, options);
}

BENCHMARK(BM_ClassicGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VotedGame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace oudiro
