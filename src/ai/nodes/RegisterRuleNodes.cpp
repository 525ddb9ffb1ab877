#include "ai/assets/RuleAssetRegistry.h"

namespace oudiro {

// The rule-node library registers its classes here, family by family, with their exact class and
// field names; the default registry calls it once.
void RegisterRuleNodes(RuleAssetRegistry&) {}

}  // namespace oudiro
