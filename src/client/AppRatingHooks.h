#pragma once

#include <functional>

namespace oudiro {

// The rating prompt's counters as the screens below the account screens reach them (the table's
// game-over, the mission panels, the debug row): the account library installs its counting when
// its types are registered; until then a count does nothing.
//
//   if (auto& count = AppRatingHooks::TriggerWin()) count(false);
struct AppRatingHooks {
    // A won game; with true the prompt shows when it is due.
    static std::function<void(bool andShowPopup)>& TriggerWin();
    // A collected mission reward; with true the prompt shows when it is due.
    static std::function<void(bool andShowPopup)>& TriggerFinishMission();
    // The prompt when a counter has run out; answers whether it showed.
    static std::function<bool()>& TryShowPopup();
};

}  // namespace oudiro
