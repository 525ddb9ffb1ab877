#pragma once

#include <cstdint>

namespace oudiro {

// One declaration: doubling one's own penalty card, or a super declaration aimed at another seat.
// Queen declarations are 1-4 and 7-10, super declarations 6-10, king declarations 5 and 6.
enum class Declares : uint8_t {
    Nothing = 0,
    NormalSQ = 1,
    NormalHQ = 2,
    NormalCQ = 3,
    NormalDQ = 4,
    NormalK = 5,
    SuperK = 6,
    SuperSQ = 7,
    SuperHQ = 8,
    SuperCQ = 9,
    SuperDQ = 10,
};

// The highest value that means anything; stored or received values above it are refused.
inline constexpr uint8_t MaxDeclaresValue = 10;

// The kind of card a declaration concerns.
enum class Declarable : int32_t { None = 0, King = 1, Queen = 2 };

// The enumerator's name; nullptr for a value outside the enumeration.
const char* ToString(Declares declare);

}  // namespace oudiro
