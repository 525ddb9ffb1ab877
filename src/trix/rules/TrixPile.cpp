#include "trix/rules/TrixPile.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "trix/rules/TrixPlayer.h"

namespace oudiro {

TrixPile::TrixPile(int32_t numberOfPlayers, bool isEndOnJackEnabled)
    : playerResults(static_cast<size_t>(std::max(numberOfPlayers, 0)), TrixPlayerResult::init),
      isEndOnJackEnabled(isEndOnJackEnabled) {
    cardHistory.reserve(52);
    playerHistory.reserve(52);
    for (auto* column : {&clubs, &diamonds, &hearts, &spades}) column->reserve(13);
}

void TrixPile::Reset(int32_t numberOfPlayers, bool endOnJackEnabled) {
    cardHistory.clear();
    for (auto* column : {&clubs, &diamonds, &hearts, &spades}) column->clear();
    playerHistory.clear();
    playerResults.assign(static_cast<size_t>(std::max(numberOfPlayers, 0)), TrixPlayerResult::init);
    isEndOnJackEnabled = endOnJackEnabled;
    lastResult = TrixPlayerResult::init;
    endedOnJack = false;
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
    return const_cast<std::vector<Card>*>(static_cast<const TrixPile*>(this)->Column(suit));
}

void TrixPile::addCard(TrixPlayer* player, const Card& card, bool isDone) {
    std::vector<Card>* column = Column(card.Suit);
    if (column == nullptr) return;
    // The column is kept sorted: a card goes after every card of a lower or equal rank.
    auto at = std::upper_bound(column->begin(), column->end(), card.Rank,
                               [](CardRank rank, const Card& c) { return rank < c.Rank; });
    column->insert(at, card);
    cardHistory.push_back(card);
    playerHistory.push_back(player);
    if (!isDone) return;
    if (player == nullptr) throw std::invalid_argument("Trix layout: a finished hand needs its seat");
    if (card.Rank == CardRank::Jack && lastResult == TrixPlayerResult::init && isEndOnJackEnabled)
        endedOnJack = true;
    addResultForPlayer(player->seatingIndex);
}

void TrixPile::addResultForPlayer(int32_t playerIdx) {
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
