#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "encoding/DateTime.h"

namespace oudiro {

// Sequential writer of the binary encoding used by every signal and by stored game state.
// Values are little-endian, strings are an int32 UTF-8 byte count followed by the bytes.
// Only the listed widths exist: the deleted template keeps an int from silently becoming a bool.
class ISignalWriter {
public:
    virtual ~ISignalWriter() = default;

    virtual void Write(bool value) = 0;
    virtual void Write(uint8_t value) = 0;
    virtual void Write(float value) = 0;
    virtual void Write(int16_t value) = 0;
    virtual void Write(int32_t value) = 0;
    virtual void Write(int64_t value) = 0;
    virtual void Write(uint16_t value) = 0;
    virtual void Write(std::string_view value) = 0;
    virtual void Write(const DateTime& dateTime) = 0;
    // The values one after another, as that many Write(int16_t) calls; a writer may do it at once.
    virtual void WriteInt16s(std::span<const int16_t> values) {
        for (int16_t value : values) Write(value);
    }

    void Write(const std::string& value) { Write(std::string_view(value)); }
    // A null text is written like an empty one.
    void Write(const char* value) { Write(value ? std::string_view(value) : std::string_view()); }

    template <class T>
    void Write(T) = delete;
};

}  // namespace oudiro
