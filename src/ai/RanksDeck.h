#pragma once

#include <array>
#include <cstdint>

#include "ai/Card.h"

namespace oudiro::Ai {

// The by-suit-and-band view of a deck: the number of cards for every suit (None included) and
// every band, and per band over all suits. The rules only ask how many cards a band holds, so
// plain counters stand in for lists (a deck is rebuilt for every choice the player weighs).
// Suits and bands outside the enumerations throw std::out_of_range.
class RanksDeck {
public:
    RanksDeck() = default;

    void Clear() {
        suitedRankedCounts = {};
        rankCounts = {};
    }
    // The counts of another deck's cards of one suit.
    void CountsOf(const RanksDeck& other, Suit suit) {
        const size_t s = SuitIndex(suit);
        suitedRankedCounts = {};
        suitedRankedCounts[s] = other.suitedRankedCounts[s];
        rankCounts = other.suitedRankedCounts[s];
    }
    void AddCard(const Card& card) {
        const size_t s = SuitIndex(card.suit);
        const size_t r = RankIndex(card.rank);
        suitedRankedCounts[s][r] += 1;
        rankCounts[r] += 1;
    }
    // The deck calls it for a card it held.
    void RemoveCard(const Card& card) {
        const size_t s = SuitIndex(card.suit);
        const size_t r = RankIndex(card.rank);
        suitedRankedCounts[s][r] -= 1;
        rankCounts[r] -= 1;
    }
    int32_t GetSuitRankCardsCount(Suit suit, CardRank rank) const {
        return suitedRankedCounts[SuitIndex(suit)][RankIndex(rank)];
    }
    int32_t RankCount(CardRank rank) const { return rankCounts[RankIndex(rank)]; }
    // Throws std::out_of_range for a suit or band outside the enumerations, as every call here does.
    static void Check(Suit suit, CardRank rank) {
        SuitIndex(suit);
        RankIndex(rank);
    }

private:
    static size_t SuitIndex(Suit suit) {
        const auto s = static_cast<int32_t>(suit);
        if (s < 0 || s > static_cast<int32_t>(Suit::Hearts)) NoSuchSuit();
        return static_cast<size_t>(s);
    }
    static size_t RankIndex(CardRank rank) {
        const auto r = static_cast<int32_t>(rank);
        if (r < 0 || r > static_cast<int32_t>(CardRank::WinningCard)) NoSuchBand();
        return static_cast<size_t>(r);
    }
    [[noreturn]] static void NoSuchSuit();
    [[noreturn]] static void NoSuchBand();

    std::array<std::array<int32_t, 6>, 5> suitedRankedCounts{};
    std::array<int32_t, 6> rankCounts{};
};

}  // namespace oudiro::Ai
