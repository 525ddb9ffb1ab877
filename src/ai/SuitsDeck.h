#pragma once

#include <map>

#include "ai/Card.h"

namespace oudiro::Ai {

// The by-suit view of a deck: one ascending list per real suit, keys Spades, Diamonds, Clubs, Hearts.
class SuitsDeck {
public:
    SuitsDeck() { InitDeck({}); }
    explicit SuitsDeck(const CardList& cards) { InitDeck(cards); }

    std::map<Suit, CardList> suitCards;

    // The same as assigning SuitsDeck(cards), reusing this deck's lists where it can.
    void Rebuild(const CardList& cards);
    // A card of suit None has no list: std::out_of_range.
    void AddCard(const CardPtr& card);
    void RemoveCard(const Card& card);
    // The cards of the other three suits, suit by suit, each ascending.
    CardList GetCardsOfSuitOtherThan(Suit suit) const;
    // The suit's count minus 3.
    int32_t SuitDifferenceSupported(Suit suit) const;
    // The highest card of the suit, or EmptyCard.
    CardPtr MaxCardInSuit(Suit suit) const;

private:
    void InitDeck(const CardList& cards);
};

// Stable sort by value, ascending.
void SortByValue(CardList& cards);

}  // namespace oudiro::Ai
