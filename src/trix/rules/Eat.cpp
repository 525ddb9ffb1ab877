/*
 * Keeps the running state of one trick. Each added card is appended with its player and may move
 * one or more best positions: led suit, joker or ruler suit. EatingIndex settles between these,
 * and the getters turn its answer into a player or a card. The two lists grow together, so one
 * index serves both.
 */
#include "trix/rules/Eat.h"

#include <stdexcept>

namespace oudiro {

namespace {

// An index of -1 means no candidate yet, so the first one wins. The comparison is strict, which
// keeps the earlier card on equal ranks.
bool Higher(const Card& card, const std::vector<Card>& cards, int32_t index) {
    return index < 0 ||
           static_cast<int32_t>(card.Rank) > static_cast<int32_t>(cards[static_cast<size_t>(index)].Rank);
}

}  // namespace

Eat::Eat() {
    cards.reserve(6);
    players.reserve(6);
}

void Eat::Dispose() {
    cards.clear();
    players.clear();
    eatSuit = CardSuit::NotSet;
    highestCardIndex = -1;
    highestJokerIndex = -1;
    highestRulerCardIndex = -1;
    rulerSuit.reset();
}

void Eat::AddCardToEat(const Card& card, LegacyPlayer* player) {
    cards.push_back(card);
    players.push_back(player);
    auto index = static_cast<int32_t>(cards.size()) - 1;
    // A joker leaves the suit open, and the first card of a real suit after it sets what must be
    // followed.
    if (eatSuit == CardSuit::NotSet && card.Suit != CardSuit::Jokers) eatSuit = card.Suit;
    if (card.Suit == eatSuit && Higher(card, cards, highestCardIndex)) highestCardIndex = index;
}

void Eat::AddCardToEat(const Card& card, LegacyPlayer* playedBy, CardSuit ruler, bool isBawan,
                       bool isThimanya) {
    // Stored again with each card until eatSuit is set, then left alone.
    if (eatSuit == CardSuit::NotSet) rulerSuit = ruler;
    cards.push_back(card);
    players.push_back(playedBy);
    auto index = static_cast<int32_t>(cards.size()) - 1;
    bool isFirst = index == 0;
    bool isJoker = card.Suit == CardSuit::Jokers;
    bool isRed = isJoker && card.Rank == CardRank::RedJoker;

    if (eatSuit == CardSuit::NotSet) {
        if (!isJoker)
            eatSuit = card.Suit;
        else if (isBawan || (isThimanya && isRed))
            eatSuit = ruler;
    }
    // A joker that leads without isBawan, or without being red under isThimanya, is not recorded
    // and cannot take the trick. The same joker played later can.
    if (isJoker && (isBawan || !isFirst || (isThimanya && isRed)) && Higher(card, cards, highestJokerIndex))
        highestJokerIndex = index;
    if (card.Suit == ruler && Higher(card, cards, highestRulerCardIndex)) highestRulerCardIndex = index;
    bool leadsAsHighest =
        card.Suit == eatSuit || (isFirst && isJoker && isBawan) || (isFirst && isRed && isThimanya);
    if (leadsAsHighest && Higher(card, cards, highestCardIndex)) highestCardIndex = index;
}

int32_t Eat::EatingIndex() const {
    bool joker = highestJokerIndex >= 0;
    bool ruler = highestRulerCardIndex >= 0;
    if (!joker && !ruler) return highestCardIndex;
    if (!joker) return highestRulerCardIndex;
    if (!ruler) return highestJokerIndex;
    // With both a joker and a ruler card in the trick the joker takes it, except that the ruler
    // ace beats a black joker.
    const Card& j = cards[static_cast<size_t>(highestJokerIndex)];
    const Card& r = cards[static_cast<size_t>(highestRulerCardIndex)];
    if (j.Rank == CardRank::BlackJoker && r.Rank == CardRank::Ace) return highestRulerCardIndex;
    return highestJokerIndex;
}

LegacyPlayer* Eat::GetEatingPlayer() const {
    int32_t i = EatingIndex();
    // Besides the empty trick, one made only of jokers added by the two-argument form ends here,
    // since none of them moves an index.
    if (i < 0 || static_cast<size_t>(i) >= players.size())
        throw std::logic_error("Eat has no taker: no card that can take it was played");
    return players[static_cast<size_t>(i)];
}

std::optional<Card> Eat::GetEatingCard() const {
    int32_t i = EatingIndex();
    if (i < 0 || static_cast<size_t>(i) >= cards.size()) return std::nullopt;
    return cards[static_cast<size_t>(i)];
}

Card Eat::GetPlayedCard(const LegacyPlayer* player) const {
    for (size_t i = 0; i < players.size() && i < cards.size(); ++i)
        if (players[i] == player) return cards[i];
    throw std::invalid_argument("Eat has no card of that player");
}

int32_t Eat::FindCardNumSuit(CardRank cardRank, CardSuit cardSuit) const {
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i].Equals(cardRank, cardSuit)) return static_cast<int32_t>(i);
    return -1;
}

bool Eat::FindIfGreaterCardExistsinEat(CardRank rank, CardSuit suit) const {
    for (const Card& c : cards)
        if (c.Suit == suit && static_cast<int32_t>(c.Rank) > static_cast<int32_t>(rank)) return true;
    return false;
}

}  // namespace oudiro
