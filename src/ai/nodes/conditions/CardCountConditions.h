#pragma once

#include <cstdint>

#include "ai/Condition.h"

// Counts of the deck's cards against an authored threshold: "Greater" means at least, "Lesser" at
// most, the threshold itself included in both.
namespace oudiro::Ai {

// The number of the deck's cards of one band, at least (AtLeast) or at most the threshold.
template <CardRank Band, bool AtLeast>
class BandCountCondition : public Condition {
public:
    int32_t threshhold = 0;
    bool TestCondition(AiController&, Deck& deck) const override {
        const int32_t count = deck.RankCount(Band);
        return AtLeast ? count >= threshhold : count <= threshhold;
    }
};

// At least the threshold of the deck's cards of one band in `suit` (None finds no card).
template <CardRank Band>
class SuitBandCountCondition : public Condition {
public:
    int32_t threshhold = 0;
    Suit suit = Suit::None;
    bool TestCondition(AiController&, Deck& deck) const override {
        return deck.GetSuitRankCardsCount(suit, Band) >= threshhold;
    }
};

// At least `threshhold` cards of `suit`.
class NumberOfCardsOfSuitGreaterCondition : public Condition {
public:
    int32_t threshhold = 0;
    Suit suit = Suit::None;
    bool TestCondition(AiController& ai, Deck& deck) const override;
};

class NumberOfHighCardsGreaterCondition : public BandCountCondition<CardRank::HighCard, true> {};
class NumberOfMiddleCardsGreaterCondition : public BandCountCondition<CardRank::MiddleCard, true> {};
class NumberOfMiddleCardsLesserCondition : public BandCountCondition<CardRank::MiddleCard, false> {};
class NumberOfSafeCardsGreaterCondition : public BandCountCondition<CardRank::SafeCard, true> {};
class NumberOfSafeCardsLesserCondition : public BandCountCondition<CardRank::SafeCard, false> {};
class NumberOfWinningCardsGreaterCondition : public BandCountCondition<CardRank::WinningCard, true> {};
class NumberOfWinningCardsLesserCondition : public BandCountCondition<CardRank::WinningCard, false> {};
class NumberOfSafeCardsOfSuitGreaterCondition : public SuitBandCountCondition<CardRank::SafeCard> {};
class NumberOfWinningCardsOfSuitGreaterCondition : public SuitBandCountCondition<CardRank::WinningCard> {};

}  // namespace oudiro::Ai
