#include "encoding/SignalReader.h"

#include <bit>
#include <string>

#include <unicode/utf8.h>

namespace oudiro {
namespace {

// Each ill-formed part (the longest prefix of a valid sequence, or one stray byte) becomes one
// U+FFFD, as the stored form's platform decoded it, so a string read is always valid text.
std::string DecodeUtf8(const uint8_t* bytes, int32_t count) {
    std::string out;
    out.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count;) {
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

SignalReader::SignalReader(std::vector<uint8_t> data) : owned(std::move(data)), view(owned) {}

SignalReader::SignalReader(std::span<const uint8_t> bytes) : view(bytes) {}

const uint8_t* SignalReader::Take(size_t width) {
    if (width > Remaining())
        throw SignalReadError("read of " + std::to_string(width) + " bytes past the end of the data at " +
                              std::to_string(position));
    const uint8_t* at = view.data() + position;
    position += width;
    return at;
}

template <class U>
U SignalReader::ReadLittleEndian() {
    const uint8_t* at = Take(sizeof(U));
    U value = 0;
    for (size_t i = 0; i < sizeof(U); ++i) value |= static_cast<U>(static_cast<U>(at[i]) << (8 * i));
    return value;
}

bool SignalReader::ReadBoolean() {
    return ReadLittleEndian<uint8_t>() != 0;
}
uint8_t SignalReader::ReadByte() {
    return ReadLittleEndian<uint8_t>();
}
float SignalReader::ReadFloat() {
    return std::bit_cast<float>(ReadLittleEndian<uint32_t>());
}
int16_t SignalReader::ReadInt16() {
    return static_cast<int16_t>(ReadLittleEndian<uint16_t>());
}
int32_t SignalReader::ReadInt32() {
    return static_cast<int32_t>(ReadLittleEndian<uint32_t>());
}
int64_t SignalReader::ReadInt64() {
    return static_cast<int64_t>(ReadLittleEndian<uint64_t>());
}
uint16_t SignalReader::ReadUInt16() {
    return ReadLittleEndian<uint16_t>();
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
