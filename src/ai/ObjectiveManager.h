#pragma once

#include <memory>

#include "ai/Card.h"
#include "ai/Deck.h"
#include "ai/DomainType.h"
#include "ai/Objective.h"
#include "ai/RuleNode.h"
#include "runtime/OrderedMap.h"

namespace oudiro {

class AiController;

using DomainTypeObjectiveDictionary = OrderedMap<Ai::DomainType, std::shared_ptr<const Objective>>;

// The authored card choice shared by all computer seats: one objective per contract.
class ObjectiveManager : public RuleNode {
public:
    static constexpr const char* KindName = "ObjectiveManager";

    DomainTypeObjectiveDictionary objectives;

    // Runs the objectives of the deal's contracts in order, then the highest chance of the filtered
    // deck (ties to the later, higher card); null for an empty deck. A lone candidate outside a team
    // game is the choice without running them. A contract without an objective throws
    // std::out_of_range.
    Ai::CardPtr GetCard(AiController& ai, Ai::Deck& filteredCards) const;
};

}  // namespace oudiro
