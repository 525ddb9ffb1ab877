#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/assets/FieldCodec.h"

namespace oudiro {

// The parts a Clubhall badge is made of ("ui/config/ClubhallBadges.json"): shapes with their
// decals, icons, crowns with their colours, and the palette the three coloured parts take from.
class ClubhallBadgeConfig : public Component {
public:
    // A decal or an icon; its product identifier is its position in its list (0: none).
    struct BadgeElement {
        std::int32_t productIdentifier = 0;
        const Sprite* sprite = nullptr;
    };
    struct BadgeShapeRef {
        const Sprite* shapeSprite = nullptr;
        std::vector<BadgeElement> shapeMasks;
    };

    std::vector<BadgeShapeRef> badges;
    std::vector<const Sprite*> crowns;
    std::vector<Color> crownColors;
    std::vector<BadgeElement> icons;
    std::vector<Color> colors;
    const Sprite* noClubhallBadge = nullptr;

    // Lookups wrap their index by the list's length; null on an empty list.
    const BadgeShapeRef* FindShapeRef(const Sprite* shapeSprite) const;
    const Sprite* GetShapeFrame(std::int32_t shapeID) const;
    const Sprite* GetShapeMask(std::int32_t shapeID, std::int32_t maskID) const;
    const Sprite* GetCrownSprite(std::int32_t crownID) const;
    const Sprite* GetIconSprite(std::int32_t iconID) const;
    static std::vector<const Sprite*> GetElementAsSprites(const std::vector<BadgeElement>& elements);
};

template <>
struct RecordFields<ClubhallBadgeConfig::BadgeElement> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("productIdentifier", &ClubhallBadgeConfig::BadgeElement::productIdentifier);
        f("sprite", &ClubhallBadgeConfig::BadgeElement::sprite);
    }
};

template <>
struct RecordFields<ClubhallBadgeConfig::BadgeShapeRef> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("shapeSprite", &ClubhallBadgeConfig::BadgeShapeRef::shapeSprite);
        f("shapeMasks", &ClubhallBadgeConfig::BadgeShapeRef::shapeMasks);
    }
};

}  // namespace oudiro
