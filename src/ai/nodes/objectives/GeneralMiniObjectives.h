#pragma once

#include <cstdint>

#include "ai/MiniObjective.h"
#include "ai/nodes/NodeHelpers.h"

// Card-scoring rules that do not depend on the computer player's place in the trick (the Trix
// rules are in TrixMiniObjectives.h). Only candidates (the deck passed) ever gain chance.
namespace oudiro::Ai::Objectives {

// Every candidate gains `valueToAdd` times the number of cards of its suit in the current hand.
class ChangeSuitChanceOfHighestNumberOfCards : public MiniObjective {
public:
    int32_t valueToAdd = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// For each two-card suit of the candidates (only the led suit, when there is one) whose void risk
// is at most 99 and which holds a LowCard-band and a HighCard-band card: the suit's chances from
// `StartingValue` by `Modifier`, up to the contract's limit, danger cards excepted.
class IfLowSuitAndOneHighOneLowMiniObjective : public MiniObjective {
public:
    int32_t StartingValue = 0;
    int32_t Modifier = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// `card` gains `chanceToAdd`.
class IncreaseSpecificCardChanceObjective : public MiniObjective {
public:
    CardPtr card = NodeHelpers::UnsetCard();
    int32_t chanceToAdd = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// The chances of `suit` from `StartValue` by `Modifier`, up to the contract's limit, danger cards
// excepted; None changes nothing.
class IncreaseSpecificSuitChancesObjective : public MiniObjective {
public:
    Suit suit = Suit::None;
    int32_t StartValue = 0;
    int32_t Modifier = 0;
    // Authored but read by no operation.
    CardValue limit = CardValue::None;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

}  // namespace oudiro::Ai::Objectives

namespace oudiro::Ai::Objectives::MiniObjectives {

// Every candidate gains the amount of its band; MiddleCard candidates gain nothing.
class CardsChanceMiniObjective : public MiniObjective {
public:
    int32_t SafeCardsValue = 0;
    int32_t LowCardsValue = 0;
    int32_t HighCardValue = 0;
    int32_t WinningCardValue = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// As IncreaseSpecificSuitChancesObjective; None means each of the four suits.
class ModifySuitChanceFromBiggestToLowestObjective : public MiniObjective {
public:
    Suit suit = Suit::None;
    int32_t StartValue = 0;
    int32_t Modifier = 0;
    // Authored but read by no operation.
    CardValue Limit = CardValue::None;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// When some candidate is of `suit`: every card of the suit in the current hand that belongs to a
// run of consecutive values gains `ValueToAdd` (candidates only).
class ifConsecutiveCardsChangeChance : public MiniObjective {
public:
    Suit suit = Suit::None;
    int32_t ValueToAdd = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Before trick `MaxRound`, while the current hand holds `card` (and, with `starterOnly`, only when
// leading): every candidate of the card's suit gains `ValueToAdd`.
class IfContainsSpecificCardChangeSuitChance : public MiniObjective {
public:
    CardPtr card = NodeHelpers::UnsetCard();
    int32_t MaxRound = 0;
    int32_t ValueToAdd = 0;
    bool starterOnly = false;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// From trick `AffectiveAfterRound` on, unless void in the led suit: every candidate gains
// 100 - its risk in its suit.
class DecreaseAccourdingToRiskInSuitMiniObjective : public MiniObjective {
public:
    int32_t AffectiveAfterRound = 5;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// While `testCard` is out (not a candidate, not played), and the computer player is not the
// trick's last card nor void in the led suit: each danger card of the contract gains `ValueToAdd`.
class IfCardIsntPlayedDecreaseChanceOfCardsMiniObjective : public MiniObjective {
public:
    CardPtr testCard = NodeHelpers::UnsetCard();
    int32_t ValueToAdd = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// When leading or following suit: the non-danger candidates of every other suit of which no card
// remains out gain `ValueToAddPerCard`.
class IfNoRemainingCardsMiniObjective : public MiniObjective {
public:
    int32_t ValueToAddPerCard = -500;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

}  // namespace oudiro::Ai::Objectives::MiniObjectives
