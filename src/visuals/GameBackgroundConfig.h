#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "visuals/UIGameBackground.h"

namespace oudiro {

class EngineObject;

// The table backgrounds on offer, as templates; the first is the default.
class GameBackgroundConfig : public Component {
public:
    std::vector<WeakRef<UIGameBackground>> backgrounds;

    // The template with that identifier; else the first when allowed; else null.
    UIGameBackground* GetBackground(std::int32_t identifier, bool useDefaultIfNotFound = true) const;
    // Uniformly chosen; null when there are none.
    UIGameBackground* GetRandomBackground() const;
    // A copy of GetBackground's template under `parent` as its first child; null when there is none.
    UIGameBackground* InstantiateBackground(std::int32_t identifier, bool useDefaultIfNotFound,
                                            EngineObject* parent) const;
};

}  // namespace oudiro
