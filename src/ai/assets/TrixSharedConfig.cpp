/*
 * Gathers the game's shared configuration from four JSON assets. The shorter Load overloads fill
 * in default paths and end in the two-path one, where only the rule asset can make the load fail;
 * the character catalogue, the level table and the timers each log a warning and fall back. Shared
 * and SharedCharacterCatalog keep their first result in separate function statics, so each reads
 * its assets once per process.
 */
#include "ai/assets/TrixSharedConfig.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ai/assets/CharacterCatalogAsset.h"
#include "ai/assets/RuleAssetLoader.h"
#include "runtime/Log.h"

namespace oudiro {

std::filesystem::path TrixSharedConfig::AssetFolder() {
    // A variable set to an empty string counts as unset. It is read again on each call, so a later
    // change affects further loads but not the values already kept by the shared accessors.
    if (const char* folder = std::getenv("OUDIRO_ASSET_DIR"); folder != nullptr && *folder != '\0')
        return folder;
    return OUDIRO_DEFAULT_ASSET_DIR;
}

TrixSharedConfig::LoadResult TrixSharedConfig::Load() {
    return Load(AssetFolder() / RuleAssetFile);
}

TrixSharedConfig::LoadResult TrixSharedConfig::Load(const std::filesystem::path& ruleAssetPath) {
    return Load(ruleAssetPath, AssetFolder() / CharacterCatalogFile);
}

TrixSharedConfig::LoadResult TrixSharedConfig::Load(const std::filesystem::path& ruleAssetPath,
                                                    const std::filesystem::path& characterCatalogPath) {
    // The rules come first, so a refusal returns before the other assets are read and without
    // their warnings.
    RuleSetLoadResult loaded = RuleAssetLoader::LoadFile(ruleAssetPath);
    if (!loaded.Succeeded()) return {nullptr, loaded.error};
    auto config = std::make_shared<TrixSharedConfig>();
    config->rules = loaded.rules;
    // These settings are bare pointers into the rule set; the rules member set just above keeps
    // them valid. Whoever copies aiSettings out must keep the configuration or the rules alive.
    config->aiSettings = loaded.rules->Settings();
    config->characterCatalog = LoadCharacterCatalog(characterCatalogPath);
    // The level table and the timers come from AssetFolder() even when the caller gave its own
    // paths for the other two assets.
    config->levelStructure = LoadLevelStructure(AssetFolder() / LevelStructureFile);
    config->timers = LoadTimers(AssetFolder() / TimersFile);
    return {std::move(config), {}};
}

TrixPlayTimers TrixSharedConfig::LoadTimers(const std::filesystem::path& path) {
    TrixPlayTimers timers;
    std::ifstream in(path);
    if (!in) {
        Log::Warning("The play timers are the built-in ones: cannot read {0}", path.string());
        return timers;
    }
    // With exceptions switched off, broken JSON gives a discarded value, which is no object
    // either, so the next test covers both cases.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) {
        Log::Warning("The play timers are the built-in ones: {0} is not a JSON object", path.string());
        return timers;
    }
    // Links each key to its member in the local timers. A pause without a line here cannot be set
    // from the asset, and a key in the asset that is not listed is ignored without a warning.
    const std::pair<const char*, float*> fields[] = {
        {"delayAfterDealing", &timers.delayAfterDealing},
        {"delayAISelectDomains", &timers.delayAISelectDomains},
        {"delayAfterBreakingDiamonds", &timers.delayAfterBreakingDiamonds},
        {"delayTrixPass", &timers.delayTrixPass},
        {"delayAIPlay", &timers.delayAIPlay},
        {"delayDeclaringPerDomain", &timers.delayDeclaringPerDomain},
        {"delayEndTrick", &timers.delayEndTrick},
        {"delayNewHand", &timers.delayNewHand},
        {"delaySuperTrickBetweenDomainSelections", &timers.delaySuperTrickBetweenDomainSelections},
        {"delayBeforeRedealing", &timers.delayBeforeRedealing},
        {"delayEndRoundOrGame", &timers.delayEndRoundOrGame},
        {"autoSetDomain", &timers.autoSetDomain},
        {"autoDeclare", &timers.autoDeclare},
        {"autoPlayTimer", &timers.autoPlayTimer},
        {"kickAfterSecondsOfIdle", &timers.kickAfterSecondsOfIdle},
    };
    for (const auto& [key, target] : fields) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        // A value that is no number becomes -1 and so falls under the same refusal as a negative
        // one: "2" in quotes is refused, 0 and 1.5 are taken. A missing key was skipped above
        // without a warning.
        const double value = it->is_number() ? it->get<double>() : -1.0;
        // A negative pause or a text is an authoring mistake: the built-in one stays.
        if (!std::isfinite(value) || value < 0.0) {
            Log::Warning("The play timer {0} in {1} is not a pause in seconds; the built-in one is kept", key,
                         path.string());
            continue;
        }
        *target = static_cast<float>(value);
    }
    return timers;
}

std::shared_ptr<const TrixSharedConfig> TrixSharedConfig::Shared() {
    // The initializer runs once, even when several threads arrive together. A failure is kept too:
    // after a null result, later calls answer null without trying again.
    static const std::shared_ptr<const TrixSharedConfig> shared = [] {
        LoadResult loaded = Load();
        if (!loaded.error.empty())
            Log::Warning("The shared configuration is not available: {0}", loaded.error);
        return loaded.config;
    }();
    return shared;
}

std::shared_ptr<const LevelStructure> TrixSharedConfig::LoadLevelStructure(
    const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string error;
    std::shared_ptr<const LevelStructure> levels;
    if (!in) {
        error = "cannot read " + path.string();
    } else {
        const auto j = nlohmann::json::parse(in, nullptr, false);
        // FromJson is not given a discarded value; when it refuses the content, its reason in
        // error goes into the warning below.
        levels = j.is_discarded() ? nullptr : LevelStructure::FromJson(j, error);
        if (j.is_discarded()) error = path.string() + " is not JSON";
    }
    if (!levels) Log::Warning("The level table is not available: {0}", error);
    return levels;
}

std::shared_ptr<const CharacterCatalog> TrixSharedConfig::LoadCharacterCatalog(
    const std::filesystem::path& characterCatalogPath) {
    CharacterCatalogLoadResult loaded = CharacterCatalogAsset::LoadFile(characterCatalogPath);
    if (!loaded.Succeeded()) Log::Warning("The character catalogue is not available: {0}", loaded.error);
    return loaded.catalog;
}

std::shared_ptr<const CharacterCatalog> TrixSharedConfig::SharedCharacterCatalog() {
    // Independent of Shared(), so the catalogue is available even when the rules were refused. A
    // program using both reads the asset twice and holds two separate catalogue objects.
    static const std::shared_ptr<const CharacterCatalog> shared =
        LoadCharacterCatalog(AssetFolder() / CharacterCatalogFile);
    return shared;
}

}  // namespace oudiro
