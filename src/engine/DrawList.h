#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/ui/RichText.h"

namespace oudiro {

enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A corner of a drawn triangle: its screen position and the point of the sprite it shows (0 to
// 1 across the sprite's rectangle, origin bottom-left).
struct DrawVertex {
    Vector2 position{};
    Vector2 uv{};
    friend bool operator==(const DrawVertex&, const DrawVertex&) = default;
};

// One thing to draw, in screen pixels (origin bottom-left, y up), already faded by the canvas
// groups above it and clipped by the masks above it.
//
// A sprite or fill is drawn one of two ways: without `vertices`, as its rectangle `quad` (the
// sprite's bottom-left, bottom-right, top-right and top-left corners on screen; `transformed`
// when a turn or a mirror moves them off `rect`'s corners in that order); with `vertices`, as
// the triangles (every three vertices one) of a sliced, tiled, filled or shine shape. `rect` is
// always the bounds of what is drawn.
struct DrawCommand {
    enum class Kind : std::uint8_t { Sprite, Fill, Text } kind = Kind::Fill;
    Rect rect{};
    Color color{};
    const Sprite* sprite = nullptr;  // Sprite
    bool clipped = false;
    Rect clip{};
    Vector2 quad[4]{};
    bool transformed = false;
    std::vector<DrawVertex> vertices;
    bool greyscale = false;   // the sprite's colours as grey levels, then tinted
    bool silhouette = false;  // only the shape (the sprite's or text's alpha) in `color`
    bool additive = false;    // added to what is below (shine)
    float rotation = 0;       // Text: degrees counter-clockwise about the rectangle's centre
    // Text: the runs in visual order, as the text component holds them.
    std::vector<TextRun> runs;
    std::vector<const Sprite*> runSprites;  // per run: the inline sprite, or null
    std::string font;
    float fontSize = 0;  // pixels
    float scale = 1;     // canvas units to pixels, for run sizes
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool rightToLeft = false;
    bool wrap = true;
    std::uint64_t objectId = 0;  // the engine object that drew it
};

// Everything one frame draws, back to front; built by the engine, drawn by the backend.
struct DrawList {
    int width = 0;
    int height = 0;
    Color clearColor{0, 0, 0, 1};
    std::vector<DrawCommand> commands;
};

}  // namespace oudiro
