/*
 * Changes the chances of candidate cards by the state of the current trick: the AI's seat, the led
 * suit, the cards on the floor and the danger cards of the chosen contract. Each rule first leaves
 * if its situation does not apply, then raises or lowers single cards or whole suits. Chances are
 * changed in `cards`, the candidates, while `ai.currentDeck` and `ai.deck` are just read, so a
 * test on the hand and a test on the candidates can differ. The helpers in the unnamed namespace
 * hold the checks and the teammate adjustment that several rules share.
 */
#include "ai/nodes/objectives/FollowingMiniObjectives.h"

#include <algorithm>

#include "ai/AiController.h"
#include "ai/Round.h"
#include "ai/assets/RuleAssetRegistry.h"
#include "ai/nodes/NodeHelpers.h"
#include "ai/nodes/RuleNodeFamilies.h"

namespace oudiro::Ai::Objectives {

void IfEnderAndShouldFreeACard::ModifyChances(AiController& ai, Deck& cards) const {
    // The two flags choose the seat together: `Ender` alone asks for the ender, `Mid` alone for a
    // middle seat, and both for any seat but the starter. With neither set the seat is not tested,
    // so a starter passes too.
    if (Ender && !Mid && !ai.isEnder()) return;
    if (Ender && Mid && ai.isStarter()) return;
    if (!Ender && Mid && !ai.isMid()) return;
    // The exceptions are looked up in `ai.deck` but the cards to free among the candidates, so an
    // exception can block the rule without being a candidate itself.
    if (ai.deck.ContainsCards(ExceptCards) || !cards.ContainsCards(cardsToFree)) return;
    if (NodeHelpers::AnyIn(ai.cardsOnFloor(), ai.domain.DangerousCards)) return;
    // One listed card among the candidates was enough to get here, yet the whole list is passed
    // on.
    for (const CardPtr& card : cardsToFree) cards.ModifyCardChance(*card, ChanceToAdd);
}

}  // namespace oudiro::Ai::Objectives

namespace oudiro::Ai::Objectives::MiniObjectives {

using NodeHelpers::HasLedSuitCandidate;
using NodeHelpers::IsVoid;

namespace {

// Dereferences the round's eating card without a null test, so a card must already be eating. The
// rules below call it only after a seat test has ruled out the starter.
const Card& EatingCard(const AiController& ai) {
    return *ai.RoundData->CurrentlyEatingCard;
}

// The led-suit candidates (a led suit of None has none).
const CardList& LedCandidates(const AiController& ai, const Deck& cards) {
    return cards.SuitCards(ai.CurrentPlayedSuit());
}

// Following and void in the led suit (a follower always has a led suit).
bool FollowingVoid(const AiController& ai, const Deck& cards) {
    return !ai.isStarter() && IsVoid(ai, cards);
}

// The chosen card gains `valueToAdd`, in a team game first less the share of the teammate's risk.
void AddWithTeammateRisk(AiController& ai, Deck& cards, const Card& card, int32_t valueToAdd) {
    if (ai.teammateEnabled) {
        // The risk is asked for the card that is eating now, not for `card`, so it does not depend
        // on which card the rule chose.
        const float risk = ai.memory.WillHurtTeammate(EatingCard(ai));
        cards.ModifyCardChance(card, NodeHelpers::TeammateRiskTerm(risk, valueToAdd));
    }
    cards.ModifyCardChance(card, valueToAdd);
}

}  // namespace

void AvoidEating::ModifyChances(AiController& ai, Deck& cards) const {
    if (ai.isStarter() || !HasLedSuitCandidate(ai, cards)) return;
    // The highest candidate below the eating card, from the suit's ascending list.
    const Card& eating = EatingCard(ai);
    const CardPtr* below = nullptr;
    // Each lower card overwrites the one before, so the last match is the highest: against an
    // eating 9, candidates 3, 7 and 11 leave the 7. When no candidate is lower, the pointer stays
    // null and nothing is added.
    for (const CardPtr& card : cards.SuitCards(eating.suit))
        if (card->value < eating.value) below = &card;
    if (below != nullptr) cards.ModifyOwnCardChance(*below, TrueValueHighestCard);
}

void AvoidEatingIfAverageIsGreaterThanMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    // The round equal to `EffectiveAfterNumberOfRounds` already counts, since just smaller round
    // numbers leave here.
    if (ai.isStarter() || ai.RoundData->roundNumber < EffectiveAfterNumberOfRounds || IsVoid(ai, cards))
        return;
    // The average is taken over `ai.currentDeck`, not over the candidates, and a value exactly at
    // the threshold lets the rule go on.
    if (ai.currentDeck.GetAverage() < AverageThreshhold) return;
    // Despite the field's name, the amount goes to the one card that `GetHighestCardLowerThan`
    // picks for the eating card.
    cards.ModifyCardChance(*cards.GetHighestCardLowerThan(EatingCard(ai)), ValueToAddToEatingCards);
}

void EmptySuitMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    // For a follower who cannot follow suit any candidate may go, so the change below covers the
    // whole candidate deck instead of one suit.
    if (!FollowingVoid(ai, cards)) return;
    cards.ChangeChances(StartValue, Multiplier, CardValue::Ace, nullptr);
}

void IfCanEatAndHasDangerCards::ModifyChances(AiController& ai, Deck& cards) const {
    const CardList& dangers = ai.domain.DangerousCards;
    if (!ai.isEnder() || NodeHelpers::AllPlayed(ai.memory, dangers) || !HasLedSuitCandidate(ai, cards))
        return;
    // Remembers whether a danger card is among the candidates; if none is, the rule ends without
    // raising other cards.
    bool decreased = false;
    for (const CardPtr& danger : dangers) {
        if (!cards.ContainsCard(*danger)) continue;
        // The authored amount is negated here, so a `DecreaseDangerBy` of 20 lowers the chance by
        // 20.
        cards.ModifyCardChance(*danger, NodeHelpers::Negate(DecreaseDangerBy));
        decreased = true;
    }
    if (!decreased) return;
    const auto suitsHeld = std::count_if(std::begin(RealSuits), std::end(RealSuits),
                                         [&](Suit suit) { return ai.currentDeck.HasSuitCards(suit); });
    // The decreases above stay in force on this return: when `ai.currentDeck` has a single suit
    // left, danger cards are lowered but no other card is raised.
    if (suitsHeld < 2) return;
    // Danger cards are left out so that this raise does not work against the decrease they have
    // just received.
    for (const CardPtr& card : LedCandidates(ai, cards))
        if (!ai.domain.IsDangerCards(*card) && ai.WillEat(*card))
            cards.ModifyOwnCardChance(card, IncreaseOtherBy);
}

void IfContainsCardAndGroundContainsCardMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    if (ai.isStarter()) return;
    const CardList held = NodeHelpers::HeldCards(cards, cardsToPlay);
    if (held.empty()) return;
    const Suit led = ai.CurrentPlayedSuit();
    // A listed ground card counts only when it is of the led suit; the same card thrown in from
    // another suit does not trigger the rule.
    const bool groundCardDown = std::any_of(groundCards.begin(), groundCards.end(), [&](const CardPtr& card) {
        return card->suit == led && ai.cardsOnFloor().ContainsCard(*card);
    });
    if (!groundCardDown) return;
    // A single card gains, picked from `held`, which the return above guarantees is not empty.
    AddWithTeammateRisk(ai, cards, *NodeHelpers::FewestCandidatesOfSuit(cards, held), ValueToAdd);
}

void IfCurrentSuitEmptyAddValueToSpecificSuitAndHighCards::ModifyChances(AiController& ai,
                                                                         Deck& cards) const {
    if (!FollowingVoid(ai, cards)) return;
    // Cards of `suit` go through both steps: first the flat amount for their suit, then the change
    // over the whole candidate deck.
    cards.IncreaseChancesOfSuit(suit, valueToAddToSuitCards);
    cards.ChangeChances(startValue, modifier, CardValue::Ace, nullptr);
}

void IfDangerCardOnGroundIncreaseChanceToNonEatingCards::ModifyChances(AiController& ai, Deck& cards) const {
    if (ai.isStarter() || !HasLedSuitCandidate(ai, cards)) return;
    if (!NodeHelpers::AnyIn(ai.cardsOnFloor(), ai.domain.DangerousCards)) return;
    const CardList& candidates = cards.cards;
    for (const CardPtr& card : candidates) {
        // The amount is multiplied by the card's value: with `AddToNonEatingCards` 2, a non-eating
        // 5 gains 10 and a non-eating 9 gains 18. A positive amount therefore favours throwing the
        // higher of two cards that do not eat.
        const int32_t perValue = ai.WillEat(*card) ? AddToEatingCards : AddToNonEatingCards;
        cards.ModifyOwnCardChance(card, WrapMul(perValue, NodeHelpers::Value(card->value)));
    }
}

