#pragma once

#include <cstdint>

namespace oudiro {

// The interface language; stored as its number.
enum class Language : int32_t { EN = 0, AR = 1 };

}  // namespace oudiro
