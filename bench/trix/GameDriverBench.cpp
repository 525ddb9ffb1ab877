// Whole games per second of the game driver with four stub computer players, on one core: a
// headless engine on a virtual clock with the table tester's frames, so every step is due in the
// next frame. The classic game's cost per deal is set against a bound: a plain random legal
// play-out of a 13-trick deal on bitmask hands, which is what a deal costs with no driver, events,
// rules objects or lists at all; the two are timed in alternating rounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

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
class RandomPlayout {
public:
    RandomPlayout() {
        for (int i = 0; i < 52; ++i) deck[i] = static_cast<int8_t>(i);
    }

    void Deal() {
        uint64_t hands[4] = {0, 0, 0, 0};
        for (int i = 51; i > 0; --i) std::swap(deck[i], deck[Next() % static_cast<uint64_t>(i + 1)]);
        for (int i = 0; i < 52; ++i) hands[i / 13] |= uint64_t{1} << deck[i];
        int leader = static_cast<int>(Next() % 4);
        for (int trick = 0; trick < 13; ++trick) {
            const uint64_t led = Pick(hands[leader]);
            const uint64_t suit = kSuit << (std::countr_zero(led) / 13 * 13);
            hands[leader] &= ~led;
            uint64_t best = led;
            int winner = leader;
            for (int k = 1; k < 4; ++k) {
                const int seat = (leader + k) % 4;
                const uint64_t follow = hands[seat] & suit;
                const uint64_t card = Pick(follow != 0 ? follow : hands[seat]);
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

private:
    static constexpr uint64_t kSuit = 0x1FFF;

    uint64_t Next() {
        rng ^= rng << 13;
        rng ^= rng >> 7;
        rng ^= rng << 17;
        return rng;
    }

    uint64_t Pick(uint64_t cards) {
        for (auto k = Next() % static_cast<uint64_t>(std::popcount(cards)); k > 0; --k) cards &= cards - 1;
        return cards & (~cards + 1);
    }

    uint64_t rng = 0x9E3779B97F4A7C15ull;
    int8_t deck[52];
    uint64_t taken = 0;
};

void BM_RandomPlayoutBound(benchmark::State& state) {
    RandomPlayout playout;
    for (auto _ : state) playout.Deal();
    state.SetItemsProcessed(state.iterations());
}

// Plays whole games with four stub players on one headless engine; returns the deals played.
template <class Core>
class GamePlayer {
public:
    explicit GamePlayer(const TrixOptions& options) : options(options) {
        IControllerFactory::Set(&factory);
        timers.ZeroOutTimers();
    }
    GamePlayer(const GamePlayer&) = delete;
    GamePlayer& operator=(const GamePlayer&) = delete;
    ~GamePlayer() { IControllerFactory::Set(nullptr); }

    int64_t Play(int32_t seed) {
        int64_t deals = 0;
        Core game(seed, options, timers, AiSettings(), true);
        const ScopedSubscription dealt = game.OnRoundWillEnd().Add([&deals] { ++deals; });
        game.StartGame();
        while (!game.IsGameOver()) {
            session.engine.Tick();
            ++frames;
        }
        benchmark::DoNotOptimize(game.players()[0]->scores.GetLastScore());
        return deals;
    }

    int64_t frames = 0;

private:
    // The table tester's frame (TrixGameTester::FrameSeconds): every pause of a zeroed game is due
    // by the next frame, the 1.6 s one before a deal's end too, so each frame runs a step and none
    // is spent waiting. The games are the same as on shorter frames, only the idle ones go.
    HeadlessSession session{2.0};
    StubControllerFactory factory;
    TrixOptions options;
    TrixPlayTimers timers;
};

template <class Core>
void BM_Games(benchmark::State& state, const TrixOptions& options) {
    GamePlayer<Core> player(options);
    int32_t seed = 1;
    int64_t deals = 0;
    for (auto _ : state) deals += player.Play(seed++);
    state.SetItemsProcessed(state.iterations());
    state.counters["deals/game"] =
        benchmark::Counter(static_cast<double>(deals) / static_cast<double>(state.iterations()));
    state.counters["frames/game"] =
        benchmark::Counter(static_cast<double>(player.frames) / static_cast<double>(state.iterations()));
}

// Games of every round of the classic game's ratio, always the same seeds.
constexpr int32_t GamesPerRound = 32;
// Deals of the bound in every round, about as long as a round of games.
constexpr int DealsPerBoundRound = 6000;
constexpr size_t MinRounds = 21;
constexpr double MinSeconds = 0.6;

// The classic game's speed per deal over the bound's, both timed in alternating rounds so the ratio
// holds from run to run. The line's time is the median round's per game (manual time).
void BM_ClassicGame(benchmark::State& state) {
    RandomPlayout playout;
    int64_t dealsPerRound = 0;
    int64_t frames = 0;
    // Seconds per deal of one side's round. Every round of games starts on a fresh engine, whose
    // clock starts at zero, so the rounds play the very same frames.
    const auto GameRound = [&] {
        GamePlayer<TrixGameCore> player{TrixOptions()};
        const double start = bench::ThreadSeconds();
        int64_t deals = 0;
        for (int32_t seed = 1; seed <= GamesPerRound; ++seed) deals += player.Play(seed);
        dealsPerRound = deals;
        frames = player.frames;
        return (bench::ThreadSeconds() - start) / static_cast<double>(deals);
    };
    const auto BoundRound = [&] {
        const double start = bench::ThreadSeconds();
        for (int i = 0; i < DealsPerBoundRound; ++i) playout.Deal();
        return (bench::ThreadSeconds() - start) / DealsPerBoundRound;
    };
    bench::AlternatingCost cost;
    cost.goal = bench::RatioGoal::AtLeast;
    std::vector<double> ratios;
    std::vector<double> gameSeconds;
    for (auto _ : state) {
        const double start = bench::ThreadSeconds();
        // A first round of each side, untimed, loads what a game loads once.
        GameRound();
        BoundRound();
        while (ratios.size() < MinRounds || bench::ThreadSeconds() - start < MinSeconds) {
            const bool boundFirst = ratios.size() % 2 == 0;
            double reference = boundFirst ? BoundRound() : 0.0;
            const double measured = GameRound();
            if (!boundFirst) reference = BoundRound();
            cost.reference = ratios.empty() ? reference : std::min(cost.reference, reference);
            cost.measured = ratios.empty() ? measured : std::min(cost.measured, measured);
            ratios.push_back(reference / measured);
            gameSeconds.push_back(measured);
        }
        const auto Median = [](std::vector<double>& values) {
            const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
            std::nth_element(values.begin(), middle, values.end());
            return *middle;
        };
        cost.ratio = Median(ratios);
        const double dealsPerGame = static_cast<double>(dealsPerRound) / GamesPerRound;
        state.SetIterationTime(Median(gameSeconds) * dealsPerGame);
        state.counters["deals/game"] = dealsPerGame;
        state.counters["frames/game"] = static_cast<double>(frames) / GamesPerRound;
    }
    state.SetItemsProcessed(state.iterations());
    bench::ReportAlternating(state, cost, 0.1, "per deal, speed of the bound");
}

void BM_VotedGame(benchmark::State& state) {
    TrixOptions options;
    options.isFastTrixEnabled = true;
    BM_Games<TrixMetaGameCore>(state, options);
}

BENCHMARK(BM_RandomPlayoutBound);
BENCHMARK(BM_ClassicGame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VotedGame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace oudiro
