/*
 * A 32-bit team choice whose zero-initialised value is None.
 */
#pragma once

#include <cstdint>

namespace oudiro {

enum class TeamPreference : std::int32_t { None = 0, Team1 = 1, Team2 = 2 };

}  // namespace oudiro
