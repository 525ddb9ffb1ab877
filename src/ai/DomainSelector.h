#pragma once

#include <cstdint>
#include <vector>

#include "ai/DomainChance.h"
#include "ai/MiniDomain.h"
#include "ai/RuleNode.h"

namespace oudiro {
class AiController;
}

namespace oudiro::Ai {

// The authored scoring of one contract: its rules add to a raw score, which is then mapped from
// MinValue..MaxValue onto -100..100 (unclamped). MinValue equal to MaxValue is refused at load.
class DomainSelector : public RuleNode {
public:
    static constexpr const char* KindName = "DomainSelector";

    std::vector<MiniDomainPtr> miniDomains;
    int32_t MaxValue = 400;
    int32_t MinValue = -400;

    // Runs the rules in order on the controller's current hand, then maps the score.
    DomainChance& GetDomainChance(AiController& ai, DomainChance& chance) const;
};

}  // namespace oudiro::Ai
