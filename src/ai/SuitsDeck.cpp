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

CardList& SuitsDeck::At(Suit suit) {
    if (!IsRealSuit(suit)) throw std::out_of_range("no such suit in the deck");
    return suitCards[static_cast<size_t>(suit) - 1];
}

void SuitsDeck::Clear() {
    for (CardList& list : suitCards) list.clear();
}

void SuitsDeck::AddCard(const CardPtr& card) {
    CardList& list = At(card->suit);
    // After the cards of equal value, as a stable sort of the appended list would put it.
    const auto at = std::upper_bound(list.begin(), list.end(), card->value,
                                     [](CardValue value, const CardPtr& c) { return value < c->value; });
    list.insert(at, card);
}

void SuitsDeck::RemoveCard(const Card& card) {
    if (IsRealSuit(card.suit)) Remove(At(card.suit), card);
}

CardList SuitsDeck::GetCardsOfSuitOtherThan(Suit suit) const {
    CardList result;
    for (Suit s : RealSuits) {
        if (s == suit) continue;
        const CardList& list = *Find(s);
        result.insert(result.end(), list.begin(), list.end());
    }
    return result;
}

int32_t SuitsDeck::SuitDifferenceSupported(Suit suit) const {
    const CardList* list = Find(suit);
    if (list == nullptr) throw std::out_of_range("no such suit in the deck");
    return static_cast<int32_t>(list->size()) - 3;
}

const CardPtr& SuitsDeck::MaxCardInSuit(Suit suit) const {
    const CardList* list = Find(suit);
    if (list == nullptr || list->empty()) return Card::EmptyCard();
    return list->back();
}

}  // namespace oudiro::Ai
