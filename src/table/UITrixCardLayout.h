#pragma once

#include <vector>

#include "engine/Event.h"
#include "table/UICardLayout.h"
#include "trix/rules/Domains.h"

namespace oudiro {

// The table's hand: the fan geometry, the Trix sort order (suits alternating in colour, ace
// first) and the declare mode in which the player marks the queens and the king of hearts.
// The seat widget runs DragUpdate() and UpdateLayout(true) every frame.
//
//   UITrixCardLayout hand(cardsArea, &pile, settings, &routine);
//   hand.enableCardInteraction = true;
//   hand.AddCards(cards, true, true);
class UITrixCardLayout : public UICardLayout {
public:
    using UICardLayout::UICardLayout;

    bool declareModeEnabled = false;
    // Raised with the card and whether it is now declared.
    Event<const Card&, bool> OnCardDeclarationChanged;

    void SortCards(std::optional<CardSuit> trump = std::nullopt) override;
    int SortCardsComparison(const UICardWidget& x, const UICardWidget& y) const override;
    bool OnWillSelectCard(UICardWidget& card) override;
    void OnDeselectCard(UICardWidget& card) override;
    void UpdateLayout(bool animated) override;

    // Returns how many cards may be declared under these contracts.
    int EnableDeclareMode(const std::vector<Domains>& domains);
    void DisableDeclareMode();

protected:
    void PrepareSort(const std::vector<UICardWidget*>& list) override;

public:
    // The fan's target of card i of n (local units of the cards area), before raise and spread.
    Vector2 FanTarget(int i, int n, float& angle) const;
};

}  // namespace oudiro
