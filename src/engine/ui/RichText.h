#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace oudiro {

// A stretch of text with one style, or one inline sprite.
struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool hasColor = false;
    Color color{};
    float size = 0;  // 0: the component's size
    // Inline sprite: <sprite name=X>, <sprite=N>, <sprite="Asset" index=N>.
    bool isSprite = false;
    std::string spriteAsset;
    std::string spriteName;
    int spriteIndex = -1;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits rich text into runs: <b>, <i>, <color=name|#hex>, <size=N> with their closing tags, and
// the inline sprite tags. A tag it does not know, or one that is not closed, stays as text. The
// order of runs is the order of the text, which for shaped text is already the visual order.
std::vector<TextRun> ParseRichText(std::string_view text);
// The text without tags (sprites drop out).
std::string StripRichText(std::string_view text);

}  // namespace oudiro
