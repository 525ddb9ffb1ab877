#pragma once

#include "views/View.h"

namespace oudiro {

// The more-games page: a plain view whose content is all in its template. The tab design shows it
// as a tab page and the game's own menu as a centre view.
class MoreGamesViewV2 : public Loomwork::View {};

}  // namespace oudiro
