#pragma once

#include <vector>

#include "ai/Condition.h"
#include "ai/MiniObjective.h"

namespace oudiro::Ai::Objectives {

// Runs the rules of `trueList` when the condition holds for the candidates, else those of
// `falseList`, in list order.
class MultipleMiniObjective : public MiniObjective {
public:
    ConditionPtr condition;
    std::vector<MiniObjectivePtr> trueList;
    std::vector<MiniObjectivePtr> falseList;
    void ModifyChances(AiController& ai, Deck& cards) const override;
};

}  // namespace oudiro::Ai::Objectives
