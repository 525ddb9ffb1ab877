/*
 * Holds what a badge editor can choose from and works out selections on an emblem passed in by the
 * caller. FromConfig copies shapes with their own decals, the icons and the palette size out of
 * the configuration; the lookups then turn an emblem's indices into elements, wrapping them round
 * the lists. Randomise combines the lookups with the searches for available elements and free
 * colours, using the caller's random source.
 */
#include "clubhall/BadgeEditorModel.h"

#include "cloud/records/StoreRecords.h"

namespace oudiro {

namespace {

int32_t Wrap(int32_t index, std::size_t count) {
    if (count == 0) return 0;
    const auto n = static_cast<int32_t>(count);
    // The second modulo brings negative results into range: with 5 entries, -1 gives 4 and 7 gives
    // 2. An empty list gives 0, which is no valid position, so callers test for empty first.
    return ((index % n) + n) % n;
}

std::vector<BadgeEditorModel::Element> Elements(const std::vector<ClubhallBadgeConfig::BadgeElement>& list) {
    std::vector<BadgeEditorModel::Element> out;
    out.reserve(list.size());
    // Elements start without a store item; until one is set, PriceInGems gives 0 and MarkPurchased
    // passes them over.
    for (const auto& e : list) out.push_back({e.productIdentifier, e.sprite, nullptr});
    return out;
}

}  // namespace

int32_t BadgeEditorModel::Element::PriceInGems() const {
    if (!storeItem) return 0;
    auto product = storeItem->productDefinition();
    return product ? product->priceInGems() : 0;
}

BadgeEditorModel BadgeEditorModel::FromConfig(const ClubhallBadgeConfig& config) {
    BadgeEditorModel model;
    for (const auto& shape : config.badges)
        model.shapes.push_back({shape.shapeSprite, Elements(shape.shapeMasks)});
    model.icons = Elements(config.icons);
    model.paletteSize = static_cast<int32_t>(config.colors.size());
    return model;
}

int32_t BadgeEditorModel::AvailableElement(const std::vector<Element>& list, int32_t start) {
    const std::size_t n = list.size();
    // Looks at each element once, going round from the start: 2 in a list of 4 checks 2, 3, 0, 1.
    for (std::size_t step = 0; step < n; ++step) {
        const Element& e = list[static_cast<std::size_t>(Wrap(start + static_cast<int32_t>(step), n))];
        if (!e.Unpurchased()) return e.productIdentifier;
    }
    return 0;
}

// With 4 colours, 0, 1 and 2 in use and start 1, it tries 1, 2 and then returns 3. If all are
// taken or the palette is empty, the current colour stays.
int32_t BadgeEditorModel::FreeColour(const ClubhallEmblem& emblem, int32_t currentColour, int32_t paletteSize,
                                     int32_t start) {
    for (int32_t step = 0; step < paletteSize; ++step) {
        const int32_t index = Wrap(start + step, static_cast<std::size_t>(paletteSize));
        if (ColourPickable(emblem, index)) return index;
    }
    return currentColour;
}

bool BadgeEditorModel::ColourPickable(const ClubhallEmblem& emblem, int32_t index) {
    return index != emblem.shapeColor && index != emblem.maskColor && index != emblem.iconColor;
}

void BadgeEditorModel::Randomise(ClubhallEmblem& emblem, const RandomIndex& random) const {
    // Keeps the random source from being asked for an index into an empty range.
    auto roll = [&random](std::size_t n) { return n == 0 ? 0 : random(static_cast<int32_t>(n)); };
    // The frame must be rolled first, because ShapeOf reads it to find the decals that belong to
    // the new shape.
    emblem.frameIndex = roll(shapes.size());
    if (const Shape* shape = ShapeOf(emblem))
        emblem.maskIndex = AvailableElement(shape->decals, roll(shape->decals.size()));
    emblem.iconIndex = AvailableElement(icons, roll(icons.size()));
    const auto palette = static_cast<std::size_t>(paletteSize > 0 ? paletteSize : 0);
    // Each colour is written before the next is searched, so the next search avoids the new value
    // as well as the two others.
    emblem.shapeColor = FreeColour(emblem, emblem.shapeColor, paletteSize, roll(palette));
    emblem.maskColor = FreeColour(emblem, emblem.maskColor, paletteSize, roll(palette));
    emblem.iconColor = FreeColour(emblem, emblem.iconColor, paletteSize, roll(palette));
}

// The pointer leads into this model's own list, so it is valid only while the model lives and its
// shapes are unchanged.
const BadgeEditorModel::Shape* BadgeEditorModel::ShapeOf(const ClubhallEmblem& emblem) const {
    if (shapes.empty()) return nullptr;
    return &shapes[static_cast<std::size_t>(Wrap(emblem.frameIndex, shapes.size()))];
}

const BadgeEditorModel::Element* BadgeEditorModel::DecalOf(const ClubhallEmblem& emblem) const {
    const Shape* shape = ShapeOf(emblem);
    if (!shape || shape->decals.empty()) return nullptr;
    return &shape->decals[static_cast<std::size_t>(Wrap(emblem.maskIndex, shape->decals.size()))];
}

const BadgeEditorModel::Element* BadgeEditorModel::IconOf(const ClubhallEmblem& emblem) const {
    if (icons.empty()) return nullptr;
    return &icons[static_cast<std::size_t>(Wrap(emblem.iconIndex, icons.size()))];
}

bool BadgeEditorModel::HoldsUnpurchased(const ClubhallEmblem& emblem) const {
    const Element* decal = DecalOf(emblem);
    const Element* icon = IconOf(emblem);
    return (decal && decal->Unpurchased()) || (icon && icon->Unpurchased());
}

void BadgeEditorModel::MarkPurchased(ItemType type, int32_t identifier) {
    auto mark = [identifier](std::vector<Element>& list) {
        for (Element& e : list)
            if (e.productIdentifier == identifier && e.storeItem) e.storeItem->isPurchased(true);
    };
    if (type == ItemType::ClubhallBadgeIcon) mark(icons);
    // Shapes keep separate decal lists, so the same product is marked in each of them. Other item
    // types change nothing.
    if (type == ItemType::ClubhallBadgeDecal)
        for (Shape& s : shapes) mark(s.decals);
}

}  // namespace oudiro
