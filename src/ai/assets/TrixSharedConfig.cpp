#include "ai/assets/TrixSharedConfig.h"

#include <cstdlib>

#include "ai/assets/RuleAssetLoader.h"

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
    RuleSetLoadResult loaded = RuleAssetLoader::LoadFile(ruleAssetPath);
    if (!loaded.Succeeded()) return {nullptr, loaded.error};
    auto config = std::make_shared<TrixSharedConfig>();
    config->rules = loaded.rules;
    config->aiSettings = loaded.rules->Settings();
    return {std::move(config), {}};
}

}  // namespace oudiro
