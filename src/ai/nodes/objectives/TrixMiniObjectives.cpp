/*
 * Scores candidate cards for the Trix contract by changing their chances in the deck passed as
 * `cards`. A typical rule fetches a comparison deck, derives a count or a lowest value per suit
 * through the bit helpers, and writes the result to the candidates. The first two rules build the
 * comparison from the candidates themselves, while most later ones build it from the AI's current
 * hand. The rules keep no state between calls; their fields are tied to names by the registration
 * at the end.
 */
#include "ai/nodes/objectives/TrixMiniObjectives.h"

#include <bit>
#include <cstdint>

#include "ai/AiController.h"
#include "ai/assets/RuleAssetRegistry.h"
#include "ai/nodes/NodeHelpers.h"
#include "ai/nodes/RuleNodeFamilies.h"

namespace oudiro::Ai::Objectives {

using NodeHelpers::ComparisonDeck;

void IfNotBlockerCardMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    const Deck& comparison = ComparisonDeck(ai, cards);
    // A suit without candidates has the empty card's value 0 as its lowest, so no comparison card
    // is below it and the suit is skipped. With a declared three and a seven as the lowest
    // candidate, 3 < 7 holds and the suit's chances change.
    for (Suit suit : RealSuits)
        if (comparison.GetLowestSuitCard(suit)->value < cards.GetLowestSuitCard(suit)->value)
            cards.ChangeSuitChances(suit, StartValue, Modifier, CardValue::Ace, nullptr);
}

}  // namespace oudiro::Ai::Objectives

namespace oudiro::Ai::Objectives::MiniObjectives {

using NodeHelpers::ComparisonDeck;

namespace {

// The deck's cards of a real suit as bits by value, when every one of them has a bit: the hand
// loses a card at every play, and its suit lists would be filled again for these counts alone.
bool SuitBits(const Deck& deck, Suit suit, uint32_t& bits) {
    // Suits outside the four real ones have no bit form here, so the callers walk their cards
    // instead.
    if (!IsRealSuit(suit)) return false;
    bits = deck.SuitValueBits(suit);
    // Two cards of one value share a bit, and a value without a bit adds none. Either leaves fewer
    // bits than cards, and the caller then falls back to the card lists.
    return std::popcount(bits) == deck.SuitCardsCount(suit);
}

enum class Side { Above, Below };
using enum Side;

// Counts the cards strictly above or below `bound`; a card equal to it is left out. With bits 2, 7
// and 11 set and bound 7, Above shifts right by 8 and keeps the jack, and Below masks with 127 and
// keeps the two, so both answer 1.
int32_t CountOfSuit(const Deck& deck, Suit suit, Side side, CardValue bound) {
    const auto b = static_cast<int32_t>(bound);
    uint32_t bits = 0;
    // The range test comes first because it keeps the shifts defined: a bound of 15 shifts by 16,
    // still within 32 bits. Other bounds are counted card by card.
    if (b >= 0 && b < 16 && SuitBits(deck, suit, bits))
        return std::popcount(side == Side::Above ? bits >> (b + 1) : bits & ((uint32_t{1} << b) - 1));
    int32_t count = 0;
    for (const CardPtr& card : deck.SuitCards(suit))
        if (side == Side::Above ? card->value > bound : card->value < bound) ++count;
    return count;
}

// As deck.GetLowestSuitCard(suit)->value: None for an empty suit.
CardValue LowestOfSuit(const Deck& deck, Suit suit) {
    uint32_t bits = 0;
    // The lowest set bit is the lowest value: bits 2 and 5 give 2. An empty suit has to be tested
    // apart, as countr_zero of 0 answers 32.
    if (SuitBits(deck, suit, bits))
        return bits == 0 ? CardValue::None : static_cast<CardValue>(std::countr_zero(bits));
    return deck.GetLowestSuitCard(suit)->value;
}

}  // namespace

// The lowest card of an empty suit is the empty card, which no candidate deck holds.
void IfMinimumTrixCardAndLastChangeChance::ModifyChances(AiController& ai, Deck& cards) const {
    const Deck& comparison = ComparisonDeck(ai, cards);
    for (Suit suit : RealSuits) cards.ModifyCardChance(*comparison.GetLowestSuitCard(suit), valueToAdd);
}

// `MinValue` itself is excluded. A nine with the ten and the king of its suit in the comparison
// deck gains 2.
void TrixIfHasHigherCard::ModifyChances(AiController& ai, Deck& cards) const {
    const Deck& comparison = ComparisonDeck(ai, ai.currentDeck);
    // The loops here walk the deck's own list by reference, so the call inside must not add or
    // remove cards.
    const CardList& candidates = cards.cards;
    for (const CardPtr& card : candidates)
        if (card->value > MinValue)
            cards.ModifyOwnCardChance(card, CountOfSuit(comparison, card->suit, Above, card->value));
}

// `MaxValue` is excluded as well. Left at None, it has no real card below it and the rule changes
// nothing.
void TrixIfHasLowerCard::ModifyChances(AiController& ai, Deck& cards) const {
    const Deck& comparison = ComparisonDeck(ai, ai.currentDeck);
    const CardList& candidates = cards.cards;
    for (const CardPtr& card : candidates)
        if (card->value < MaxValue)
            cards.ModifyOwnCardChance(card, CountOfSuit(comparison, card->suit, Below, card->value));
}

void TrixIfHasTwoInSuit::ModifyChances(AiController& ai, Deck& cards) const {
    const Deck& comparison = ComparisonDeck(ai, ai.currentDeck);
    // Gathers the change of each suit while the comparison deck is read; nothing reaches the
    // candidates before ApplyTo, which has to stay after the loop.
    NodeHelpers::SuitChanceChanges changes;
    for (Suit suit : RealSuits)
        if (NodeHelpers::Holds(comparison, suit, CardValue::Two)) changes.Increase(suit, ValueToAdd);
    changes.ApplyTo(cards, nullptr);
}

// Reads the current hand directly and not a comparison deck, so a teammate's declared cards play
// no part.
void TrixIfHighestCard::ModifyChances(AiController& ai, Deck& cards) const {
    for (Suit suit : RealSuits) cards.ModifyCardChance(*ai.currentDeck.GetHighestSuitCard(suit), ValueToAdd);
}

// With `ValueToAdd` 5 and two comparison cards of hearts below `cardValue`, each heart candidate
// gains 10; a suit with no such card gains 0.
void TrixIncreaseChancesBasedOnNumberOfSmallCards::ModifyChances(AiController& ai, Deck& cards) const {
    const Deck& comparison = ComparisonDeck(ai, ai.currentDeck);
    for (Suit suit : RealSuits)
        cards.IncreaseChancesOfSuit(suit,
                                    WrapMul(ValueToAdd, CountOfSuit(comparison, suit, Below, cardValue)));
}

// An empty suit's lowest card (value 0) passes the test too, but then no candidate is of that suit.
void TrixIncreaseChancesIfContainsLowCards::ModifyChances(AiController& ai, Deck& cards) const {
    const Deck& comparison = ComparisonDeck(ai, ai.currentDeck);
    NodeHelpers::SuitChanceChanges changes;
    for (Suit suit : RealSuits)
        if (LowestOfSuit(comparison, suit) < CardValue::Four)
            changes.Change(suit, ValueToAdd, Modifier, CardValue::Queen);
    changes.ApplyTo(cards, nullptr);
}

void TrixIncreaseJackBasedOnSmallestCard::ModifyChances(AiController& ai, Deck& cards) const {
    const Deck& comparison = ComparisonDeck(ai, ai.currentDeck);
    for (Suit suit : RealSuits) {
        // A jack among the comparison cards keeps the suit's lowest value at 11 or less, so the
        // factor 11 - lowest is not negative. A lowest card of 3 with `Multiplier` 2 gives the
        // jack 16, and a jack that is itself the lowest gains 0.
        if (!NodeHelpers::Holds(comparison, suit, CardValue::Jack)) continue;
        const int32_t lowest = NodeHelpers::Value(LowestOfSuit(comparison, suit));
        cards.ModifyCardChance(suit, CardValue::Jack, WrapMul(Multiplier, 11 - lowest));
    }
}

void TrixSabotageOponents::ModifyChances(AiController& ai, Deck& cards) const {
    // The gain is added per declared card, not per suit: two declared hearts raise the heart
    // candidates twice.
    for (const CardPtr& declared : ai.memory.GetOpponentDeclares())
        cards.IncreaseChancesOfSuit(declared->suit, ValueToAdd);
}

}  // namespace oudiro::Ai::Objectives::MiniObjectives

