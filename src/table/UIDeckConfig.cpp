/*
 * Finds a card's face picture by linear search of the design's entries; the first match wins.
 */
#include "table/UIDeckConfig.h"

#include <stdexcept>

namespace oudiro {

const Sprite* UIDeckConfig::GetCardSprite(const Card& card) const {
    for (const UICardDictionaryEntry& e : cardDictionary)
        if (card.Equals(e.rank, e.suit)) return e.sprite;
    throw std::out_of_range("The given key '" + card.ToString() + "' was not present in the dictionary.");
}

}  // namespace oudiro
