#pragma once

#include <cstdint>

namespace oudiro {

// Who sits in a seat.
enum class PlayerType : int32_t { Computer = 0, Local = 1, Remote = 2 };

}  // namespace oudiro
