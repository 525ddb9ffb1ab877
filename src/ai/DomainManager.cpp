/*
 * Ranks contracts for one seat: each available one is scored by its own selector, and the sorted
 * list is both returned and left in the controller.
 */
#include "ai/DomainManager.h"

#include <algorithm>

#include "ai/AiController.h"

namespace oudiro {

std::vector<DomainChance> DomainManager::SelectDomains(
    AiController& ai, const std::vector<Ai::DomainType>& availableDomains) const {
    std::vector<DomainChance> chances;
    for (Ai::DomainType domain : availableDomains) {
        DomainChance chance(domain);
        dictionary.at(domain)->GetDomainChance(ai, chance);
        chances.push_back(chance);
    }
    std::stable_sort(chances.begin(), chances.end(),
                     [](const DomainChance& a, const DomainChance& b) { return a.Chance > b.Chance; });
    // Reached only when every contract has been scored, so a throw above leaves the previous list
    // standing.
    ai.domainChances = chances;
    return chances;
}

}  // namespace oudiro
