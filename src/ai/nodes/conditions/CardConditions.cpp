/*
 * Answers yes-or-no questions about particular cards and makes the condition classes known to the
 * rule registry. Four of the tests look only at the deck handed in, while the last ignores that
 * deck and looks at the cards lying in the current trick. None of them stores anything between
 * calls, so the answer depends on the authored fields and on the deck or trick at that moment.
 */
#include "ai/nodes/conditions/CardConditions.h"

#include "ai/AiController.h"
#include "ai/CardConversion.h"
#include "ai/assets/RuleAssetRegistry.h"
#include "ai/nodes/RuleNodeFamilies.h"
#include "trix/rules/Game_Trix.h"

namespace oudiro::Ai::Conditions {

// The suit is counted only for a held card, so a card of no suit never reaches the count.
bool CardSupportedCondition::TestCondition(AiController&, Deck& deck) const {
    return deck.ContainsCard(*testCard) && deck.IsSupported(testCard->suit);
}

// Despite its name, the field is a minimum. With three cards listed, two of them held and a value
// of 2, the answer is true; with 3 it is false. A value of 0 is true even for an empty list.
bool ContainsNumberOfDangerCardsCondition::TestCondition(AiController&, Deck& deck) const {
    int32_t held = 0;
    for (const CardPtr& danger : DangerCards)
        if (deck.ContainsCard(*danger)) ++held;
    return held >= MaximumDangerCards;
}

bool DoesntContainCardCondition::TestCondition(AiController&, Deck& deck) const {
    return !deck.ContainsCard(*card);
}

bool IfContainSpecificCardCondition::TestCondition(AiController&, Deck& deck) const {
    return deck.ContainsCard(*card);
}

}  // namespace oudiro::Ai::Conditions

namespace oudiro::Ai::Objectives {

// The driver's trick is read in place: converting it would make a card object per card.
bool IfGroundContainsCardCondition::TestCondition(AiController& ai, Deck&) const {
    for (const oudiro::Card& played : ai.Game().currentEat().cards)
        if (CardConversion::Convert(played.Suit) == card->suit &&
            CardConversion::ValueOf(played) == card->value)
            return true;
    // Also the answer before a card has been played to the trick.
    return false;
}

}  // namespace oudiro::Ai::Objectives

namespace oudiro {

void RegisterCardConditions(RuleAssetRegistry& registry) {
    using namespace Ai::Conditions;
    registry.Register<CardSupportedCondition>("CardSupportedCondition")
        .Field("testCard", &CardSupportedCondition::testCard);
    registry.Register<ContainsNumberOfDangerCardsCondition>("ContainsNumberOfDangerCardsCondition")
        .Field("DangerCards", &ContainsNumberOfDangerCardsCondition::DangerCards)
        .Field("MaximumDangerCards", &ContainsNumberOfDangerCardsCondition::MaximumDangerCards);
    registry.Register<DoesntContainCardCondition>("DoesntContainCardCondition")
        .Field("card", &DoesntContainCardCondition::card);
    registry.Register<IfContainSpecificCardCondition>("IfContainSpecificCardCondition")
        .Field("card", &IfContainSpecificCardCondition::card);
    // Lives in the Objectives namespace, which the using directive above does not open, so it is
    // spelled out; the registered name carries no namespace.
    registry.Register<Ai::Objectives::IfGroundContainsCardCondition>("IfGroundContainsCardCondition")
        .Field("card", &Ai::Objectives::IfGroundContainsCardCondition::card);
}

}  // namespace oudiro
