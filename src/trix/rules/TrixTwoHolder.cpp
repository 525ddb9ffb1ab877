/*
 * Picks out the suits of one seat's twos and carries them as a short byte record. Reading fills
 * local values first and assigns the members after the last check, so a refused record leaves the
 * holder as it was.
 */
#include "trix/rules/TrixTwoHolder.h"

#include <string>

#include "cards/Player.h"

namespace oudiro {

TrixTwoHolder::TrixTwoHolder(const Player& player, const std::vector<Card>& cards)
    : playerIndex(player.seatingIndex) {
    // The suit test keeps a joker out even if its rank reads Num2.
    for (const Card& card : cards)
        if (card.Rank == CardRank::Num2 && card.Suit != CardSuit::Jokers) suits.push_back(card.Suit);
}

void TrixTwoHolder::Serialize(ISignalWriter& writer) const {
    writer.Write(static_cast<uint8_t>(playerIndex));
    writer.Write(static_cast<uint8_t>(suits.size()));
    for (CardSuit suit : suits) writer.Write(static_cast<uint8_t>(suit));
}

void TrixTwoHolder::Deserialize(ISignalReader& reader) {
    uint8_t seat = reader.ReadByte();
    if (seat >= MaxSeats) throw SignalReadError("twos: seat " + std::to_string(seat) + " is not a seat");
    uint8_t n = reader.ReadByte();
    // A suit takes one byte, so a count of 5 with 3 bytes left is refused before space is
    // reserved.
    if (n > reader.Remaining())
        throw SignalReadError("twos: suit count " + std::to_string(n) + " exceeds the data left");
    std::vector<CardSuit> read;
    read.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        uint8_t suit = reader.ReadByte();
        if (suit > static_cast<uint8_t>(CardSuit::Clubs))
            throw SignalReadError("twos: value " + std::to_string(suit) + " is not a card suit");
        read.push_back(static_cast<CardSuit>(suit));
    }
    playerIndex = seat;
    suits = std::move(read);
}

}  // namespace oudiro
