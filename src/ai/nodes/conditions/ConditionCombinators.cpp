/*
 * Joins conditions into and/or trees with constant leaves, passing the same controller and deck
 * down to the children.
 */
#include "ai/nodes/conditions/ConditionCombinators.h"

#include "ai/assets/RuleAssetRegistry.h"
#include "ai/nodes/RuleNodeFamilies.h"

namespace oudiro::Ai {

// Child order matters beyond speed: some conditions change the deck's remembered testing suit, and
// children after the first false are not asked, so they leave it untouched.
bool AndCondition::TestCondition(AiController& ai, Deck& deck) const {
    for (const ConditionPtr& condition : conditions)
        if (!condition->TestCondition(ai, deck)) return false;
    return true;
}

// Children after the first true one are likewise skipped, along with their effects.
bool OrCondition::TestCondition(AiController& ai, Deck& deck) const {
    for (const ConditionPtr& condition : conditions)
        if (condition->TestCondition(ai, deck)) return true;
    return false;
}

bool ValueCondition::TestCondition(AiController&, Deck&) const {
    return Value;
}

}  // namespace oudiro::Ai

namespace oudiro {

void RegisterConditionCombinators(RuleAssetRegistry& registry) {
    using namespace Ai;
    registry.Register<AndCondition>("AndCondition").Field("conditions", &AndCondition::conditions);
    registry.Register<OrCondition>("OrCondition").Field("conditions", &OrCondition::conditions);
    registry.Register<ValueCondition>("ValueCondition").Field("Value", &ValueCondition::Value);
}

}  // namespace oudiro
