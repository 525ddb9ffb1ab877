/*
 * Adjusts rectangles once their contents can be measured, centring a text with its neighbour or
 * rounding an image up to whole tiles.
 */
#include "widgets/LayoutAdjusters.h"

#include <cmath>

namespace oudiro {

void TextPivotResetter::Start() {
    Text* t = text.Get();
    EngineObject* other = otherT.Get();
    if (!t || !other) return;
    const float w = other->Transform().Size().x;
    const float p = t->PreferredSize().x;
    if (p <= 0) return;
    RectTransform& rt = Transform();
    // With a neighbour 40 wide and a text 100 wide, the pair and its gap of 5 span 145; the
    // middle, 72.5, is 0.725 of the text's width.
    rt.pivot = {(w + p + 5) * 0.5f / p, t->Transform().pivot.y};
    rt.SetLocalPosition({0, t->Transform().LocalPosition().y});
}

void ImageExpander::ExpandToNearestIncrement() {
    Image* i = image.Get();
    const Sprite* s = i ? i->ActiveSprite() : nullptr;
    if (!s || s->rect.width <= 0 || s->rect.height <= 0) return;
    RectTransform& rt = i->Transform();
    const Vector2 size = rt.Size();
    const float sw = s->rect.width, sh = s->rect.height;
    // A width of 130 over tiles of 50 rounds up to 150, so 20 is added; an exact multiple stays
    // unchanged.
    rt.sizeDelta =
        rt.sizeDelta + Vector2{std::ceil(size.x / sw) * sw - size.x, std::ceil(size.y / sh) * sh - size.y};
}

}  // namespace oudiro
