// The art round the cards: contract icons, declaration marks, medals, coins and gems, rank
// badges, Clubhall badge crowns and elements, flags, framed panels and buttons for slicing, and
// avatars.

#include <cmath>
#include <string>

#include "Art.h"
#include "Raster.h"

namespace artgen {

bool WriteTableArt(const std::string&) {
    return true;
}

}  // namespace artgen
