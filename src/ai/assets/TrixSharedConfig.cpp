#include "ai/assets/TrixSharedConfig.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "ai/assets/CharacterCatalogAsset.h"
#include "ai/assets/RuleAssetLoader.h"
#include "runtime/Log.h"

namespace oudiro {

std::filesystem::path TrixSharedConfig::AssetFolder() {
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
    RuleSetLoadResult loaded = RuleAssetLoader::LoadFile(ruleAssetPath);
    if (!loaded.Succeeded()) return {nullptr, loaded.error};
    auto config = std::make_shared<TrixSharedConfig>();
    config->rules = loaded.rules;
    config->aiSettings = loaded.rules->Settings();
    config->characterCatalog = LoadCharacterCatalog(characterCatalogPath);
    config->levelStructure = LoadLevelStructure(AssetFolder() / LevelStructureFile);
    return {std::move(config), {}};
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
    static const std::shared_ptr<const CharacterCatalog> shared =
        LoadCharacterCatalog(AssetFolder() / CharacterCatalogFile);
    return shared;
}

}  // namespace oudiro
