/*
 * Asks listeners for a sprite atlas by name through one shared event and returns the first
 * non-null answer given during the call.
 */
#include "engine/SpriteAtlasManager.h"

namespace oudiro {

Event<const std::string&, const SpriteAtlasManager::AtlasCallback&>& SpriteAtlasManager::atlasRequested() {
    static Event<const std::string&, const AtlasCallback&> requested;
    return requested;
}

const SpriteAtlas* SpriteAtlasManager::RequestAtlas(const std::string& name) {
    const SpriteAtlas* bound = nullptr;
    // Captures a local by reference, so it must not be called after RequestAtlas returns.
    const AtlasCallback bind = [&bound](const SpriteAtlas* atlas) {
        if (!bound) bound = atlas;
    };
    atlasRequested().Invoke(name, bind);
    return bound;
}

}  // namespace oudiro
