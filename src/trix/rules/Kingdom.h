#pragma once

#include <cstdint>
#include <vector>

#include "runtime/OrderedMap.h"
#include "trix/rules/Domains.h"

namespace oudiro {

class TrixPlayer;

// One king's turn: the contracts he has still to play and those of the current deal.
// Selectors and declarations refer to these lists by address, so a Kingdom stays where it is made.
//   Kingdom k;                          // remaining: King, Queens, Diamonds, Eats, Trix
//   k.UpdateDomains({Domains::Queens});  // remaining: King, Diamonds, Eats, Trix
class Kingdom {
public:
    Kingdom();
    Kingdom(const Kingdom&) = delete;
    Kingdom& operator=(const Kingdom&) = delete;

    // Not owned.
    TrixPlayer* King = nullptr;
    std::vector<Domains> remainingDomains;
    std::vector<Domains> currentDomains;
    // Per chosen contract, how many times it was chosen for this deal, in the order chosen.
    OrderedMap<Domains, int32_t> currentDomainMultipliers;

    // All five contracts remain again, in the order King, Queens, Diamonds, Eats, Trix.
    void ResetKingdom();
    bool IsKingdomOver() const { return remainingDomains.empty(); }
    // The chosen contracts leave the remaining ones (first occurrence) and become the deal's.
    void UpdateDomains(const std::vector<Domains>& selectedDomains);
    // The deal's contracts go back to the end of the remaining ones (a redeal).
    void ResetDomains();
};

}  // namespace oudiro
