// Throughput of encoding and decoding a typical match signal, next to a plain copy of its bytes.
// The signal: channel, signal id, seat, a few turn values, the player's name and a 13-card hand.
// Encoding and decoding each run in alternating rounds with the copy and print their speed as a
// fraction of its speed beside the goal.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../BenchRatio.h"
#include "cards/CardBundle.h"
#include "encoding/SignalExtensions.h"
#include "encoding/SignalReader.h"
#include "encoding/SignalWriter.h"

namespace {

using namespace oudiro;

const CardBundle& Hand() {
    static const CardBundle hand = [] {
        CardBundle h(13);
        for (int r = 0; r <= 12; ++r) h.emplace_back(static_cast<CardRank>(r), static_cast<CardSuit>(r % 4));
        return h;
    }();
    return hand;
}

void WriteSignal(SignalWriter& w) {
    w.Write(int32_t{0x5A17C0DE});  // signal id
    w.Write(int32_t{2});           // seat
    w.Write(int32_t{13});          // cards in hand
    w.Write(int32_t{-25});         // running score
    w.Write(true);
    w.Write("Player Name");
    Hand().Serialize(w);
}

std::vector<uint8_t> EncodedSignal() {
    SignalWriter w(int16_t{3});
    WriteSignal(w);
    return {w.Written().begin(), w.Written().end()};
}

// The floor: copying the same bytes into a fresh 64-byte buffer, as a writer's first allocation would.
void CopySignal(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> copy(64);
    std::memcpy(copy.data(), data.data(), data.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
}

void EncodeSignal() {
    SignalWriter w(int16_t{3});
    WriteSignal(w);
    benchmark::DoNotOptimize(w.Buffer().data());
}

void DecodeSignal(const std::vector<uint8_t>& data) {
    SignalReader r{std::span<const uint8_t>(data)};
    benchmark::DoNotOptimize(r.ReadInt16());
    benchmark::DoNotOptimize(r.ReadInt32());
    benchmark::DoNotOptimize(r.ReadInt32());
    benchmark::DoNotOptimize(r.ReadInt32());
    benchmark::DoNotOptimize(r.ReadInt32());
    benchmark::DoNotOptimize(r.ReadBoolean());
    std::string name = r.ReadString();
    // As a signal's handler reads its arguments.
    CardBundle hand = SignalExtensions::ReadValue<CardBundle>(r);
    benchmark::DoNotOptimize(name.data());
    benchmark::DoNotOptimize(hand.data());
}

void BM_Memcpy(benchmark::State& state) {
    const std::vector<uint8_t> data = EncodedSignal();
    for (auto _ : state) CopySignal(data);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Memcpy);

// Each side against the copy in alternating rounds, so the ratio holds still from run to run.
void BM_Encode(benchmark::State& state) {
    const std::vector<uint8_t> data = EncodedSignal();
    for (auto _ : state) {
        bench::ReportAlternating(state,
                                 bench::MeasureAlternately([&] { CopySignal(data); }, [] { EncodeSignal(); },
                                                           bench::RatioGoal::AtLeast),
                                 0.25, "speed of memcpy");
    }
}
BENCHMARK(BM_Encode)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Decode(benchmark::State& state) {
    const std::vector<uint8_t> data = EncodedSignal();
    for (auto _ : state) {
        bench::ReportAlternating(
            state,
            bench::MeasureAlternately([&] { CopySignal(data); }, [&] { DecodeSignal(data); },
                                      bench::RatioGoal::AtLeast),
            0.3, "speed of memcpy");
    }
}
BENCHMARK(BM_Decode)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
