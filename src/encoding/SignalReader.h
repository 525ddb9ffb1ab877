#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "encoding/ISignalReader.h"

namespace oudiro {

// The one reader. Every read is bounds-checked: running past the end raises SignalReadError.
class SignalReader final : public ISignalReader {
public:
    // Owns a copy of the data.
    explicit SignalReader(std::vector<uint8_t> data);
    // Reads bytes owned by the caller, who keeps them alive while reading (a transport's message).
    explicit SignalReader(std::span<const uint8_t> view);
    // A copy would keep viewing the other reader's bytes; moving keeps the owned buffer in place.
    SignalReader(const SignalReader&) = delete;
    SignalReader& operator=(const SignalReader&) = delete;
    SignalReader(SignalReader&&) = default;
    SignalReader& operator=(SignalReader&&) = default;

    bool ReadBoolean() override;
    uint8_t ReadByte() override;
    float ReadFloat() override;
    int16_t ReadInt16() override;
    int32_t ReadInt32() override;
    int64_t ReadInt64() override;
    uint16_t ReadUInt16() override;
    // Always valid UTF-8: ill-formed bytes read as U+FFFD.
    std::string ReadString() override;
    DateTime ReadDateTime() override;

    size_t Remaining() const override { return view.size() - position; }
    size_t Position() const { return position; }

private:
    const uint8_t* Take(size_t width);
    template <class U>
    U ReadLittleEndian();

    std::vector<uint8_t> owned;
    std::span<const uint8_t> view;
    size_t position = 0;
};

}  // namespace oudiro
