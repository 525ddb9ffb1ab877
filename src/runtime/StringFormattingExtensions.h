#pragma once

#include <fmt/args.h>
#include <fmt/format.h>

#include <string>
#include <string_view>
#include <type_traits>

namespace oudiro {

// Composite formatting with numbered placeholders: Format("{0} took {1}", name, count).
// Arguments are any values fmt can format; enumerations print as their number and flags as
// "True" / "False". A malformed format text throws fmt::format_error. Never pass outside text
// as the format: pass it as an argument ("{0}", text).
class StringFormattingExtensions {
public:
    template <class... Args>
    static std::string Format(std::string_view str, const Args&... args) {
        fmt::dynamic_format_arg_store<fmt::format_context> store;
        store.reserve(sizeof...(Args), 0);
        (Push(store, args), ...);
        return fmt::vformat(str, store);
    }

private:
    template <class T>
    static void Push(fmt::dynamic_format_arg_store<fmt::format_context>& store, const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            store.push_back(value ? "True" : "False");
        } else if constexpr (std::is_enum_v<T> && !fmt::is_formattable<T>::value) {
            store.push_back(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_array_v<T>) {
            store.push_back(std::string_view(value));
        } else {
            store.push_back(value);
        }
    }
};

}  // namespace oudiro
