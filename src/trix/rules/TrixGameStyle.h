#pragma once

#include <cstdint>

namespace oudiro {

// How contracts are chosen: one per deal, several per deal, forced complex, or the voted Super style.
enum class TrixGameStyle : int32_t { Classic = 0, Mixed = 1, Complex = 2, Super = 3 };

}  // namespace oudiro
