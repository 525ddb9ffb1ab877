/*
 * Times repeated preparation of one source text and shows each result on the target label.
 * Enabling the component runs a pass immediately, and Update starts another once the engine's game
 * time reaches the next due time. The measurement itself uses a steady clock, so it does not
 * depend on game time. Everything runs synchronously, so a large loop count holds up the caller.
 */
#include "translation/RTLBenchmark.h"

#include <chrono>
#include <stdexcept>

#include "engine/Engine.h"
#include "runtime/Log.h"
#include "text/TextConvert.h"
#include "translation/ArabicText.h"

namespace oudiro {

namespace {

double Now() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GameTime() : 0;
}

}  // namespace

void RTLBenchmark::SetTarget(std::string_view text) {
    if (Text* target = targetTextField.Get()) target->SetText(std::string(text));
}

void RTLBenchmark::RunBenchmark() {
    const auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < loopBenchmark; ++i) {
        switch (benchmarkType) {
            case BenchmarkType::BidiProcessor:
            case BenchmarkType::BidiProcessor_Caching:
            case BenchmarkType::BidiProcessor_Dual:
            case BenchmarkType::BidiProcessor_Caching_Dual: {
                // Converted anew on each pass because the processor rewrites the buffer in place;
                // a reused buffer would feed it already ordered text. The conversions and the
                // label update are part of the measured time.
                std::u16string builder = ToUtf16(sourceText);
                const bool caching = benchmarkType == BenchmarkType::BidiProcessor_Caching ||
                                     benchmarkType == BenchmarkType::BidiProcessor_Caching_Dual;
                const bool dual = benchmarkType == BenchmarkType::BidiProcessor_Dual ||
                                  benchmarkType == BenchmarkType::BidiProcessor_Caching_Dual;
                // Built inside the loop so that the kinds without caching start each pass with a
                // new processor, while the caching kinds keep the member across passes and runs.
                TextProcessorBidi fresh;
                TextProcessorBidi& processor = caching ? textProcessorBidi : fresh;
                if (dual)
                    processor.ProcessTextForDualField(builder);
                else
                    processor.ProcessTextForLTRField(builder);
                SetTarget(ToUtf8(builder));
                break;
            }
            case BenchmarkType::ShapingPackage:
                SetTarget(ArabicText::Shape(sourceText));
                break;
            default:
                throw std::out_of_range("benchmarkType");
        }
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // Whole seconds are dropped: a run of 1250 ms is stored as 250.
    msTaken = static_cast<int32_t>(elapsed.count() % 1000);
}

void RTLBenchmark::RunLogged() {
    try {
        RunBenchmark();
    } catch (const std::out_of_range&) {
        // Caught here so that a bad type set on the component is logged at each run instead of
        // throwing out of OnEnable or Update.
        Log::Error("RTLBenchmark: unknown benchmark type {0}", static_cast<int32_t>(benchmarkType));
    }
}

void RTLBenchmark::OnEnable() {
    RunLogged();
    nextRunAt = Now() + repeatBenchmarkEverySeconds;
}

void RTLBenchmark::Update() {
    const double now = Now();
    // The small tolerance lets a run start when rounding leaves the time just short of the due
    // moment.
    if (now + 1e-9 < nextRunAt) return;
    RunLogged();
    // Counted from this update and not from the old due time, so a long frame leads to one run,
    // not a burst of catch-up runs.
    nextRunAt = now + repeatBenchmarkEverySeconds;
}

}  // namespace oudiro
