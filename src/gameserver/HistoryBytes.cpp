/*
 * Writes and reads the binary form of the server's logs. The append functions grow a byte vector
 * that WriteFile stores whole, and HistoryByteReader walks such a vector with one cursor. Values
 * carry no type tags, so reads must follow the order of the writes.
 */
#include "gameserver/HistoryBytes.h"

#include <bit>
#include <fstream>
#include <stdexcept>

namespace oudiro {

namespace HistoryBytes {

void AppendInt(std::vector<std::uint8_t>& bytes, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    // Low byte first, on any host: -2 gives FE FF FF FF.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void AppendFloat(std::vector<std::uint8_t>& bytes, float value) {
    AppendInt(bytes, std::bit_cast<std::int32_t>(value));
}

void AppendString(std::vector<std::uint8_t>& bytes, const std::string& text) {
    auto n = static_cast<std::uint32_t>(text.size());
    // Seven bits a byte, low group first, the high bit meaning that more follow: length 300 gives
    // AC 02. The loop runs at least once, so an empty string is a single 0 byte.
    do {
        std::uint8_t b = n & 0x7F;
        n >>= 7;
        if (n) b |= 0x80;
        bytes.push_back(b);
    } while (n);
    bytes.insert(bytes.end(), text.begin(), text.end());
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Could not open " + path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("Could not write " + path);
}

}  // namespace HistoryBytes

// Keeps a reference to the bytes, so the vector must outlive the reader.
HistoryByteReader::HistoryByteReader(const std::vector<std::uint8_t>& data, std::string what)
    : data(data), what(std::move(what)) {}

void HistoryByteReader::Need(std::size_t n) const {
    // The cursor moves only after this check and never passes the end, so the subtraction cannot
    // wrap.
    if (data.size() - at < n) throw std::runtime_error("Unexpected end of " + what);
}

std::uint8_t HistoryByteReader::Byte() {
    Need(1);
    return data[at++];
}

std::int16_t HistoryByteReader::Short() {
    Need(2);
    const auto v = static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
    at += 2;
    return static_cast<std::int16_t>(v);
}

std::int32_t HistoryByteReader::Int() {
    Need(4);
    const std::uint32_t v = std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8 |
                            std::uint32_t(data[at + 2]) << 16 | std::uint32_t(data[at + 3]) << 24;
    at += 4;
    return static_cast<std::int32_t>(v);
}

float HistoryByteReader::Float() {
    return std::bit_cast<float>(Int());
}

std::string HistoryByteReader::String() {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        // A length takes at most five bytes, at shifts 0 to 28.
        if (shift > 28) throw std::runtime_error("Bad string length in " + what);
        const std::uint8_t b = Byte();
        length |= std::uint32_t(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
    }
    // Checked before the string is allocated; exactly 1048576 bytes still pass.
    if (length > MaxStringBytes) throw std::runtime_error("String too long in " + what);
    Need(length);
    std::string s(reinterpret_cast<const char*>(data.data() + at), length);
    at += length;
    return s;
}

}  // namespace oudiro
