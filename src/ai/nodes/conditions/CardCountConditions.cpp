/*
 * Compares how many cards of a suit or band the deck holds with an authored threshold, and
 * registers those comparisons. The band tests are written once as templates in the header, so only
 * the whole-suit count has its body here. Two registration helpers serve the classes built on
 * those templates.
 */
#include "ai/nodes/conditions/CardCountConditions.h"

#include "ai/assets/RuleAssetRegistry.h"
#include "ai/nodes/RuleNodeFamilies.h"

namespace oudiro::Ai {

// A threshold of 0 is met even without a card of the suit; with 4, a suit of four passes and one
// of three does not.
bool NumberOfCardsOfSuitGreaterCondition::TestCondition(AiController&, Deck& deck) const {
    return deck.SuitCardsCount(suit) >= threshhold;
}

namespace {

// T inherits its threshold, so the member pointer has the type of the base template, not of T;
// Field has to accept that.
template <class T>
void RegisterBandCount(RuleAssetRegistry& registry, const char* name) {
    registry.Register<T>(name).Field("threshhold", &T::threshhold);
}

template <class T>
void RegisterSuitBandCount(RuleAssetRegistry& registry, const char* name) {
    // The suit carries no RealSuit rule here, unlike the whole-suit count below. A suit of None
    // finds no card, so a threshold above 0 then answers false.
    registry.Register<T>(name).Field("threshhold", &T::threshhold).Field("suit", &T::suit);
}

}  // namespace

}  // namespace oudiro::Ai

namespace oudiro {

void RegisterCardCountConditions(RuleAssetRegistry& registry) {
    using namespace Ai;
    registry.Register<NumberOfCardsOfSuitGreaterCondition>("NumberOfCardsOfSuitGreaterCondition")
        .Field("threshhold", &NumberOfCardsOfSuitGreaterCondition::threshhold)
        .Field("suit", &NumberOfCardsOfSuitGreaterCondition::suit, FieldRule::RealSuit);
    RegisterBandCount<NumberOfHighCardsGreaterCondition>(registry, "NumberOfHighCardsGreaterCondition");
    RegisterBandCount<NumberOfMiddleCardsGreaterCondition>(registry, "NumberOfMiddleCardsGreaterCondition");
    RegisterBandCount<NumberOfMiddleCardsLesserCondition>(registry, "NumberOfMiddleCardsLesserCondition");
    RegisterBandCount<NumberOfSafeCardsGreaterCondition>(registry, "NumberOfSafeCardsGreaterCondition");
    RegisterBandCount<NumberOfSafeCardsLesserCondition>(registry, "NumberOfSafeCardsLesserCondition");
    RegisterBandCount<NumberOfWinningCardsGreaterCondition>(registry, "NumberOfWinningCardsGreaterCondition");
    RegisterBandCount<NumberOfWinningCardsLesserCondition>(registry, "NumberOfWinningCardsLesserCondition");
    RegisterSuitBandCount<NumberOfSafeCardsOfSuitGreaterCondition>(registry,
                                                                   "NumberOfSafeCardsOfSuitGreaterCondition");
    RegisterSuitBandCount<NumberOfWinningCardsOfSuitGreaterCondition>(
        registry, "NumberOfWinningCardsOfSuitGreaterCondition");
}

}  // namespace oudiro
