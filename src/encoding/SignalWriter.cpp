#include "encoding/SignalWriter.h"

#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace oudiro {

SignalWriter::SignalWriter() : buffer(InitialCapacity, 0) {}

SignalWriter::SignalWriter(int16_t channelId) : SignalWriter() {
    Write(channelId);
}

uint8_t* SignalWriter::Reserve(size_t width) {
    size_t required = position + width;
    if (buffer.size() < required) {
        size_t length = buffer.size();
        while (length < required) length *= 2;
        buffer.resize(length, 0);
    }
    uint8_t* at = buffer.data() + position;
    position = required;
    return at;
}

template <class U>
void SignalWriter::WriteLittleEndian(U value) {
    static_assert(std::is_unsigned_v<U>);
    uint8_t* at = Reserve(sizeof(U));
    for (size_t i = 0; i < sizeof(U); ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void SignalWriter::Write(bool value) {
    WriteLittleEndian<uint8_t>(value ? 1 : 0);
}
void SignalWriter::Write(uint8_t value) {
    WriteLittleEndian(value);
}
void SignalWriter::Write(float value) {
    WriteLittleEndian(std::bit_cast<uint32_t>(value));
}
void SignalWriter::Write(int16_t value) {
    WriteLittleEndian(static_cast<uint16_t>(value));
}
void SignalWriter::Write(int32_t value) {
    WriteLittleEndian(static_cast<uint32_t>(value));
}
void SignalWriter::Write(int64_t value) {
    WriteLittleEndian(static_cast<uint64_t>(value));
}
void SignalWriter::Write(uint16_t value) {
    WriteLittleEndian(value);
}

void SignalWriter::Write(std::string_view value) {
    if (value.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("string too long for the signal encoding");
    // Count and bytes grow the buffer once together.
    uint8_t* at = Reserve(4 + value.size());
    auto n = static_cast<uint32_t>(value.size());
    for (size_t i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(n >> (8 * i));
    if (!value.empty()) std::memcpy(at + 4, value.data(), value.size());
}

void SignalWriter::Write(const DateTime& dateTime) {
    WriteLittleEndian(static_cast<uint64_t>(dateTime.ToBinary()));
}

}  // namespace oudiro
