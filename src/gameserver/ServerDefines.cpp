/*
 * Hands out the server and matchmaker configurations from the global asset cache, the first
 * through a weak reference that saves repeated lookups.
 */
#include "gameserver/ServerDefines.h"

#include <stdexcept>

#include "engine/assets/AssetCache.h"

namespace oudiro {

namespace {
template <class T>
T& FromGlobalCache() {
    AssetCache* cache = AssetCache::Global();
    if (!cache)
        throw std::logic_error("Could not find asset of type '" + ClassTypeOf<T>().Name() +
                               "' in AssetCache.");
    return *cache->GetAsset<T>();  // throws when it is missing
}
}  // namespace

ServerConfig& ServerDefines::GetServerConfig() {
    // The kept reference is weak, so once the configuration is gone Get() yields null and the
    // cache is asked again.
    if (ServerConfig* config = kept.Get()) return *config;
    ServerConfig& config = FromGlobalCache<ServerConfig>();
    kept = WeakRef<ServerConfig>(&config, config.Watch());
    return config;
}

MatchmakerConfig& MatchmakerDefines::GetMatchmakerConfig() {
    return FromGlobalCache<MatchmakerConfig>();
}

}  // namespace oudiro
