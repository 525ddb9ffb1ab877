/*
 * Converts UTF-8 to UTF-16, runs the bidirectional processor in place and converts back.
 * FixRTLKeepingPlaceholders cuts a format text at its placeholders, copies those unchanged and
 * sends the stretches between them through FixRTL.
 */
#include "text/RTLSupport.h"

#include "text/TextConvert.h"
#include "text/TextProcessorBidi.h"

namespace oudiro {

namespace {

// Reusing one object keeps its buffers between calls, but every call overwrites its state, so two
// calls must not overlap.
TextProcessorBidi& SharedProcessor() {
    static TextProcessorBidi processor;
    return processor;
}

// The end of the placeholder that starts at `open` ("{" digits, an optional ",width" or ":format",
// "}"), or npos when none starts there.
size_t PlaceholderEnd(std::string_view text, size_t open) {
    size_t i = open + 1;
    const size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // At least one digit is required, so "{name}" counts as plain text.
    if (i == digits) return std::string_view::npos;
    while (i < text.size() && text[i] != '}' && text[i] != '{') ++i;
    return i < text.size() && text[i] == '}' ? i : std::string_view::npos;
}

}  // namespace

bool RTLSupport::IsRTLInput(std::string_view text) {
    return TextProcessorBidi::GetTextFlow(ToUtf16(text)) == TextFlow::RTL;
}

std::string RTLSupport::FixRTL(std::string_view text) {
    std::u16string builder = ToUtf16(text);
    SharedProcessor().ProcessTextForRTLField(builder);
    return ToUtf8(builder);
}

std::string RTLSupport::FixForLTRField(std::string_view text) {
    std::u16string builder = ToUtf16(text);
    SharedProcessor().ProcessTextForLTRField(builder);
    return ToUtf8(builder);
}

std::string RTLSupport::FixRTLKeepingPlaceholders(std::string_view format) {
    std::string out;
    size_t literal = 0;
    size_t i = 0;
    while (i < format.size()) {
        // Both braces of an escaped pair stay in the current stretch, so "{{0}}" is not taken for
        // a placeholder.
        if (format[i] == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            i += 2;
            continue;
        }
        const size_t end = format[i] == '{' ? PlaceholderEnd(format, i) : std::string_view::npos;
        if (end == std::string_view::npos) {
            ++i;
            continue;
        }
        // Nothing lies between two adjacent placeholders, as in "{0}{1}".
        if (i > literal) out += FixRTL(format.substr(literal, i - literal));
        out.append(format.substr(i, end + 1 - i));
        i = literal = end + 1;
    }
    if (literal < format.size()) out += FixRTL(format.substr(literal));
    return out;
}

}  // namespace oudiro
