#pragma once

#include <memory>
#include <vector>

#include "ai/DomainChance.h"
#include "ai/DomainSelector.h"
#include "ai/DomainType.h"
#include "ai/RuleNode.h"
#include "runtime/OrderedMap.h"

namespace oudiro {

class AiController;

using DomainTypeDomainSelectorDictionary =
    OrderedMap<Ai::DomainType, std::shared_ptr<const Ai::DomainSelector>>;

// The authored contract choice shared by all computer seats: one selector per contract (the
// loader refuses a manager that lacks one).
class DomainManager : public RuleNode {
public:
    static constexpr const char* KindName = "DomainManager";

    DomainTypeDomainSelectorDictionary dictionary;

    // The chances of the available contracts, best first; equal chances keep the available order.
    // Also stored in the controller's domainChances. A contract without a selector throws
    // std::out_of_range before anything is scored.
    std::vector<DomainChance> SelectDomains(AiController& ai,
                                            const std::vector<Ai::DomainType>& availableDomains) const;
};

}  // namespace oudiro
