#pragma once

#include <cstdint>

namespace oudiro {

// A player's place at the end of a match, as the backend records it.
enum class FinishPlace : int32_t { First = 1, Second = 2, Third = 3, Fourth = 4, Abandoner = 5 };

// The enumerator's name; nullptr for a value outside the enumeration.
const char* ToString(FinishPlace place);

}  // namespace oudiro