void IfDoesntHaveSuitAndHasSpecificCardsMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    if (!FollowingVoid(ai, cards)) return;
    // Chooses its card as the ground-card rule above does, but from the contract's danger cards,
    // and the trigger is a void in the led suit.
    const CardList held = NodeHelpers::HeldCards(cards, ai.domain.DangerousCards);
    if (held.empty()) return;
    AddWithTeammateRisk(ai, cards, *NodeHelpers::FewestCandidatesOfSuit(cards, held), ValueToAdd);
}

void IfEmptySuitAndCanFreeCardsMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    if (!FollowingVoid(ai, cards)) return;
    for (Suit suit : cards.GetDirtySuits())
        cards.ChangeSuitChances(suit, AddToDirtySuit, 10, CardValue::Ace, nullptr);
    for (Suit suit : cards.GetLowSuits())
        cards.ChangeSuitChances(suit, LowSuitStartValue, LowSuitModifier, CardValue::Ace, nullptr);
    // This loop leaves no real suit out, so one-card and two-card suits receive the normal change
    // on top of their own from the loops above.
    for (Suit suit : RealSuits)
        cards.ChangeSuitChances(suit, NormalStartValue, NormalModifier, CardValue::Ace, nullptr);
}

void IfEnderAndCanEatToPressureSuit::ModifyChances(AiController& ai, Deck& cards) const {
    const CardList& dangers = ai.domain.DangerousCards;
    if (!ai.isEnder() || !HasLedSuitCandidate(ai, cards)) return;
    if (NodeHelpers::AllPlayed(ai.memory, dangers)) return;
    // The eating cards are copied into a list of their own, so the sort further down does not
    // disturb the order of the candidates.
    CardList winners;
    for (const CardPtr& card : cards.cards)
        if (ai.WillEat(*card)) winners.push_back(card);
    if (winners.empty()) return;
    if (NodeHelpers::AnyIn(ai.cardsOnFloor(), dangers)) return;
    const Suit led = ai.CurrentPlayedSuit();
    // One danger card of the led suit among the eating cards stops the whole rule, even if other
    // cards could eat.
    for (const CardPtr& card : winners)
        if (card->suit == led && ai.domain.IsDangerCards(*card)) return;
    // The pressure suit is read from `ai.currentDeck` and must be both long and low. With
    // `pressureSuitCount` 2 and `pressureSuitLimit` 10, a suit of 3, 6 and 9 passes, 3 and 6 is
    // too short, and 3, 6 and 10 is too high.
    const CardList& pressure = ai.currentDeck.SuitCards(pressureSuit);
    if (static_cast<int32_t>(pressure.size()) <= pressureSuitCount) return;
    for (const CardPtr& card : pressure)
        if (card->value >= pressureSuitLimit) return;
    // Highest first, so the loop below finds the strongest eating card that is not above
    // `cardLimit`: from 7, 12 and 10 with a limit of 11, the 12 is passed over and the 10 gains.
    // If they all exceed the limit, nothing is added.
    std::stable_sort(winners.begin(), winners.end(),
                     [](const CardPtr& a, const CardPtr& b) { return a->value > b->value; });
    for (const CardPtr& card : winners) {
        if (card->value <= cardLimit) {
            cards.ModifyOwnCardChance(card, ValueToAdd);
            return;
        }
    }
}

void IfEnderAndFloorHasDangerSuitAvoidElseEat::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isEnder() || !HasLedSuitCandidate(ai, cards)) return;
    const Suit led = ai.CurrentPlayedSuit();
    const Deck& floor = ai.cardsOnFloor();
    // The choice hangs on whether `suit` lies on the floor, whichever suit was led. The cards that
    // change are those of the led suit in both cases.
    if (floor.SuitCardsCount(suit) == 0) {
        cards.ChangeSuitChances(led, startValuetoEat, modifierEat, CardValue::Ace, nullptr);
        return;
    }
    // When avoiding, the limit is the highest led-suit card on the floor instead of the ace.
    const CardValue top = floor.GetHighestSuitCard(led)->value;
    cards.ChangeSuitChances(led, startValueToAvoid, modifierAvoid, top, nullptr);
}

