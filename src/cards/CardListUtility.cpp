/*
 * Answers questions about card lists, filters them by suit, and reorders lists of card widgets.
 * The queries scan the list without changing it, while ShiftElements and SortCards rearrange the
 * caller's vector in place. SortCards also passes the new order on to the widgets' transforms;
 * ShiftElements does not, so its caller has to run FixSortedCardSiblingIndexes if the sibling
 * indexes are to follow.
 */
#include "cards/CardListUtility.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace oudiro {

bool CardListUtility::ContainsCardSuit(const std::vector<Card>& cards, CardSuit suit) {
    return std::any_of(cards.begin(), cards.end(), [&](const Card& c) { return c.Suit == suit; });
}

bool CardListUtility::ContainsCardOfSuit(const std::vector<Card>& cards, CardSuit suit) {
    return ContainsCardSuit(cards, suit);
}

// Scans the cards once per suit until one matches; an empty suit list gives false.
bool CardListUtility::ContainsAnyCardSuits(const std::vector<Card>& cards, std::span<const CardSuit> suits) {
    return std::any_of(suits.begin(), suits.end(), [&](CardSuit s) { return ContainsCardSuit(cards, s); });
}

// Jokers count as another suit here, and an empty list gives false.
bool CardListUtility::ContainsAnyCardSuitExcept(const std::vector<Card>& cards, CardSuit suit) {
    return std::any_of(cards.begin(), cards.end(), [&](const Card& c) { return c.Suit != suit; });
}

CardBundle CardListUtility::GetSubCardsInSuit(const std::vector<Card>& cards, CardSuit suit) {
    // The size passed here only makes room: the bundle starts empty and back_inserter appends the
    // matches.
    CardBundle out(static_cast<int>(cards.size()));
    std::copy_if(cards.begin(), cards.end(), std::back_inserter(out),
                 [&](const Card& c) { return c.Suit == suit; });
    return out;
}

CardBundle CardListUtility::GetSubCardsNotInSuit(const std::vector<Card>& cards, CardSuit suit) {
    CardBundle out(static_cast<int>(cards.size()));
    std::copy_if(cards.begin(), cards.end(), std::back_inserter(out),
                 [&](const Card& c) { return c.Suit != suit; });
    return out;
}

bool CardListUtility::ContainsCardOfRank(const std::vector<Card>& cards, CardRank rank) {
    return std::any_of(cards.begin(), cards.end(), [&](const Card& c) { return c.Rank == rank; });
}

bool CardListUtility::ContainsCard(const std::vector<Card>& cards, CardRank rank, CardSuit suit) {
    return std::any_of(cards.begin(), cards.end(), [&](const Card& c) { return c.Equals(rank, suit); });
}

bool CardListUtility::IsHamamCards(const std::vector<Card>& cards) {
    return std::none_of(cards.begin(), cards.end(), [](const Card& c) {
        // Jokers need their own test because their rank values equal Num2 and Num3 and would pass
        // the rank limit.
        return c.Suit == CardSuit::Jokers ||
               static_cast<int32_t>(c.Rank) > static_cast<int32_t>(CardRank::Num10);
    });
}

void CardListUtility::ShiftElements(std::vector<UICard*>& uicards, int firstElementIndex,
                                    int lastElementIndex, int targetIndex) {
    // An empty range is a no-op, tested before the bounds, so it does not throw even when the
    // indexes lie outside the list.
    if (firstElementIndex > lastElementIndex) return;
    auto size = static_cast<int>(uicards.size());
    // Each step removes at i and inserts at the next target; checked up front so a bad call moves nothing.
    if (firstElementIndex < 0 || lastElementIndex >= size || targetIndex < 0 ||
        targetIndex + (lastElementIndex - firstElementIndex) > size - 1)
        throw std::out_of_range("cannot shift widgets " + std::to_string(firstElementIndex) + ".." +
                                std::to_string(lastElementIndex) + " to " + std::to_string(targetIndex) +
                                " in a list of " + std::to_string(size));
    int target = targetIndex;
    // With target <= i, removing at i and inserting at target leaves everything after i in place,
    // so the next widget is still at i + 1. Shifting 2..3 to 0 in A B C D E gives C A B D E, then
    // C D A B E.
    for (int i = firstElementIndex; i <= lastElementIndex; ++i) {
        UICard* moved = uicards[static_cast<size_t>(i)];
        uicards.erase(uicards.begin() + i);
        uicards.insert(uicards.begin() + target, moved);
        ++target;
    }
}

void CardListUtility::SortCards(std::vector<UICard*>& uicards, const UICardComparison& sortCardsComparison) {
    // Stable, so widgets that tie keep their order from one layout to the next.
    std::stable_sort(uicards.begin(), uicards.end(),
                     [&](const UICard* a, const UICard* b) { return sortCardsComparison(*a, *b) < 0; });
    FixSortedCardSiblingIndexes(uicards);
}

// Every pointer must be non-null, as each is dereferenced. Call this after any change of list
// order that the transforms should reflect.
void CardListUtility::FixSortedCardSiblingIndexes(const std::vector<UICard*>& uicards) {
    for (size_t i = 0; i < uicards.size(); ++i)
        uicards[i]->rectTransform().SetSiblingIndex(static_cast<int>(i));
}

}  // namespace oudiro
