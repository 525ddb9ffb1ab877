#include "ai/ObjectiveManager.h"

#include <vector>

#include "ai/AiController.h"

namespace oudiro {

Ai::CardPtr ObjectiveManager::GetCard(AiController& ai, Ai::Deck& filteredCards) const {
    std::vector<const Objective*> chosen;
    for (Ai::DomainType domain : ai.domain.domains) chosen.push_back(objectives.at(domain).get());
    for (const Objective* objective : chosen) objective->ModifyChances(ai, filteredCards);
    if (filteredCards.Count() == 0) return nullptr;
    return filteredCards.GetHighestChance();
}

}  // namespace oudiro
