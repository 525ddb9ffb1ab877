#pragma once

#include <optional>
#include <vector>

#include "cards/Card.h"

namespace oudiro {

// Suit queries over a list of cards, for other games of the family; the Trix rules do not call them.
class CardListExtensions {
public:
    static bool ContainsCardSuit(const std::vector<Card>& cards, CardSuit suit);
    static bool ContainsAnyCardSuits(const std::vector<Card>& cards, const std::vector<CardSuit>& suits);
    static bool ContainsAnyCardSuitExcept(const std::vector<Card>& cards, CardSuit suit);
    // New lists, in list order.
    static std::vector<Card> GetSubCardsInSuit(const std::vector<Card>& cards, CardSuit suit);
    static std::vector<Card> GetSubCardsNotInSuit(const std::vector<Card>& cards, CardSuit suit);
};

// Rank extremes of a list regardless of suit; the earlier card is kept on equal ranks, and an empty
// list gives none. The Trix rules do not call them.
class Helpers {
public:
    static std::optional<Card> getLargestCardInList(const std::vector<Card>& list);
    static std::optional<Card> getSmallestCardInList(const std::vector<Card>& list);
};

}  // namespace oudiro
