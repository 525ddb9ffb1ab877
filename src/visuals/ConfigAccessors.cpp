/*
 * Gives access to three shared configuration assets. Each accessor holds its asset through its own
 * static weak reference, which does not keep it alive, and asks the global AssetCache again once
 * the asset has gone.
 */
#include <stdexcept>

#include "appservices/Configs.h"
#include "engine/Liveness.h"
#include "engine/assets/AssetCache.h"
#include "visuals/CardBackConfig.h"
#include "visuals/CountryFlagCatalog.h"
#include "visuals/GameConfig.h"

namespace oudiro {

namespace {
// The asset kept while it lives; otherwise asked of the global asset cache again.
template <class T>
T& Kept(WeakRef<T>& kept) {
    if (T* t = kept.Get()) return *t;
    AssetCache* cache = AssetCache::Global();
    // Reached only when no living asset is kept, so a kept one is still returned without a global
    // cache.
    if (!cache) throw std::logic_error("There is no global AssetCache.");
    T* found = cache->GetAsset<T>();
    kept = MakeWeak(found);
    return *found;
}
}  // namespace

GameConfig& Configs::GameConfig() {
    // The oudiro:: prefix is needed because inside Configs the plain name means this member
    // function.
    static WeakRef<oudiro::GameConfig> kept;
    return Kept(kept);
}

CardBackConfig& Configs::CardBackConfig() {
    static WeakRef<oudiro::CardBackConfig> kept;
    return Kept(kept);
}

CountryFlagCatalog& Configs::CountryFlagCatalog() {
    static WeakRef<oudiro::CountryFlagCatalog> kept;
    return Kept(kept);
}

}  // namespace oudiro
