// Whole games per second (items_per_second) on the game driver with zeroed pauses, four legacy
// computer players against four stub players, in each contract style.

#include <benchmark/benchmark.h>

#include <memory>

#include "ai_legacy/LegacyControllerFactory.h"
#include "tabletest/TrixGameTester.h"
#include "tabletest/TrixTesterCommandLine.h"
#include "trix/StubController.h"

namespace {

using namespace oudiro;

// The legacy flag picks both the factory and the matching option, and the two must agree. The
// factory is declared before the tester, so it is destroyed after it. One iteration is one whole
// game.
void WholeGames(benchmark::State& state, bool legacy) {
    const auto style = static_cast<TrixGameStyle>(state.range(0));
    std::unique_ptr<IControllerFactory> players;
    if (legacy)
        players = std::make_unique<LegacyControllerFactory>();
    else
        players = std::make_unique<StubControllerFactory>();
    TrixGameTesterSettings settings;
    // A fixed master seed gives both player kinds the same starting point in each style.
    settings.masterSeed = 1;
    settings.options.SetGameStyle(style);
    settings.options.useLegacyAI = legacy;
    TrixGameTester tester(settings, *players);
    int64_t unfinished = 0;
    for (auto _ : state) {
        const TrixGameRecord record = tester.RunGame(tester.NextRandomSeed());
        if (!record.finished) ++unfinished;
        benchmark::DoNotOptimize(record.totals);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(TrixTesterCommandLine::StyleName(style));
    // Unfinished games are only counted in the loop, and one is enough to turn the whole run into
    // an error.
    if (unfinished != 0) state.SkipWithError("a game did not end");
}

void StubPlayers(benchmark::State& state) { WholeGames(state, false); }
void LegacyPlayers(benchmark::State& state) { WholeGames(state, true); }

// DenseRange includes both ends, so styles 0, 1, 2 and 3 each run as a benchmark of their own.
BENCHMARK(StubPlayers)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(LegacyPlayers)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
