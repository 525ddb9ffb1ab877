#pragma once

#include <cstdint>
#include <span>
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
    void Write(bool value) override;
    void Write(uint8_t value) override;
    void Write(float value) override;
    void Write(int16_t value) override;
    void Write(int32_t value) override;
    void Write(int64_t value) override;
    void Write(uint16_t value) override;
    void Write(std::string_view value) override;
    void Write(const DateTime& dateTime) override;

    // The whole buffer, its length a power of two times 64.
    const std::vector<uint8_t>& Buffer() const { return buffer; }
    size_t Position() const { return position; }
    // Only the bytes written so far.
    std::span<const uint8_t> Written() const { return {buffer.data(), position}; }

private:
    uint8_t* Reserve(size_t width);
    template <class U>
    void WriteLittleEndian(U value);

    std::vector<uint8_t> buffer;
    size_t position = 0;
};

}  // namespace oudiro
