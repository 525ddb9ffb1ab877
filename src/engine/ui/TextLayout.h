#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/Resources.h"

namespace oudiro {

class IPlatform;

// One stretch of a laid-out line: text of one run, or an inline sprite, at x from the line's left.
struct TextLayoutPiece {
    std::size_t run = 0;  // index into the command's runs
    std::string text;     // in drawing order, left to right
    const Sprite* sprite = nullptr;
    bool isSprite = false;
    int size = 0;  // pixels
    float x = 0;
    float width = 0;
    float height = 0;
};

// A line as drawn: pieces left to right; x from the rectangle's left edge, top from its top edge
// (down), in pixels.
struct TextLayoutLine {
    std::vector<TextLayoutPiece> pieces;
    float x = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    // The line's text as drawn, left to right (sprites left out).
    std::string VisualText() const;
};

struct TextLayout {
    std::vector<TextLayoutLine> lines;
    float height = 0;
};

// Lays a text command out the way every backend draws it. Lines break at line feeds and, with
// wrapping and a width, at the Unicode line-break opportunities that keep a line within the
// rectangle (a word wider than the whole line breaks between its characters); spaces at a line's
// end take no room. The text is broken in its stored order, so a right-to-left field's first line
// holds the start of the text; each of its lines is then put in drawing order by reversing its
// pieces and their characters (TextBreaks::ReverseLine). Lines stack from the top and each is placed
// by the alignment's column, the vertical block by its row.
TextLayout LayOutText(const DrawCommand& command, IPlatform& platform);

}  // namespace oudiro