void IfEnderAndWillEat::ModifyChances(AiController& ai, Deck& cards) const {
    const Suit led = ai.CurrentPlayedSuit();
    // An `activeSuit` of `None` accepts any led suit; otherwise the led suit must match it.
    if (!ai.isEnder() || (activeSuit != Suit::None && activeSuit != led)) return;
    // The seat and candidate tests come first because `EatingCard` needs a card on the floor. The
    // rule is for a player who has no candidate lower than the eating card.
    if (!HasLedSuitCandidate(ai, cards) || cards.ContainsLessThan(EatingCard(ai))) return;
    const CardList& ledCards = LedCandidates(ai, cards);
    // Goes from the highest led-suit card down and stops at the first allowed one, so at most one
    // card gains: from 4, 9 and 13 with the 13 forbidden, the 9 does.
    for (auto it = ledCards.rbegin(); it != ledCards.rend(); ++it) {
        if (Contains(ForbiddenCards, **it) || ai.domain.IsDangerCards(**it)) continue;
        cards.ModifyOwnCardChance(*it, TrueValue);
        return;
    }
}

void IfHasSuitPlayLessThanHighestCardMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    if (ai.isMid() || ai.CurrentPlayedSuit() != testingSuit || IsVoid(ai, cards)) return;
    const CardValue highest = ai.cardsOnFloor().GetHighestSuitCard(testingSuit)->value;
    bool anyBelow = false;
    for (const CardPtr& card : LedCandidates(ai, cards)) {
        if (card->value >= highest) continue;
        // Higher cards gain more as long as they stay under the floor's highest: with `ValueToAdd`
        // 3, a floor high of 10 and candidates 4, 8 and 12, the 4 gains 12, the 8 gains 24 and the
        // 12 nothing.
        cards.ModifyOwnCardChance(card, WrapMul(ValueToAdd, NodeHelpers::Value(card->value)));
        anyBelow = true;
    }
    // With no card to go under, the lowest of the suit gets the plain amount, not multiplied by
    // its value. The void test at the top ensures there is such a card, since the led suit equals
    // `testingSuit` here.
    if (!anyBelow) cards.ModifyCardChance(*cards.GetLowestSuitCard(testingSuit), ValueToAdd);
}

// Compares low with high cards in a led suit of one to three candidates. More low cards end the
// rule, more high cards change the led suit at once, and a tie is settled by a balance over the
// other three suits.
void IfMidAndHasSuitMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isMid()) return;
    const Suit led = ai.CurrentPlayedSuit();
    const CardList& ledCards = LedCandidates(ai, cards);
    if (ledCards.empty() || ledCards.size() > 3) return;
    int32_t lo = 0;
    int32_t hi = 0;
    // Cards in the middle band count for neither side, so a suit of middle cards alone ends as a
    // tie of 0 to 0.
    for (const CardPtr& card : ledCards) {
        if (card->IsSafeCard() || card->IsLowCard()) ++lo;
        if (card->IsHighCard() || card->IsWinningCard()) ++hi;
    }
    if (hi < lo) return;
    const CardList* dangers = &ai.domain.DangerousCards;
    if (hi > lo) {
        // The limit is raised to the eating card's value when that is higher than the contract's
        // own limit for the suit.
        const CardValue limit = std::max(ai.domain.GetLimit(led), EatingCard(ai).value);
        cards.ChangeSuitChances(led, StartValue, Modifier, limit, dangers);
        return;
    }
    const int32_t once = DangerValue;
    const int32_t twice = WrapMul(2, DangerValue);
    // Negative terms speak for changing the led suit, positive ones against. With `DangerValue`
    // 10, an empty suit played once gives -20, a single card with a suit risk of 30 and a tarneeb
    // risk of 40 gives -10 and -10, and a longer suit topped by a 13 gives +10. The sum is -30, so
    // the led suit is changed.
    int32_t b = 0;
    for (Suit suit : RealSuits) {
        if (suit == led) continue;
        const CardList& held = ai.currentDeck.SuitCards(suit);
        if (held.empty()) {
            b = WrapAdd(b, NodeHelpers::Negate(ai.memory.TimesSuitPlayed(suit) < 2 ? twice : once));
        } else if (held.size() == 1) {
            // A single card adds two terms, one for the risk of that card in its suit and one for
            // the tarneeb risk. They can cancel out: -10 for a low first risk and +20 for a full
            // second one leave +10.
            b = WrapAdd(b,
                        ai.memory.RiskInSuit(suit, *held.front()) < 50 ? NodeHelpers::Negate(once) : twice);
            b = WrapAdd(b, ai.memory.RiskOfTarneeb(suit) == 100 ? twice : NodeHelpers::Negate(once));
        } else {
            // The list is ascending, so `back()` is the highest card; a longer suit counts as
            // harmless only when all of it is below eight.
            b = WrapAdd(b, held.back()->value < CardValue::Eight ? NodeHelpers::Negate(twice) : once);
        }
    }
    // A balance of exactly 0 changes nothing. The limit here is the contract's own, without the
    // eating card that the branch for more high cards takes into account.
    if (b < 0) cards.ChangeSuitChances(led, StartValue, Modifier, ai.domain.GetLimit(led), dangers);
}

void IfMidPlayLessThanMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isMid() || ai.CurrentPlayedSuit() != testSuit) return;
    // A danger card among the candidates ends the rule, whichever suit it belongs to.
    if (cards.ContainsCards(ai.domain.DangerousCards) || IsVoid(ai, cards)) return;
    const CardList& candidates = cards.cards;
    // The amount goes to the cards above `cardLimit`, not to one equal to it: with a limit of 8, a
    // 7 and an 8 stay as they are and a 9 gains.
    for (const CardPtr& card : candidates)
        if (card->value > cardLimit) cards.ModifyOwnCardChance(card, ValueToAdd);
}

void IfNotComfortableSuitEatToChangeSuitMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isEnder()) return;
    if (NodeHelpers::AllPlayed(ai.memory, ai.domain.DangerousCards)) return;
    if (ai.CurrentPlayedSuit() != testSuit || !cards.IsDangerous(testSuit)) return;
    const CardList& ofSuit = cards.SuitCards(testSuit);
    // Searches from the highest card down and gives the amount to the first one that eats and is
    // not a danger card. No void test is needed, because with an empty suit the loop does not run.
    for (auto it = ofSuit.rbegin(); it != ofSuit.rend(); ++it) {
        if (ai.domain.IsDangerCards(**it) || !ai.WillEat(**it)) continue;
        cards.ModifyOwnCardChance(*it, ValueToAdd);
        return;
    }
}

void IfNotRiskySuitAndHasHighCardsMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isMid() || !HasLedSuitCandidate(ai, cards)) return;
    const Suit led = ai.CurrentPlayedSuit();
    // A risk exactly at `RiskThreshhold` already ends the rule, as does a led suit listed in
    // `DangerSuit`.
    if (NodeHelpers::ContainsSuit(DangerSuit, led) || ai.memory.RiskOfTarneeb(led) >= RiskThreshhold) return;
    cards.ChangeSuitChances(led, StartValue, Modifier, ai.domain.GetLimit(led), ai.domain.DangerBits());
}

void IfSafeFromDeclaresMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    // Only the starter is ruled out, so a middle player and the ender are treated alike, unlike in
    // the rule above.
    if (ai.isStarter()) return;
    const Suit led = ai.CurrentPlayedSuit();
    if (!ai.memory.IsSafeFromDeclares(led)) return;
    cards.ChangeSuitChances(led, startValue, modifier, ai.domain.GetLimit(led), ai.domain.DangerBits());
}

void IfSuitIsEmptyAndHasDirtySuit::ModifyChances(AiController& ai, Deck& cards) const {
    if (!FollowingVoid(ai, cards)) return;
    for (Suit dirty : cards.GetDirtySuits())
        if (cards.SuitCards(dirty).front()->value > CardValue::Six)
            cards.IncreaseChancesOfSuit(dirty, TrueValueDirty);
}

}  // namespace oudiro::Ai::Objectives::MiniObjectives

