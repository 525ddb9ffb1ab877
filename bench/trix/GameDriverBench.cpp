// Whole games per second of the game driver with four stub computer players, on one core: a
// headless engine on a virtual clock whose frame lasts as long as the zeroed pauses, so every
// armed step is due in the next frame. The classic game's cost per deal is set against a bound:
// a plain random legal play-out of a 13-trick deal on bitmask hands, which is what a deal costs
// with no driver, events, rules objects or lists at all.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <utility>

#include "../BenchRatio.h"

#include "engine/HeadlessSession.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/driver/TrixMetaGameCore.h"
#include "trix/rules/IControllerFactory.h"
#include "trix/rules/StubController.h"

namespace oudiro {
namespace {

// The bound: deal 52 cards to four 13-card bitmask hands (bit 13 * suit + rank) and play 13 tricks,
// each seat a random card of the led suit when it has one and any random card otherwise.
void BM_RandomPlayoutBound(benchmark::State& state) {
    uint64_t rng = 0x9E3779B97F4A7C15ull;
    auto next = [&rng] {
        rng ^= rng << 13;
        rng ^= rng >> 7;
        rng ^= rng << 17;
        return rng;
    };
    auto pick = [&](uint64_t cards) {
        for (auto k = next() % static_cast<uint64_t>(std::popcount(cards)); k > 0; --k) cards &= cards - 1;
        return cards & (~cards + 1);
    };
    constexpr uint64_t kSuit = 0x1FFF;
    int8_t deck[52];
    for (int i = 0; i < 52; ++i) deck[i] = static_cast<int8_t>(i);
    uint64_t taken = 0;
    bench::ItemClock clock;
    for (auto _ : state) {
        uint64_t hands[4] = {0, 0, 0, 0};
        for (int i = 51; i > 0; --i) std::swap(deck[i], deck[next() % static_cast<uint64_t>(i + 1)]);
        for (int i = 0; i < 52; ++i) hands[i / 13] |= uint64_t{1} << deck[i];
        int leader = static_cast<int>(next() % 4);
        for (int trick = 0; trick < 13; ++trick) {
            const uint64_t led = pick(hands[leader]);
            const uint64_t suit = kSuit << (std::countr_zero(led) / 13 * 13);
            hands[leader] &= ~led;
            uint64_t best = led;
            int winner = leader;
            for (int k = 1; k < 4; ++k) {
                const int seat = (leader + k) % 4;
                const uint64_t follow = hands[seat] & suit;
                const uint64_t card = pick(follow != 0 ? follow : hands[seat]);
                hands[seat] &= ~card;
                if ((card & suit) != 0 && card > best) {
                    best = card;
                    winner = seat;
                }
            }
            leader = winner;
            taken += static_cast<uint64_t>(winner);
        }
        benchmark::DoNotOptimize(taken);
    }
    bench::RecordCost("deal bound", clock.PerItem(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}

template <class Core>
void RunGames(benchmark::State& state, const TrixOptions& options, bool compareWithBound) {
    HeadlessSession session(0.1);
    StubControllerFactory factory;
    IControllerFactory::Set(&factory);
    TrixPlayTimers timers;
    timers.ZeroOutTimers();
    int32_t seed = 1;
    int64_t frames = 0;
    int64_t deals = 0;
    bench::ItemClock clock;
    for (auto _ : state) {
        Core game(seed++, options, timers, AiSettings(), true);
        const ScopedSubscription dealt = game.OnRoundWillEnd().Add([&deals] { ++deals; });
        game.StartGame();
        while (!game.IsGameOver()) {
            session.engine.Tick();
            ++frames;
        }
        benchmark::DoNotOptimize(game.players()[0]->scores.GetLastScore());
    }
    const double perDeal = clock.PerItem(deals);
    IControllerFactory::Set(nullptr);
    state.SetItemsProcessed(state.iterations());
    state.counters["deals/game"] =
        benchmark::Counter(static_cast<double>(deals) / static_cast<double>(state.iterations()));
    if (compareWithBound)
        bench::ReportRatio(state, "deal bound", perDeal, bench::RatioGoal::AtLeast, 0.1,
                           "per deal, speed of the bound");
    state.counters["frames/game"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}

void BM_ClassicGame(benchmark::State& state) {
    RunGames<TrixGameCore>(state, TrixOptions(), true);
}

void BM_VotedGame(benchmark::State& state) {
    TrixOptions options;
    options.isFastTrixEnabled = true;
    RunGames<TrixMetaGameCore>(state, options, false);
}

BENCHMARK(BM_RandomPlayoutBound);
BENCHMARK(BM_ClassicGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VotedGame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace oudiro
