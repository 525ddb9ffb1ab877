#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "encoding/ISignalReader.h"

namespace oudiro {

// The one reader. Every read is bounds-checked: running past the end raises SignalReadError.
class SignalReader final : public ISignalReader {
public:
    // Owns a copy of the data.
    explicit SignalReader(std::vector<uint8_t> data) : owned(std::move(data)), view(owned) {}
    // Reads bytes owned by the caller, who keeps them alive while reading (a transport's message).
    explicit SignalReader(std::span<const uint8_t> bytes) : view(bytes) {}
    // A copy would keep viewing the other reader's bytes; moving keeps the owned buffer in place.
    SignalReader(const SignalReader&) = delete;
    SignalReader& operator=(const SignalReader&) = delete;
    SignalReader(SignalReader&&) = default;
    SignalReader& operator=(SignalReader&&) = default;

    // The fixed-width reads are here so a caller that holds the reader itself has them inlined.
    bool ReadBoolean() override { return ReadLittleEndian<uint8_t>() != 0; }
    uint8_t ReadByte() override { return ReadLittleEndian<uint8_t>(); }
    float ReadFloat() override { return std::bit_cast<float>(ReadLittleEndian<uint32_t>()); }
    int16_t ReadInt16() override { return static_cast<int16_t>(ReadLittleEndian<uint16_t>()); }
    int32_t ReadInt32() override { return static_cast<int32_t>(ReadLittleEndian<uint32_t>()); }
    int64_t ReadInt64() override { return static_cast<int64_t>(ReadLittleEndian<uint64_t>()); }
    uint16_t ReadUInt16() override { return ReadLittleEndian<uint16_t>(); }
    // Reads nothing when they do not all fit.
    void ReadInt16s(std::span<int16_t> values) override {
        const uint8_t* at = Take(2 * values.size());
        if constexpr (std::endian::native == std::endian::little) {
            // The wire's byte order is the host's: one copy.
            if (!values.empty()) std::memcpy(values.data(), at, 2 * values.size());
        } else {
            for (int16_t& value : values) {
                value = static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
                at += 2;
            }
        }
    }
    // Always valid UTF-8: ill-formed bytes read as U+FFFD.
    std::string ReadString() override;
    DateTime ReadDateTime() override;

    size_t Remaining() const override { return view.size() - position; }
    size_t Position() const { return position; }

private:
    const uint8_t* Take(size_t width) {
        if (width > Remaining()) ThrowPastEnd(width);
        const uint8_t* at = view.data() + position;
        position += width;
        return at;
    }
    [[noreturn]] void ThrowPastEnd(size_t width) const;
    template <class U>
    U ReadLittleEndian() {
        const uint8_t* at = Take(sizeof(U));
        U value = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // One load, where a loop over the bytes would stay a loop.
            std::memcpy(&value, at, sizeof(U));
        } else {
            for (size_t i = 0; i < sizeof(U); ++i) value |= static_cast<U>(static_cast<U>(at[i]) << (8 * i));
        }
        return value;
    }

    std::vector<uint8_t> owned;
    std::span<const uint8_t> view;
    size_t position = 0;
};

}  // namespace oudiro
