#pragma once

namespace oudiro {

class SFXConfig;
class GameBackgroundConfig;
class GameConfig;
class CardBackConfig;
class CountryFlagCatalog;

// The configuration assets as the rest of the system reaches them. Each accessor keeps the asset
// it found; while that asset lives it is returned again, otherwise the global asset cache is asked
// anew (an asset of a derived type answers too). A missing asset throws the cache's error. Each
// accessor is defined beside its asset's type, in the library that holds it, so this header ties
// no library to another.
struct Configs {
    static SFXConfig& SFX();                                // sound
    static GameBackgroundConfig& BackgroundConfig();        // visuals
    static class GameConfig& GameConfig();                  // visuals
    static class CardBackConfig& CardBackConfig();          // visuals
    static class CountryFlagCatalog& CountryFlagCatalog();  // visuals
};

}  // namespace oudiro
