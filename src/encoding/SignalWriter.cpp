/*
 * Holds the parts of the writer that are not inlined: the constructors, the buffer growth that
 * Reserve falls back on, and the length-prefixed string and date writes.
 */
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

// A write needing 150 bytes takes a 64-byte buffer through 128 to 256.
void SignalWriter::Grow(size_t required) {
    size_t length = buffer.size();
    while (length < required) length *= 2;
    buffer.resize(length, 0);
}

void SignalWriter::Write(std::string_view value) {
    if (value.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("string too long for the signal encoding");
    // Count and bytes grow the buffer once together.
    uint8_t* at = Reserve(4 + value.size());
    auto n = static_cast<uint32_t>(value.size());
    for (size_t i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(n >> (8 * i));
    // An empty view may carry a null pointer, which memcpy must not be given.
    if (!value.empty()) std::memcpy(at + 4, value.data(), value.size());
}

void SignalWriter::Write(const DateTime& dateTime) {
    WriteLittleEndian(static_cast<uint64_t>(dateTime.ToBinary()));
}

}  // namespace oudiro
