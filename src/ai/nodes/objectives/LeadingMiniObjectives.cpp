/*
 * Scores the candidates for opening a trick. Each rule first returns unless the computer player is
 * starter, then tests its condition against the candidates, the round memory and the contract in
 * `ai.domain`, and finally adds to the candidates' chances; no card is chosen here. Rules that
 * score several suits mostly gather the amounts in a SuitChanceChanges and write them with one
 * ApplyTo, while rules for one card or one suit call the deck directly. The rules keep no state
 * between calls, since their results lie in the deck passed in. The registration at the end ties
 * each rule and its authored fields to the names used for them in data.
 */
#include "ai/nodes/objectives/LeadingMiniObjectives.h"

#include <algorithm>

#include "ai/AiController.h"
#include "ai/Round.h"
#include "ai/assets/RuleAssetRegistry.h"
#include "ai/nodes/RuleNodeFamilies.h"

namespace oudiro::Ai::Objectives {

void DecreaseChanceByRiskObjective::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isStarter()) return;
    NodeHelpers::SuitChanceChanges changes;
    // A suit with void risk 30 puts -30 on each of its candidates, and a suit with risk 0 stays as
    // it was.
    for (Suit suit : RealSuits) changes.Increase(suit, NodeHelpers::Negate(ai.memory.RiskOfTarneeb(suit)));
    // With null in place of the contract's domain no card is exempt, so danger cards take the
    // change as well.
    changes.ApplyTo(cards, nullptr);
}

void IfComfortableSuitPlayLessThan::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isStarter()) return;
    // The rule matters only while a danger card can still fall; once all of them are played it
    // leaves the chances alone for the rest of the round.
    if (NodeHelpers::AllPlayed(ai.memory, ai.domain.DangerousCards)) return;
    // A single WinningCard-band candidate rules out the whole suit, not just that card.
    if (cards.SuitCardsCount(suit) == 0 || cards.ContainsWinningCard(suit)) return;
    cards.ChangeSuitChances(suit, StartValue, Modifier, ai.domain.GetLimit(suit), nullptr);
}

void IfContainsACardAndWantToLetGo::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isStarter() || !cards.ContainsCard(*card)) return;
    // The suit of `card` itself is left out of the search, so the card never gains from its own
    // rule.
    const Suit shortest = cards.GetLowestSuitOtherThan(card->suit);
    // None means there is no other suit to score; going on would ask the contract for the limit of
    // Suit::None.
    if (shortest == Suit::None) return;
    // DangerBits exempts the danger cards in a direct call to the deck, as passing `&ai.domain`
    // does in ApplyTo.
    cards.ChangeSuitChances(shortest, StartValue, Modifier, ai.domain.GetLimit(shortest),
                            ai.domain.DangerBits());
}

}  // namespace oudiro::Ai::Objectives

namespace oudiro::Ai::Objectives::MiniObjectives {

namespace {

// Tricks count from 1. Rules that return on `< N` already act in trick N, those that return on `<=
// N` act from the next one: with N = 5, tricks 5 and 6.
int32_t RoundNumber(const AiController& ai) {
    return ai.RoundData->roundNumber;
}

}  // namespace

void ChangeChancesByMinimum::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isStarter()) return;
    int32_t start = firstIncreaseValue;
    NodeHelpers::SuitChanceChanges changes;
    // The empty list excludes no suit, so all suits of the candidates take part.
    for (Suit suit : NodeHelpers::SuitsByMinimumCount(cards, {})) {
        // The change is recorded before the start falls, so the shortest suit gets
        // `firstIncreaseValue` undiminished. With 30 and a `loopDecay` of 10, three suits start at
        // 30, 20 and 10.
        changes.Change(suit, start, decayValue, ai.domain.GetLimit(suit));
        // Both values are authored and unbounded here, and a plain signed subtraction that
        // overflowed would be undefined behaviour. A negative `loopDecay` makes the start rise
        // from suit to suit.
        start = WrapAdd(start, NodeHelpers::Negate(loopDecay));
    }
    changes.ApplyTo(cards, nullptr);
}

void IfStarterDecreaseChancesByRiskMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isStarter()) return;
    NodeHelpers::SuitChanceChanges changes;
    // Risk 30 gives 70 here and -30 in DecreaseChanceByRiskObjective. The gaps between candidates
    // come out the same; what differs is the constant 100, which counts when other amounts reach
    // only some of the cards.
    for (Suit suit : RealSuits) changes.Increase(suit, 100 - ai.memory.RiskOfTarneeb(suit));
    changes.ApplyTo(cards, nullptr);
}

void IfContainsACardAndSpecificCardsRemainingMiniObjective::ModifyChances(AiController& ai,
                                                                          Deck& cards) const {
    if (!ai.isStarter() || !cards.ContainsCard(*cardToPlay)) return;
    ModifyHeld(ai, cards);
}

// Compares two counts, not the cards themselves: how many `RemainingCards` are unplayed and how
// many cards of the suit are still out. The list therefore has to name cards of the suit of
// `cardToPlay` for the comparison to mean anything. Without a teammate, two unplayed cards against
// two still out let the card gain, while three still out mean an unlisted card is around and
// nothing changes.
void IfContainsACardAndSpecificCardsRemainingMiniObjective::ModifyHeld(AiController& ai, Deck& cards) const {
    const int32_t unplayed =
        static_cast<int32_t>(std::count_if(RemainingCards.begin(), RemainingCards.end(),
                                           [&](const CardPtr& c) { return !ai.memory.IsCardPlayed(*c); }));
    // Also covers an empty list. Without this return, a suit with nothing left out would pass the
    // next test as 0 against 0 in a game without teams.
    if (unplayed == 0) return;
    const Suit suit = cardToPlay->suit;
    const int32_t remaining = ai.memory.NumberOfRemainingCards(suit);
    const bool team = ai.teammateEnabled;
    // Allows for one unlisted card in the teammate's hand as long as the teammate is not known to
    // be void. This is read before the opponents query below, which alters the memory's list, so
    // the two must not be swapped.
    const int32_t teammateMayHold = team && !ai.memory.TeammateDoesNotHaveSuit(suit) ? 1 : 0;
    if (remaining > unplayed + teammateMayHold) return;
    if (team) {
        // Asked even when a later test fails: the query takes the teammate off the memory's list.
        const int32_t opponentsVoid = ai.memory.NumberOfOpponentDoesntHaveSuit(suit);
        // With both opponents void, none of the cards still out can be with them, so the card
        // gains nothing. The teammate is asked about again here, after the query above has changed
        // the list.
        if (opponentsVoid == 2 || !ai.memory.TeammateDoesNotHaveSuit(suit)) return;
        // With one opponent void the counts must match exactly: two unplayed listed cards and two
        // still out pass, but two unplayed and one still out do not.
        if (remaining != unplayed && opponentsVoid == 1) return;
    }
    cards.ModifyCardChance(*cardToPlay, ValueToAdd);
}

void IfHasCardAndOnlyOneOrTwoRemaining::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isStarter() || !cards.ContainsCard(*card)) return;
    if (NodeHelpers::AllPlayed(ai.memory, eatingCard)) return;
    // There is no lower bound: 3 cards out stop the rule, while 2, 1 and also 0 let it go on.
    if (ai.memory.NumberOfRemainingCards(card->suit) > 2) return;
    cards.ModifyCardChance(*card, ChanceToAdd);
}

void DecreaseChancesOfTopCardsMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isStarter() || RoundNumber(ai) < roundTheshhold) return;
    for (Suit dirty : cards.GetDirtySuits()) {
        // `front()` needs a list that is not empty. The dirty suits hold exactly one candidate, so
        // the first card is the whole suit.
        const CardPtr& single = cards.SuitCards(dirty).front();
        // The pointer comes from the deck's own list, as in the other calls of ModifyOwnCardChance
        // here; authored cards go through ModifyCardChance by value instead.
        if (ai.memory.IsTopCard(*single)) cards.ModifyOwnCardChance(single, valueToAdd);
    }
}

void DecreaseWinningCardsChanceMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isStarter()) return;
    for (Suit suit : RealSuits) {
        // A suit without candidates has no highest card to ask for, so this test must come first.
        if (!cards.HasSuitCards(suit)) continue;
        const CardPtr& highest = cards.GetHighestSuitCard(suit);
        // At most one card per suit changes: with a ten and a king held, only the king is tested,
        // and the ten keeps its chance either way.
        if (ai.memory.IsTopCard(*highest)) cards.ModifyOwnCardChance(highest, ValueToAdd);
    }
}

void DecreaseEnemyPreferredSuitsMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isStarter() || !ai.teammateEnabled) return;
    // Integer division drops the fraction toward zero: -50 becomes -10 from the eighth trick on,
    // and anything from -4 to 4 becomes 0, which switches the rule off late in the round.
    const int32_t amount = RoundNumber(ai) < 8 ? ValueToAdd : ValueToAdd / 5;
    // A suit led by both opponents comes up twice and is charged twice, so -50 costs its
    // candidates 100.
    for (Suit suit : ai.memory.GetEnemyStartingSuits()) cards.IncreaseChancesOfSuit(suit, amount);
}

void IfTeammatePreferredHasSuitMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isStarter() || !ai.teammateEnabled) return;
    std::vector<Suit> suits = ai.memory.GetTeammateStartingSuits();
    const auto drop = [&](Suit suit) {
        suits.erase(std::remove(suits.begin(), suits.end(), suit), suits.end());
    };
    // A danger card strikes out its suit only while it is a candidate; listed cards that are not
    // held have no effect.
    for (const CardPtr& danger : DangerCards)
        if (cards.ContainsCard(*danger) && NodeHelpers::ContainsSuit(suits, danger->suit)) drop(danger->suit);
    // The loop walks a copy because `drop` erases from `suits`, which would invalidate the
    // iterators of a loop over it.
    const std::vector<Suit> led = suits;
    for (Suit suit : led) {
        const CardList& ofSuit = cards.SuitCards(suit);
        // One candidate with risk 69 or less keeps the suit, and then its risky candidates gain
        // too, unless `ExceptCards` names them. For an empty list `all_of` is true.
        const bool allRisky = std::all_of(ofSuit.begin(), ofSuit.end(), [&](const CardPtr& c) {
            return ai.memory.RiskInSuit(suit, *c) > 69;
        });
        if (allRisky) drop(suit);  // a suit without candidates goes too
    }
    // The cut to a fifth comes one trick later than in DecreaseEnemyPreferredSuitsMiniObjective:
    // the eighth trick still counts in full.
    const int32_t amount = RoundNumber(ai) < 9 ? ValueToAdd : ValueToAdd / 5;
    for (Suit suit : suits) cards.IncreaseChancesOfSuit(suit, amount, ExceptCards);
}

void IfTeammateDeclareDecreaseChanceSuitMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isStarter() || !ai.teammateEnabled) return;
    const CardList declared = ai.memory.GetTeammateDeclares();
    // A step of 0 with the Ace as limit gives the whole suit the same amount. The value is added,
    // so it must be negative to lower chances, and it adds up per declared card: -20 with two
    // declared spades puts -40 on each spade.
    for (const CardPtr& card : declared)
        cards.ChangeSuitChances(card->suit, valueToDecrease, 0, CardValue::Ace, nullptr);
}

