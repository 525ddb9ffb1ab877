// A benchmark's cost per item next to a reference measured earlier in the same run, printed as a
// counter beside its goal. The reference must be registered (and so run) before what it is
// compared with; filtered out, the ratio is left out and the label says so.
//
//   ItemClock clock;
//   for (auto _ : state) { ... }
//   RecordCost("memcpy", clock.PerItem(state.iterations()));        // in the reference
//   ReportRatio(state, "memcpy", clock.PerItem(...), RatioGoal::AtLeast, 0.25, "encode / memcpy");
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <string>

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

}  // namespace oudiro::bench
