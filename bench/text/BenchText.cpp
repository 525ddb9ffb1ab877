// The text routines run for every label whenever its text changes. These compare the shared,
// reused processor with a new processor per call, and time shaping-heavy, tagged and emoji text.
// The shared processor's dual-field form and ICU's Arabic shaping and bidi reordering run on the same
// lines in alternating rounds: it prints its cost per line as a multiple of ICU's beside the goal.
#include <benchmark/benchmark.h>
#include <unicode/ubidi.h>
#include <unicode/ushape.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../BenchRatio.h"
#include "text/EmojiMap.h"
#include "text/EmojiUtility.h"
#include "text/TextConvert.h"
#include "text/TextLog.h"
#include "text/TextProcessorBidi.h"

namespace {

using namespace oudiro;

const std::u16string kLatin = u"Player Sam joined the table, 3 seats left (ranked venue)";
const std::u16string kArabic =
    u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0643 \u0641\u064A \u0627\u0644\u0637\u0627\u0648\u0644\u0629 "
    u"\u0644\u0627 \u062A\u0646\u0633\u0649 \u0627\u0644\u0644\u0639\u0628 \u0645\u0639 "
    u"\u0627\u0644\u0623\u0635\u062F\u0642\u0627\u0621";
const std::u16string kMixed =
    u"Sam: \u0645\u0631\u062D\u0628\u0627 (\u0635\u062F\u064A\u0642\u064A) 1,250 coins "
    u"\u0644\u0644\u0641\u0648\u0632 "
    u"<color=#FFD700>Trix</color> 12:30";

const std::u16string& Text(int64_t which) {
    switch (which) {
        case 0:
            return kLatin;
        case 1:
            return kArabic;
        default:
            return kMixed;
    }
}

void SetUpOnce() {
    static bool done = [] {
        TextLog::SetWarningSink([](std::string_view) {});
        EmojiMap::LoadTable("1 1F600\n2 1F601\n1046 26F9\n1047 26F9 1F3FB\n1927 1F525\n");
        return true;
    }();
    (void)done;
}

// ICU's side, used well: shaping then reordering for display, each line to buffers kept between
// lines, the bidi object opened once at the longest line's size so no line grows its arrays.
class IcuShapeAndBidi {
public:
    explicit IcuShapeAndBidi(int32_t maxLength) : bidi(ubidi_openSized(maxLength * 2 + 16, 0, &status)) {}
    ~IcuShapeAndBidi() { ubidi_close(bidi); }
    IcuShapeAndBidi(const IcuShapeAndBidi&) = delete;
    IcuShapeAndBidi& operator=(const IcuShapeAndBidi&) = delete;

    void Run(const std::u16string& text) {
        const auto length = static_cast<int32_t>(text.size());
        if (shaped.size() < text.size() * 2 + 16) shaped.resize(text.size() * 2 + 16);
        if (visual.size() < shaped.size()) visual.resize(shaped.size());
        const int32_t n =
            u_shapeArabic(text.data(), length, shaped.data(), static_cast<int32_t>(shaped.size()),
                          U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL, &status);
        ubidi_setPara(bidi, shaped.data(), n, UBIDI_DEFAULT_LTR, nullptr, &status);
        benchmark::DoNotOptimize(ubidi_writeReordered(
            bidi, visual.data(), static_cast<int32_t>(visual.size()), UBIDI_DO_MIRRORING, &status));
        benchmark::DoNotOptimize(visual.data());
    }
    bool Failed() const { return U_FAILURE(status); }
    const char* Error() const { return u_errorName(status); }

private:
    UErrorCode status = U_ZERO_ERROR;  // before bidi: its opening sets it
    UBiDi* bidi;
    std::u16string shaped;
    std::u16string visual;
};

// The lines of one case: one of the three, or the whole corpus (3) as one item.
std::vector<const std::u16string*> Lines(int64_t which) {
    if (which < 3) return {&Text(which)};
    return {&kLatin, &kArabic, &kMixed};
}

// The shared processor's dual-field form against ICU on the same lines, in alternating rounds.
void BM_SharedProcessorDual(benchmark::State& state) {
    SetUpOnce();
    const std::vector<const std::u16string*> lines = Lines(state.range(0));
    size_t longest = 0;
    for (const std::u16string* line : lines) longest = std::max(longest, line->size());
    IcuShapeAndBidi icu(static_cast<int32_t>(longest));
    TextProcessorBidi processor;
    std::u16string builder;
    const auto ours = [&] {
        for (const std::u16string* line : lines) {
            builder = *line;
            benchmark::DoNotOptimize(processor.ProcessTextForDualField(builder));
            benchmark::DoNotOptimize(builder.data());
        }
    };
    const auto theirs = [&] {
        for (const std::u16string* line : lines) icu.Run(*line);
    };
    for (auto _ : state) {
        bench::ReportAlternating(state, bench::MeasureAlternately(theirs, ours, bench::RatioGoal::AtMost),
                                 1.0,
                                 state.range(0) < 3 ? "per line, x ICU shaping and bidi"
                                                    : "the three lines, x ICU shaping and bidi");
    }
    if (icu.Failed()) state.SkipWithError(icu.Error());
}
BENCHMARK(BM_SharedProcessorDual)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_SharedProcessorLTR(benchmark::State& state) {
    SetUpOnce();
    TextProcessorBidi processor;
    std::u16string builder;
    for (auto _ : state) {
        builder = Text(state.range(0));
        benchmark::DoNotOptimize(processor.ProcessTextForLTRField(builder));
        benchmark::DoNotOptimize(builder.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Text(state.range(0)).size()));
}
BENCHMARK(BM_SharedProcessorLTR)->Arg(0)->Arg(1)->Arg(2);

void BM_NewProcessorPerCall(benchmark::State& state) {
    SetUpOnce();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            TextProcessorBidi::ProcessTextForLTRField(std::u16string_view(Text(state.range(0)))));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Text(state.range(0)).size()));
}
BENCHMARK(BM_NewProcessorPerCall)->Arg(0)->Arg(1)->Arg(2);

void BM_Utf8RoundTrip(benchmark::State& state) {
    const std::string utf8 = ToUtf8(kMixed);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextProcessorBidi::ProcessTextForRTLField(std::string_view(utf8)));
}
BENCHMARK(BM_Utf8RoundTrip);

void BM_LongChatLine(benchmark::State& state) {
    SetUpOnce();
    std::u16string text;
    while (text.size() < static_cast<size_t>(state.range(0))) text += kMixed + u" ";
    TextProcessorBidi processor;
    std::u16string builder;
    for (auto _ : state) {
        builder = text;
        benchmark::DoNotOptimize(processor.ProcessTextForDualField(builder));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LongChatLine)->Arg(1000)->Arg(10000);

const std::u16string kEmojiText = u"gg \U0001F600\U0001F600 nice \u26F9\U0001F3FB play \U0001F525 " + kLatin;

void BM_CleanEmoji(benchmark::State& state) {
    std::u16string builder;
    for (auto _ : state) {
        builder = kEmojiText;
        EmojiUtility::CleanEmoji(builder);
        benchmark::DoNotOptimize(builder.data());
    }
}
BENCHMARK(BM_CleanEmoji);

void BM_ProcessEmoji(benchmark::State& state) {
    SetUpOnce();
    std::u16string builder;
    for (auto _ : state) {
        EmojiUtility::ProcessEmoji(kEmojiText, builder);
        benchmark::DoNotOptimize(builder.data());
    }
}
BENCHMARK(BM_ProcessEmoji);

}  // namespace
