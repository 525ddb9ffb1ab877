#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ai/assets/RuleSet.h"
#include "appservices/LevelStructure.h"
#include "trix/catalogue/CharacterCatalog.h"
#include "trix/driver/AiSettings.h"
#include "trix/driver/TrixPlayTimers.h"

namespace oudiro {

class LegacyRankStructure;

// The Trix shared configuration, as far as the game drivers use it: the drivers' pauses (timers),
// the rule managers that every game driver is handed (aiSettings), the loaded rule asset that owns
// them, the characters of computer seats and avatars (characterCatalog), and the level table
// (levelStructure).
//
// The assets are "timers/TrixPlayTimers.json", "ai/rules.json", "characters/CharacterCatalog.json"
// and "levels/LevelStructure.json" in the authored-asset folder: $OUDIRO_ASSET_DIR when that is
// set, else the data/ folder of the source tree this program was built from.
//   auto config = TrixSharedConfig::Load();
//   if (!config.error.empty()) { log it; stop }
//   TrixGameCore game(seed, options, timers, config.config->aiSettings, true);
class TrixSharedConfig {
public:
    static constexpr const char* RuleAssetFile = "ai/rules.json";
    static constexpr const char* CharacterCatalogFile = "characters/CharacterCatalog.json";
    static constexpr const char* LevelStructureFile = "levels/LevelStructure.json";
    static constexpr const char* TimersFile = "timers/TrixPlayTimers.json";

    // The built-in pauses unless the timers asset says otherwise.
    TrixPlayTimers timers;
    AiSettings aiSettings;
    std::shared_ptr<const RuleSet> rules;
    // Never null; empty (with a warning logged) when the catalogue asset could not be read.
    std::shared_ptr<const CharacterCatalog> characterCatalog = std::make_shared<CharacterCatalog>();
    // Null (with a warning logged) when the level asset could not be read.
    std::shared_ptr<const LevelStructure> levelStructure;

    struct LoadResult {
        std::shared_ptr<const TrixSharedConfig> config;
        // The rule asset's refusal; a refused catalogue only leaves characterCatalog empty.
        std::string error;
    };

    static std::filesystem::path AssetFolder();
    // From AssetFolder() / RuleAssetFile and AssetFolder() / CharacterCatalogFile.
    static LoadResult Load();
    static LoadResult Load(const std::filesystem::path& ruleAssetPath);
    static LoadResult Load(const std::filesystem::path& ruleAssetPath,
                           const std::filesystem::path& characterCatalogPath);

    // The catalogue asset alone; an empty catalogue with the warning "The character catalogue is
    // not available: <why>" when it is missing or refused.
    static std::shared_ptr<const CharacterCatalog> LoadCharacterCatalog(
        const std::filesystem::path& characterCatalogPath);
    // The level asset alone; null with the warning "The level table is not available: <why>" when
    // it is missing or refused.
    static std::shared_ptr<const LevelStructure> LoadLevelStructure(const std::filesystem::path& path);
    // The timers asset alone: each pause it names, when a finite number of seconds not below 0,
    // replaces the built-in one; anything else keeps the built-in pause with a warning.
    static TrixPlayTimers LoadTimers(const std::filesystem::path& path);
    // The configuration of AssetFolder(), read once per process and kept; null (the refusal
    // logged) when the rule asset could not be read.
    static std::shared_ptr<const TrixSharedConfig> Shared();

    const TrixPlayTimers& Timers() const { return timers; }
    // The star-rank ladder of the framework's shared configuration asset in the global asset
    // cache; null when none is there or it names no valid ladder. Defined beside that asset's type
    // (gameserver/ServerConfigs.cpp), so a program calling it links that library.
    static const LegacyRankStructure* RankStructure();

    // The catalogue of AssetFolder(), read once per process and kept, for the client's mirrors.
    static std::shared_ptr<const CharacterCatalog> SharedCharacterCatalog();
};

}  // namespace oudiro
