#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "cards/Card.h"
#include "encoding/ISerializable.h"

namespace oudiro {

// The list of cards that travels on the wire: [uint8 count][int16 short form each].
// A list with every vector operation; it starts with room for 9 cards.
class CardBundle : public std::vector<Card> {
public:
    CardBundle() { reserve(9); }
    explicit CardBundle(int expectedCount) {
        reserve(expectedCount > 0 ? static_cast<size_t>(expectedCount) : 0);
    }
    CardBundle(std::initializer_list<Card> cards) : std::vector<Card>(cards) {}
    template <class It>
    CardBundle(It first, It last) : std::vector<Card>(first, last) {}
    explicit CardBundle(const std::vector<Card>& cards) : std::vector<Card>(cards) {}
    // An empty bundle without the room a new one keeps: a bundle to read into, which then takes
    // the room of its cards in one allocation.
    static CardBundle Unreserved() { return CardBundle(0); }

    // Only the low 8 bits of the count are written; no bundle of the game comes near 255 cards.
    void Serialize(ISignalWriter& writer) const;
    // Appends to what the bundle already holds.
    void Deserialize(ISignalReader& reader);
};

}  // namespace oudiro
