#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "encoding/SignalExtensions.h"

namespace oudiro::SignalArguments {

// How one argument of a signal travels: values and enumerations by their own width, records inline
// through their own Serialize, arrays (std::vector) as an int32 count and then each element.

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
void Write(ISignalWriter& writer, const T& value) {
    if constexpr (IsVector<T>::value) {
        SignalExtensions::WriteArray(writer, value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view> &&
                         !std::is_same_v<T, std::string>) {
        writer.Write(std::string_view(value));  // literals and views are written as strings
    } else {
        SignalExtensions::WriteValue(writer, value);
    }
}

template <class T>
T Read(ISignalReader& reader) {
    if constexpr (IsVector<T>::value) {
        return SignalExtensions::ReadArray<typename T::value_type>(reader);
    } else {
        return SignalExtensions::ReadValue<T>(reader);
    }
}

}  // namespace oudiro::SignalArguments
