// Whole games per second (items_per_second) on the game driver with zeroed pauses, in one run:
// four rule-based players (the shipped rule sets), four legacy players, four stub players, and
// the duplicate match's mixed seating of rule-based against legacy players; in every contract
// style.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "../BenchRatio.h"
#include "ai/AiControllerFactory.h"
#include "ai/assets/TrixSharedConfig.h"
#include "ai_legacy/LegacyControllerFactory.h"
#include "tabletest/SeatedControllerFactory.h"
#include "tabletest/TrixGameTester.h"
#include "tabletest/TrixTesterCommandLine.h"
#include "trix/rules/StubController.h"

namespace {

using namespace oudiro;

enum class Players { Rule, Legacy, Stub, RuleAgainstLegacy };

const TrixSharedConfig& SharedConfig() {
    static const TrixSharedConfig::LoadResult loaded = TrixSharedConfig::Load();
    if (!loaded.config) std::abort();
    return *loaded.config;
}

void WholeGames(benchmark::State& state, Players kind) {
    const auto style = static_cast<TrixGameStyle>(state.range(0));
    AiControllerFactory rules;
    LegacyControllerFactory legacy;
    StubControllerFactory stubs;
    SeatedControllerFactory mixed({"rule", &rules, false}, {"legacy", &legacy, true});
    IControllerFactory* players = &stubs;
    TrixGameTesterSettings settings;
    settings.masterSeed = 1;
    settings.options.SetGameStyle(style);
    settings.aiSettings = SharedConfig().aiSettings;
    switch (kind) {
        case Players::Rule:
            players = &rules;
            break;
        case Players::Legacy:
            players = &legacy;
            settings.options.useLegacyAI = true;
            break;
        case Players::Stub:
            players = &stubs;
            break;
        case Players::RuleAgainstLegacy:
            players = &mixed;
            break;
    }
    TrixGameTester tester(settings, *players);
    int64_t unfinished = 0;
    bench::ItemClock clock;
    for (auto _ : state) {
        const TrixGameRecord record = tester.RunGame(tester.NextRandomSeed());
        if (!record.finished) ++unfinished;
        benchmark::DoNotOptimize(record.totals);
    }
    const double perGame = clock.PerItem(state.iterations());
    state.SetItemsProcessed(state.iterations());
    const std::string styleName = TrixTesterCommandLine::StyleName(style);
    state.SetLabel(styleName);
    const std::string stub = "stub " + styleName;
    switch (kind) {
        case Players::Stub:
            bench::RecordCost(stub, perGame);
            break;
        case Players::Rule:
            bench::ReportRatio(state, stub, perGame, bench::RatioGoal::AtMost, 4.0,
                               styleName + ", x stub play");
            break;
        case Players::Legacy:
            bench::ReportRatio(state, stub, perGame, bench::RatioGoal::AtMost, 2.0,
                               styleName + ", x stub play");
            break;
        case Players::RuleAgainstLegacy:
            break;
    }
    if (unfinished != 0) state.SkipWithError("a game did not end");
}

void RulePlayers(benchmark::State& state) {
    WholeGames(state, Players::Rule);
}
void LegacyPlayers(benchmark::State& state) {
    WholeGames(state, Players::Legacy);
}
void StubPlayers(benchmark::State& state) {
    WholeGames(state, Players::Stub);
}
void RuleAgainstLegacy(benchmark::State& state) {
    WholeGames(state, Players::RuleAgainstLegacy);
}

// The argument is the style: 0 classic, 1 mixed, 2 complex, 3 super.
BENCHMARK(StubPlayers)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(RulePlayers)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(LegacyPlayers)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(RuleAgainstLegacy)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
