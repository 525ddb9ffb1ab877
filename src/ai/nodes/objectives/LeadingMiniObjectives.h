#pragma once

#include <cstdint>
#include <vector>

#include "ai/MiniObjective.h"
#include "ai/nodes/NodeHelpers.h"

// Card-scoring rules for the computer player that leads the trick: which suit to open and how
// high. Each of them changes nothing unless the computer player is starter.
namespace oudiro::Ai::Objectives {

// Every candidate gains minus its suit's void risk.
class DecreaseChanceByRiskObjective : public MiniObjective {
public:
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// While some danger card is still out, when `suit` has candidates and none of the WinningCard
// band: the suit's chances from `StartValue` by `Modifier`, up to the contract's limit.
class IfComfortableSuitPlayLessThan : public MiniObjective {
public:
    Suit suit = Suit::None;
    int32_t StartValue = 0;
    int32_t Modifier = 0;
    // Authored but read by no operation.
    CardValue lessThan = CardValue::None;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// When `card` is a candidate: the shortest other suit of the candidates gets chances from
// `StartValue` by `Modifier`, up to the contract's limit, danger cards excepted.
class IfContainsACardAndWantToLetGo : public MiniObjective {
public:
    CardPtr card = NodeHelpers::UnsetCard();
    int32_t StartValue = 50;
    int32_t Modifier = -5;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

}  // namespace oudiro::Ai::Objectives

namespace oudiro::Ai::Objectives::MiniObjectives {

// The candidates' suits, shortest first, get chances from a start that falls by `loopDecay` from
// suit to suit, each step `decayValue`, up to the contract's limit.
class ChangeChancesByMinimum : public MiniObjective {
public:
    int32_t firstIncreaseValue = 0;
    int32_t decayValue = 0;
    int32_t loopDecay = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Every candidate gains 100 minus its suit's void risk.
class IfStarterDecreaseChancesByRiskMiniObjective : public MiniObjective {
public:
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// `cardToPlay` gains `ValueToAdd` when every outstanding card of its suit is accounted for by the
// unplayed `RemainingCards` (and, in a team game, by what is known of the voids).
class IfContainsACardAndSpecificCardsRemainingMiniObjective : public MiniObjective {
public:
    CardPtr cardToPlay = NodeHelpers::UnsetCard();
    int32_t ValueToAdd = 0;
    CardList RemainingCards;
    void ModifyChances(AiController& ai, Deck& cards) const override;

private:
    // The test past the first two, kept out of line: most calls stop at those, and this one's
    // frame would cost them its setup.
    [[gnu::noinline]] void ModifyHeld(AiController& ai, Deck& cards) const;
};

// `card` gains `ChanceToAdd` when it is a candidate, some `eatingCard` is still out and at most
// two cards of its suit remain out.
class IfHasCardAndOnlyOneOrTwoRemaining : public MiniObjective {
public:
    CardPtr card = NodeHelpers::UnsetCard();
    CardList eatingCard;
    int32_t ChanceToAdd = 0;
    // Authored but read by no operation.
    int32_t RiskThreshold = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// From trick `roundTheshhold` on: the single candidate of a one-card suit gains `valueToAdd` when
// it is the suit's top card.
class DecreaseChancesOfTopCardsMiniObjective : public MiniObjective {
public:
    int32_t valueToAdd = 0;
    int32_t roundTheshhold = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// The highest candidate of each suit gains `ValueToAdd` when it is the suit's top card.
class DecreaseWinningCardsChanceMiniObjective : public MiniObjective {
public:
    int32_t ValueToAdd = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Team game: for every suit an opponent has led (once per opponent), its candidates gain
// `ValueToAdd`, a fifth of it from the eighth trick on.
class DecreaseEnemyPreferredSuitsMiniObjective : public MiniObjective {
public:
    int32_t ValueToAdd = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Team game: the candidates of the suits the teammate has led gain `ValueToAdd` (a fifth of it
// from the ninth trick on), except suits of held `DangerCards`, risky suits and `ExceptCards`.
class IfTeammatePreferredHasSuitMiniObjective : public MiniObjective {
public:
    CardList DangerCards;
    int32_t ValueToAdd = 0;
    CardList ExceptCards;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Team game: for every card the teammate has declared, the candidates of its suit gain
// `valueToDecrease`.
class IfTeammateDeclareDecreaseChanceSuitMiniObjective : public MiniObjective {
public:
    int32_t valueToDecrease = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// After trick `minRound`: the lowest candidate of each suit gains `valueToAdd` when no lower card
// of its suit is out.
class IfIsBottomCardIncreaseChance : public MiniObjective {
public:
    int32_t valueToAdd = 0;
    int32_t minRound = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Up to the seventh trick: each one-card suit whose card is not certain to take the trick gets
// chances from `DirtyTrueValue` by 1, up to the contract's limit.
class IfLowOrDirtySuit : public MiniObjective {
public:
    int32_t DirtyTrueValue = 0;
    // Authored but read by no operation.
    CardValue LowCardLimit = CardValue::None;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// When some `TestCards` card is a candidate: the suits (Hearts, Diamonds, Spades, Clubs) of no
// such candidate get chances from `StartValue` by `Modifier`, up to the limit, danger cards excepted.
class IfStarterAndContainsCardIncreaseOtherSuitChancesMiniObjective : public MiniObjective {
public:
    CardList TestCards;
    int32_t StartValue = 0;
    int32_t Modifier = 0;
    // Authored but read by no operation.
    CardValue Limit = CardValue::None;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// When some `DangerCards` card is a candidate: the other suits, shortest first, gain `StartValue`
// times k, k - 1, ... 1 (k suits), danger cards excepted.
class IfStarterAndHasDangerCardsMiniObjective : public MiniObjective {
public:
    CardList DangerCards;
    int32_t StartValue = 0;
    // Authored but read by no operation.
    int32_t Modifier = 0;
    CardValue Limit = CardValue::None;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Every suit but `DangerSuit` that nobody is certainly void in gets chances from `startValue` by
// `modifier`, up to the limit, danger cards excepted.
class IfStarterAndNotRiskyPlayHighCardExceptSuit : public MiniObjective {
public:
    Suit DangerSuit = Suit::None;
    int32_t startValue = 0;
    int32_t modifier = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// From trick `AffectiveAfterRound` on: every candidate certain to take the trick (risk 100) gains
// `ValueToAdd`.
class IfStarterDecreaseEatingCardsChance : public MiniObjective {
public:
    int32_t AffectiveAfterRound = 0;
    int32_t ValueToAdd = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// From trick `AffectiveAfterRound` on: every candidate with no lower card of its suit out gains
// `ValueToAdd`.
class IfStarterIncreaseChancesOfButtomCardsMiniObjective : public MiniObjective {
public:
    int32_t AffectiveAfterRound = 0;
    int32_t ValueToAdd = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// After trick `threshholdRound`: every suit gets chances from `startValue` by `modifier`, up to
// the limit, danger cards excepted.
class IfStarterRoundGreaterPlayLowCards : public MiniObjective {
public:
    int32_t threshholdRound = 0;
    int32_t startValue = 0;
    int32_t modifier = 0;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// Every suit not in `dontIncludeSuits` gets chances from `StartValue` by `Modifier` - 1, up to
// `Limit`.
class ModifyChancesAccourdingToTimesPlayedMiniObjective : public MiniObjective {
public:
    std::vector<Suit> dontIncludeSuits;
    int32_t StartValue = 0;
    int32_t Modifier = 0;
    CardValue Limit = CardValue::None;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

// `pressureSuit` gets chances from `StartValue` by `Modifier`, up to the limit, danger cards
// excepted, unless it has no candidates, a held `DangerCards` card sits in a short suit (three
// candidates or fewer), or every `CheckIfAlreadyPlayed` card is played.
class PressureASuitMiniObjective : public MiniObjective {
public:
    Suit pressureSuit = Suit::None;
    CardList DangerCards;
    CardList CheckIfAlreadyPlayed;
    int32_t StartValue = 0;
    int32_t Modifier = 0;
    // Authored but read by no operation.
    CardValue limit = CardValue::None;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

}  // namespace oudiro::Ai::Objectives::MiniObjectives
