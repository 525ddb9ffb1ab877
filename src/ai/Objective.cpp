#include "ai/Objective.h"

#include "ai/AiController.h"

namespace oudiro {

bool Objective::IsFinished(AiController& ai) const {
    // Played in an earlier trick: remembered as played and not lying in the current one.
    for (const Ai::CardPtr& card : ObjectiveCards)
        if (!ai.memory.IsCardPlayed(*card) || ai.cardsOnFloor().ContainsCard(*card)) return false;
    return true;
}

void Objective::ModifyChances(AiController& ai, Ai::Deck& cards) const {
    if (TestObjectiveFinished && IsFinished(ai)) return;
    for (const MiniObjectivePtr& rule : miniObjectives) rule->ModifyChances(ai, cards);
}

}  // namespace oudiro
