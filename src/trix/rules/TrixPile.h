#pragma once

#include <cstdint>
#include <vector>

#include "cards/Card.h"
#include "trix/rules/ScoreDetails.h"

namespace oudiro {

class TrixPlayer;

// The layout of one Trix contract: four suit columns (each sorted by rank, lowest first), the
// history of laid cards with who laid them, and each seat's finishing place.
//   TrixPile pile(4, options.isFinishOnJackEnabled);
//   pile.addCard(seat, card, seat->GetActualCardCount() == 0);
// Seats are not owned.
class TrixPile {
public:
    TrixPile(int32_t numberOfPlayers, bool isEndOnJackEnabled);

    // The state of a new TrixPile(numberOfPlayers, isEndOnJackEnabled), keeping the lists' room.
    void Reset(int32_t numberOfPlayers, bool isEndOnJackEnabled);

    std::vector<Card> cardHistory;
    std::vector<Card> clubs;
    std::vector<Card> diamonds;
    std::vector<Card> hearts;
    std::vector<Card> spades;
    std::vector<TrixPlayer*> playerHistory;
    // Per seat; init until the seat finishes.
    std::vector<TrixPlayerResult> playerResults;
    bool isEndOnJackEnabled = false;
    TrixPlayerResult lastResult = TrixPlayerResult::init;

    // The first finisher laid a jack as his last card (with the option on); holds for the deal.
    bool isEndOnJack() const { return endedOnJack; }

    // The column of a suit; nullptr for any other suit (a joker).
    const std::vector<Card>* Column(CardSuit suit) const;
    // What the columns take next, for the layout rule asked every Trix turn: as bits of 13 * suit
    // + rank, the ranks just below and just above each non-empty column; and the suits (bit per
    // suit value) whose column is empty, which take the starter. Kept by addCard and Reset, the
    // steps that write the columns.
    uint64_t NextToColumns() const { return nextToColumns; }
    uint32_t EmptyColumns() const { return emptyColumns; }

    // Lays a card; `isDone` tells that it was the player's last. A joker is ignored entirely.
    void addCard(TrixPlayer* player, const Card& card, bool isDone);
    // The next place goes to that seat. Throws std::out_of_range for a seat outside the layout.
    void addResultForPlayer(int32_t playerIdx);
    // Seats without a place yet.
    int32_t CountUnplaced() const;

private:
    std::vector<Card>* Column(CardSuit suit);

    bool endedOnJack = false;
    uint64_t nextToColumns = 0;
    uint32_t emptyColumns = 0xF;
};

}  // namespace oudiro
