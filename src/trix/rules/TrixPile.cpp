/*
 * Lays cards into the four suit columns and, in the same step, refreshes the masks that tell what
 * each column takes next, so a turn need not scan the columns. A card that empties a hand also
 * hands out the next finishing place. Code that writes a column without going through addCard or
 * Reset leaves the masks stale.
 */
#include "trix/rules/TrixPile.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "trix/rules/TrixPlayer.h"

namespace oudiro {

TrixPile::TrixPile(int32_t numberOfPlayers, bool isEndOnJackEnabled) {
    cardHistory.reserve(52);
    playerHistory.reserve(52);
    for (auto* column : {&clubs, &diamonds, &hearts, &spades}) column->reserve(13);
    Reset(numberOfPlayers, isEndOnJackEnabled);
}

void TrixPile::Reset(int32_t numberOfPlayers, bool endOnJackEnabled) {
    cardHistory.clear();
    for (auto* column : {&clubs, &diamonds, &hearts, &spades}) column->clear();
    playerHistory.clear();
    // A negative seat count gives no result slots instead of wrapping to a huge size.
    playerResults.assign(static_cast<size_t>(std::max(numberOfPlayers, 0)), TrixPlayerResult::init);
    isEndOnJackEnabled = endOnJackEnabled;
    lastResult = TrixPlayerResult::init;
    endedOnJack = false;
    nextToColumns = 0;
    emptyColumns = 0xF;
}

const std::vector<Card>* TrixPile::Column(CardSuit suit) const {
    switch (suit) {
        case CardSuit::Hearts:
            return &hearts;
        case CardSuit::Spades:
            return &spades;
        case CardSuit::Diamonds:
            return &diamonds;
        case CardSuit::Clubs:
            return &clubs;
        default:
            return nullptr;
    }
}

std::vector<Card>* TrixPile::Column(CardSuit suit) {
    // Dropping const is allowed here because this overload is only reached through a non-const
    // pile.
    return const_cast<std::vector<Card>*>(static_cast<const TrixPile*>(this)->Column(suit));
}

void TrixPile::addCard(TrixPlayer* player, const Card& card, bool isDone) {
    std::vector<Card>* column = Column(card.Suit);
    if (column == nullptr) return;
    // The column is kept sorted: a card goes after every card of a lower or equal rank. Laid
    // cards nearly always extend a column at one end, so the ends are tried before a search.
    if (column->empty() || !(card.Rank < column->back().Rank)) {
        column->push_back(card);
    } else if (card.Rank < column->front().Rank) {
        column->insert(column->begin(), card);
    } else {
        auto at = std::upper_bound(column->begin(), column->end(), card.Rank,
                                   [](CardRank rank, const Card& c) { return rank < c.Rank; });
        column->insert(at, card);
    }
    // The column's neighbours anew: a rank past either end of the suit takes nothing.
    const auto suit = static_cast<uint32_t>(card.Suit);
    // Below rank 0 the subtraction gives -1, which becomes a huge unsigned value, so the single
    // test against 13 rejects both ends of the suit.
    const auto below = static_cast<uint32_t>(static_cast<int32_t>(column->front().Rank) - 1);
    const auto above = static_cast<uint32_t>(static_cast<int32_t>(column->back().Rank) + 1);
    uint64_t next = 0;
    if (below < 13) next |= uint64_t{1} << below;
    if (above < 13) next |= uint64_t{1} << above;
    // Only this suit's 13 bits are replaced. A column of suit 2 holding ranks 9 and 10 sets bits
    // 26 + 8 = 34 and 26 + 11 = 37.
    nextToColumns = (nextToColumns & ~(uint64_t{0x1FFF} << (13 * suit))) | next << (13 * suit);
    emptyColumns &= ~(uint32_t{1} << suit);
    cardHistory.push_back(card);
    playerHistory.push_back(player);
    if (!isDone) return;
    // A null player is accepted for any other card, but a place is stored under the seat's index.
    if (player == nullptr) throw std::invalid_argument("Trix layout: a finished hand needs its seat");
    // Must come before addResultForPlayer: lastResult still at init is what shows that nobody has
    // finished yet.
    if (card.Rank == CardRank::Jack && lastResult == TrixPlayerResult::init && isEndOnJackEnabled)
        endedOnJack = true;
    addResultForPlayer(player->seatingIndex);
}

void TrixPile::addResultForPlayer(int32_t playerIdx) {
    // Checked before lastResult moves, so a refused seat does not use up a place.
    if (playerIdx < 0 || static_cast<size_t>(playerIdx) >= playerResults.size())
        throw std::out_of_range("Trix layout has no seat " + std::to_string(playerIdx));
    lastResult = static_cast<TrixPlayerResult>(static_cast<int32_t>(lastResult) + 1);
    playerResults[static_cast<size_t>(playerIdx)] = lastResult;
}

int32_t TrixPile::CountUnplaced() const {
    return static_cast<int32_t>(
        std::count(playerResults.begin(), playerResults.end(), TrixPlayerResult::init));
}

}  // namespace oudiro
