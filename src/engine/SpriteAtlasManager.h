#pragma once

#include <functional>
#include <string>

#include "engine/Event.h"
#include "engine/Resources.h"

namespace oudiro {

// Late binding of sprite atlases: an atlas the resource library has not loaded is asked for by
// name, and a listener that holds an atlas of that name answers through the callback. The first
// answer wins; an atlas bound this way stays its listener's and is asked for again each time.
//
//   sub = SpriteAtlasManager::atlasRequested().Add([this](const std::string& name, const auto& bind) {
//       if (name == menu->name) bind(menu);
//   });
class SpriteAtlasManager {
public:
    using AtlasCallback = std::function<void(const SpriteAtlas*)>;
    static Event<const std::string&, const AtlasCallback&>& atlasRequested();
    // What the listeners answer for the name; null when none does.
    static const SpriteAtlas* RequestAtlas(const std::string& name);
};

}  // namespace oudiro
