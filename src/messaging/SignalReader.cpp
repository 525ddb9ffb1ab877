#include "messaging/SignalReader.h"

#include <bit>
#include <string>

namespace oudiro {

SignalReader::SignalReader(std::vector<uint8_t> data) : owned_(std::move(data)), data_(owned_) {}

SignalReader::SignalReader(std::span<const uint8_t> view) : data_(view) {}

const uint8_t* SignalReader::Take(size_t width) {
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
    int32_t count = ReadInt32();
    if (count <= 0) return {};
    const uint8_t* at = Take(static_cast<size_t>(count));
    return std::string(reinterpret_cast<const char*>(at), static_cast<size_t>(count));
}

DateTime SignalReader::ReadDateTime() { return DateTime::FromBinary(ReadInt64()); }

}  // namespace oudiro
