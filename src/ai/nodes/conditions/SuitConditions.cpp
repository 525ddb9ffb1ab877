/*
 * Asks whether a suit is empty, short or long in the deck, for either a suit named in the rule or
 * the one led in the current trick. Only the led-suit tests use the controller, which supplies
 * that suit.
 */
#include "ai/nodes/conditions/SuitConditions.h"

#include "ai/AiController.h"
#include "ai/assets/RuleAssetRegistry.h"
#include "ai/nodes/RuleNodeFamilies.h"

namespace oudiro::Ai::Conditions {

bool CurrentSuitIsEmptyCondition::TestCondition(AiController& ai, Deck& deck) const {
    const Suit led = ai.CurrentPlayedSuit();
    // The check for None makes this false when there is no led suit, where the next condition
    // answers true; with a led suit the two agree.
    return led != Suit::None && deck.IsEmptySuit(led);
}

// The suit list of None is empty, so no led suit answers true.
bool IfDoesntContainCurrentSuit::TestCondition(AiController& ai, Deck& deck) const {
    return !deck.HasSuitCards(ai.CurrentPlayedSuit());
}

// Changes the deck's remembered testing suit when it succeeds, so conditions that rely on that
// suit have to run after it.
bool IfHasEmptySuit::TestCondition(AiController&, Deck& deck) const {
    return deck.HasEmptySuit();
}

// The complement of the supported test below: three cards answer true here, four answer true
// there. The limit of 3 is written out here, so it must change together with the deck's own.
bool IfSuitNotSupportedCondition::TestCondition(AiController&, Deck& deck) const {
    return deck.SuitCardsCount(suit) <= 3;
}

bool IfSuitSupportedCondition::TestCondition(AiController&, Deck& deck) const {
    return deck.IsSupported(suit);
}

bool IsEmptySuitCondition::TestCondition(AiController&, Deck& deck) const {
    return deck.IsEmptySuit(suit);
}

}  // namespace oudiro::Ai::Conditions

namespace oudiro {

void RegisterSuitConditions(RuleAssetRegistry& registry) {
    using namespace Ai::Conditions;
    registry.Register<CurrentSuitIsEmptyCondition>("CurrentSuitIsEmptyCondition");
    registry.Register<IfDoesntContainCurrentSuit>("IfDoesntContainCurrentSuit");
    registry.Register<IfHasEmptySuit>("IfHasEmptySuit");
    registry.Register<IfSuitNotSupportedCondition>("IfSuitNotSupportedCondition")
        .Field("suit", &IfSuitNotSupportedCondition::suit, FieldRule::RealSuit);
    registry.Register<IfSuitSupportedCondition>("IfSuitSupportedCondition")
        .Field("suit", &IfSuitSupportedCondition::suit, FieldRule::RealSuit);
    registry.Register<IsEmptySuitCondition>("IsEmptySuitCondition")
        .Field("suit", &IsEmptySuitCondition::suit, FieldRule::RealSuit);
}

}  // namespace oudiro
