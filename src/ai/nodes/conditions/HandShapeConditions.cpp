/*
 * Judges the shape of a hand by its average, its bands and its short suits, mostly by handing the
 * question to the deck. Some of these questions also leave a suit remembered in the deck they ask,
 * which later conditions can pick up, so the order in which they are evaluated can matter.
 */
#include "ai/nodes/conditions/HandShapeConditions.h"

#include "ai/AiController.h"
#include "ai/assets/RuleAssetRegistry.h"
#include "ai/nodes/RuleNodeFamilies.h"

namespace oudiro::Ai {

// An empty deck's average is NaN, and every comparison with NaN is false.
bool AverageGreaterCondition::TestCondition(AiController&, Deck& deck) const {
    return deck.GetAverage() >= threshhold;
}

// Not the opposite of the test above: an average equal to the threshold makes both true, and an
// empty deck makes both false.
bool AverageLesserCondition::TestCondition(AiController&, Deck& deck) const {
    return deck.GetAverage() <= threshhold;
}

bool ContainsHighCardCondition::TestCondition(AiController&, Deck& deck) const {
    return deck.ContainsHighCard(suit);
}

bool ContainsLowCardCondition::TestCondition(AiController&, Deck& deck) const {
    return deck.ContainsLowCard(suit);
}

// Asks the controller's own hand, so the suit is remembered there and not in the deck passed in,
// should the two differ.
bool HasDirtySuit::TestCondition(AiController& ai, Deck&) const {
    return ai.currentDeck.HasDirtySuit();
}

bool HasLowOrDirtySuitCondition::TestCondition(AiController&, Deck& deck) const {
    return deck.HasLowOrDirty();
}

bool IfHasDirtySuitAndValueIsGreater::TestCondition(AiController&, Deck& deck) const {
    // A dirty suit has a single card, so the inner loop looks at one card per suit. Single cards
    // of 5 and Queen against a threshold of Jack give true through the Queen.
    for (Suit dirty : deck.GetDirtySuits())
        for (const CardPtr& card : deck.SuitCards(dirty))
            if (card->value >= threshhold) return true;
    return false;
}

bool IsLowOrDirtySuitCondition::TestCondition(AiController&, Deck& deck) const {
    return deck.IsLowSuit(suit);
}

}  // namespace oudiro::Ai

namespace oudiro {

void RegisterHandShapeConditions(RuleAssetRegistry& registry) {
    using namespace Ai;
    registry.Register<AverageGreaterCondition>("AverageGreaterCondition")
        .Field("threshhold", &AverageGreaterCondition::threshhold);
    registry.Register<AverageLesserCondition>("AverageLesserCondition")
        .Field("threshhold", &AverageLesserCondition::threshhold);
    // No RealSuit rule on the suit, since None has a meaning of its own here and in the low-card
    // condition.
    registry.Register<ContainsHighCardCondition>("ContainsHighCardCondition")
        .Field("suit", &ContainsHighCardCondition::suit);
    registry.Register<ContainsLowCardCondition>("ContainsLowCardCondition")
        .Field("suit", &ContainsLowCardCondition::suit);
    registry.Register<HasDirtySuit>("HasDirtySuit");
    registry.Register<HasLowOrDirtySuitCondition>("HasLowOrDirtySuitCondition");
    registry.Register<IfHasDirtySuitAndValueIsGreater>("IfHasDirtySuitAndValueIsGreater")
        .Field("threshhold", &IfHasDirtySuitAndValueIsGreater::threshhold);
    registry.Register<IsLowOrDirtySuitCondition>("IsLowOrDirtySuitCondition")
        .Field("suit", &IsLowOrDirtySuitCondition::suit, FieldRule::RealSuit);
}

}  // namespace oudiro
