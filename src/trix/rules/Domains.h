#pragma once

#include <cstdint>

namespace oudiro {

// The five contracts of a kingdom.
enum class Domains : int32_t { King = 0, Queens = 1, Diamonds = 2, Eats = 3, Trix = 4 };

// The enumerator's name ("King" … "Trix"); nullptr for a value outside the enumeration.
const char* ToString(Domains domain);

}  // namespace oudiro
