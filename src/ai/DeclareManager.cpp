/*
 * Asks the selector of each given contract for its options and joins the answers into one new
 * list, keeping duplicates; no contracts give an empty list.
 */
#include "ai/DeclareManager.h"

#include "ai/AiController.h"

namespace oudiro {

std::vector<Ai::DeclareOption> DeclareManager::SelectDeclare(
    AiController& ai, const std::vector<Ai::DomainType>& availableDomains) const {
    std::vector<Ai::DeclareOption> options;
    for (Ai::DomainType domain : availableDomains) {
        const std::vector<Ai::DeclareOption> wanted = dictionary.at(domain)->GetDeclare(ai);
        options.insert(options.end(), wanted.begin(), wanted.end());
    }
    return options;
}

}  // namespace oudiro
