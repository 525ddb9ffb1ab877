#pragma once

#include <vector>

#include "trix/rules/Domains.h"
#include "trix/rules/Errors.h"
#include "trix/rules/TrixOptions.h"

namespace oudiro {

// The contract choice of one king's turn.
//   DomainSelector selector(options, kingdom.remainingDomains);
//   Errors e = selector.AddDomain(Domains::Queens);
// The selectable list is the caller's (for the rules, the kingdom's remaining contracts themselves)
// and is kept by reference, not copied: it must outlive the selector.
class DomainSelector {
public:
    TrixOptions options;
    const std::vector<Domains>* selectableDomains;
    std::vector<Domains> selectedDomains;

    DomainSelector(const TrixOptions& theOptions, const std::vector<Domains>& availableDomains);
    DomainSelector(const TrixOptions& theOptions, std::vector<Domains>&& availableDomains) = delete;

    Errors AddDomain(Domains domain);
    // Stops at and returns the first error.
    Errors AddDomains(const std::vector<Domains>& domains);
    // Diamonds, Eats, King, Queens, in this order; stops at the first error.
    Errors AddAllNonTrixDomains();
    Errors RemoveDomain(Domains domain);
    void ClearSelectedDomains() { selectedDomains.clear(); }

    bool IsSelectable(Domains domain) const;
    bool IsSelected(Domains domain) const;
};

}  // namespace oudiro
