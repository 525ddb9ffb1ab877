#include "ai/RanksDeck.h"

namespace oudiro::Ai {

namespace {
constexpr Suit AllSuits[] = {Suit::None, Suit::Spades, Suit::Diamonds, Suit::Clubs, Suit::Hearts};
constexpr CardRank AllRanks[] = {CardRank::None,       CardRank::SafeCard, CardRank::LowCard,
                                 CardRank::MiddleCard, CardRank::HighCard, CardRank::WinningCard};
}  // namespace

void RanksDeck::InitDeck() {
    suitedRankedCards.clear();
    rankCounts.clear();
    for (Suit suit : AllSuits)
        for (CardRank rank : AllRanks) suitedRankedCards[suit][rank];
    for (CardRank rank : AllRanks) rankCounts[rank] = 0;
}

RanksDeck::RanksDeck(const CardList& cards) {
    InitDeck();
    for (const CardPtr& card : cards) AddCard(card);
}

void RanksDeck::AddCard(const CardPtr& card) {
    suitedRankedCards.at(card->suit).at(card->rank).push_back(card);
    rankCounts.at(card->rank) += 1;
}

void RanksDeck::RemoveCard(const Card& card) {
    if (Remove(suitedRankedCards.at(card.suit).at(card.rank), card)) rankCounts.at(card.rank) -= 1;
}

const CardList& RanksDeck::GetSuitRankCards(Suit suit, CardRank rank) const {
    return suitedRankedCards.at(suit).at(rank);
}

int32_t RanksDeck::GetSuitRankCardsCount(Suit suit, CardRank rank) const {
    return static_cast<int32_t>(GetSuitRankCards(suit, rank).size());
}

}  // namespace oudiro::Ai
