#pragma once

#include <vector>

#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/Resources.h"

namespace oudiro {

// The triangles of an image's shapes in the rectangle's own space (positions in `r`, uvs 0 to 1
// over the sprite), every three vertices one triangle. Image::Draw maps them to the screen; tests
// read them directly.
namespace ImageGeometry {

// A nine-patch: `borderScale` turns the sprite's border pixels into rectangle units.
void Sliced(const Rect& r, const Sprite& sprite, float borderScale, bool fillCenter,
            std::vector<DrawVertex>& out);
// The sprite repeated at `tile` units from the bottom-left corner.
void Tiled(const Rect& r, Vector2 tile, std::vector<DrawVertex>& out);
// The filled part; `method` and `origin` as Image holds them (0 Horizontal .. 4 Radial360).
void Filled(const Rect& r, int method, int origin, float amount, bool clockwise,
            std::vector<DrawVertex>& out);
// The shine band over the rectangle, cut to it.
void Shine(const Rect& r, float location, float width, float angleDegrees, std::vector<DrawVertex>& out);

}  // namespace ImageGeometry

}  // namespace oudiro
