#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#include "encoding/ISignalWriter.h"

namespace oudiro {

// The one writer: a zero-filled buffer that starts at 64 bytes and doubles as values arrive.
// Files and TCP frames carry the whole buffer (trailing zeros included); UDP sends only Written().
class SignalWriter final : public ISignalWriter {
public:
    static constexpr size_t InitialCapacity = 64;

    SignalWriter();
    // A signal writer: the int16 channel comes first.
    explicit SignalWriter(int16_t channelId);

    using ISignalWriter::Write;
    // The fixed-width writes are here so a caller that holds the writer itself has them inlined.
    void Write(bool value) override { WriteLittleEndian<uint8_t>(value ? 1 : 0); }
    void Write(uint8_t value) override { WriteLittleEndian(value); }
    void Write(float value) override { WriteLittleEndian(std::bit_cast<uint32_t>(value)); }
    void Write(int16_t value) override { WriteLittleEndian(static_cast<uint16_t>(value)); }
    void Write(int32_t value) override { WriteLittleEndian(static_cast<uint32_t>(value)); }
    void Write(int64_t value) override { WriteLittleEndian(static_cast<uint64_t>(value)); }
    void Write(uint16_t value) override { WriteLittleEndian(value); }
    void Write(std::string_view value) override;
    void WriteInt16s(std::span<const int16_t> values) override {
        uint8_t* at = Reserve(2 * values.size());
        if constexpr (std::endian::native == std::endian::little) {
            // The wire's byte order is the host's: one copy.
            if (!values.empty()) std::memcpy(at, values.data(), 2 * values.size());
        } else {
            for (int16_t value : values) {
                const auto bits = static_cast<uint16_t>(value);
                *at++ = static_cast<uint8_t>(bits);
                *at++ = static_cast<uint8_t>(bits >> 8);
            }
        }
    }
    void Write(const DateTime& dateTime) override;

    // The whole buffer, its length a power of two times 64.
    const std::vector<uint8_t>& Buffer() const { return buffer; }
    size_t Position() const { return position; }
    // Only the bytes written so far.
    std::span<const uint8_t> Written() const { return {buffer.data(), position}; }

private:
    uint8_t* Reserve(size_t width) {
        const size_t required = position + width;
        if (buffer.size() < required) Grow(required);
        uint8_t* at = buffer.data() + position;
        position = required;
        return at;
    }
    // Doubles the zero-filled buffer until `required` bytes fit.
    void Grow(size_t required);
    template <class U>
    void WriteLittleEndian(U value) {
        static_assert(std::is_unsigned_v<U>);
        uint8_t* at = Reserve(sizeof(U));
        for (size_t i = 0; i < sizeof(U); ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
    }

    std::vector<uint8_t> buffer;
    size_t position = 0;
};

}  // namespace oudiro
