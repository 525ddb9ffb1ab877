#pragma once

#include <functional>

#include "engine/Math.h"

namespace oudiro {

class Scene;
class Graphic;

// What the canvas groups and masks above a graphic make of it.
struct CanvasWalkState {
    float alpha = 1;
    bool raycastsBlocked = false;
    bool clipped = false;
    Rect clip{};
};

// Visits every active, enabled graphic under the root canvases in drawing order: canvases by
// sorting order (scene order among equals), then depth first in sibling order. A mask's own
// graphic is visited only when it shows it.
void WalkCanvases(const Scene& scene, const std::function<void(Graphic&, const CanvasWalkState&)>& visit);

}  // namespace oudiro
