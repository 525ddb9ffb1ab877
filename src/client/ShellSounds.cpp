/*
 * Looks up the sound configuration in the global asset cache on each call, and returns silently
 * without either.
 */
#include "client/ShellSounds.h"

#include "engine/assets/AssetCache.h"
#include "sound/SFXConfig.h"

namespace oudiro {

void PlayShellSound(SoundEffects effect) {
    AssetCache* cache = AssetCache::Global();
    if (!cache) return;
    if (SFXConfig* sfx = cache->GetAsset<SFXConfig>(true)) sfx->PlaySound(effect);
}

}  // namespace oudiro
