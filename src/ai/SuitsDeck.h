#pragma once

#include <array>

#include "ai/Card.h"

namespace oudiro::Ai {

inline bool IsRealSuit(Suit suit) {
    return suit >= Suit::Spades && suit <= Suit::Hearts;
}

// The by-suit view of a deck: one ascending list per real suit, Spades, Diamonds, Clubs, Hearts.
// The lists are a fixed array that keeps its buffers across rebuilds (a deck is rebuilt for every
// choice the player weighs).
class SuitsDeck {
public:
    SuitsDeck() = default;

    // Empties the lists, keeping their buffers.
    void Clear();
    // At the end of its suit's list: the deck appends its own sorted list. A card of no real suit
    // has no list: std::out_of_range.
    void Append(const CardPtr& card) { At(card->suit).push_back(card); }
    // A card of no real suit has no list: std::out_of_range.
    void AddCard(const CardPtr& card);
    void RemoveCard(const Card& card);
    // The suit's list; null for a suit that is not a real one.
    const CardList* Find(Suit suit) const {
        return IsRealSuit(suit) ? &suitCards[static_cast<size_t>(suit) - 1] : nullptr;
    }
    // The cards of the other three suits, suit by suit, each ascending.
    CardList GetCardsOfSuitOtherThan(Suit suit) const;
    // The suit's count minus 3.
    int32_t SuitDifferenceSupported(Suit suit) const;
    // The highest card of the suit, or EmptyCard.
    const CardPtr& MaxCardInSuit(Suit suit) const;

private:
    CardList& At(Suit suit);

    std::array<CardList, 4> suitCards;
};

// Stable sort by value, ascending.
void SortByValue(CardList& cards);

}  // namespace oudiro::Ai