void IfIsBottomCardIncreaseChance::ModifyChances(AiController& ai, Deck& cards) const {
    // The comparison is strict, so `minRound` 3 first takes effect in trick 4, and 0 lets the rule
    // act from the first trick.
    if (!ai.isStarter() || RoundNumber(ai) <= minRound) return;
    for (Suit suit : RealSuits) {
        if (!cards.HasSuitCards(suit)) continue;
        const CardPtr& lowest = cards.GetLowestSuitCard(suit);
        // Only the lowest candidate of a suit can gain here, whereas
        // IfStarterIncreaseChancesOfButtomCardsMiniObjective tests every candidate and may raise
        // several in one suit.
        if (ai.memory.IsBottomCard(*lowest)) cards.ModifyOwnCardChance(lowest, valueToAdd);
    }
}

void IfLowOrDirtySuit::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isStarter() || RoundNumber(ai) > 7) return;
    for (Suit dirty : cards.GetDirtySuits()) {
        const CardPtr single = cards.SuitCards(dirty).front();
        // Risk 100 is the one value that excludes the card; at 99 the suit still gets its chances.
        if (ai.memory.RiskInSuit(dirty, *single) == 100) continue;
        cards.ChangeSuitChances(dirty, DirtyTrueValue, 1, ai.domain.GetLimit(dirty), nullptr);
    }
}

void IfStarterAndContainsCardIncreaseOtherSuitChancesMiniObjective::ModifyChances(AiController& ai,
                                                                                  Deck& cards) const {
    // One held test card is enough to go on; the list need not be held in full.
    if (!ai.isStarter() || !cards.ContainsCards(TestCards)) return;
    std::vector<Suit> heldSuits;
    // Only test cards that are candidates close their suit. With a spade and a heart listed and
    // just the spade held, Hearts still gains along with Diamonds and Clubs.
    for (const CardPtr& card : NodeHelpers::HeldCards(cards, TestCards)) heldSuits.push_back(card->suit);
    NodeHelpers::SuitChanceChanges changes;
    for (Suit suit : {Suit::Hearts, Suit::Diamonds, Suit::Spades, Suit::Clubs}) {
        if (NodeHelpers::ContainsSuit(heldSuits, suit)) continue;
        changes.Change(suit, StartValue, Modifier, ai.domain.GetLimit(suit));
    }
    changes.ApplyTo(cards, &ai.domain);
}

void IfStarterAndHasDangerCardsMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isStarter() || !cards.ContainsCards(DangerCards)) return;
    std::vector<Suit> heldSuits;
    for (const CardPtr& card : NodeHelpers::HeldCards(cards, DangerCards)) heldSuits.push_back(card->suit);
    // The suits of held danger cards are left out before the order is fixed, so they take up no
    // place in the weighting below.
    const NodeHelpers::SuitOrder suits = NodeHelpers::SuitsByMinimumCount(cards, heldSuits);
    // Zero when every suit of the candidates holds such a danger card; the loop then does not run
    // and no change is recorded.
    const auto k = static_cast<int32_t>(suits.count);
    NodeHelpers::SuitChanceChanges changes;
    for (int32_t i = 0; i < k; ++i) {
        const Suit suit = suits.suits[static_cast<size_t>(i)];
        // The shortest suit weighs most: with a `StartValue` of 10 and three suits the amounts are
        // 30, 20 and 10. The step of 0 keeps the amount equal within a suit.
        changes.Change(suit, WrapMul(StartValue, k - i), 0, ai.domain.GetLimit(suit));
    }
    changes.ApplyTo(cards, &ai.domain);
}

void IfStarterAndNotRiskyPlayHighCardExceptSuit::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isStarter()) return;
    NodeHelpers::SuitChanceChanges changes;
    for (Suit suit : RealSuits) {
        // The default `DangerSuit`, None, equals no real suit and so excludes nothing. A void risk
        // of 99 still lets a suit in; only 100 keeps it out.
        if (suit == DangerSuit || ai.memory.RiskOfTarneeb(suit) == 100) continue;
        changes.Change(suit, startValue, modifier, ai.domain.GetLimit(suit));
    }
    changes.ApplyTo(cards, &ai.domain);
}

