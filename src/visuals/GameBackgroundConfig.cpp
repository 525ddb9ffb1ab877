/*
 * Finds table background templates and copies them into a screen. The templates are held by weak
 * references, so an entry may have died while the list keeps its size, and callers must be ready
 * for null. Configs::BackgroundConfig reaches the shared configuration through a weakly kept
 * pointer, renewed from the global AssetCache when the asset has gone.
 */
#include "visuals/GameBackgroundConfig.h"

#include <stdexcept>

#include "appservices/Configs.h"
#include "engine/EngineObject.h"
#include "engine/EngineRandom.h"
#include "engine/assets/AssetCache.h"
#include "engine/assets/TemplateIO.h"

namespace oudiro {

namespace {
WeakRef<GameBackgroundConfig>& keptBackgrounds() {
    static WeakRef<GameBackgroundConfig> kept;
    return kept;
}
}  // namespace

GameBackgroundConfig& Configs::BackgroundConfig() {
    if (GameBackgroundConfig* kept = keptBackgrounds().Get()) return *kept;
    AssetCache* cache = AssetCache::Global();
    if (!cache) throw std::logic_error("There is no global AssetCache.");
    GameBackgroundConfig* found = cache->GetAsset<GameBackgroundConfig>();
    keptBackgrounds() = MakeWeak(found);
    return *found;
}

UIGameBackground* GameBackgroundConfig::GetBackground(std::int32_t identifier,
                                                      bool useDefaultIfNotFound) const {
    // Entries whose template has gone are skipped; among equal identifiers the first living one
    // wins.
    for (const auto& b : backgrounds)
        if (UIGameBackground* bg = b.Get(); bg && bg->identifier == identifier) return bg;
    if (!useDefaultIfNotFound || backgrounds.empty()) return nullptr;
    // The fallback is strictly the first entry: when its template has gone the result is null,
    // even if later ones live.
    return backgrounds.front().Get();
}

UIGameBackground* GameBackgroundConfig::GetRandomBackground() const {
    if (backgrounds.empty()) return nullptr;
    // The draw covers dead entries too, so null is possible from a list that is not empty.
    return backgrounds[static_cast<std::size_t>(
                           EngineRandom::Range(0, static_cast<std::int32_t>(backgrounds.size())))]
        .Get();
}

UIGameBackground* GameBackgroundConfig::InstantiateBackground(std::int32_t identifier,
                                                              bool useDefaultIfNotFound,
                                                              EngineObject* parent) const {
    const UIGameBackground* chosen = GetBackground(identifier, useDefaultIfNotFound);
    if (!chosen) return nullptr;
    UIGameBackground& copy = Instantiate(*chosen, parent);
    // Done after the copy is attached, so that it comes ahead of the children the parent already
    // had.
    copy.Object().SetAsFirstSibling();
    return &copy;
}

}  // namespace oudiro
