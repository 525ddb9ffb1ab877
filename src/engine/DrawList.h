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

// One thing to draw, in screen pixels (origin bottom-left, y up), already faded by the canvas
// groups above it and clipped by the masks above it.
struct DrawCommand {
    enum class Kind : std::uint8_t { Sprite, Fill, Text } kind = Kind::Fill;
    Rect rect{};
    Color color{};
    const Sprite* sprite = nullptr;  // Sprite
    bool clipped = false;
    Rect clip{};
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
