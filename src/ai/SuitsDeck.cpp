#include "ai/SuitsDeck.h"

#include <algorithm>

namespace oudiro::Ai {

void SortByValue(CardList& cards) {
    const auto lower = [](const CardPtr& a, const CardPtr& b) { return a->value < b->value; };
    // A hand-sized list is sorted in place: std::stable_sort takes a buffer from the heap on every
    // call, and a stable order is the same whichever stable sort makes it.
    if (cards.size() > 32) {
        std::stable_sort(cards.begin(), cards.end(), lower);
        return;
    }
    for (auto it = cards.begin(); it != cards.end(); ++it)
        std::rotate(std::upper_bound(cards.begin(), it, *it, lower), it, std::next(it));
}

void SuitsDeck::InitDeck(const CardList& cards) {
    suitCards.clear();
    for (Suit suit : RealSuits) suitCards[suit];
    for (const CardPtr& card : cards) suitCards.at(card->suit).push_back(card);
    for (auto& [suit, list] : suitCards) SortByValue(list);
}

// In place as RanksDeck::Rebuild is, for the same reason.
void SuitsDeck::Rebuild(const CardList& cards) {
    const auto isRealSuit = [](Suit suit) {
        return std::find(std::begin(RealSuits), std::end(RealSuits), suit) != std::end(RealSuits);
    };
    const bool inPlace =
        suitCards.size() == std::size(RealSuits) &&
        std::all_of(std::begin(RealSuits), std::end(RealSuits),
                    [&](Suit suit) { return suitCards.count(suit) == 1; }) &&
        std::all_of(cards.begin(), cards.end(), [&](const CardPtr& card) { return isRealSuit(card->suit); });
    if (!inPlace) {
        *this = SuitsDeck(cards);
        return;
    }
    for (auto& [suit, list] : suitCards) list.clear();
    for (const CardPtr& card : cards) suitCards.at(card->suit).push_back(card);
    for (auto& [suit, list] : suitCards) SortByValue(list);
}

void SuitsDeck::AddCard(const CardPtr& card) {
    CardList& list = suitCards.at(card->suit);
    list.push_back(card);
    SortByValue(list);
}

void SuitsDeck::RemoveCard(const Card& card) {
    auto it = suitCards.find(card.suit);
    if (it != suitCards.end()) Remove(it->second, card);
}

CardList SuitsDeck::GetCardsOfSuitOtherThan(Suit suit) const {
    CardList result;
    for (const auto& [s, list] : suitCards)
        if (s != suit) result.insert(result.end(), list.begin(), list.end());
    return result;
}

int32_t SuitsDeck::SuitDifferenceSupported(Suit suit) const {
    return static_cast<int32_t>(suitCards.at(suit).size()) - 3;
}

CardPtr SuitsDeck::MaxCardInSuit(Suit suit) const {
    auto it = suitCards.find(suit);
    if (it == suitCards.end() || it->second.empty()) return Card::EmptyCard();
    return it->second.back();
}

}  // namespace oudiro::Ai
