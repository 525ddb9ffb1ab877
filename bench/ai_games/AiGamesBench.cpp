// Whole games on the game driver with zeroed pauses, in every contract style: games per second
// (items_per_second) of four stub players and of the duplicate match's mixed seating of rule-based
// against legacy players, and the cost of four rule-based players (the shipped rule sets) and of
// four legacy players as a multiple of stub play. Games vary much in length (complex ones most), so
// each multiple is taken over the same games on both sides: every round plays one fixed set of
// seeds with stubs and with the players, the two sides alternating, and the multiple is the median
// of the rounds' own.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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

// Games of every round: enough that one long game weighs little in a round.
constexpr int GamesPerRound = 32;
constexpr size_t MinRounds = 21;
constexpr double MinSeconds = 0.6;

class Seatings {
public:
    // The settings and players of `kind`'s games in `style`.
    TrixGameTester Tester(Players kind, TrixGameStyle style) {
        TrixGameTesterSettings settings;
        settings.masterSeed = 1;
        settings.options.SetGameStyle(style);
        settings.aiSettings = SharedConfig().aiSettings;
        settings.options.useLegacyAI = kind == Players::Legacy;
        return TrixGameTester(settings, Factory(kind));
    }

private:
    IControllerFactory& Factory(Players kind) {
        switch (kind) {
            case Players::Rule:
                return rules;
            case Players::Legacy:
                return legacy;
            case Players::RuleAgainstLegacy:
                return mixed;
            case Players::Stub:
                break;
        }
        return stubs;
    }

    AiControllerFactory rules;
    LegacyControllerFactory legacy;
    StubControllerFactory stubs;
    SeatedControllerFactory mixed{{"rule", &rules, false}, {"legacy", &legacy, true}};
};

// Games per second over the tester's random-seed games, as many as the library asks for.
void WholeGames(benchmark::State& state, Players kind) {
    const auto style = static_cast<TrixGameStyle>(state.range(0));
    Seatings seatings;
    TrixGameTester tester = seatings.Tester(kind, style);
    int64_t unfinished = 0;
    for (auto _ : state) {
        const TrixGameRecord record = tester.RunGame(tester.NextRandomSeed());
        if (!record.finished) ++unfinished;
        benchmark::DoNotOptimize(record.totals);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(TrixTesterCommandLine::StyleName(style));
    if (unfinished != 0) state.SkipWithError("a game did not end");
}

// The players' cost per game over the stubs' on the same seeds; ns and ref_ns are per game.
void AgainstStubs(benchmark::State& state, Players kind, double bound) {
    const auto style = static_cast<TrixGameStyle>(state.range(0));
    Seatings seatings;
    TrixGameTester stubs = seatings.Tester(Players::Stub, style);
    TrixGameTester players = seatings.Tester(kind, style);
    std::vector<int32_t> seeds(GamesPerRound);
    for (int32_t& seed : seeds) seed = stubs.NextRandomSeed();
    int64_t unfinished = 0;
    // Seconds per game of one side's round.
    const auto RoundSeconds = [&](TrixGameTester& tester) {
        const double start = bench::ThreadSeconds();
        for (const int32_t seed : seeds) {
            const TrixGameRecord record = tester.RunGame(seed);
            if (!record.finished) ++unfinished;
            benchmark::DoNotOptimize(record.totals);
        }
        return (bench::ThreadSeconds() - start) / static_cast<double>(seeds.size());
    };
    // One iteration holds every round and lasts longer than the library's shortest run, so the
    // library runs it once. Which side goes first alternates too, so neither always runs on the
    // other's leftovers.
    bench::AlternatingCost cost;
    std::vector<double> ratios;
    for (auto _ : state) {
        const double start = bench::ThreadSeconds();
        // A first round of each side, untimed, loads what a game loads once.
        RoundSeconds(stubs);
        RoundSeconds(players);
        while (ratios.size() < MinRounds || bench::ThreadSeconds() - start < MinSeconds) {
            const bool stubsFirst = ratios.size() % 2 == 0;
            double reference = stubsFirst ? RoundSeconds(stubs) : 0.0;
            const double measured = RoundSeconds(players);
            if (!stubsFirst) reference = RoundSeconds(stubs);
            cost.reference = ratios.empty() ? reference : std::min(cost.reference, reference);
            cost.measured = ratios.empty() ? measured : std::min(cost.measured, measured);
            ratios.push_back(measured / reference);
        }
    }
    const auto middle = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2);
    std::nth_element(ratios.begin(), middle, ratios.end());
    cost.ratio = *middle;
    bench::ReportAlternating(state, cost, bound,
                             std::string(TrixTesterCommandLine::StyleName(style)) + ", x stub play");
    if (unfinished != 0) state.SkipWithError("a game did not end");
}

void RulePlayers(benchmark::State& state) {
    AgainstStubs(state, Players::Rule, 3.5);
}
void LegacyPlayers(benchmark::State& state) {
    AgainstStubs(state, Players::Legacy, 1.8);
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
