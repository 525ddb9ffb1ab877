#pragma once

namespace oudiro {

// The run's developer switches, never stored.
struct FeltboxDebugPreferences {
    // No rewarded video before single-player games.
    static inline bool disableSinglePlayerAds = false;
    // The table plays for the local player.
    static inline bool enableAutoPlay = false;
};

}  // namespace oudiro
