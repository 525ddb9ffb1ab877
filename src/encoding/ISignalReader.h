#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "encoding/DateTime.h"
#include "encoding/SignalReadError.h"

namespace oudiro {

// Sequential reader of the binary encoding; a reader is consumed once, from the front.
class ISignalReader {
public:
    virtual ~ISignalReader() = default;

    virtual bool ReadBoolean() = 0;
    virtual uint8_t ReadByte() = 0;
    virtual float ReadFloat() = 0;
    virtual int16_t ReadInt16() = 0;
    virtual int32_t ReadInt32() = 0;
    virtual int64_t ReadInt64() = 0;
    virtual uint16_t ReadUInt16() = 0;
    virtual std::string ReadString() = 0;
    virtual DateTime ReadDateTime() = 0;
    // Fills `values` as that many ReadInt16 calls would; a reader may do it at once.
    virtual void ReadInt16s(std::span<int16_t> values) {
        for (int16_t& value : values) value = ReadInt16();
    }

    // Bytes not yet read; counts from the data are checked against it before anything is allocated.
    virtual size_t Remaining() const = 0;
};

}  // namespace oudiro
