#pragma once

#include <cstdint>

#include "ai/MiniObjective.h"

// Card-scoring rules of the Trix contract. Most compare against a comparison deck: the current
// hand (or the candidates), with the teammate's declared cards added in a team game.
namespace oudiro::Ai::Objectives {

// For each suit whose lowest comparison card (candidates and the teammate's declared cards) is
// lower than its lowest candidate: the suit's chances from `StartValue` by `Modifier`.
class IfNotBlockerCardMiniObjective : public MiniObjective {
public:
    int32_t StartValue = 0;
    int32_t Modifier = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

}  // namespace oudiro::Ai::Objectives

namespace oudiro::Ai::Objectives::MiniObjectives {

// For each suit, the lowest comparison card of the candidates gains `valueToAdd`.
class IfMinimumTrixCardAndLastChangeChance : public MiniObjective {
public:
    int32_t valueToAdd = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Every candidate above `MinValue` gains the number of comparison cards of its suit above it.
class TrixIfHasHigherCard : public MiniObjective {
public:
    CardValue MinValue = CardValue::None;
    // Authored but read by no operation.
    int32_t Multiplier = 1;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Every candidate below `MaxValue` gains the number of comparison cards of its suit below it.
class TrixIfHasLowerCard : public MiniObjective {
public:
    CardValue MaxValue = CardValue::None;
    // Authored but read by no operation.
    int32_t Multiplier = 1;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Every candidate of a suit whose two is among the comparison cards gains `ValueToAdd`.
class TrixIfHasTwoInSuit : public MiniObjective {
public:
    int32_t ValueToAdd = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// The highest card of each suit of the current hand gains `ValueToAdd` (when it is a candidate).
class TrixIfHighestCard : public MiniObjective {
public:
    int32_t ValueToAdd = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Every candidate gains `ValueToAdd` times the number of comparison cards of its suit below
// `cardValue`.
class TrixIncreaseChancesBasedOnNumberOfSmallCards : public MiniObjective {
public:
    int32_t ValueToAdd = 0;
    CardValue cardValue = CardValue::None;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// For each suit whose lowest comparison card is a two or a three: the suit's chances from
// `ValueToAdd` by `Modifier`, up to the queen.
class TrixIncreaseChancesIfContainsLowCards : public MiniObjective {
public:
    int32_t ValueToAdd = 0;
    int32_t Modifier = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// The jack of each suit among the comparison cards gains `Multiplier` times (11 - the value of
// the suit's lowest comparison card).
class TrixIncreaseJackBasedOnSmallestCard : public MiniObjective {
public:
    int32_t Multiplier = 1;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// For every card an opponent has declared: every candidate of its suit gains `ValueToAdd`.
class TrixSabotageOponents : public MiniObjective {
public:
    int32_t ValueToAdd = 1;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

}  // namespace oudiro::Ai::Objectives::MiniObjectives
