#pragma once

#include <array>
#include <cstdint>

#include "ai/Card.h"

namespace oudiro::Ai {

inline bool IsRealSuit(Suit suit) {
    return suit >= Suit::Spades && suit <= Suit::Hearts;
}

// The by-suit view of a deck: how many cards each real suit holds, and one ascending list per
// real suit (Spades, Diamonds, Clubs, Hearts) filled from the deck's own list only when read. A
// deck changes by one card at every play while its suit lists are read far less often, so the
// counts follow every change and a list is refilled once after its suit changed. A deck of one
// suit reads its own list for it. The lists keep their buffers across rebuilds.
class SuitsDeck {
public:
    SuitsDeck() = default;

    // No cards; the lists keep their buffers.
    void Clear() {
        counts.fill(0);
        stale = AllSuits;
    }
    // A card of no real suit has no list: std::out_of_range.
    void Added(Suit suit) {
        const size_t s = Index(suit);
        counts[s] += 1;
        stale |= static_cast<uint8_t>(1u << s);
    }
    // The counts of another deck's suits, or of its one suit only.
    void CountsOf(const SuitsDeck& other) {
        counts = other.counts;
        stale = AllSuits;
    }
    void CountsOf(const SuitsDeck& other, Suit suit) {
        Clear();
        const size_t s = Index(suit);
        counts[s] = other.counts[s];
    }
    // The deck calls it for a card it held.
    void Removed(Suit suit) {
        const size_t s = Index(suit);
        counts[s] -= 1;
        stale |= static_cast<uint8_t>(1u << s);
    }
    int32_t CountOf(Suit suit) const { return counts[static_cast<size_t>(suit) - 1]; }
    // The suit's list, from `cards` (the deck's own list, ascending); the suit must be real.
    const CardList& List(Suit suit, const CardList& cards) const {
        const size_t s = static_cast<size_t>(suit) - 1;
        if (static_cast<size_t>(counts[s]) == cards.size()) return cards;
        if ((stale >> s & 1) != 0) Refill(cards);
        return suitCards[s];
    }
    // Fills every list from `cards` now: a list entry replaced later does not reach them.
    void Settle(const CardList& cards) const {
        if (stale != 0) Refill(cards);
    }

private:
    static constexpr uint8_t AllSuits = 0xF;
    static size_t Index(Suit suit) {
        if (!IsRealSuit(suit)) NoSuchSuit();
        return static_cast<size_t>(suit) - 1;
    }
    [[noreturn]] static void NoSuchSuit();
    // Every stale list in one pass over the deck's list.
    void Refill(const CardList& cards) const;

    std::array<int32_t, 4> counts{};
    mutable std::array<CardList, 4> suitCards;
    mutable uint8_t stale = 0;
};

// Stable sort by value, ascending.
void SortByValue(CardList& cards);

// `list` as the cards of `from` that `keep` takes, in order, written over in place: a pointer
// assigned its own card (or one of the same block) leaves the counts alone, where emptying the
// list and filling it again would release and take every card.
template <class Keep>
void OverwriteWith(CardList& list, const CardList& from, Keep keep) {
    size_t n = 0;
    for (const CardPtr& card : from) {
        if (!keep(card)) continue;
        if (n < list.size())
            list[n] = card;
        else
            list.push_back(card);
        ++n;
    }
    list.resize(n);
}

}  // namespace oudiro::Ai
