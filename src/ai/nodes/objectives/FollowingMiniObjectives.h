#pragma once

#include <cstdint>
#include <vector>

#include "ai/MiniObjective.h"

// Card-scoring rules for the computer player that follows in a trick: take it or stay under it,
// what to shed when void in the led suit, when to get rid of the contract's danger cards. "Void"
// means no candidate is of the led suit; the eating card is the highest led-suit card played to
// the trick so far, and the floor is the cards played to it.
namespace oudiro::Ai::Objectives {

// By the position flags (`Ender` alone: ender; both: not starter; `Mid` alone: mid; neither: any
// position), unless the dealt hand held an `ExceptCards` card or a danger card lies on the floor:
// every `cardsToFree` candidate gains `ChanceToAdd`.
class IfEnderAndShouldFreeACard : public MiniObjective {
public:
    std::vector<CardPtr> cardsToFree;
    std::vector<CardPtr> ExceptCards;
    int32_t ChanceToAdd = 0;
    bool Ender = false;
    bool Mid = false;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

}  // namespace oudiro::Ai::Objectives

namespace oudiro::Ai::Objectives::MiniObjectives {

// Following suit: the highest led-suit candidate below the eating card gains
// `TrueValueHighestCard`.
class AvoidEating : public MiniObjective {
public:
    int32_t TrueValueHighestCard = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Following suit from trick `EffectiveAfterNumberOfRounds` on, with a current hand averaging at
// least `AverageThreshhold`: the highest led-suit candidate below the eating card, or failing
// that the lowest one, gains `ValueToAddToEatingCards`.
class AvoidEatingIfAverageIsGreaterThanMiniObjective : public MiniObjective {
public:
    int32_t ValueToAddToEatingCards = 0;
    float AverageThreshhold = 0;
    int32_t EffectiveAfterNumberOfRounds = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Void: every candidate gains `StartValue` + `Multiplier` x (value - 2).
class EmptySuitMiniObjective : public MiniObjective {
public:
    int32_t StartValue = 0;
    int32_t Multiplier = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Ender following suit while a danger card is out: held danger cards lose `DecreaseDangerBy`, and
// then (hand of two suits or more) the other led-suit candidates that would win gain
// `IncreaseOtherBy`.
class IfCanEatAndHasDangerCards : public MiniObjective {
public:
    int32_t DecreaseDangerBy = 0;
    int32_t IncreaseOtherBy = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Following, with one of `groundCards` of the led suit on the floor: the held `cardsToPlay` card
// of the shortest suit gains `ValueToAdd` (less the teammate's risk share in a team game).
class IfContainsCardAndGroundContainsCardMiniObjective : public MiniObjective {
public:
    std::vector<CardPtr> cardsToPlay;
    std::vector<CardPtr> groundCards;
    int32_t ValueToAdd = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Void: every candidate of `suit` gains `valueToAddToSuitCards`, then every candidate gains
// `startValue` + `modifier` x (value - 2).
class IfCurrentSuitEmptyAddValueToSpecificSuitAndHighCards : public MiniObjective {
public:
    int32_t startValue = 0;
    int32_t modifier = 0;
    Suit suit = Suit::None;
    int32_t valueToAddToSuitCards = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Following suit with a danger card on the floor: every candidate gains its value times
// `AddToEatingCards` when it would win, else times `AddToNonEatingCards`.
class IfDangerCardOnGroundIncreaseChanceToNonEatingCards : public MiniObjective {
public:
    int32_t AddToEatingCards = 0;
    int32_t AddToNonEatingCards = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Void: the held danger card of the shortest suit gains `ValueToAdd` (less the teammate's risk
// share in a team game).
class IfDoesntHaveSuitAndHasSpecificCardsMiniObjective : public MiniObjective {
public:
    int32_t ValueToAdd = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Void: one-card suits from `AddToDirtySuit` by 10, two-card suits from `LowSuitStartValue` by
// `LowSuitModifier`, then every suit from `NormalStartValue` by `NormalModifier`.
class IfEmptySuitAndCanFreeCardsMiniObjective : public MiniObjective {
public:
    int32_t AddToDirtySuit = 0;
    int32_t LowSuitStartValue = 0;
    int32_t LowSuitModifier = 0;
    int32_t NormalStartValue = 0;
    int32_t NormalModifier = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Ender following suit who can take a clean trick while holding few and low cards of
// `pressureSuit`: the highest winning candidate up to `cardLimit` gains `ValueToAdd`.
class IfEnderAndCanEatToPressureSuit : public MiniObjective {
public:
    int32_t ValueToAdd = 0;
    Suit pressureSuit = Suit::None;
    CardValue pressureSuitLimit = CardValue::None;
    int32_t pressureSuitCount = 0;
    CardValue cardLimit = CardValue::Ace;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Ender following suit: with no card of `suit` on the floor the led suit gets chances from
// `startValuetoEat` by `modifierEat`; otherwise from `startValueToAvoid` by `modifierAvoid` up to
// the highest led-suit card on the floor.
class IfEnderAndFloorHasDangerSuitAvoidElseEat : public MiniObjective {
public:
    int32_t startValueToAvoid = 0;
    int32_t modifierAvoid = 0;
    int32_t startValuetoEat = 0;
    int32_t modifierEat = 0;
    Suit suit = Suit::None;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Ender whose every led-suit candidate would win (led suit `activeSuit`, or any for None): the
// highest of them that is neither forbidden nor a danger card gains `TrueValue`.
class IfEnderAndWillEat : public MiniObjective {
public:
    Suit activeSuit = Suit::None;
    int32_t TrueValue = 0;
    std::vector<CardPtr> ForbiddenCards;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Ender following `testingSuit`: every candidate below the highest `testingSuit` card on the floor
// gains `ValueToAdd` x its value; when none is below, the lowest candidate gains `ValueToAdd`.
class IfHasSuitPlayLessThanHighestCardMiniObjective : public MiniObjective {
public:
    Suit testingSuit = Suit::None;
    int32_t ValueToAdd = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Mid with one to three led-suit candidates: plays the suit down or up by its balance of low and
// high cards and, when balanced, by how the other suits of the hand look.
class IfMidAndHasSuitMiniObjective : public MiniObjective {
public:
    int32_t StartValue = 0;
    int32_t Modifier = 0;
    int32_t DangerValue = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Mid following `testSuit` without a danger candidate: every candidate above `cardLimit` gains
// `ValueToAdd`.
class IfMidPlayLessThanMiniObjective : public MiniObjective {
public:
    Suit testSuit = Suit::None;
    CardValue cardLimit = CardValue::None;
    int32_t ValueToAdd = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Ender following a dangerous `testSuit` while a danger card is out: the highest non-danger
// candidate that would win gains `ValueToAdd`.
class IfNotComfortableSuitEatToChangeSuitMiniObjective : public MiniObjective {
public:
    Suit testSuit = Suit::None;
    int32_t ValueToAdd = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Mid following a suit not in `DangerSuit` whose void risk is below `RiskThreshhold`: the led suit
// gets chances from `StartValue` by `Modifier`, up to the limit, danger cards excepted.
class IfNotRiskySuitAndHasHighCardsMiniObjective : public MiniObjective {
public:
    int32_t RiskThreshhold = 0;
    int32_t StartValue = 0;
    int32_t Modifier = 0;
    std::vector<Suit> DangerSuit;
    // Authored but read by no operation.
    CardValue Limit = CardValue::None;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Following while no declared card of the led suit can still drop in this trick: the led suit
// gets chances from `startValue` by `modifier`, up to the limit, danger cards excepted.
class IfSafeFromDeclaresMiniObjective : public MiniObjective {
public:
    int32_t startValue = 0;
    int32_t modifier = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Void: the candidates of each one-card suit whose card is above six gain `TrueValueDirty`.
class IfSuitIsEmptyAndHasDirtySuit : public MiniObjective {
public:
    int32_t TrueValueDirty = 0;
    // Authored but read by no operation.
    int32_t TrueValueWinning = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

}  // namespace oudiro::Ai::Objectives::MiniObjectives
