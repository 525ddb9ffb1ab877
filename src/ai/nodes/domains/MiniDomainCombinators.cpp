/*
 * Makes contract scoring depend on a condition: one class adds a fixed amount for the outcome, the
 * other passes the hand and the chances on to a list of further rules. Those rules may be
 * combinators themselves, so the two classes can form a tree of conditions.
 */
#include "ai/nodes/domains/MiniDomainCombinators.h"

#include "ai/assets/RuleAssetRegistry.h"
#include "ai/nodes/NodeHelpers.h"
#include "ai/nodes/RuleNodeFamilies.h"

namespace oudiro::Ai {

void MiniDomainSingle::ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const {
    NodeHelpers::AddChance(domainChances, condition->TestCondition(ai, deck) ? trueValue : falseValue);
}

void MiniDomainMultiple::ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const {
    // The condition is tested once, before any nested rule runs, and a branch with an empty list
    // adds nothing.
    const std::vector<MiniDomainPtr>& rules = condition->TestCondition(ai, deck) ? trueValue : falseValue;
    for (const MiniDomainPtr& rule : rules) rule->ModifyChance(ai, deck, domainChances);
}

}  // namespace oudiro::Ai

namespace oudiro {

void RegisterMiniDomainCombinators(RuleAssetRegistry& registry) {
    using namespace Ai;
    registry.Register<MiniDomainSingle>("MiniDomainSingle")
        .Field("condition", &MiniDomainSingle::condition)
        .Field("trueValue", &MiniDomainSingle::trueValue)
        .Field("falseValue", &MiniDomainSingle::falseValue);
    registry.Register<MiniDomainMultiple>("MiniDomainMultiple")
        .Field("condition", &MiniDomainMultiple::condition)
        .Field("trueValue", &MiniDomainMultiple::trueValue)
        .Field("falseValue", &MiniDomainMultiple::falseValue);
}

}  // namespace oudiro
