#pragma once

// Records to bytes and back, for the byte-layout tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "encoding/SignalReader.h"
#include "encoding/SignalWriter.h"

namespace oudiro::wiretest {

using Bytes = std::vector<std::uint8_t>;

template <class T>
Bytes BytesOf(const T& record) {
    SignalWriter writer;
    record.Serialize(writer);
    auto w = writer.Written();
    return Bytes(w.begin(), w.end());
}

// Reads the record and expects every byte to be used.
template <class T>
T ReadBack(const Bytes& bytes) {
    SignalReader reader(bytes);
    T value;
    value.Deserialize(reader);
    EXPECT_EQ(reader.Remaining(), 0u);
    return value;
}

// Little-endian.
inline void AppendInt(Bytes& b, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

}  // namespace oudiro::wiretest
