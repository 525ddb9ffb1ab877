#pragma once

#include <optional>

#include "cards/Card.h"

namespace oudiro {

// The layout transform of a widget as the card-list helpers see it: only its place among its
// siblings, which sets the drawing order (later siblings are drawn above earlier ones).
class IRectTransform {
public:
    virtual ~IRectTransform() = default;
    virtual void SetSiblingIndex(int index) = 0;
};

// The table's on-screen card widget, reduced to what the card-list helpers touch.
// The table screens derive their widget from it; `card` stays empty until a card is set.
class UICard {
public:
    virtual ~UICard() = default;
    virtual IRectTransform& rectTransform() = 0;

    std::optional<Card> card;
};

}  // namespace oudiro
