#pragma once

#include <vector>

#include "ai/Card.h"
#include "ai/DomainType.h"
#include "ai/MiniObjective.h"
#include "ai/RuleNode.h"

namespace oudiro {

class AiController;

// The authored card-scoring of one contract: its rules run in order on the filtered deck. With
// TestObjectiveFinished set it stops acting once every card of ObjectiveCards was played in an
// earlier trick of the deal (an empty list counts as finished).
class Objective : public RuleNode {
public:
    static constexpr const char* KindName = "Objective";

    // The contract it is meant for; the engine does not read it.
    Ai::DomainType type = Ai::DomainType::King;
    std::vector<MiniObjectivePtr> miniObjectives;
    bool TestObjectiveFinished = false;
    Ai::CardList ObjectiveCards;

    void ModifyChances(AiController& ai, Ai::Deck& cards) const;
    bool IsFinished(AiController& ai) const;
};

}  // namespace oudiro
