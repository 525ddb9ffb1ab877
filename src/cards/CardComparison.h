#pragma once

#include <map>
#include <optional>
#include <vector>

#include "cards/Card.h"
#include "cards/UICard.h"

namespace oudiro {

// Card comparisons (negative: the first card sorts first) and the custom suit order in which the
// table lays out the local player's hand. The order is one shared table, rebuilt by whoever lays
// that hand out; once two suits or fewer remain it is kept, so suits do not change places.
class CardComparison {
public:
    // Position of each suit in the hand layout; absent until first built.
    static std::optional<std::map<CardSuit, int>> cardSuitSortDict;

    // Lower rank first.
    static int CompareRanksAscending(const Card& x, const Card& y);
    // Higher rank first.
    static int CompareRanksDescending(const Card& x, const Card& y);
    // Higher suit value first.
    static int CompareSuitsAscending(const Card& x, const Card& y);
    // Higher custom position first; callers negate it to lay suits out in rising position.
    // Throws std::logic_error before the table is built, std::out_of_range for a suit it lacks.
    static int CompareSuitsAscendingCustom(const Card& x, const Card& y);

    // Rebuilds the order from a hand of widgets; a widget without a card leaves the table as it was.
    static void AdjustSuitSortDict(const std::vector<UICard*>& uiCards, bool reset);
    static void AdjustSuitSortDict(bool hasHearts, bool hasSpades, bool hasDiamonds, bool hasClubs);
};

}  // namespace oudiro
