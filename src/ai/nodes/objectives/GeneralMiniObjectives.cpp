/*
 * Scores the computer player's candidate cards by rules that mostly apply whatever its place in
 * the trick: by suit length, card rank, risk, or what has already been played. Each rule reads the
 * hand, the trick and the memory through the controller and writes its result as chance changes on
 * the candidate deck passed in. That deck and the controller's current deck play different parts:
 * several rules count or look in the hand but change the candidates. The registration function at
 * the end ties type and field names to these classes and their members.
 */
#include "ai/nodes/objectives/GeneralMiniObjectives.h"

#include "ai/AiController.h"
#include "ai/Round.h"
#include "ai/assets/RuleAssetRegistry.h"
#include "ai/nodes/RuleNodeFamilies.h"

namespace oudiro::Ai::Objectives {

// The suit length is counted in the current deck, not among the candidates. With valueToAdd 5 and
// four hearts held, each heart candidate gains 20 while a lone spade gains 5, so long suits pull
// ahead.
void ChangeSuitChanceOfHighestNumberOfCards::ModifyChances(AiController& ai, Deck& cards) const {
    const CardList& candidates = cards.cards;
    for (const CardPtr& card : candidates)
        cards.ModifyOwnCardChance(card, WrapMul(valueToAdd, ai.currentDeck.SuitCardsCount(card->suit)));
}

// Before a suit is led, every low suit is considered; afterwards just the led suit, and if that
// one is not low the list stays empty and nothing changes.
void IfLowSuitAndOneHighOneLowMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    const Suit led = ai.CurrentPlayedSuit();
    std::vector<Suit> suits;
    if (led == Suit::None)
        suits = cards.GetLowSuits();
    else if (cards.IsLowSuit(led))
        suits.push_back(led);
    for (Suit suit : suits) {
        // A risk of 99 still passes; 100 or more rules the suit out.
        if (ai.memory.RiskOfTarneeb(suit) > 99) continue;
        // Both ends must be present among the candidates themselves. Middle, safe and winning
        // cards count for neither, so a suit of one low and one middle card is skipped.
        if (cards.GetSuitRankCardsCount(suit, CardRank::LowCard) == 0 ||
            cards.GetSuitRankCardsCount(suit, CardRank::HighCard) == 0)
            continue;
        cards.ChangeSuitChances(suit, StartingValue, Modifier, ai.domain.GetLimit(suit),
                                ai.domain.DangerBits());
    }
}

// Applies without any test of position, led suit or round.
void IncreaseSpecificCardChanceObjective::ModifyChances(AiController&, Deck& cards) const {
    cards.ModifyCardChance(*card, chanceToAdd);
}

// The suit None has no candidates, so it changes nothing.
void IncreaseSpecificSuitChancesObjective::ModifyChances(AiController& ai, Deck& cards) const {
    cards.ChangeSuitChances(suit, StartValue, Modifier, ai.domain.GetLimit(suit), ai.domain.DangerBits());
}

}  // namespace oudiro::Ai::Objectives

