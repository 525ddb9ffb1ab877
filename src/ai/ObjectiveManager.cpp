#include "ai/ObjectiveManager.h"

#include <array>

#include "ai/AiController.h"

namespace oudiro {

Ai::CardPtr ObjectiveManager::GetCard(AiController& ai, Ai::Deck& filteredCards) const {
    const std::vector<Ai::DomainType>& domains = ai.domain.domains;
    // Every objective is looked up before any runs, so a missing one leaves the chances untouched;
    // a deal's few contracts keep what was found, so each is looked up once.
    std::array<const Objective*, 8> found{};
    const bool kept = domains.size() <= found.size();
    for (size_t i = 0; i < domains.size(); ++i) {
        const Objective* objective = objectives.at(domains[i]).get();
        if (kept) found[i] = objective;
    }
    // A lone candidate is the choice whatever its chance. The rules only score the candidates and
    // fill caches, but for the one in a team game that takes the partner off the memory's voids.
    if (filteredCards.Count() == 1 && !ai.teammateEnabled) return filteredCards.cards.front();
    for (size_t i = 0; i < domains.size(); ++i)
        (kept ? found[i] : objectives.at(domains[i]).get())->ModifyChances(ai, filteredCards);
    if (filteredCards.Count() == 0) return nullptr;
    return filteredCards.GetHighestChance();
}

}  // namespace oudiro
