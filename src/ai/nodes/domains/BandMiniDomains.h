#pragma once

#include <cstdint>

#include "ai/MiniDomain.h"

// Contract-scoring rules on the values of the hand's cards: its average and its bands.
namespace oudiro::Ai::Domainss::MiniDomains {

// `ifAverageGreaterOrEqual` when the hand's average is at least `threshhold`, else (an empty hand
// included) `ifAverageLesser`.
class AverageGreaterMiniDomain : public MiniDomain {
public:
    int32_t ifAverageGreaterOrEqual = 0;
    int32_t ifAverageLesser = 0;
    float threshhold = 0;
    void ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const override;
};

// `ifAverageLessOrEqual` when the hand's average is at most `threshhold`, else (an empty hand
// included) `ifAverageGreater`.
class AverageLesserMiniDomain : public MiniDomain {
public:
    int32_t ifAverageLessOrEqual = 0;
    int32_t ifAverageGreater = 0;
    float threshhold = 0;
    void ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const override;
};

// For every card of the hand, the amount of its band.
class IncreaseAccourdingToCardsValueMiniDomain : public MiniDomain {
public:
    int32_t SafeCardValue = 0;
    int32_t LowCardValue = 0;
    int32_t MiddleCardValue = 0;
    int32_t HighCardValue = 0;
    int32_t WinningCardValue = 0;
    void ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const override;
};

// Per band, in the order Winning, High, Middle, Low, Safe: the true amount when the hand holds at
// least the band's threshold of cards of that band, else the false amount.
class ModifyByNumberOfCardsMiniDomain : public MiniDomain {
public:
    int32_t numberOfWinningCardsGreater = 0;
    int32_t numberOfWinningCardsTrueValue = 0;
    int32_t numberOfWinningCardsFalseValue = 0;
    int32_t numberOfHighCardsGreater = 0;
    int32_t numberOfHighCardsTrueValue = 0;
    int32_t numberOfHighCardsFalseValue = 0;
    int32_t numberOfMiddleCardsGreater = 0;
    int32_t numberOfMiddleCardsTrueValue = 0;
    int32_t numberOfMiddleCardsFalseValue = 0;
    int32_t numberOfLowCardsGreater = 0;
    int32_t numberOfLowCardsTrueValue = 0;
    int32_t numberOfLowCardsFalseValue = 0;
    int32_t numberOfSafeCardsGreater = 0;
    int32_t numberOfSafeCardsTrueValue = 0;
    int32_t numberOfSafeCardsFalseValue = 0;
    void ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const override;
};

// A contract rule despite its name: whether `testSuit` has more than three cards, then for every
// card of the suit the amount of its band.
class ModifySuitByCardMiniObjective : public MiniDomain {
public:
    Suit testSuit = Suit::None;
    int32_t SupportedValue = 0;
    int32_t NotSupportedValue = 0;
    int32_t SafeCardValue = 0;
    int32_t LowCardValue = 0;
    int32_t MiddleCardValue = 0;
    int32_t HighCardValue = 0;
    int32_t winningCardValue = 0;
    void ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const override;
};

// Per band with a threshold above 0, in the order Safe, Low, Middle, High, Winning: the true
// amount when `TestingSuit` (every suit for None) holds at least the threshold of cards of that
// band, else the false amount.
class SuitContainsNumberOfMiniDomain : public MiniDomain {
public:
    Suit TestingSuit = Suit::None;
    int32_t NumberOfSafeCards = 0;
    int32_t SafeTrue = 0;
    int32_t SafeFalse = 0;
    int32_t NumberOfLowCards = 0;
    int32_t LowTrue = 0;
    int32_t LowFalse = 0;
    int32_t NumberOfMiddleCards = 0;
    int32_t MiddleTrue = 0;
    int32_t MiddleFalse = 0;
    int32_t NumberOfHighCards = 0;
    int32_t HighTrue = 0;
    int32_t HighFalse = 0;
    int32_t NumberOfWinningCards = 0;
    int32_t WinningTrue = 0;
    int32_t WinningFalse = 0;
    void ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const override;
};

}  // namespace oudiro::Ai::Domainss::MiniDomains