namespace oudiro::Ai::Objectives::MiniObjectives {

// A middle card, or one with no rank, keeps its chance; the other four ranks each have their own
// value.
void CardsChanceMiniObjective::ModifyChances(AiController&, Deck& cards) const {
    const CardList& candidates = cards.cards;
    for (const CardPtr& card : candidates) {
        switch (card->rank) {
            case CardRank::SafeCard:
                cards.ModifyOwnCardChance(card, SafeCardsValue);
                break;
            case CardRank::LowCard:
                cards.ModifyOwnCardChance(card, LowCardsValue);
                break;
            case CardRank::HighCard:
                cards.ModifyOwnCardChance(card, HighCardValue);
                break;
            case CardRank::WinningCard:
                cards.ModifyOwnCardChance(card, WinningCardValue);
                break;
            case CardRank::MiddleCard:
            case CardRank::None:
                break;
        }
    }
}

void ModifySuitChanceFromBiggestToLowestObjective::ModifyChances(AiController& ai, Deck& cards) const {
    const auto change = [&](Suit s) {
        cards.ChangeSuitChances(s, StartValue, Modifier, ai.domain.GetLimit(s), ai.domain.DangerBits());
    };
    // A set suit narrows the rule to that suit; None stands for all four.
    if (suit != Suit::None) {
        change(suit);
        return;
    }
    // Under one limit for the four suits the whole deck changes in one pass (each card changes
    // once either way); otherwise suit by suit, which also throws where a limit is missing.
    if (ai.domain.HasOneLimit())
        return cards.ChangeChances(StartValue, Modifier, ai.domain.GetLimit(RealSuits[0]),
                                   ai.domain.DangerBits());
    NodeHelpers::SuitChanceChanges changes;
    // The limits of all four suits are fetched before the deck is touched, so a throw for a
    // missing limit leaves every chance as it was.
    for (Suit s : RealSuits) changes.Change(s, StartValue, Modifier, ai.domain.GetLimit(s));
    changes.ApplyTo(cards, &ai.domain);
}

void ifConsecutiveCardsChangeChance::ModifyChances(AiController& ai, Deck& cards) const {
    // The candidates decide whether the rule runs, but the run of consecutive cards is then looked
    // for in the current deck, over the full span from Two to Ace.
    if (cards.SuitCardsCount(suit) == 0) return;
    for (const CardPtr& card : ai.currentDeck.GetConsecutiveCards(CardValue::Two, CardValue::Ace, suit))
        cards.ModifyCardChance(*card, ValueToAdd);
}

void IfContainsSpecificCardChangeSuitChance::ModifyChances(AiController& ai, Deck& cards) const {
    if (starterOnly && !ai.isStarter()) return;
    // MaxRound is exclusive: with 3, the rule acts while the round number is 2 or less.
    if (ai.RoundData->roundNumber >= MaxRound) return;
    // Holding the card is enough; it need not be a candidate itself for its suit to gain.
    if (!ai.currentDeck.ContainsCard(*card)) return;
    cards.IncreaseChancesOfSuit(card->suit, ValueToAdd);
}

void DecreaseAccourdingToRiskInSuitMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    // The round equal to AffectiveAfterRound already counts.
    if (ai.RoundData->roundNumber < AffectiveAfterRound) return;
    // Being void has a meaning only once a suit is led, so the led suit is tested first and a
    // starter goes straight on.
    if (ai.CurrentPlayedSuit() != Suit::None && NodeHelpers::IsVoid(ai, cards)) return;
    const CardList& candidates = cards.cards;
    // Despite the name, the change is 100 minus the risk: a risk of 30 adds 70 and a risk of 100
    // adds nothing, so riskier cards fall behind by gaining less.
    for (const CardPtr& card : candidates)
        cards.ModifyOwnCardChance(card, 100 - ai.memory.RiskInSuit(card->suit, *card));
}

void IfCardIsntPlayedDecreaseChanceOfCardsMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    // Nobody plays after the ender, so a card still out can no longer drop on this trick.
    if (ai.isEnder()) return;
    if (ai.CurrentPlayedSuit() != Suit::None && NodeHelpers::IsVoid(ai, cards)) return;
    // Goes on only while testCard is neither a candidate nor already played.
    if (cards.ContainsCard(*testCard) || ai.memory.IsCardPlayed(*testCard)) return;
    // ValueToAdd is added as it stands, so lowering the danger cards takes a negative value.
    for (const CardPtr& danger : ai.domain.DangerousCards) cards.ModifyCardChance(*danger, ValueToAdd);
}

void IfNoRemainingCardsMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    // A starter has no suit to follow and skips the candidate test; a follower needs at least one
    // card of the led suit.
    if (!ai.isStarter() && !NodeHelpers::HasLedSuitCandidate(ai, cards)) return;
    const Suit led = ai.CurrentPlayedSuit();
    for (Suit suit : RealSuits) {
        // For a starter the led suit is None, which equals no real suit, so all four are checked;
        // a follower leaves the led suit out.
        if (suit == led || ai.memory.NumberOfRemainingCards(suit) != 0) continue;
        cards.IncreaseChancesOfSuit(suit, ValueToAddPerCard, ai.domain.DangerousCards);
    }
}

}  // namespace oudiro::Ai::Objectives::MiniObjectives

