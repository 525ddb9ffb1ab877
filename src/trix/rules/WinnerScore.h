#pragma once

#include <cstdint>

namespace oudiro {

// Which end of the totals wins.
enum class WinnerScore : int32_t { highScore = 0, lowScore = 1 };

}  // namespace oudiro
