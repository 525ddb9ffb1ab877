/*
 * Edits and searches the card back list in place, so a pointer from GetCardBack lasts only until
 * the list next changes.
 */
#include "visuals/CardBackConfig.h"

#include <algorithm>

namespace oudiro {

void CardBackConfig::AddCardBack(CardBack cardBack) {
    // Only names are compared, so entries with different names may share an identifier;
    // GetCardBack then returns the earlier one.
    std::erase_if(cardBacks, [&](const CardBack& b) { return b.name == cardBack.name; });
    cardBacks.push_back(std::move(cardBack));
}

const CardBack* CardBackConfig::GetCardBack(std::int32_t identifier) const {
    for (const CardBack& b : cardBacks)
        if (b.cardBackReference.cardBackIdentifier == identifier) return &b;
    return nullptr;
}

}  // namespace oudiro
