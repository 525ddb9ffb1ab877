/*
 * Lets one condition decide which of two rule lists scores the candidate cards, and registers the
 * node with the field names its assets use.
 */
#include "ai/nodes/objectives/MultipleMiniObjective.h"

#include "ai/assets/RuleAssetRegistry.h"
#include "ai/nodes/RuleNodeFamilies.h"

namespace oudiro::Ai::Objectives {

void MultipleMiniObjective::ModifyChances(AiController& ai, Deck& cards) const {
    // The condition is tested once, before the first rule runs, so chances changed by that rule
    // cannot switch the list midway.
    const std::vector<MiniObjectivePtr>& rules = condition->TestCondition(ai, cards) ? trueList : falseList;
    for (const MiniObjectivePtr& rule : rules) rule->ModifyChances(ai, cards);
}

}  // namespace oudiro::Ai::Objectives

namespace oudiro {

void RegisterMultipleMiniObjective(RuleAssetRegistry& registry) {
    using Ai::Objectives::MultipleMiniObjective;
    registry.Register<MultipleMiniObjective>("MultipleMiniObjective")
        .Field("condition", &MultipleMiniObjective::condition)
        .Field("trueList", &MultipleMiniObjective::trueList)
        .Field("falseList", &MultipleMiniObjective::falseList);
}

}  // namespace oudiro
