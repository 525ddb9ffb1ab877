#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

#include "cards/CardBundle.h"
#include "cards/UICard.h"

namespace oudiro {

// Static helpers over lists of cards (a CardBundle qualifies) and over lists of card widgets.
class CardListUtility {
public:
    // Negative when the first widget sorts first, 0 on a tie, positive otherwise.
    using UICardComparison = std::function<int(const UICard&, const UICard&)>;

    static bool ContainsCardSuit(const std::vector<Card>& cards, CardSuit suit);
    static bool ContainsCardOfSuit(const std::vector<Card>& cards, CardSuit suit);
    static bool ContainsAnyCardSuits(const std::vector<Card>& cards, std::span<const CardSuit> suits);
    static bool ContainsAnyCardSuits(const std::vector<Card>& cards, std::initializer_list<CardSuit> suits) {
        return ContainsAnyCardSuits(cards, std::span<const CardSuit>(suits.begin(), suits.size()));
    }
    static bool ContainsAnyCardSuitExcept(const std::vector<Card>& cards, CardSuit suit);
    // New lists in input order, with room for the whole input.
    static CardBundle GetSubCardsInSuit(const std::vector<Card>& cards, CardSuit suit);
    static CardBundle GetSubCardsNotInSuit(const std::vector<Card>& cards, CardSuit suit);
    // By rank value alone, so the jokers match Num2 and Num3.
    static bool ContainsCardOfRank(const std::vector<Card>& cards, CardRank rank);
    static bool ContainsCard(const std::vector<Card>& cards, CardRank rank, CardSuit suit);
    // Only 2 to 10 and no joker; true for an empty list.
    static bool IsHamamCards(const std::vector<Card>& cards);

    // Moves the widgets at first..last, in their order, to start at targetIndex (targetIndex <= first).
    // Positions outside the list throw std::out_of_range before anything moves.
    static void ShiftElements(std::vector<UICard*>& uicards, int firstElementIndex, int lastElementIndex,
                              int targetIndex);
    // Sorts with the comparison, then gives each widget its list position as sibling index.
    static void SortCards(std::vector<UICard*>& uicards, const UICardComparison& sortCardsComparison);
    static void FixSortedCardSiblingIndexes(const std::vector<UICard*>& uicards);
};

}  // namespace oudiro
