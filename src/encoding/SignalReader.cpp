#include "encoding/SignalReader.h"

#include <cstring>
#include <string>

#include <unicode/utf8.h>

namespace oudiro {
namespace {

// Each ill-formed part (the longest prefix of a valid sequence, or one stray byte) becomes one
// U+FFFD, as the stored form's platform decoded it, so a string read is always valid text.
std::string DecodeUtf8(const uint8_t* bytes, int32_t count) {
    // Plain ASCII, the common case (names, keys, ids), reads as it is. The test looks at every byte
    // without stopping early, eight at a time.
    uint64_t high = 0;
    int32_t i = 0;
    for (; count - i >= 8; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        high |= word;
    }
    for (; i < count; ++i) high |= bytes[i];
    if ((high & 0x8080808080808080u) == 0)
        return std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    std::string out;
    out.reserve(static_cast<size_t>(count));
    for (i = 0; i < count;) {
        UChar32 c;
        U8_NEXT_OR_FFFD(bytes, i, count, c);
        uint8_t units[U8_MAX_LENGTH];
        int32_t length = 0;
        U8_APPEND_UNSAFE(units, length, c);
        out.append(reinterpret_cast<const char*>(units), static_cast<size_t>(length));
    }
    return out;
}

}  // namespace

void SignalReader::ThrowPastEnd(size_t width) const {
    throw SignalReadError("read of " + std::to_string(width) + " bytes past the end of the data at " +
                          std::to_string(position));
}

std::string SignalReader::ReadString() {
    int32_t count = ReadInt32();
    if (count <= 0) return {};
    const uint8_t* at = Take(static_cast<size_t>(count));
    return DecodeUtf8(at, count);
}

DateTime SignalReader::ReadDateTime() {
    return DateTime::FromBinary(ReadInt64());
}

}  // namespace oudiro