namespace oudiro {

// The aliases only shorten the member pointers; the string given to `Register` stays the full
// class name.
void RegisterFollowingMiniObjectives(RuleAssetRegistry& registry) {
    using namespace Ai::Objectives;
    using namespace Ai::Objectives::MiniObjectives;
    registry.Register<IfEnderAndShouldFreeACard>("IfEnderAndShouldFreeACard")
        .Field("cardsToFree", &IfEnderAndShouldFreeACard::cardsToFree)
        .Field("ExceptCards", &IfEnderAndShouldFreeACard::ExceptCards)
        .Field("ChanceToAdd", &IfEnderAndShouldFreeACard::ChanceToAdd)
        .Field("Ender", &IfEnderAndShouldFreeACard::Ender)
        .Field("Mid", &IfEnderAndShouldFreeACard::Mid);
    registry.Register<AvoidEating>("AvoidEating")
        .Field("TrueValueHighestCard", &AvoidEating::TrueValueHighestCard);
    using AvoidByAverage = AvoidEatingIfAverageIsGreaterThanMiniObjective;
    registry.Register<AvoidByAverage>("AvoidEatingIfAverageIsGreaterThanMiniObjective")
        .Field("ValueToAddToEatingCards", &AvoidByAverage::ValueToAddToEatingCards)
        .Field("AverageThreshhold", &AvoidByAverage::AverageThreshhold)
        .Field("EffectiveAfterNumberOfRounds", &AvoidByAverage::EffectiveAfterNumberOfRounds);
    registry.Register<EmptySuitMiniObjective>("EmptySuitMiniObjective")
        .Field("StartValue", &EmptySuitMiniObjective::StartValue)
        .Field("Multiplier", &EmptySuitMiniObjective::Multiplier);
    registry.Register<IfCanEatAndHasDangerCards>("IfCanEatAndHasDangerCards")
        .Field("DecreaseDangerBy", &IfCanEatAndHasDangerCards::DecreaseDangerBy)
        .Field("IncreaseOtherBy", &IfCanEatAndHasDangerCards::IncreaseOtherBy);
    using GroundCard = IfContainsCardAndGroundContainsCardMiniObjective;
    registry.Register<GroundCard>("IfContainsCardAndGroundContainsCardMiniObjective")
        .Field("cardsToPlay", &GroundCard::cardsToPlay)
        .Field("groundCards", &GroundCard::groundCards)
        .Field("ValueToAdd", &GroundCard::ValueToAdd);
    using VoidSuitAndHigh = IfCurrentSuitEmptyAddValueToSpecificSuitAndHighCards;
    registry.Register<VoidSuitAndHigh>("IfCurrentSuitEmptyAddValueToSpecificSuitAndHighCards")
        .Field("startValue", &VoidSuitAndHigh::startValue)
        .Field("modifier", &VoidSuitAndHigh::modifier)
        .Field("suit", &VoidSuitAndHigh::suit)
        .Field("valueToAddToSuitCards", &VoidSuitAndHigh::valueToAddToSuitCards);
    using DangerOnGround = IfDangerCardOnGroundIncreaseChanceToNonEatingCards;
    registry.Register<DangerOnGround>("IfDangerCardOnGroundIncreaseChanceToNonEatingCards")
        .Field("AddToEatingCards", &DangerOnGround::AddToEatingCards)
        .Field("AddToNonEatingCards", &DangerOnGround::AddToNonEatingCards);
    using VoidWithDanger = IfDoesntHaveSuitAndHasSpecificCardsMiniObjective;
    registry.Register<VoidWithDanger>("IfDoesntHaveSuitAndHasSpecificCardsMiniObjective")
        .Field("ValueToAdd", &VoidWithDanger::ValueToAdd);
    using FreeCards = IfEmptySuitAndCanFreeCardsMiniObjective;
    registry.Register<FreeCards>("IfEmptySuitAndCanFreeCardsMiniObjective")
        .Field("AddToDirtySuit", &FreeCards::AddToDirtySuit)
        .Field("LowSuitStartValue", &FreeCards::LowSuitStartValue)
        .Field("LowSuitModifier", &FreeCards::LowSuitModifier)
        .Field("NormalStartValue", &FreeCards::NormalStartValue)
        .Field("NormalModifier", &FreeCards::NormalModifier);
    using Pressure = IfEnderAndCanEatToPressureSuit;
    registry.Register<Pressure>("IfEnderAndCanEatToPressureSuit")
        .Field("ValueToAdd", &Pressure::ValueToAdd)
        .Field("pressureSuit", &Pressure::pressureSuit)
        .Field("pressureSuitLimit", &Pressure::pressureSuitLimit)
        .Field("pressureSuitCount", &Pressure::pressureSuitCount)
        .Field("cardLimit", &Pressure::cardLimit);
    using AvoidElseEat = IfEnderAndFloorHasDangerSuitAvoidElseEat;
    // `suit` must be a real suit because the rule counts it on the floor. `activeSuit` in the next
    // entry carries no such rule, since `None` has a meaning there.
    registry.Register<AvoidElseEat>("IfEnderAndFloorHasDangerSuitAvoidElseEat")
        .Field("startValueToAvoid", &AvoidElseEat::startValueToAvoid)
        .Field("modifierAvoid", &AvoidElseEat::modifierAvoid)
        .Field("startValuetoEat", &AvoidElseEat::startValuetoEat)
        .Field("modifierEat", &AvoidElseEat::modifierEat)
        .Field("suit", &AvoidElseEat::suit, FieldRule::RealSuit);
    registry.Register<IfEnderAndWillEat>("IfEnderAndWillEat")
        .Field("activeSuit", &IfEnderAndWillEat::activeSuit)
        .Field("TrueValue", &IfEnderAndWillEat::TrueValue)
        .Field("ForbiddenCards", &IfEnderAndWillEat::ForbiddenCards);
    using LessThanHighest = IfHasSuitPlayLessThanHighestCardMiniObjective;
    registry.Register<LessThanHighest>("IfHasSuitPlayLessThanHighestCardMiniObjective")
        .Field("testingSuit", &LessThanHighest::testingSuit)
        .Field("ValueToAdd", &LessThanHighest::ValueToAdd);
    registry.Register<IfMidAndHasSuitMiniObjective>("IfMidAndHasSuitMiniObjective")
        .Field("StartValue", &IfMidAndHasSuitMiniObjective::StartValue)
        .Field("Modifier", &IfMidAndHasSuitMiniObjective::Modifier)
        .Field("DangerValue", &IfMidAndHasSuitMiniObjective::DangerValue);
    registry.Register<IfMidPlayLessThanMiniObjective>("IfMidPlayLessThanMiniObjective")
        .Field("testSuit", &IfMidPlayLessThanMiniObjective::testSuit)
        .Field("cardLimit", &IfMidPlayLessThanMiniObjective::cardLimit)
        .Field("ValueToAdd", &IfMidPlayLessThanMiniObjective::ValueToAdd);
    using EatToChange = IfNotComfortableSuitEatToChangeSuitMiniObjective;
    registry.Register<EatToChange>("IfNotComfortableSuitEatToChangeSuitMiniObjective")
        .Field("testSuit", &EatToChange::testSuit)
        .Field("ValueToAdd", &EatToChange::ValueToAdd);
    using NotRiskyHigh = IfNotRiskySuitAndHasHighCardsMiniObjective;
    registry.Register<NotRiskyHigh>("IfNotRiskySuitAndHasHighCardsMiniObjective")
        .Field("RiskThreshhold", &NotRiskyHigh::RiskThreshhold)
        .Field("StartValue", &NotRiskyHigh::StartValue)
        .Field("Modifier", &NotRiskyHigh::Modifier)
        .Field("DangerSuit", &NotRiskyHigh::DangerSuit)
        .Field("Limit", &NotRiskyHigh::Limit);
    registry.Register<IfSafeFromDeclaresMiniObjective>("IfSafeFromDeclaresMiniObjective")
        .Field("startValue", &IfSafeFromDeclaresMiniObjective::startValue)
        .Field("modifier", &IfSafeFromDeclaresMiniObjective::modifier);
    registry.Register<IfSuitIsEmptyAndHasDirtySuit>("IfSuitIsEmptyAndHasDirtySuit")
        .Field("TrueValueDirty", &IfSuitIsEmptyAndHasDirtySuit::TrueValueDirty)
        .Field("TrueValueWinning", &IfSuitIsEmptyAndHasDirtySuit::TrueValueWinning);
}

}  // namespace oudiro
