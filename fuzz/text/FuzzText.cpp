// Feeds arbitrary UTF-16 text (and the same bytes as UTF-8) to the bidirectional processor, the
// shaper inside it and the emoji routines. Besides crashes it checks that a reused processor
// gives what a fresh one gives, that output never grows, that surrogate pairs stay whole, and
// that CleanEmoji leaves no surrogate.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/EmojiMap.h"
#include "text/EmojiUtility.h"
#include "text/TextConvert.h"
#include "text/TextLog.h"
#include "text/TextProcessorBidi.h"

namespace {

using namespace oudiro;

constexpr std::string_view kTable =
    "1 1F600\n2 1F601\n18 263A FE0F\n1044 1F3CA 1F3FE 200D 2640 FE0F\n1046 26F9\n"
    "1047 26F9 1F3FB\n1927 1F525\n2620 1F1FF 1F1FC\n";

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

TextFlow RunField(TextProcessorBidi& processor, int field, std::u16string& text) {
    switch (field) {
        case 0:
            return processor.ProcessTextForLTRField(text);
        case 1:
            return processor.ProcessTextForRTLField(text);
        default:
            return processor.ProcessTextForDualField(text);
    }
}

// Whether every surrogate in the text stands in a pair, high then low.
bool PairsAreWhole(const std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xDC00 && c <= 0xDFFF) return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
            ++i;
        }
    }
    return true;
}

void Exercise(TextProcessorBidi& shared, const std::u16string& input) {
    const bool pairsWhole = PairsAreWhole(input);
    for (int field = 0; field < 3; ++field) {
        std::u16string reused = input;
        const TextFlow flow = RunField(shared, field, reused);
        std::u16string fresh = input;
        TextProcessorBidi other;
        Check(RunField(other, field, fresh) == flow);
        Check(reused == fresh);
        Check(reused.size() <= input.size());
        Check(flow == TextProcessorBidi::GetTextFlow(input));
        // Reordering never splits a character outside the Basic Multilingual Plane.
        Check(!pairsWhole || PairsAreWhole(reused));
    }
    std::u16string cleaned = input;
    EmojiUtility::CleanEmoji(cleaned);
    for (char16_t c : cleaned) Check(c < 0xD800 || c > 0xDFFF);
    std::u16string emoji;
    EmojiUtility::ProcessEmoji(input, emoji);
    // A tag is longer than any sequence it replaces.
    Check(emoji.size() >= input.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TextProcessorBidi* shared = [] {
        TextLog::SetWarningSink([](std::string_view) {});
        EmojiMap::LoadTable(kTable);
        return new TextProcessorBidi();
    }();
    std::u16string units;
    units.reserve(size / 2);
    for (size_t i = 0; i + 1 < size; i += 2) {
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    }
    Exercise(*shared, units);
    Exercise(*shared, ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
