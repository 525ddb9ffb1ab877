#pragma once

#include "engine/Math.h"
#include "engine/assets/FieldCodec.h"

namespace oudiro {

// The fan of one seat's hand, authored per seat in the table's player configuration. Anchor and
// card size are scaled by `globalScale`; spacing, raise height and spread are not.
struct UICardLayoutSettings {
    float _anchorX = 0;
    float _anchorY = -7.5f;
    float cardSpacing = 5;           // degrees between neighbouring cards
    float defaultCardHeight = 0.8f;  // how far a selected card is raised
    float disabledCardHeight = 0.8f;
    Vector2 _cardSize{100, 100};
    float globalScale = 1;
    float cardSpreadFactor = 1;
    int cardSpreadReach = 3;

    float anchorX() const { return _anchorX * globalScale; }
    float anchorY() const { return _anchorY * globalScale; }
    Vector2 cardSize() const { return _cardSize * globalScale; }
};

template <>
struct RecordFields<UICardLayoutSettings> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("_anchorX", &UICardLayoutSettings::_anchorX);
        f("_anchorY", &UICardLayoutSettings::_anchorY);
        f("cardSpacing", &UICardLayoutSettings::cardSpacing);
        f("defaultCardHeight", &UICardLayoutSettings::defaultCardHeight);
        f("disabledCardHeight", &UICardLayoutSettings::disabledCardHeight);
        f("_cardSize", &UICardLayoutSettings::_cardSize);
        f("globalScale", &UICardLayoutSettings::globalScale);
        f("cardSpreadFactor", &UICardLayoutSettings::cardSpreadFactor);
        f("cardSpreadReach", &UICardLayoutSettings::cardSpreadReach);
    }
};

}  // namespace oudiro
