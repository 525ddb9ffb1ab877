/*
 * Scores a hand for a contract by the shape of its suits. The rules ask the `Deck` for suit counts
 * and for its empty, dirty (one-card) and low (two-card) suits, then pass the amounts that fit to
 * `AddChance`. Rules that loop over suits can add several times in one call, so their authored
 * amounts count per suit or per card, not per hand. No rule depends on another having run before
 * it.
 */
#include "ai/nodes/domains/SuitShapeMiniDomains.h"

#include "ai/assets/RuleAssetRegistry.h"
#include "ai/nodes/NodeHelpers.h"
#include "ai/nodes/RuleNodeFamilies.h"

namespace oudiro::Ai::Domainss::MiniDomains {

using NodeHelpers::AddChance;

void AddChanceAccourdingToNumberOfSuitCountMiniDomain::ModifyChance(AiController&, Deck& deck,
                                                                    DomainChance& domainChances) const {
    // The comparison is inclusive: with `NumberOfCards` 4, four cards give `TrueValue` and three
    // give `FalseValue`. A threshold of 0 gives `TrueValue` even when the hand has no card of the
    // suit.
    AddChance(domainChances, deck.SuitCardsCount(suit) >= NumberOfCards ? TrueValue : FalseValue);
}

void HasLowSuitContainsHighLowCardsMiniDomain::ModifyChance(AiController&, Deck& deck,
                                                            DomainChance& domainChances) const {
    // The two tests are independent, so each two-card suit makes exactly two additions, and a suit
    // of one high and one low card earns both "contains" amounts. A hand without a two-card suit
    // adds nothing, not even the "not contains" amounts.
    for (Suit low : deck.GetLowSuits()) {
        AddChance(domainChances,
                  deck.ContainsHighCard(low) ? LowSuitContainsHighCard : LowSuitNotContainsHighCard);
        AddChance(domainChances,
                  deck.ContainsLowCard(low) ? LowSuitContasinsLowCards : LowSuitNotContasinsLowCards);
    }
}

// Looks just at the highest card of each suit, because once that card is within `cardLimit` the
// rest of the suit is too. With a limit of six, a suit topped by a six and one topped by a four
// each add `ValueToAdd`, while one topped by a nine adds nothing.
void IfAllCardsAreLessThanMiniDomain::ModifyChance(AiController&, Deck& deck,
                                                   DomainChance& domainChances) const {
    // An empty suit's highest card is the empty card, of value 0.
    for (Suit suit : RealSuits)
        if (deck.GetHighestSuitCard(suit)->value <= cardLimit) AddChance(domainChances, ValueToAdd);
}

void IfDirtyButSpecificCardMiniDomain::ModifyChance(AiController&, Deck& deck,
                                                    DomainChance& domainChances) const {
    // A one-card suit is never empty, so `front()` is valid here and is the whole suit.
    for (Suit dirty : deck.GetDirtySuits())
        if (Contains(TestCards, *deck.SuitCards(dirty).front())) AddChance(domainChances, ValueToAdd);
}

void IfDoesntContainCardMiniDomain::ModifyChance(AiController&, Deck& deck,
                                                 DomainChance& domainChances) const {
    for (Suit suit : suits) {
        // A count equal to `NumberOfCards` already rules the suit out. With `testValue` 10,
        // `NumberOfCards` 4 and a suit of 5, 12 and 13, the ten is missing and 3 is below 4, so
        // the 12 and the 13 add `ValueToAddPerCard` once each.
        if (deck.ContainsCard(Card(suit, testValue)) || deck.SuitCardsCount(suit) >= NumberOfCards) continue;
        for (const CardPtr& card : deck.SuitCards(suit))
            if (card->value > testValue) AddChance(domainChances, ValueToAddPerCard);
    }
}

void ModifyByLowDirtyEmptySuitsMiniDomain::ModifyChance(AiController&, Deck& deck,
                                                        DomainChance& domainChances) const {
    // Three independent questions, so each call adds exactly three amounts. The number of such
    // suits does not matter here: two empty suits score the same as one.
    AddChance(domainChances, deck.HasDirtySuit() ? hasDirtySuitValue : notHasDirtySuitValue);
    AddChance(domainChances, deck.HasLowSuit() ? hasLowSuitValue : notHasLowSuitValue);
    AddChance(domainChances, deck.HasEmptySuit() ? hasEmptySuitValue : notHasEmptySuitValue);
}

void ModifyByNumberOfEmptyDirtyLowSuitsMiniDomain::ModifyChance(AiController&, Deck& deck,
                                                                DomainChance& domainChances) const {
    // Without one of these cards the rule adds nothing at all, not even the false amounts.
    if (!deck.ContainsCards(testCards)) return;
    // The true amount is scaled by the number of suits while the false one is added once: two
    // empty suits with `EmptySuitTrue` 5 add 10, and no empty suit adds `EmptySuitFalse`.
    const auto byCount = [&](size_t count, int32_t trueAmount, int32_t falseAmount) {
        AddChance(domainChances, count > 0 ? NodeHelpers::Times(trueAmount, count) : falseAmount);
    };
    byCount(deck.GetEmptySuits().size(), EmptySuitTrue, EmptySuitFalse);
    byCount(deck.GetDirtySuits().size(), DirtySuitTrue, DirtySuitFalse);
    byCount(deck.GetLowSuits().size(), LowSuitTrue, LowSuitFalse);
}

// Walks each suit up from the two until it meets a held card or has counted `maxCard`. With
// `valueToAddStart` 5, `modifier` 2, `maxCard` 6 and a lowest held card of 4, the missing two adds
// 5, the missing three adds 7, and the walk stops at the four.
void TrixIncreasePerSafeLowCardsMiniDomain::ModifyChance(AiController&, Deck& deck,
                                                         DomainChance& domainChances) const {
    const int32_t max = NodeHelpers::Value(maxCard);
    const int32_t minPenalty = NodeHelpers::Value(minCardPenalty);
    for (Suit suit : RealSuits) {
        // The loop tests its limit at the end of a pass, so without this line a limit below two
        // would still score the two.
        if (max < 2) continue;
        // Set afresh for each suit, so that the gaps of one suit do not raise the bonus of the
        // next.
        int32_t bonus = valueToAddStart;
        for (int32_t v = 2;; ++v) {
            if (deck.ContainsCard(Card(suit, static_cast<CardValue>(v)))) {
                // The `+ 1` makes a card exactly at the limit count one `penalty`: with
                // `minCardPenalty` 5, a lowest card of 5 counts one, a 4 two and a 2 four. The
                // product is added, so `penalty` must be negative to lower the chance.
                if (v <= minPenalty) AddChance(domainChances, WrapMul(minPenalty - v + 1, penalty));
                break;
            }
            AddChance(domainChances, bonus);
            bonus = WrapAdd(bonus, modifier);
            // Tested after the bonus, so `maxCard` itself is still counted. A suit whose lowest
            // card lies above `maxCard` leaves here and draws no penalty, whatever
            // `minCardPenalty` is.
            if (v >= max) break;
        }
    }
}

}  // namespace oudiro::Ai::Domainss::MiniDomains

