// Per-frame costs of the dispatcher: raising an event with a driver's worth of subscribers, and
// queueing then draining delayed actions.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Event.h"
#include "engine/HeadlessSession.h"
#include "runtime/Routine.h"

namespace oudiro {
namespace {

void BM_EventInvoke(benchmark::State& state) {
    Event<int> event;
    std::vector<EventSubscription> subs;
    long sum = 0;
    for (int i = 0; i < state.range(0); ++i) subs.push_back(event.Add([&sum](int v) { sum += v; }));
    for (auto _ : state) {
        event.Invoke(1);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_EventInvoke)->Arg(1)->Arg(21)->Arg(200);

void BM_DelayThenDrain(benchmark::State& state) {
    HeadlessSession session(1.0);
    Routine& routine = Routine::GlobalInstance();
    const int count = static_cast<int>(state.range(0));
    int ran = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) routine.Delay(static_cast<float>(i % 7), [&ran] { ++ran; });
        while (!routine.DelayedActions().empty()) session.engine.Tick();
    }
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_DelayThenDrain)->Arg(16)->Arg(256);

}  // namespace
}  // namespace oudiro
