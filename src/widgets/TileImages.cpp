/*
 * Makes tiled images seem to scroll by folding a position into one tile and shifting the rectangle
 * by the rest. One image moves its left edge; the other component moves and resizes the image it
 * refers to.
 */
#include "widgets/TileImages.h"

#include <cmath>

#include "engine/EngineObject.h"

namespace oudiro {

void InfiniteTileImage::Awake() {
    originalWidth = Transform().Size().x;
}

void InfiniteTileImage::Offset(float value) {
    if (value == _offset) return;
    const Sprite* s = ActiveSprite();
    const float w = s ? s->rect.width : 0;
    if (w > 0) {
        // At width 100, 130 puts the left edge at -30 and -130 puts it at -70, so it stays above
        // -100 and at most 0.
        const float r = std::fmod(value, w);  // keeps the value's sign
        RectTransform& rt = Transform();
        rt.SetOffsetMin({r >= 0 ? -r : -r - w, rt.OffsetMin().y});
    }
    _offset = value;
}

float ScrollingTileImage::TileSegmentSize() const {
    const Image* i = image.Get();
    const Sprite* s = i ? i->ActiveSprite() : nullptr;
    return s ? s->rect.height : 0;
}

void ScrollingTileImage::UpdateTile() {
    Image* i = image.Get();
    if (!i) return;
    float p = tilePosition;
    const float s = TileSegmentSize();
    // With a segment of 100, 130 becomes -70; zero and negative positions are used as they are.
    if (p > 0 && s > 0) p -= std::ceil(p / s) * s;
    RectTransform& rt = i->Transform();
    if (TileDirection == Direction::Horizontal) {
        // Growing by 70 while moving by -35 keeps the right edge in place when the pivot is
        // centred.
        rt.anchoredPosition = {p / 2, 0};
        rt.sizeDelta = {-p, 0};
    } else {
        rt.anchoredPosition = {0, p / 2};
        rt.sizeDelta = {0, -p};
    }
}

}  // namespace oudiro
