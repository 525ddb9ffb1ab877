#pragma once

#include <memory>
#include <vector>

#include "ai/DeclareSelector.h"
#include "ai/DomainType.h"
#include "ai/RuleNode.h"
#include "runtime/IterableDictionary.h"

namespace oudiro {

class AiController;

using DomainTypeDeclareSelectorDictionary = IterableDictionary<Ai::DomainType, DeclareSelectorPtr>;

// The authored declaration choice shared by all computer seats: one selector per contract.
class DeclareManager : public RuleNode {
public:
    static constexpr const char* KindName = "DeclareManager";

    DomainTypeDeclareSelectorDictionary dictionary;

    // The options of the contracts' selectors, contract by contract in the given order. A contract
    // without a selector throws std::out_of_range.
    std::vector<Ai::DeclareOption> SelectDeclare(AiController& ai,
                                                 const std::vector<Ai::DomainType>& availableDomains) const;
};

}  // namespace oudiro
