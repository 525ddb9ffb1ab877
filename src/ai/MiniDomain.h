#pragma once

#include <memory>

#include "ai/Deck.h"
#include "ai/DomainChance.h"
#include "ai/RuleNode.h"

namespace oudiro {

class AiController;

// One authored contract-scoring rule: it looks at the hand and adds amounts (of either sign) to
// the chance of the contract being scored.
class MiniDomain : public RuleNode {
public:
    static constexpr const char* KindName = "MiniDomain";
    virtual void ModifyChance(AiController& ai, Ai::Deck& deck, DomainChance& domainChances) const = 0;
};

using MiniDomainPtr = std::shared_ptr<const MiniDomain>;

}  // namespace oudiro
