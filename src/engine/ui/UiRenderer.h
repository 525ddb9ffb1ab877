#pragma once

#include "engine/DrawList.h"

namespace oudiro {

class Scene;

// Fills a frame's draw list from the scene's canvases, back to front.
void BuildDrawList(const Scene& scene, int width, int height, DrawList& out);

}  // namespace oudiro
