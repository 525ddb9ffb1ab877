#include "ai/SuitsDeck.h"

#include <algorithm>
#include <stdexcept>

namespace oudiro::Ai {

void SortByValue(CardList& cards) {
    const auto lower = [](const CardPtr& a, const CardPtr& b) { return a->value < b->value; };
    // Decks are mostly built from lists already in order.
    if (std::is_sorted(cards.begin(), cards.end(), lower)) return;
    // A hand-sized list is sorted in place: std::stable_sort takes a buffer from the heap on every
    // call, and a stable order is the same whichever stable sort makes it.
    if (cards.size() > 32) {
        std::stable_sort(cards.begin(), cards.end(), lower);
        return;
    }
    for (auto it = cards.begin(); it != cards.end(); ++it)
        std::rotate(std::upper_bound(cards.begin(), it, *it, lower), it, std::next(it));
}

CardList& SuitsDeck::At(Suit suit) {
    if (!IsRealSuit(suit)) throw std::out_of_range("no such suit in the deck");
    return suitCards[static_cast<size_t>(suit) - 1];
}

const CardList* SuitsDeck::Find(Suit suit) const {
    return IsRealSuit(suit) ? &suitCards[static_cast<size_t>(suit) - 1] : nullptr;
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
