// A benchmark's cost per item next to a reference measured earlier in the same run, printed as a
// counter beside its goal. The reference must be registered (and so run) before what it is
// compared with; filtered out, the ratio is left out and the label says so.
//
//   ItemClock clock;
//   for (auto _ : state) { ... }
//   RecordCost("memcpy", clock.PerItem(state.iterations()));        // in the reference
//   ReportRatio(state, "memcpy", clock.PerItem(...), RatioGoal::AtLeast, 0.25, "encode / memcpy");
//
// Where both sides are short calls, MeasureAlternately times them in alternating rounds inside one
// benchmark instead, which keeps the ratio steady from run to run (see there).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace oudiro::bench {

// CPU time of this thread, so a loaded machine does not count against the code measured.
inline double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class ItemClock {
public:
    ItemClock() : start(ThreadSeconds()) {}
    // Seconds per item for the items done since construction.
    double PerItem(int64_t items) const {
        return items > 0 ? (ThreadSeconds() - start) / static_cast<double>(items) : 0.0;
    }

private:
    double start;
};

inline std::map<std::string, double>& Costs() {
    static std::map<std::string, double> costs;
    return costs;
}

inline void RecordCost(const std::string& name, double secondsPerItem) {
    Costs()[name] = secondsPerItem;
}

enum class RatioGoal { AtLeast, AtMost };

// `ratio` is the reference's cost over this one's for AtLeast (a speed ratio: this runs at that
// fraction of the reference's speed) and this one's over the reference's for AtMost (a cost ratio).
inline void ReportRatio(benchmark::State& state, const std::string& reference, double secondsPerItem,
                        RatioGoal goal, double bound, const std::string& what) {
    const auto it = Costs().find(reference);
    if (it == Costs().end() || it->second <= 0.0 || secondsPerItem <= 0.0) {
        state.SetLabel(what + ": run " + reference + " too for the ratio");
        return;
    }
    const double ratio =
        goal == RatioGoal::AtLeast ? it->second / secondsPerItem : secondsPerItem / it->second;
    const bool met = goal == RatioGoal::AtLeast ? ratio >= bound : ratio <= bound;
    state.counters["ratio"] = ratio;
    state.counters["goal"] = bound;
    state.SetLabel(what + (goal == RatioGoal::AtLeast ? " >= " : " <= ") +
                   std::to_string(bound).substr(0, 4) + (met ? " met" : " NOT met"));
}

// Both sides of a ratio timed in the same benchmark, in alternating rounds: what drifts over a run
// (clock frequency, a neighbour's load, the caches) falls on both alike, and a round that was
// interrupted is one outlier among many. Measured apart, the two sides' times drift separately and
// a ratio of short calls could move by half between two runs.
//   void BM_Ours(benchmark::State& state) {
//       for (auto _ : state)
//           ReportAlternating(state, MeasureAlternately(reference, ours, RatioGoal::AtMost), 1.0,
//                             "x reference");
//   }
//   BENCHMARK(BM_Ours)->Iterations(1)->Unit(benchmark::kMillisecond);
struct AlternatingCost {
    RatioGoal goal = RatioGoal::AtMost;
    // Best seconds per item of each side over the rounds.
    double reference = 0.0;
    double measured = 0.0;
    // The median over the rounds of each round's own ratio, as ReportRatio's for the goal.
    double ratio = 0.0;
};

// One batch of `count` calls, in seconds per call.
template <class Work>
double TimeBatch(Work& work, int64_t count) {
    const double start = ThreadSeconds();
    for (int64_t i = 0; i < count; ++i) work();
    return (ThreadSeconds() - start) / static_cast<double>(count);
}

// How many calls make a batch of about `seconds`, found by doubling (which also warms the caches).
// A first call on its own loads whatever the work loads once, so it does not count.
template <class Work>
int64_t BatchSize(Work& work, double seconds) {
    work();
    int64_t count = 1;
    while (count < (int64_t{1} << 30)) {
        if (TimeBatch(work, count) * static_cast<double>(count) >= seconds) break;
        count *= 2;
    }
    return count;
}

template <class Reference, class Measured>
AlternatingCost MeasureAlternately(Reference&& reference, Measured&& measured, RatioGoal goal,
                                   int rounds = 101, double roundSeconds = 2e-4) {
    const int64_t referenceCount = BatchSize(reference, roundSeconds);
    const int64_t measuredCount = BatchSize(measured, roundSeconds);
    AlternatingCost cost;
    cost.goal = goal;
    std::vector<double> ratios;
    ratios.reserve(static_cast<size_t>(rounds));
    for (int round = 0; round < rounds; ++round) {
        // Which side goes first alternates too, so neither always runs on the other's leftovers.
        double r;
        double m;
        if (round % 2 == 0) {
            r = TimeBatch(reference, referenceCount);
            m = TimeBatch(measured, measuredCount);
        } else {
            m = TimeBatch(measured, measuredCount);
            r = TimeBatch(reference, referenceCount);
        }
        if (r <= 0.0 || m <= 0.0) continue;
        cost.reference = ratios.empty() ? r : std::min(cost.reference, r);
        cost.measured = ratios.empty() ? m : std::min(cost.measured, m);
        ratios.push_back(goal == RatioGoal::AtLeast ? r / m : m / r);
    }
    if (!ratios.empty()) {
        const auto middle = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2);
        std::nth_element(ratios.begin(), middle, ratios.end());
        cost.ratio = *middle;
    }
    return cost;
}

// Prints the measured side's and the reference's nanoseconds per item and the ratio beside its goal.
inline void ReportAlternating(benchmark::State& state, const AlternatingCost& cost, double bound,
                              const std::string& what) {
    const RatioGoal goal = cost.goal;
    state.counters["ns"] = cost.measured * 1e9;
    state.counters["ref_ns"] = cost.reference * 1e9;
    state.counters["ratio"] = cost.ratio;
    state.counters["goal"] = bound;
    const bool met = goal == RatioGoal::AtLeast ? cost.ratio >= bound : cost.ratio <= bound;
    state.SetLabel(what + (goal == RatioGoal::AtLeast ? " >= " : " <= ") +
                   std::to_string(bound).substr(0, 4) + (met ? " met" : " NOT met"));
}

}  // namespace oudiro::bench
