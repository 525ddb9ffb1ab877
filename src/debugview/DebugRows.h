#pragma once

#include <functional>

#include "cloud/ICloudService.h"

namespace oudiro {

// The rows the shell gives the debug panel, in this order: "API Endpoint", "Reset Game
// Preferences", "Reset Misc. Data", "Quit Game", "Maintenance Mode", "Disable Ads", "Auto Play",
// and, with a win counter, "Match Win Event".
class DebugRows {
public:
    // Makes the panel and registers the rows once per run; false when the panel already exists
    // or no scene is current (the next log-in change tries again). countWin counts a won game
    // for the rating prompt and shows its figures; the panel is hidden first, so a pending
    // endpoint switch applies before.
    static bool TryInitializeDebugView(ICloudService& cloud, std::function<void()> countWin = {});
};

}  // namespace oudiro
