#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ai/assets/RuleSet.h"
#include "trix/driver/AiSettings.h"

namespace oudiro {

// The Trix shared configuration, as far as the computer players use it: the rule managers that
// every game driver is handed (aiSettings), and the loaded rule asset that owns them.
//
// The asset is "ai/rules.json" in the authored-asset folder: $OUDIRO_ASSET_DIR when that is set,
// else the data/ folder of the source tree this program was built from.
//   auto config = TrixSharedConfig::Load();
//   if (!config.error.empty()) { log it; stop }
//   TrixGameCore game(seed, options, timers, config.config->aiSettings, true);
class TrixSharedConfig {
public:
    static constexpr const char* RuleAssetFile = "ai/rules.json";

    AiSettings aiSettings;
    std::shared_ptr<const RuleSet> rules;

    struct LoadResult {
        std::shared_ptr<const TrixSharedConfig> config;
        std::string error;
    };

    static std::filesystem::path AssetFolder();
    // From AssetFolder() / RuleAssetFile.
    static LoadResult Load();
    static LoadResult Load(const std::filesystem::path& ruleAssetPath);
};

}  // namespace oudiro
