#pragma once

#include "progression/LeaderboardPopup.h"

namespace oudiro {

class TrixVenue;

// The venue leaderboard of the menu's venue detail, titled with the venue's game style.
class TrixVenueLeaderboardPopup : public LeaderboardPopup {
public:
    WeakRef<Text> titleLabel;

    // The venue must outlive the popup.
    void Initialize(const IVenue& venue);
    void SetTitle(const TrixVenue& venue);
};

}  // namespace oudiro
