#pragma once

#include <cstdint>

namespace oudiro {

// The team mode a player prefers in venue screens; stored as its number.
enum class TeamMode : int32_t { Solo = 0, Team = 1 };

}  // namespace oudiro
