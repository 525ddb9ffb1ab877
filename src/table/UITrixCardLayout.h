#pragma once

#include <optional>
#include <utility>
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
    // The degrees between neighbours for n cards: the authored spacing, narrowed when the resting
    // fan would reach past the screen's edge along the hand's own x axis (a narrow window). A
    // selected card's raise and its neighbours' spread stop at the edge instead.
    float FanSpacing(int n) const;

private:
    // How far the screen reaches from the cards area's origin along its x axis, back and forth.
    std::optional<std::pair<float, float>> ScreenRoom() const;
    float FanSpacing(int n, const std::optional<std::pair<float, float>>& room) const;
    Vector2 FanTargetAt(int i, int n, float spacing, float& angle) const;
};

}  // namespace oudiro
