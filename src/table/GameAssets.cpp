#include "table/GameAssets.h"

#include "engine/assets/AssetCache.h"

namespace oudiro {

UIDeckConfig* GameAssets::GetDeckConfig(int deckIndex) const {
    if (deckConfigs.empty()) return nullptr;
    const int n = DeckCount();
    // A stored number is never negative, but a corrupted file may hold one.
    const int i = ((deckIndex % n) + n) % n;
    return deckConfigs[static_cast<size_t>(i)].Get();
}

GameAssets* GameAssets::Find() {
    AssetCache* cache = AssetCache::Global();
    return cache ? cache->GetAsset<GameAssets>(true) : nullptr;
}

}  // namespace oudiro
