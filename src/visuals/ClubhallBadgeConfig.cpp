/*
 * Turns badge part numbers into sprites by wrapping each number around its list, so a number past
 * the end still picks a part. An empty list or a negative number gives null, which callers must
 * expect.
 */
#include "visuals/ClubhallBadgeConfig.h"

namespace oudiro {

namespace {
// With 5 entries, index 7 gives entry 7 % 5 = 2. Negative indexes are refused before the cast,
// which would turn them into huge unsigned values.
template <class T>
const T* Wrapped(const std::vector<T>& list, std::int32_t index) {
    if (list.empty() || index < 0) return nullptr;
    return &list[static_cast<std::size_t>(index) % list.size()];
}
}  // namespace

const ClubhallBadgeConfig::BadgeShapeRef* ClubhallBadgeConfig::FindShapeRef(const Sprite* shapeSprite) const {
    for (const BadgeShapeRef& b : badges)
        if (b.shapeSprite == shapeSprite) return &b;
    return nullptr;
}

const Sprite* ClubhallBadgeConfig::GetShapeFrame(std::int32_t shapeID) const {
    const BadgeShapeRef* b = Wrapped(badges, shapeID);
    return b ? b->shapeSprite : nullptr;
}

const Sprite* ClubhallBadgeConfig::GetShapeMask(std::int32_t shapeID, std::int32_t maskID) const {
    const BadgeShapeRef* b = Wrapped(badges, shapeID);
    // The mask wraps within the chosen shape's own list, so one maskID can mean different decals
    // on different shapes.
    const BadgeElement* e = b ? Wrapped(b->shapeMasks, maskID) : nullptr;
    return e ? e->sprite : nullptr;
}

const Sprite* ClubhallBadgeConfig::GetCrownSprite(std::int32_t crownID) const {
    // The list holds pointers, so the result is a pointer to an entry; a null `s` means there is
    // no entry.
    const Sprite* const* s = Wrapped(crowns, crownID);
    return s ? *s : nullptr;
}

const Sprite* ClubhallBadgeConfig::GetIconSprite(std::int32_t iconID) const {
    const BadgeElement* e = Wrapped(icons, iconID);
    return e ? e->sprite : nullptr;
}

std::vector<const Sprite*> ClubhallBadgeConfig::GetElementAsSprites(
    const std::vector<BadgeElement>& elements) {
    std::vector<const Sprite*> out;
    for (const BadgeElement& e : elements) out.push_back(e.sprite);
    return out;
}

}  // namespace oudiro
