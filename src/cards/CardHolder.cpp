/*
 * Finds and removes held cards by equality; a miss leaves the hand and its Stamp unchanged.
 */
#include "cards/CardHolder.h"

#include <algorithm>

namespace oudiro {

void CardHolder::RemoveCard(const Card& card) {
    auto it = std::find(cards.begin(), cards.end(), card);
    if (it != cards.end()) cards.erase(it);
}

bool CardHolder::HasCard(const Card& card) const {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

}  // namespace oudiro
