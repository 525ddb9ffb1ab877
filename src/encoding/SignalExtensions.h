#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "encoding/ISerializable.h"

namespace oudiro::SignalExtensions {

inline void WriteScopeChannel(ISignalWriter& writer, int16_t channel) {
    writer.Write(channel);
}
inline int16_t ReadScopeChannel(ISignalReader& reader) {
    return reader.ReadInt16();
}
inline void WriteScopeIdentifier(ISignalWriter& writer, uint8_t identifier) {
    writer.Write(identifier);
}
inline uint8_t ReadScopeIdentifier(ISignalReader& reader) {
    return reader.ReadByte();
}
inline int32_t ReadPromiseID(ISignalReader& reader) {
    return reader.ReadInt32();
}

// Enumerations travel as their underlying integer type.
template <class E>
requires std::is_enum_v<E>
void WriteEnum(ISignalWriter& writer, E value) {
    writer.Write(static_cast<std::underlying_type_t<E>>(value));
}

// The value a read fills: a type whose default value reserves room offers one without
// (T::Unreserved()), so that reading it takes the room of what was read at once.
template <class T>
T EmptyForReading() {
    if constexpr (requires { T::Unreserved(); })
        return T::Unreserved();
    else
        return T{};
}

template <class T>
T ReadValue(ISignalReader& reader) {
    if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(ReadValue<std::underlying_type_t<T>>(reader));
    } else if constexpr (std::is_same_v<T, bool>) {
        return reader.ReadBoolean();
    } else if constexpr (std::is_same_v<T, uint8_t>) {
        return reader.ReadByte();
    } else if constexpr (std::is_same_v<T, float>) {
        return reader.ReadFloat();
    } else if constexpr (std::is_same_v<T, int16_t>) {
        return reader.ReadInt16();
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return reader.ReadInt32();
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return reader.ReadInt64();
    } else if constexpr (std::is_same_v<T, uint16_t>) {
        return reader.ReadUInt16();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return reader.ReadString();
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return reader.ReadDateTime();
    } else {
        static_assert(Serializable<T>, "no encoding for this type");
        T value = EmptyForReading<T>();
        value.Deserialize(reader);
        return value;
    }
}

template <class T>
void WriteValue(ISignalWriter& writer, const T& value) {
    if constexpr (std::is_enum_v<T>) {
        WriteEnum(writer, value);
    } else if constexpr (Serializable<T>) {
        value.Serialize(writer);
    } else {
        writer.Write(value);
    }
}

// Smallest number of bytes one element can take; counts are checked against the bytes left with it.
template <class T>
constexpr size_t MinEncodedSize() {
    if constexpr (std::is_enum_v<T>)
        return sizeof(std::underlying_type_t<T>);
    else if constexpr (std::is_same_v<T, std::string>)
        return 4;
    else if constexpr (std::is_same_v<T, DateTime>)
        return 8;
    else if constexpr (std::is_arithmetic_v<T>)
        return sizeof(T);
    else
        return 1;  // every record writes at least one byte
}

// Reads an int32 element count and refuses one that is negative or cannot fit in the bytes left.
template <class T>
size_t ReadCount(ISignalReader& reader) {
    int32_t n = reader.ReadInt32();
    if (n < 0) throw SignalReadError("negative element count " + std::to_string(n));
    if (static_cast<size_t>(n) > reader.Remaining() / MinEncodedSize<T>())
        throw SignalReadError("element count " + std::to_string(n) + " exceeds the data left");
    return static_cast<size_t>(n);
}

inline void WriteCount(ISignalWriter& writer, size_t count) {
    if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("array too long for the signal encoding");
    writer.Write(static_cast<int32_t>(count));
}

// Arrays of values, enumerations or records: int32 count, then each element by its own rule.
template <class T>
void WriteArray(ISignalWriter& writer, std::span<const T> values) {
    WriteCount(writer, values.size());
    for (const T& v : values) WriteValue<T>(writer, v);
}
// Iterated rather than viewed as a span, so std::vector<bool> is written too.
template <class T>
void WriteArray(ISignalWriter& writer, const std::vector<T>& values) {
    WriteCount(writer, values.size());
    for (const auto& v : values) WriteValue<T>(writer, v);
}

template <class T>
std::vector<T> ReadArray(ISignalReader& reader) {
    size_t n = ReadCount<T>(reader);
    std::vector<T> out;
    // The count is only bounded by the least encoded size of an element; reserving it whole would let
    // a few bytes of records or strings claim many times their size in memory, so those grow as read.
    if constexpr (MinEncodedSize<T>() >= sizeof(T)) out.reserve(n);
    for (size_t i = 0; i < n; ++i) out.push_back(ReadValue<T>(reader));
    return out;
}

template <Serializable T>
T ReadObject(ISignalReader& reader) {
    T value = EmptyForReading<T>();
    value.Deserialize(reader);
    return value;
}

template <Serializable T>
void WriteObjectArray(ISignalWriter& writer, std::span<const T> array) {
    WriteArray<T>(writer, array);
}
template <Serializable T>
void WriteObjectArray(ISignalWriter& writer, const std::vector<T>& array) {
    WriteArray<T>(writer, array);
}

template <Serializable T>
std::vector<T> ReadObjectArray(ISignalReader& reader) {
    return ReadArray<T>(reader);
}

}  // namespace oudiro::SignalExtensions
