#include "ai/ObjectiveManager.h"

#include "ai/AiController.h"

namespace oudiro {

Ai::CardPtr ObjectiveManager::GetCard(AiController& ai, Ai::Deck& filteredCards) const {
    const std::vector<Ai::DomainType>& domains = ai.domain.domains;
    // Every objective is looked up before any runs, so a missing one leaves the chances untouched.
    for (Ai::DomainType domain : domains) static_cast<void>(objectives.at(domain));
    for (Ai::DomainType domain : domains) objectives.at(domain)->ModifyChances(ai, filteredCards);
    if (filteredCards.Count() == 0) return nullptr;
    return filteredCards.GetHighestChance();
}

}  // namespace oudiro
