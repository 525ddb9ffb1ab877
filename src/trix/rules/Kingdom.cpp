/*
 * Moves contracts between the remaining list and the deal's list: UpdateDomains takes them out,
 * ResetDomains puts them back, and both renew the multipliers along with the current list so that
 * the two agree.
 */
#include "trix/rules/Kingdom.h"

#include <algorithm>

#include "runtime/InlineList.h"

namespace oudiro {

Kingdom::Kingdom() {
    remainingDomains.reserve(5);
    currentDomains.reserve(5);
    ResetKingdom();
}

void Kingdom::ResetKingdom() {
    remainingDomains.clear();
    currentDomains.clear();
    currentDomainMultipliers.clear();
    remainingDomains = {Domains::King, Domains::Queens, Domains::Diamonds, Domains::Eats, Domains::Trix};
}

void Kingdom::UpdateDomains(const std::vector<Domains>& selectedDomains) {
    // Copied first: the caller may hand in one of this kingdom's own lists (a handful of
    // contracts, kept inside the copy).
    const InlineList<Domains, 5> selected(selectedDomains.begin(), selectedDomains.end());
    currentDomains.clear();
    currentDomainMultipliers.clear();
    for (Domains domain : selected) {
        // A contract that no longer remains still joins the deal: Queens chosen twice is erased
        // once, listed twice and gets multiplier 2.
        auto it = std::find(remainingDomains.begin(), remainingDomains.end(), domain);
        if (it != remainingDomains.end()) remainingDomains.erase(it);
        currentDomains.push_back(domain);
        currentDomainMultipliers[domain] += 1;
    }
}

void Kingdom::ResetDomains() {
    // The search stops a contract listed twice from returning twice, since the second pass finds
    // it already put back.
    for (Domains domain : currentDomains)
        if (std::find(remainingDomains.begin(), remainingDomains.end(), domain) == remainingDomains.end())
            remainingDomains.push_back(domain);
    currentDomains.clear();
    currentDomainMultipliers.clear();
}

}  // namespace oudiro
