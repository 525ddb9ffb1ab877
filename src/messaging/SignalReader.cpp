/*
 * Reads little-endian numbers, UTF-8 strings and dates from a byte buffer, front to back. Each
 * read goes through Take, which checks the bounds and advances position_, so values must be read
 * in the order and widths in which they were written. The reader either owns its bytes or views a
 * caller's, which must then outlive it.
 */
#include "messaging/SignalReader.h"

#include <bit>
#include <string>

namespace oudiro {
namespace {

constexpr char Replacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Decodes UTF-8 as the stored form's platform did: each ill-formed part (the longest prefix of a
// valid sequence, or one stray byte) becomes one U+FFFD, so a string read is always valid text.
std::string DecodeUtf8(const uint8_t* bytes, size_t count) {
    std::string out;
    // Only a first guess at the size: the text can outgrow count, since one bad byte becomes
    // three.
    out.reserve(count);
    size_t i = 0;
    while (i < count) {
        const uint8_t lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        size_t trail = 0;
        uint8_t low = 0x80, high = 0xBF;  // range of the first trail byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            trail = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trail = 2;
            if (lead == 0xE0) low = 0xA0;   // no overlong forms
            if (lead == 0xED) high = 0x9F;  // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trail = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
        } else {
            out += Replacement;
            ++i;
            continue;
        }
        size_t taken = 1;
        while (taken <= trail && i + taken < count) {
            const uint8_t b = bytes[i + taken];
            // A bad trail byte is not consumed. For E2 82 41, taken stops at 2, one U+FFFD is
            // written, and 41 is decoded next as "A".
            if (b < low || b > high) break;
            // Only the first trail byte has a narrowed range; later ones may be anything from 80
            // to BF.
            low = 0x80;
            high = 0xBF;
            ++taken;
        }
        if (taken > trail) {
            out.append(reinterpret_cast<const char*>(bytes + i), taken);
        } else {
            out += Replacement;
        }
        i += taken;
    }
    return out;
}

}  // namespace

// Members are initialised in declaration order, so owned_ must be declared before data_, which
// views it.
SignalReader::SignalReader(std::vector<uint8_t> data) : owned_(std::move(data)), data_(owned_) {}

SignalReader::SignalReader(std::span<const uint8_t> view) : data_(view) {}

const uint8_t* SignalReader::Take(size_t width) {
    // Checked before position_ moves, so a failed read consumes nothing.
    if (width > Remaining())
        throw SignalReadError("read of " + std::to_string(width) + " bytes past the end of the data at " +
                              std::to_string(position_));
    const uint8_t* at = data_.data() + position_;
    position_ += width;
    return at;
}

template <class U>
U SignalReader::ReadLittleEndian() {
    const uint8_t* at = Take(sizeof(U));
    U value = 0;
    // Bytes 34 12 give 0x1234. The inner cast widens each byte first, so shifts up to 56 stay
    // valid for 64-bit values.
    for (size_t i = 0; i < sizeof(U); ++i) value |= static_cast<U>(static_cast<U>(at[i]) << (8 * i));
    return value;
}

bool SignalReader::ReadBoolean() { return ReadLittleEndian<uint8_t>() != 0; }
uint8_t SignalReader::ReadByte() { return ReadLittleEndian<uint8_t>(); }
float SignalReader::ReadFloat() { return std::bit_cast<float>(ReadLittleEndian<uint32_t>()); }
int16_t SignalReader::ReadInt16() { return static_cast<int16_t>(ReadLittleEndian<uint16_t>()); }
int32_t SignalReader::ReadInt32() { return static_cast<int32_t>(ReadLittleEndian<uint32_t>()); }
int64_t SignalReader::ReadInt64() { return static_cast<int64_t>(ReadLittleEndian<uint64_t>()); }
uint16_t SignalReader::ReadUInt16() { return ReadLittleEndian<uint16_t>(); }

std::string SignalReader::ReadString() {
    // The prefix counts bytes, not characters. If it exceeds what is left, Take throws with the
    // four prefix bytes already consumed.
    int32_t count = ReadInt32();
    if (count <= 0) return {};
    const uint8_t* at = Take(static_cast<size_t>(count));
    return DecodeUtf8(at, static_cast<size_t>(count));
}

DateTime SignalReader::ReadDateTime() { return DateTime::FromBinary(ReadInt64()); }

}  // namespace oudiro