namespace oudiro::Ai::Objectives::MiniObjectives {

void HasDirtySuitAndCardGreaterMiniDomain::ModifyChance(AiController&, Deck& deck,
                                                        DomainChance& domainChances) const {
    for (Suit dirty : deck.GetDirtySuits()) {
        for (const CardPtr& card : deck.SuitCards(dirty)) {
            if (card->value >= minCardValue) {
                NodeHelpers::AddChance(domainChances, valueToAdd);
                // Leaves both loops, so a second one-card suit with a high enough card does not
                // add the amount again.
                return;
            }
        }
    }
}

}  // namespace oudiro::Ai::Objectives::MiniObjectives

namespace oudiro {

void RegisterSuitShapeMiniDomains(RuleAssetRegistry& registry) {
    using namespace Ai::Domainss::MiniDomains;
    using Ai::Objectives::MiniObjectives::HasDirtySuitAndCardGreaterMiniDomain;
    using AddBySuitCount = AddChanceAccourdingToNumberOfSuitCountMiniDomain;
    // `FieldRule::RealSuit` is set on this `suit` and on the `suits` list further down, whose
    // values the rules hand straight to the deck to count and look up.
    registry.Register<AddBySuitCount>("AddChanceAccourdingToNumberOfSuitCountMiniDomain")
        .Field("suit", &AddBySuitCount::suit, FieldRule::RealSuit)
        .Field("NumberOfCards", &AddBySuitCount::NumberOfCards)
        .Field("TrueValue", &AddBySuitCount::TrueValue)
        .Field("FalseValue", &AddBySuitCount::FalseValue);
    using LowSuitCards = HasLowSuitContainsHighLowCardsMiniDomain;
    registry.Register<LowSuitCards>("HasLowSuitContainsHighLowCardsMiniDomain")
        .Field("LowSuitContainsHighCard", &LowSuitCards::LowSuitContainsHighCard)
        .Field("LowSuitNotContainsHighCard", &LowSuitCards::LowSuitNotContainsHighCard)
        .Field("LowSuitContasinsLowCards", &LowSuitCards::LowSuitContasinsLowCards)
        .Field("LowSuitNotContasinsLowCards", &LowSuitCards::LowSuitNotContasinsLowCards);
    registry.Register<IfAllCardsAreLessThanMiniDomain>("IfAllCardsAreLessThanMiniDomain")
        .Field("cardLimit", &IfAllCardsAreLessThanMiniDomain::cardLimit)
        .Field("ValueToAdd", &IfAllCardsAreLessThanMiniDomain::ValueToAdd)
        .Field("testSuit", &IfAllCardsAreLessThanMiniDomain::testSuit);
    registry.Register<IfDirtyButSpecificCardMiniDomain>("IfDirtyButSpecificCardMiniDomain")
        .Field("TestCards", &IfDirtyButSpecificCardMiniDomain::TestCards)
        .Field("ValueToAdd", &IfDirtyButSpecificCardMiniDomain::ValueToAdd);
    registry.Register<IfDoesntContainCardMiniDomain>("IfDoesntContainCardMiniDomain")
        .Field("suits", &IfDoesntContainCardMiniDomain::suits, FieldRule::RealSuit)
        .Field("testValue", &IfDoesntContainCardMiniDomain::testValue)
        .Field("NumberOfCards", &IfDoesntContainCardMiniDomain::NumberOfCards)
        .Field("ValueToAddPerCard", &IfDoesntContainCardMiniDomain::ValueToAddPerCard);
    using ShortSuits = ModifyByLowDirtyEmptySuitsMiniDomain;
    registry.Register<ShortSuits>("ModifyByLowDirtyEmptySuitsMiniDomain")
        .Field("hasDirtySuitValue", &ShortSuits::hasDirtySuitValue)
        .Field("notHasDirtySuitValue", &ShortSuits::notHasDirtySuitValue)
        .Field("hasLowSuitValue", &ShortSuits::hasLowSuitValue)
        .Field("notHasLowSuitValue", &ShortSuits::notHasLowSuitValue)
        .Field("hasEmptySuitValue", &ShortSuits::hasEmptySuitValue)
        .Field("notHasEmptySuitValue", &ShortSuits::notHasEmptySuitValue);
    using ShortSuitCounts = ModifyByNumberOfEmptyDirtyLowSuitsMiniDomain;
    registry.Register<ShortSuitCounts>("ModifyByNumberOfEmptyDirtyLowSuitsMiniDomain")
        .Field("testCards", &ShortSuitCounts::testCards)
        .Field("EmptySuitTrue", &ShortSuitCounts::EmptySuitTrue)
        .Field("EmptySuitFalse", &ShortSuitCounts::EmptySuitFalse)
        .Field("DirtySuitTrue", &ShortSuitCounts::DirtySuitTrue)
        .Field("DirtySuitFalse", &ShortSuitCounts::DirtySuitFalse)
        .Field("LowSuitTrue", &ShortSuitCounts::LowSuitTrue)
        .Field("LowSuitFalse", &ShortSuitCounts::LowSuitFalse);
    using TrixLowCards = TrixIncreasePerSafeLowCardsMiniDomain;
    registry.Register<TrixLowCards>("TrixIncreasePerSafeLowCardsMiniDomain")
        .Field("valueToAddStart", &TrixLowCards::valueToAddStart)
        .Field("modifier", &TrixLowCards::modifier)
        .Field("maxCard", &TrixLowCards::maxCard)
        .Field("minCardPenalty", &TrixLowCards::minCardPenalty)
        .Field("penalty", &TrixLowCards::penalty);
    registry.Register<HasDirtySuitAndCardGreaterMiniDomain>("HasDirtySuitAndCardGreaterMiniDomain")
        .Field("minCardValue", &HasDirtySuitAndCardGreaterMiniDomain::minCardValue)
        .Field("valueToAdd", &HasDirtySuitAndCardGreaterMiniDomain::valueToAdd);
}

}  // namespace oudiro
