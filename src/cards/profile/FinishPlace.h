#pragma once

#include <cstdint>

namespace oudiro {

// A player's place at the end of a match; stored as one byte in the rewards record.
enum class FinishPlace : int32_t { First = 1, Second = 2, Third = 3, Fourth = 4, Abandoner = 5 };

}  // namespace oudiro
