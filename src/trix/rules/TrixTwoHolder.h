#pragma once

#include <cstdint>
#include <vector>

#include "cards/Card.h"
#include "encoding/ISerializable.h"

namespace oudiro {

class Player;

// The twos one player reveals before a team game's Trix contract.
// Wire form: [uint8 seat][uint8 n][n x uint8 CardSuit]; seat 2 holding the two of clubs is 02 01 03.
// The record arrives from the network and from files, so reading refuses (SignalReadError) a seat
// outside 0..3, a suit that is not hearts, spades, diamonds or clubs, and a count the data cannot
// hold, before anything is kept.
class TrixTwoHolder : public ISerializable {
public:
    static constexpr int32_t MaxSeats = 4;

    TrixTwoHolder() = default;
    // The player's seat and the suits of the twos among `cards`, in the order of `cards`.
    TrixTwoHolder(const Player& player, const std::vector<Card>& cards);

    int32_t playerIndex = 0;
    std::vector<CardSuit> suits;

    void Serialize(ISignalWriter& writer) const override;
    void Deserialize(ISignalReader& reader) override;

    friend bool operator==(const TrixTwoHolder& a, const TrixTwoHolder& b) {
        return a.playerIndex == b.playerIndex && a.suits == b.suits;
    }
};

}  // namespace oudiro