namespace oudiro {

// The strings are the names the registry is given for each type and field. They repeat the C++
// spelling exactly, misspellings and mixed case included, so renaming a member does not by itself
// call for changing its string.
void RegisterGeneralMiniObjectives(RuleAssetRegistry& registry) {
    using namespace Ai::Objectives;
    using namespace Ai::Objectives::MiniObjectives;
    registry.Register<ChangeSuitChanceOfHighestNumberOfCards>("ChangeSuitChanceOfHighestNumberOfCards")
        .Field("valueToAdd", &ChangeSuitChanceOfHighestNumberOfCards::valueToAdd);
    registry.Register<IfLowSuitAndOneHighOneLowMiniObjective>("IfLowSuitAndOneHighOneLowMiniObjective")
        .Field("StartingValue", &IfLowSuitAndOneHighOneLowMiniObjective::StartingValue)
        .Field("Modifier", &IfLowSuitAndOneHighOneLowMiniObjective::Modifier);
    registry.Register<IncreaseSpecificCardChanceObjective>("IncreaseSpecificCardChanceObjective")
        .Field("card", &IncreaseSpecificCardChanceObjective::card)
        .Field("chanceToAdd", &IncreaseSpecificCardChanceObjective::chanceToAdd);
    registry.Register<IncreaseSpecificSuitChancesObjective>("IncreaseSpecificSuitChancesObjective")
        .Field("suit", &IncreaseSpecificSuitChancesObjective::suit)
        .Field("StartValue", &IncreaseSpecificSuitChancesObjective::StartValue)
        .Field("Modifier", &IncreaseSpecificSuitChancesObjective::Modifier)
        .Field("limit", &IncreaseSpecificSuitChancesObjective::limit);
    registry.Register<CardsChanceMiniObjective>("CardsChanceMiniObjective")
        .Field("SafeCardsValue", &CardsChanceMiniObjective::SafeCardsValue)
        .Field("LowCardsValue", &CardsChanceMiniObjective::LowCardsValue)
        .Field("HighCardValue", &CardsChanceMiniObjective::HighCardValue)
        .Field("WinningCardValue", &CardsChanceMiniObjective::WinningCardValue);
    using BiggestToLowest = ModifySuitChanceFromBiggestToLowestObjective;
    registry.Register<BiggestToLowest>("ModifySuitChanceFromBiggestToLowestObjective")
        .Field("suit", &BiggestToLowest::suit)
        .Field("StartValue", &BiggestToLowest::StartValue)
        .Field("Modifier", &BiggestToLowest::Modifier)
        .Field("Limit", &BiggestToLowest::Limit);
    // The suit carries the RealSuit rule because None has no special meaning here, unlike in the
    // biggest-to-lowest rule, where it selects all four suits.
    registry.Register<ifConsecutiveCardsChangeChance>("ifConsecutiveCardsChangeChance")
        .Field("suit", &ifConsecutiveCardsChangeChance::suit, FieldRule::RealSuit)
        .Field("ValueToAdd", &ifConsecutiveCardsChangeChance::ValueToAdd);
    registry.Register<IfContainsSpecificCardChangeSuitChance>("IfContainsSpecificCardChangeSuitChance")
        .Field("card", &IfContainsSpecificCardChangeSuitChance::card)
        .Field("MaxRound", &IfContainsSpecificCardChangeSuitChance::MaxRound)
        .Field("ValueToAdd", &IfContainsSpecificCardChangeSuitChance::ValueToAdd)
        .Field("starterOnly", &IfContainsSpecificCardChangeSuitChance::starterOnly);
    registry
        .Register<DecreaseAccourdingToRiskInSuitMiniObjective>("DecreaseAccourdingToRiskInSuitMiniObjective")
        .Field("AffectiveAfterRound", &DecreaseAccourdingToRiskInSuitMiniObjective::AffectiveAfterRound);
    using CardIsntPlayed = IfCardIsntPlayedDecreaseChanceOfCardsMiniObjective;
    registry.Register<CardIsntPlayed>("IfCardIsntPlayedDecreaseChanceOfCardsMiniObjective")
        .Field("testCard", &CardIsntPlayed::testCard, FieldRule::RealCard)
        .Field("ValueToAdd", &CardIsntPlayed::ValueToAdd);
    registry.Register<IfNoRemainingCardsMiniObjective>("IfNoRemainingCardsMiniObjective")
        .Field("ValueToAddPerCard", &IfNoRemainingCardsMiniObjective::ValueToAddPerCard);
}

}  // namespace oudiro