namespace oudiro {

// Ties each type and its fields to the names they are registered under. Renaming a member leaves
// the registered name as it is, so the two can differ.
void RegisterTrixMiniObjectives(RuleAssetRegistry& registry) {
    using Ai::Objectives::IfNotBlockerCardMiniObjective;
    using namespace Ai::Objectives::MiniObjectives;
    registry.Register<IfNotBlockerCardMiniObjective>("IfNotBlockerCardMiniObjective")
        .Field("StartValue", &IfNotBlockerCardMiniObjective::StartValue)
        .Field("Modifier", &IfNotBlockerCardMiniObjective::Modifier);
    registry.Register<IfMinimumTrixCardAndLastChangeChance>("IfMinimumTrixCardAndLastChangeChance")
        .Field("valueToAdd", &IfMinimumTrixCardAndLastChangeChance::valueToAdd);
    registry.Register<TrixIfHasHigherCard>("TrixIfHasHigherCard")
        .Field("MinValue", &TrixIfHasHigherCard::MinValue)
        .Field("Multiplier", &TrixIfHasHigherCard::Multiplier);
    registry.Register<TrixIfHasLowerCard>("TrixIfHasLowerCard")
        .Field("MaxValue", &TrixIfHasLowerCard::MaxValue)
        .Field("Multiplier", &TrixIfHasLowerCard::Multiplier);
    registry.Register<TrixIfHasTwoInSuit>("TrixIfHasTwoInSuit")
        .Field("ValueToAdd", &TrixIfHasTwoInSuit::ValueToAdd);
    registry.Register<TrixIfHighestCard>("TrixIfHighestCard")
        .Field("ValueToAdd", &TrixIfHighestCard::ValueToAdd);
    using SmallCards = TrixIncreaseChancesBasedOnNumberOfSmallCards;
    registry.Register<SmallCards>("TrixIncreaseChancesBasedOnNumberOfSmallCards")
        .Field("ValueToAdd", &SmallCards::ValueToAdd)
        .Field("cardValue", &SmallCards::cardValue);
    registry.Register<TrixIncreaseChancesIfContainsLowCards>("TrixIncreaseChancesIfContainsLowCards")
        .Field("ValueToAdd", &TrixIncreaseChancesIfContainsLowCards::ValueToAdd)
        .Field("Modifier", &TrixIncreaseChancesIfContainsLowCards::Modifier);
    registry.Register<TrixIncreaseJackBasedOnSmallestCard>("TrixIncreaseJackBasedOnSmallestCard")
        .Field("Multiplier", &TrixIncreaseJackBasedOnSmallestCard::Multiplier);
    registry.Register<TrixSabotageOponents>("TrixSabotageOponents")
        .Field("ValueToAdd", &TrixSabotageOponents::ValueToAdd);
}

}  // namespace oudiro
