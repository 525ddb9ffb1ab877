#include "ai/SuitsDeck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

namespace oudiro::Ai {

void SortByValue(CardList& cards) {
    const auto lower = [](const CardPtr& a, const CardPtr& b) { return a->value < b->value; };
    // Decks are mostly built from lists already in order.
    if (std::is_sorted(cards.begin(), cards.end(), lower)) return;
    // A hand-sized list is sorted in place: std::stable_sort takes a buffer from the heap on every
    // call, and a stable order is the same whichever stable sort makes it.
    const size_t n = cards.size();
    if (n > 32) {
        std::stable_sort(cards.begin(), cards.end(), lower);
        return;
    }
    // The order is found on the values alone, then each card moves once, along the cycles of the
    // permutation: an insertion sort of the pointers would move them again and again.
    std::array<CardValue, 32> values{};
    std::array<uint8_t, 32> from{};  // the place each card of the sorted list comes from
    for (size_t i = 0; i < n; ++i) {
        values[i] = cards[i]->value;
        size_t j = i;
        for (; j > 0 && values[i] < values[from[j - 1]]; --j) from[j] = from[j - 1];
        from[j] = static_cast<uint8_t>(i);
    }
    std::array<bool, 32> placed{};
    for (size_t start = 0; start < n; ++start) {
        if (placed[start] || from[start] == start) continue;
        CardPtr first = std::move(cards[start]);
        size_t at = start;
        for (; from[at] != start; at = from[at]) {
            cards[at] = std::move(cards[from[at]]);
            placed[at] = true;
        }
        cards[at] = std::move(first);
        placed[at] = true;
    }
}

void SuitsDeck::NoSuchSuit() {
    throw std::out_of_range("no such suit in the deck");
}

void SuitsDeck::Refill(const CardList& cards) const {
    // Each stale list is written over in place, as OverwriteWith does, all in one pass.
    std::array<size_t, 4> filled{};
    for (const CardPtr& card : cards) {
        const size_t s = static_cast<size_t>(card->suit) - 1;
        if ((stale >> s & 1) == 0) continue;
        CardList& list = suitCards[s];
        if (filled[s] < list.size()) {
            list[filled[s]] = card;
        } else {
            // A new deck's list takes room for a whole suit at once, not grow card by card: the
            // decks are made anew with every game.
            if (list.capacity() == 0) list.reserve(13);
            list.push_back(card);
        }
        ++filled[s];
    }
    for (size_t s = 0; s < suitCards.size(); ++s)
        if ((stale >> s & 1) != 0) suitCards[s].resize(filled[s]);
    stale = 0;
}

}  // namespace oudiro::Ai
