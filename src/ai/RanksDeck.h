#pragma once

#include <map>

#include "ai/Card.h"

namespace oudiro::Ai {

// The by-suit-and-band view of a deck: for every suit (None included) and every band, the cards
// in the order they came, and the number of cards per band.
class RanksDeck {
public:
    RanksDeck() { InitDeck(); }
    explicit RanksDeck(const CardList& cards);

    std::map<Suit, std::map<CardRank, CardList>> suitedRankedCards;
    std::map<CardRank, int32_t> rankCounts;

    // The same as assigning RanksDeck(cards), reusing this deck's lists where it can.
    void Rebuild(const CardList& cards);
    void AddCard(const CardPtr& card);
    // Only when the card is in its list.
    void RemoveCard(const Card& card);
    const CardList& GetSuitRankCards(Suit suit, CardRank rank) const;
    int32_t GetSuitRankCardsCount(Suit suit, CardRank rank) const;

private:
    void InitDeck();
    // Every suit and band key is present, and nothing else.
    bool HasAllKeys() const;
};

}  // namespace oudiro::Ai
