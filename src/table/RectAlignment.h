#pragma once

#include <optional>

#include "engine/Math.h"
#include "engine/RectTransform.h"

namespace oudiro {

// A placement of a seat's part set from code: anchors, offset, size and turn.
struct RectAlignment {
    Vector2 offset{0, 0};
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 size{100, 100};
    float rotation = 0;

    // The offset is scaled; the size is not.
    void Align(RectTransform& rect, float scale) const;
};

struct UIPlayerLayoutSettings {
    std::optional<RectAlignment> playerAlignment;
    RectAlignment playerNameAreaAlignment;
    RectAlignment readyCheckAlignment;
};

}  // namespace oudiro
