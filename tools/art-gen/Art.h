#pragma once

// The PNG parts of the generated art, each writing below the output folder.

#include <string>

namespace artgen {

bool WriteCardFaces(const std::string& out);  // cards/classic, cards/modern: 52 faces each
bool WriteCardBacks(const std::string& out);  // cards/backs
bool WriteTableArt(const std::string& out);   // icons, medals, coins, gems, badges, panels, avatars, flags

}  // namespace artgen