void IfStarterDecreaseEatingCardsChance::ModifyChances(AiController& ai, Deck& cards) const {
    // The bound is inclusive in spite of the field's name: with 5 the rule already acts in trick
    // 5.
    if (!ai.isStarter() || RoundNumber(ai) < AffectiveAfterRound) return;
    // The loop walks the deck's own list by reference while chances change, so the call inside it
    // must not add or remove candidates. The same holds for the bottom-card rule below.
    const CardList& candidates = cards.cards;
    for (const CardPtr& card : candidates)
        if (ai.memory.RiskInSuit(card->suit, *card) == 100) cards.ModifyOwnCardChance(card, ValueToAdd);
}

void IfStarterIncreaseChancesOfButtomCardsMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isStarter() || RoundNumber(ai) < AffectiveAfterRound) return;
    const CardList& candidates = cards.cards;
    for (const CardPtr& card : candidates)
        if (ai.memory.IsBottomCard(*card)) cards.ModifyOwnCardChance(card, ValueToAdd);
}

void IfStarterRoundGreaterPlayLowCards::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isStarter() || RoundNumber(ai) <= threshholdRound) return;
    NodeHelpers::SuitChanceChanges changes;
    // Suits without candidates need no test, because a change recorded for them finds no card to
    // act on.
    for (Suit suit : RealSuits) changes.Change(suit, startValue, modifier, ai.domain.GetLimit(suit));
    changes.ApplyTo(cards, &ai.domain);
}

void ModifyChancesAccourdingToTimesPlayedMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isStarter()) return;
    NodeHelpers::SuitChanceChanges changes;
    for (Suit suit : RealSuits) {
        if (NodeHelpers::ContainsSuit(dontIncludeSuits, suit)) continue;
        // The authored step is lowered by one: `Modifier` 0 falls by 1 per step, and 1 gives a
        // flat amount. The limit is the rule's own `Limit`, not the contract's as in the other
        // rules that call Change, and no count of earlier plays enters.
        changes.Change(suit, StartValue, WrapAdd(Modifier, -1), Limit);
    }
    changes.ApplyTo(cards, nullptr);
}

void PressureASuitMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    if (!ai.isStarter() || !cards.HasSuitCards(pressureSuit)) return;
    // A single held danger card in a short suit stops the whole rule, whichever suit is to be
    // pressed. Listed cards that are not held do not count.
    for (const CardPtr& danger : DangerCards)
        if (cards.ContainsCard(*danger) && !cards.IsSupported(danger->suit)) return;
    if (NodeHelpers::AllPlayed(ai.memory, CheckIfAlreadyPlayed)) return;
    cards.ChangeSuitChances(pressureSuit, StartValue, Modifier, ai.domain.GetLimit(pressureSuit),
                            ai.domain.DangerBits());
}

}  // namespace oudiro::Ai::Objectives::MiniObjectives

