#pragma once

#include <cstdint>
#include <vector>

#include "ai/Condition.h"
#include "ai/MiniDomain.h"

namespace oudiro::Ai {

// Adds `trueValue` when the condition holds for the hand, else `falseValue`.
class MiniDomainSingle : public MiniDomain {
public:
    ConditionPtr condition;
    int32_t trueValue = 0;
    int32_t falseValue = 0;
    void ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const override;
};

// Runs the rules of `trueValue` when the condition holds for the hand, else those of
// `falseValue`, in list order.
class MiniDomainMultiple : public MiniDomain {
public:
    ConditionPtr condition;
    std::vector<MiniDomainPtr> trueValue;
    std::vector<MiniDomainPtr> falseValue;
    void ModifyChance(AiController& ai, Deck& deck, DomainChance& domainChances) const override;
};

}  // namespace oudiro::Ai
