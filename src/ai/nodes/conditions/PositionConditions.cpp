/*
 * Tells rules where the computer player sits in the current trick. Each test forwards to the
 * controller and ignores the deck, so the answer is the same whichever deck is passed.
 */
#include "ai/nodes/conditions/PositionConditions.h"

#include "ai/AiController.h"
#include "ai/assets/RuleAssetRegistry.h"
#include "ai/nodes/RuleNodeFamilies.h"

namespace oudiro::Ai::Conditions {

bool IfStarter::TestCondition(AiController& ai, Deck&) const {
    return ai.isStarter();
}
// The exact negation of the starter test, so it covers the middle seats as well as the last one.
bool IfNotStarterCondition::TestCondition(AiController& ai, Deck&) const {
    return !ai.isStarter();
}
bool IfMid::TestCondition(AiController& ai, Deck&) const {
    return ai.isMid();
}
bool IfEnder::TestCondition(AiController& ai, Deck&) const {
    return ai.isEnder();
}

}  // namespace oudiro::Ai::Conditions

namespace oudiro {

void RegisterPositionConditions(RuleAssetRegistry& registry) {
    using namespace Ai::Conditions;
    registry.Register<IfStarter>("IfStarter");
    registry.Register<IfNotStarterCondition>("IfNotStarterCondition");
    registry.Register<IfMid>("IfMid");
    registry.Register<IfEnder>("IfEnder");
}

}  // namespace oudiro