namespace oudiro {

// The strings are independent of the C++ names, so renaming a member leaves its authored name as
// it is, while changing a string cuts off data that uses it. Odd spellings must therefore stay on
// both sides of that data.
void RegisterLeadingMiniObjectives(RuleAssetRegistry& registry) {
    using namespace Ai::Objectives;
    using namespace Ai::Objectives::MiniObjectives;
    registry.Register<DecreaseChanceByRiskObjective>("DecreaseChanceByRiskObjective");
    // `suit` carries the RealSuit rule because ModifyChances passes it on without testing for
    // None. `lessThan` is registered although no method reads it, as are a few fields further
    // down.
    registry.Register<IfComfortableSuitPlayLessThan>("IfComfortableSuitPlayLessThan")
        .Field("suit", &IfComfortableSuitPlayLessThan::suit, FieldRule::RealSuit)
        .Field("StartValue", &IfComfortableSuitPlayLessThan::StartValue)
        .Field("Modifier", &IfComfortableSuitPlayLessThan::Modifier)
        .Field("lessThan", &IfComfortableSuitPlayLessThan::lessThan);
    registry.Register<IfContainsACardAndWantToLetGo>("IfContainsACardAndWantToLetGo")
        .Field("card", &IfContainsACardAndWantToLetGo::card)
        .Field("StartValue", &IfContainsACardAndWantToLetGo::StartValue)
        .Field("Modifier", &IfContainsACardAndWantToLetGo::Modifier);
    registry.Register<ChangeChancesByMinimum>("ChangeChancesByMinimum")
        .Field("firstIncreaseValue", &ChangeChancesByMinimum::firstIncreaseValue)
        .Field("decayValue", &ChangeChancesByMinimum::decayValue)
        .Field("loopDecay", &ChangeChancesByMinimum::loopDecay);
    registry.Register<IfStarterDecreaseChancesByRiskMiniObjective>(
        "IfStarterDecreaseChancesByRiskMiniObjective");
    using SpecificRemaining = IfContainsACardAndSpecificCardsRemainingMiniObjective;
    // The RealCard rule marks the lists whose cards are looked up in the memory of played cards:
    // this one, `eatingCard` and `CheckIfAlreadyPlayed`. Lists that are only matched against the
    // candidates go without it.
    registry.Register<SpecificRemaining>("IfContainsACardAndSpecificCardsRemainingMiniObjective")
        .Field("cardToPlay", &SpecificRemaining::cardToPlay)
        .Field("ValueToAdd", &SpecificRemaining::ValueToAdd)
        .Field("RemainingCards", &SpecificRemaining::RemainingCards, FieldRule::RealCard);
    registry.Register<IfHasCardAndOnlyOneOrTwoRemaining>("IfHasCardAndOnlyOneOrTwoRemaining")
        .Field("card", &IfHasCardAndOnlyOneOrTwoRemaining::card)
        .Field("eatingCard", &IfHasCardAndOnlyOneOrTwoRemaining::eatingCard, FieldRule::RealCard)
        .Field("ChanceToAdd", &IfHasCardAndOnlyOneOrTwoRemaining::ChanceToAdd)
        .Field("RiskThreshold", &IfHasCardAndOnlyOneOrTwoRemaining::RiskThreshold);
    registry.Register<DecreaseChancesOfTopCardsMiniObjective>("DecreaseChancesOfTopCardsMiniObjective")
        .Field("valueToAdd", &DecreaseChancesOfTopCardsMiniObjective::valueToAdd)
        .Field("roundTheshhold", &DecreaseChancesOfTopCardsMiniObjective::roundTheshhold);
    registry.Register<DecreaseWinningCardsChanceMiniObjective>("DecreaseWinningCardsChanceMiniObjective")
        .Field("ValueToAdd", &DecreaseWinningCardsChanceMiniObjective::ValueToAdd);
    registry.Register<DecreaseEnemyPreferredSuitsMiniObjective>("DecreaseEnemyPreferredSuitsMiniObjective")
        .Field("ValueToAdd", &DecreaseEnemyPreferredSuitsMiniObjective::ValueToAdd);
    registry.Register<IfTeammatePreferredHasSuitMiniObjective>("IfTeammatePreferredHasSuitMiniObjective")
        .Field("DangerCards", &IfTeammatePreferredHasSuitMiniObjective::DangerCards)
        .Field("ValueToAdd", &IfTeammatePreferredHasSuitMiniObjective::ValueToAdd)
        .Field("ExceptCards", &IfTeammatePreferredHasSuitMiniObjective::ExceptCards);
    using TeammateDeclared = IfTeammateDeclareDecreaseChanceSuitMiniObjective;
    registry.Register<TeammateDeclared>("IfTeammateDeclareDecreaseChanceSuitMiniObjective")
        .Field("valueToDecrease", &TeammateDeclared::valueToDecrease);
    registry.Register<IfIsBottomCardIncreaseChance>("IfIsBottomCardIncreaseChance")
        .Field("valueToAdd", &IfIsBottomCardIncreaseChance::valueToAdd)
        .Field("minRound", &IfIsBottomCardIncreaseChance::minRound);
    registry.Register<IfLowOrDirtySuit>("IfLowOrDirtySuit")
        .Field("DirtyTrueValue", &IfLowOrDirtySuit::DirtyTrueValue)
        .Field("LowCardLimit", &IfLowOrDirtySuit::LowCardLimit);
    using OtherSuits = IfStarterAndContainsCardIncreaseOtherSuitChancesMiniObjective;
    registry.Register<OtherSuits>("IfStarterAndContainsCardIncreaseOtherSuitChancesMiniObjective")
        .Field("TestCards", &OtherSuits::TestCards)
        .Field("StartValue", &OtherSuits::StartValue)
        .Field("Modifier", &OtherSuits::Modifier)
        .Field("Limit", &OtherSuits::Limit);
    registry.Register<IfStarterAndHasDangerCardsMiniObjective>("IfStarterAndHasDangerCardsMiniObjective")
        .Field("DangerCards", &IfStarterAndHasDangerCardsMiniObjective::DangerCards)
        .Field("StartValue", &IfStarterAndHasDangerCardsMiniObjective::StartValue)
        .Field("Modifier", &IfStarterAndHasDangerCardsMiniObjective::Modifier)
        .Field("Limit", &IfStarterAndHasDangerCardsMiniObjective::Limit);
    using NotRisky = IfStarterAndNotRiskyPlayHighCardExceptSuit;
    registry.Register<NotRisky>("IfStarterAndNotRiskyPlayHighCardExceptSuit")
        .Field("DangerSuit", &NotRisky::DangerSuit)
        .Field("startValue", &NotRisky::startValue)
        .Field("modifier", &NotRisky::modifier);
    registry.Register<IfStarterDecreaseEatingCardsChance>("IfStarterDecreaseEatingCardsChance")
        .Field("AffectiveAfterRound", &IfStarterDecreaseEatingCardsChance::AffectiveAfterRound)
        .Field("ValueToAdd", &IfStarterDecreaseEatingCardsChance::ValueToAdd);
    using BottomCards = IfStarterIncreaseChancesOfButtomCardsMiniObjective;
    registry.Register<BottomCards>("IfStarterIncreaseChancesOfButtomCardsMiniObjective")
        .Field("AffectiveAfterRound", &BottomCards::AffectiveAfterRound)
        .Field("ValueToAdd", &BottomCards::ValueToAdd);
    registry.Register<IfStarterRoundGreaterPlayLowCards>("IfStarterRoundGreaterPlayLowCards")
        .Field("threshholdRound", &IfStarterRoundGreaterPlayLowCards::threshholdRound)
        .Field("startValue", &IfStarterRoundGreaterPlayLowCards::startValue)
        .Field("modifier", &IfStarterRoundGreaterPlayLowCards::modifier);
    using TimesPlayed = ModifyChancesAccourdingToTimesPlayedMiniObjective;
    // Here `Limit` does take effect, unlike the fields of that name in the two rules registered
    // above with `TestCards` and `DangerCards`.
    registry.Register<TimesPlayed>("ModifyChancesAccourdingToTimesPlayedMiniObjective")
        .Field("dontIncludeSuits", &TimesPlayed::dontIncludeSuits)
        .Field("StartValue", &TimesPlayed::StartValue)
        .Field("Modifier", &TimesPlayed::Modifier)
        .Field("Limit", &TimesPlayed::Limit);
    registry.Register<PressureASuitMiniObjective>("PressureASuitMiniObjective")
        .Field("pressureSuit", &PressureASuitMiniObjective::pressureSuit)
        .Field("DangerCards", &PressureASuitMiniObjective::DangerCards)
        .Field("CheckIfAlreadyPlayed", &PressureASuitMiniObjective::CheckIfAlreadyPlayed, FieldRule::RealCard)
        .Field("StartValue", &PressureASuitMiniObjective::StartValue)
        .Field("Modifier", &PressureASuitMiniObjective::Modifier)
        .Field("limit", &PressureASuitMiniObjective::limit);
}

}  // namespace oudiro
