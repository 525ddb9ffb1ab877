#pragma once

#include <vector>

#include "cards/CardBundle.h"
#include "cards/HeldCards.h"
#include "cards/IResettable.h"

namespace oudiro {

// Owner of a set of held cards, in the order they were added; the base of every seat.
class CardHolder : public IResettable {
public:
    explicit CardHolder(int expectedNumberOfCards) : cards(expectedNumberOfCards) {}
    ~CardHolder() override = default;

    HeldCards cards;

    void AddCard(const Card& cardToAdd) { cards.push_back(cardToAdd); }
    void AddCards(const std::vector<Card>& cardsToAdd) {
        cards.insert(cards.end(), cardsToAdd.begin(), cardsToAdd.end());
    }
    // Removes the first equal card; nothing happens when none is held.
    void RemoveCard(const Card& card);
    void RemoveAllCards() { cards.clear(); }
    void Reset() override { cards.clear(); }
    bool HasCard(const Card& card) const;
};

}  // namespace oudiro
