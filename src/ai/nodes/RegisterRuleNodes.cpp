#include "ai/assets/RuleAssetRegistry.h"
#include "ai/nodes/RuleNodeFamilies.h"

namespace oudiro {

// The rule-node library registers its classes here, family by family, with their exact class and
// field names; the default registry calls it once.
void RegisterRuleNodes(RuleAssetRegistry& registry) {
    RegisterConditionCombinators(registry);
    RegisterHandShapeConditions(registry);
    RegisterCardCountConditions(registry);
    RegisterPositionConditions(registry);
    RegisterSuitConditions(registry);
    RegisterCardConditions(registry);

    RegisterMiniDomainCombinators(registry);
    RegisterSuitShapeMiniDomains(registry);
    RegisterBandMiniDomains(registry);
    RegisterCardMiniDomains(registry);

    RegisterMultipleMiniObjective(registry);
    RegisterGeneralMiniObjectives(registry);
    RegisterTrixMiniObjectives(registry);
    RegisterLeadingMiniObjectives(registry);
    RegisterFollowingMiniObjectives(registry);

    RegisterDeclareSelectors(registry);
}

}  // namespace oudiro
