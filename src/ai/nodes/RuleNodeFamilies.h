#pragma once

namespace oudiro {

class RuleAssetRegistry;

// Each family of the rule-node library registers its classes, with their exact class and field
// names, from the file that defines them; RegisterRuleNodes calls them all.
void RegisterConditionCombinators(RuleAssetRegistry& registry);
void RegisterHandShapeConditions(RuleAssetRegistry& registry);
void RegisterCardCountConditions(RuleAssetRegistry& registry);
void RegisterPositionConditions(RuleAssetRegistry& registry);
void RegisterSuitConditions(RuleAssetRegistry& registry);
void RegisterCardConditions(RuleAssetRegistry& registry);

void RegisterMiniDomainCombinators(RuleAssetRegistry& registry);
void RegisterSuitShapeMiniDomains(RuleAssetRegistry& registry);
void RegisterBandMiniDomains(RuleAssetRegistry& registry);
void RegisterCardMiniDomains(RuleAssetRegistry& registry);

void RegisterMultipleMiniObjective(RuleAssetRegistry& registry);
void RegisterGeneralMiniObjectives(RuleAssetRegistry& registry);
void RegisterTrixMiniObjectives(RuleAssetRegistry& registry);
void RegisterLeadingMiniObjectives(RuleAssetRegistry& registry);
void RegisterFollowingMiniObjectives(RuleAssetRegistry& registry);

void RegisterDeclareSelectors(RuleAssetRegistry& registry);

}  // namespace oudiro
