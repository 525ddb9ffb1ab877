#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace oudiro {

// The one-byte kind of a scope, named the same way on client and server. A client keeps at most one
// scope per identifier; a server may run many scopes of one identifier (one per match).
struct ScopeIdentifier {
    uint8_t _value = 0;

    constexpr ScopeIdentifier() = default;
    constexpr ScopeIdentifier(uint8_t value) : _value(value) {}
    constexpr operator uint8_t() const { return _value; }

    constexpr bool Equals(uint8_t other) const { return _value == other; }

    // "[Scope 2]"
    std::string ToString() const { return "[Scope " + std::to_string(_value) + "]"; }
};

}  // namespace oudiro

template <>
struct std::hash<oudiro::ScopeIdentifier> {
    size_t operator()(oudiro::ScopeIdentifier s) const noexcept { return std::hash<uint8_t>{}(s._value); }
};
