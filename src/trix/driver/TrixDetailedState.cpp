#include "trix/driver/TrixDetailedState.h"

#include "cards/Player.h"

namespace oudiro {

TrixDetailedState::TrixDetailedState() {
    currentDomains.reserve(4);
    declares.reserve(4);
    playedCards.reserve(52);
}

void TrixDetailedState::AddPlayedCard(const Card& card, const Player& player) {
    const int32_t seat = player.seatingIndex;
    // Only the driver's own seats come here; a seat outside the table is recorded without a count.
    if (seat >= 0 && seat < NumSeats) --playerStates[static_cast<size_t>(seat)].numCardsInHand;
    playedCards.emplace_back(seat, card);
}

void TrixDetailedState::ResetRound() {
    currentDomains.clear();
    declares.clear();
    playedCards.clear();
    for (PlayerState& state : playerStates) state.numCardsInHand = CardsInFullHand;
}

}  // namespace oudiro
