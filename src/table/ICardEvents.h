#pragma once

namespace oudiro {

class UICardWidget;

// The owner of a card's touches (the hand layout): the five reports a card turns touches into.
class ICardEvents {
public:
    virtual ~ICardEvents() = default;
    // Whether the card may become selected.
    virtual bool OnWillSelectCard(UICardWidget& card) = 0;
    virtual void OnDeselectCard(UICardWidget& card) = 0;
    // Every release of a pressed card, and the end of a drag.
    virtual void OnDropCard(UICardWidget& card) = 0;
    // A double tap or an upward flick on a selected card.
    virtual void OnSwipePlayCard(UICardWidget& card) = 0;
};

}  // namespace oudiro
