#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "cloud/records/ClubhallRecords.h"
#include "cloud/records/IProduct.h"
#include "visuals/ClubhallBadgeConfig.h"

namespace oudiro {

enum class ItemType : int32_t;

// The parts the badge editor offers, with what each costs: the badge configuration's shapes,
// decals and icons, each decal or icon free unless a store item is attached to it.
//
//   BadgeEditorModel model = BadgeEditorModel::FromConfig(config);
//   model.Randomise(emblem, [&](int32_t n) { return dice(n); });
class BadgeEditorModel {
public:
    struct Element {
        int32_t productIdentifier = 0;
        const Sprite* sprite = nullptr;
        std::shared_ptr<IStoreItem> storeItem;

        bool Unpurchased() const { return storeItem && !storeItem->isPurchased(); }
        int32_t PriceInGems() const;
    };
    struct Shape {
        const Sprite* shapeSprite = nullptr;
        std::vector<Element> decals;
    };
    enum class Tab { None = -1, Shape = 0, Decal = 1, Icon = 2 };

    // A uniform number in 0 .. n-1 for n > 0.
    using RandomIndex = std::function<int32_t(int32_t n)>;

    std::vector<Shape> shapes;
    std::vector<Element> icons;
    int32_t paletteSize = 0;

    // Every element free: the store attaches none of its items to badge parts.
    static BadgeEditorModel FromConfig(const ClubhallBadgeConfig& config);

    // The first free or purchased element from `start` on, wrapping; a list with none gives 0
    // (no decal, no icon), so the search always ends.
    static int32_t AvailableElement(const std::vector<Element>& list, int32_t start);
    // The first palette index from `start` on, wrapping, that none of the three parts uses; the
    // part keeps its colour when every index is in use.
    static int32_t FreeColour(const ClubhallEmblem& emblem, int32_t currentColour, int32_t paletteSize,
                              int32_t start);
    // A colour another part (or this one) uses cannot be picked.
    static bool ColourPickable(const ClubhallEmblem& emblem, int32_t index);

    // A random shape, an available decal of it and icon, and three colours no part shares.
    void Randomise(ClubhallEmblem& emblem, const RandomIndex& random) const;

    const Shape* ShapeOf(const ClubhallEmblem& emblem) const;
    const Element* DecalOf(const ClubhallEmblem& emblem) const;
    const Element* IconOf(const ClubhallEmblem& emblem) const;
    // Whether the emblem holds a part still to be bought.
    bool HoldsUnpurchased(const ClubhallEmblem& emblem) const;

    // A bought icon marks its element; a bought decal marks that decal under every shape.
    void MarkPurchased(ItemType type, int32_t identifier);
};

}  // namespace oudiro
