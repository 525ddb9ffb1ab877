/*
 * Builds up the contracts chosen in one turn, testing each addition against the caller's list. The
 * options are a copy but the list is a pointer, so a change in the caller's list shows in the next
 * check. A refused AddDomain leaves the selection as it was.
 */
#include "trix/rules/DomainSelector.h"

#include <algorithm>

namespace oudiro {

DomainSelector::DomainSelector(const TrixOptions& theOptions, const std::vector<Domains>& availableDomains)
    : options(theOptions), selectableDomains(&availableDomains) {}

bool DomainSelector::IsSelectable(Domains domain) const {
    return std::find(selectableDomains->begin(), selectableDomains->end(), domain) !=
           selectableDomains->end();
}

bool DomainSelector::IsSelected(Domains domain) const {
    return std::find(selectedDomains.begin(), selectedDomains.end(), domain) != selectedDomains.end();
}

Errors DomainSelector::AddDomain(Domains domain) {
    if (IsSelected(domain)) return Errors::DuplicateDomain;
    if (!IsSelectable(domain)) return Errors::DomainNotSelectable;
    if (!selectedDomains.empty()) {
        if (!options.isComplexEnabled) return Errors::ComplexKingdomsNotAllowed;
        // Tested both ways round, so Trix after Queens and Queens after Trix are refused alike.
        if (domain == Domains::Trix || IsSelected(Domains::Trix))
            return Errors::CannotMixTrixDomainWithOthers;
    }
    // Room for all five at the first choice, not at the making: many selectors only offer one.
    if (selectedDomains.capacity() == 0) selectedDomains.reserve(5);
    selectedDomains.push_back(domain);
    return Errors::NoErrors;
}

Errors DomainSelector::AddDomains(const std::vector<Domains>& domains) {
    for (Domains d : domains) {
        // Contracts added before the refused one stay selected: with King and Eats open, the list
        // King, King, Eats leaves King chosen and never reaches Eats.
        Errors e = AddDomain(d);
        if (e != Errors::NoErrors) return e;
    }
    return Errors::NoErrors;
}

Errors DomainSelector::AddAllNonTrixDomains() {
    return AddDomains({Domains::Diamonds, Domains::Eats, Domains::King, Domains::Queens});
}

Errors DomainSelector::RemoveDomain(Domains domain) {
    auto it = std::find(selectedDomains.begin(), selectedDomains.end(), domain);
    if (it == selectedDomains.end()) return Errors::DomainNotFound;
    selectedDomains.erase(it);
    return Errors::NoErrors;
}

}  // namespace oudiro
