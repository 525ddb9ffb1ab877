/*
 * Answers suit and rank questions with linear scans that leave the given list untouched. Suit
 * tests stop at the first match, while the filters and the rank searches walk the whole list.
 */
#include "trix/CardListExtensions.h"

#include <algorithm>

namespace oudiro {

bool CardListExtensions::ContainsCardSuit(const std::vector<Card>& cards, CardSuit suit) {
    return std::any_of(cards.begin(), cards.end(), [&](const Card& c) { return c.Suit == suit; });
}

// Scans the cards once per wanted suit until one is found. An empty suits list gives false,
// whatever the cards are.
bool CardListExtensions::ContainsAnyCardSuits(const std::vector<Card>& cards,
                                              const std::vector<CardSuit>& suits) {
    return std::any_of(suits.begin(), suits.end(), [&](CardSuit s) { return ContainsCardSuit(cards, s); });
}

// Not the opposite of ContainsCardSuit: a heart and a spade asked about hearts give true in both.
// An empty list gives false.
bool CardListExtensions::ContainsAnyCardSuitExcept(const std::vector<Card>& cards, CardSuit suit) {
    return std::any_of(cards.begin(), cards.end(), [&](const Card& c) { return c.Suit != suit; });
}

std::vector<Card> CardListExtensions::GetSubCardsInSuit(const std::vector<Card>& cards, CardSuit suit) {
    std::vector<Card> out;
    std::copy_if(cards.begin(), cards.end(), std::back_inserter(out),
                 [&](const Card& c) { return c.Suit == suit; });
    return out;
}

std::vector<Card> CardListExtensions::GetSubCardsNotInSuit(const std::vector<Card>& cards, CardSuit suit) {
    std::vector<Card> out;
    std::copy_if(cards.begin(), cards.end(), std::back_inserter(out),
                 [&](const Card& c) { return c.Suit != suit; });
    return out;
}

std::optional<Card> Helpers::getLargestCardInList(const std::vector<Card>& list) {
    if (list.empty()) return std::nullopt;
    // Ranks 5, 9, 9 move best once, to the first 9, because the comparison is strict. The enum's
    // numeric order decides which rank is high.
    Card best = list.front();
    for (const Card& c : list)
        if (static_cast<int32_t>(c.Rank) > static_cast<int32_t>(best.Rank)) best = c;
    return best;
}

std::optional<Card> Helpers::getSmallestCardInList(const std::vector<Card>& list) {
    if (list.empty()) return std::nullopt;
    Card best = list.front();
    for (const Card& c : list)
        if (static_cast<int32_t>(c.Rank) < static_cast<int32_t>(best.Rank)) best = c;
    return best;
}

}  // namespace oudiro
