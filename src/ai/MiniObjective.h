#pragma once

#include <memory>

#include "ai/Deck.h"
#include "ai/RuleNode.h"

namespace oudiro {

class AiController;

// One authored card-scoring rule: it changes the chances of cards of the filtered deck through the
// deck's chance operations; it never removes a card or sets a chance outright.
class MiniObjective : public RuleNode {
public:
    static constexpr const char* KindName = "MiniObjective";
    virtual void ModifyChances(AiController& ai, Ai::Deck& cards) const = 0;
};

using MiniObjectivePtr = std::shared_ptr<const MiniObjective>;

}  // namespace oudiro
