#pragma once

#include <cstdint>

namespace oudiro {

// Direction of a paragraph, of a text field or of one character; Any means not yet known (neutral).
enum class TextFlow : int32_t { Any = 0, LTR = 1, RTL = 2 };

}  // namespace oudiro
