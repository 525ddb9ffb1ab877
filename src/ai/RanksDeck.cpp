#include "ai/RanksDeck.h"

#include <stdexcept>

namespace oudiro::Ai {

size_t RanksDeck::SuitIndex(Suit suit) {
    const auto s = static_cast<int32_t>(suit);
    if (s < 0 || s > static_cast<int32_t>(Suit::Hearts)) throw std::out_of_range("no such suit in the deck");
    return static_cast<size_t>(s);
}

size_t RanksDeck::RankIndex(CardRank rank) {
    const auto r = static_cast<int32_t>(rank);
    if (r < 0 || r > static_cast<int32_t>(CardRank::WinningCard))
        throw std::out_of_range("no such band in the deck");
    return static_cast<size_t>(r);
}

void RanksDeck::Clear() {
    for (auto& ranks : suitedRankedCounts) ranks.fill(0);
    rankCounts.fill(0);
}

void RanksDeck::AddCard(const Card& card) {
    const size_t s = SuitIndex(card.suit);
    const size_t r = RankIndex(card.rank);
    suitedRankedCounts[s][r] += 1;
    rankCounts[r] += 1;
}

void RanksDeck::RemoveCard(const Card& card) {
    const size_t s = SuitIndex(card.suit);
    const size_t r = RankIndex(card.rank);
    suitedRankedCounts[s][r] -= 1;
    rankCounts[r] -= 1;
}

int32_t RanksDeck::GetSuitRankCardsCount(Suit suit, CardRank rank) const {
    return suitedRankedCounts[SuitIndex(suit)][RankIndex(rank)];
}

int32_t RanksDeck::RankCount(CardRank rank) const {
    return rankCounts[RankIndex(rank)];
}

}  // namespace oudiro::Ai
