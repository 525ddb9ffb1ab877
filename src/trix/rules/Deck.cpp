#include "trix/rules/Deck.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "trix/rules/Eat.h"

namespace oudiro {

Deck::Deck(GameSeedGenerator& seed) : gameSeed(&seed) {
    cards.reserve(52);
}

void Deck::SetDeckType(Type deckType, bool includeJokers) {
    CardRank first = deckType == Type::Balot ? CardRank::Num7 : CardRank::Num2;
    for (CardSuit suit : {CardSuit::Hearts, CardSuit::Spades, CardSuit::Diamonds, CardSuit::Clubs})
        AddSuit(suit, first, CardRank::Ace);
    if (includeJokers) {
        cards.emplace_back(CardRank::BlackJoker, CardSuit::Jokers);
        cards.emplace_back(CardRank::RedJoker, CardSuit::Jokers);
    }
}

void Deck::AddSuit(CardSuit suit, CardRank firstRank, CardRank lastRankInclusive) {
    for (auto r = static_cast<int32_t>(firstRank); r <= static_cast<int32_t>(lastRankInclusive); ++r)
        cards.emplace_back(static_cast<CardRank>(r), suit);
}

void Deck::replaceDeck(const std::vector<Card>& newDeck) {
    cards.clear();
    cards.insert(cards.end(), newDeck.begin(), newDeck.end());
}

void Deck::shuffle() {
    int32_t cuts = gameSeed->Next(3, 6);
    for (int32_t c = 0; c < cuts; ++c) {
        auto count = static_cast<int32_t>(cards.size());
        int32_t packet = gameSeed->Next(5, 16);
        int32_t index = gameSeed->Next(1, count - packet - 1);
        auto from = cards.begin() + index;
        std::rotate(from, from + packet, cards.end());
    }
}

void Deck::Randomize() {
    auto n = static_cast<int32_t>(cards.size());
    while (n > 1) {
        int32_t j = gameSeed->Next(n);
        --n;
        std::swap(cards[static_cast<size_t>(n)], cards[static_cast<size_t>(j)]);
    }
}

int32_t Deck::getMaxDealingRound(int32_t totalCardsPerPlayer, int32_t numCardsToDeal) {
    if (numCardsToDeal <= 0) return 0;
    return (totalCardsPerPlayer + numCardsToDeal - 1) / numCardsToDeal;
}

std::vector<Card> Deck::dealCards(int32_t playerPosition, int32_t numPlayers, int32_t numDealRound,
                                  int32_t numCardsToDeal, int32_t totalCardsPerPlayer) const {
    std::vector<Card> dealt;
    dealCards(playerPosition, numPlayers, numDealRound, numCardsToDeal, totalCardsPerPlayer, dealt);
    return dealt;
}

void Deck::dealCards(int32_t playerPosition, int32_t numPlayers, int32_t numDealRound, int32_t numCardsToDeal,
                     int32_t totalCardsPerPlayer, std::vector<Card>& dealt) const {
    const char* invalid = "Could not return cards Invalid values";
    if (totalCardsPerPlayer < 1 || playerPosition < 1 || numDealRound < 1 || numCardsToDeal < 1)
        throw std::invalid_argument(invalid);
    int32_t rounds = getMaxDealingRound(totalCardsPerPlayer, numCardsToDeal);
    if (numDealRound > rounds) throw std::invalid_argument(invalid);
    int64_t count;
    int64_t first;
    if (rounds >= 2 && numDealRound == rounds) {
        count = totalCardsPerPlayer - int64_t{numCardsToDeal} * (rounds - 1);
        first = int64_t{numPlayers} * numCardsToDeal * (rounds - 1) + (playerPosition - 1) * count;
    } else {
        count = numCardsToDeal;
        first = int64_t{numCardsToDeal} * (playerPosition - 1 + int64_t{numPlayers} * (numDealRound - 1));
    }
    // Arguments the rules never pass (a position beyond the table) must not read past the deck.
    if (first < 0 || first + count > static_cast<int64_t>(cards.size())) throw std::invalid_argument(invalid);
    dealt.assign(cards.begin() + first, cards.begin() + first + count);
}

std::vector<Card> Deck::dealCards(int32_t playerPosition, int32_t numCardsToDeal) const {
    if (playerPosition <= 0 || numCardsToDeal < 0 ||
        static_cast<int64_t>(cards.size()) < int64_t{playerPosition} * numCardsToDeal)
        throw std::invalid_argument("Could not return cards");
    int64_t first = int64_t{numCardsToDeal} * (playerPosition - 1);
    return {cards.begin() + first, cards.begin() + first + numCardsToDeal};
}

void Deck::removeCard(const Card& card) {
    auto it = std::find(cards.begin(), cards.end(), card);
    if (it != cards.end()) cards.erase(it);
}

void Deck::removeCards(const std::vector<Card>& list) {
    for (const Card& c : list) removeCard(c);
}

void Deck::RebuildFromEats(std::vector<std::vector<Eat>>& playersEats,
                           const std::vector<CardBundle>& unplayedCards, std::vector<Eat>* spentTricks) {
    std::vector<Card> newDeck;
    newDeck.reserve(52);
    std::vector<size_t> owners;
    for (size_t seat = 0; seat < playersEats.size(); ++seat)
        if (!playersEats[seat].empty()) owners.push_back(seat);
    while (!owners.empty()) {
        auto i = static_cast<size_t>(gameSeed->Next(static_cast<int32_t>(owners.size())));
        std::vector<Eat>& pile = playersEats[owners[i]];
        auto t = static_cast<size_t>(gameSeed->Next(static_cast<int32_t>(pile.size())));
        newDeck.insert(newDeck.end(), pile[t].cards.begin(), pile[t].cards.end());
        if (spentTricks != nullptr) spentTricks->push_back(std::move(pile[t]));
        pile.erase(pile.begin() + static_cast<std::ptrdiff_t>(t));
        if (pile.empty()) owners.erase(owners.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const CardBundle& hand : unplayedCards) {
        if (hand.empty()) continue;
        if (newDeck.empty()) throw std::invalid_argument("Could not rebuild the deck: no trick was taken");
        auto at = static_cast<size_t>(gameSeed->Next(static_cast<int32_t>(newDeck.size()) - 1));
        newDeck.insert(newDeck.begin() + static_cast<std::ptrdiff_t>(at), hand.begin(), hand.end());
    }
    replaceDeck(newDeck);
}

}  // namespace oudiro
