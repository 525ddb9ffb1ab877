#pragma once

#include <map>
#include <vector>

#include "ai/Card.h"
#include "ai/DomainType.h"

namespace oudiro {

// The contracts of the current deal as the computer player sees them: the cards that cost points
// and, per suit, the highest value that is played without risk.
//   Domain d({Ai::DomainType::King});   // DangerousCards: King of Hearts; Hearts limited to Queen
class Domain {
public:
    // No contracts, no danger cards, no limits (before the first contract choice).
    Domain() = default;
    explicit Domain(const std::vector<Ai::DomainType>& theDomains);
    // As `*this = Domain(theDomains)`, keeping this Domain's buffers and taking the danger cards from
    // `objects` (only ever compared by value, so one object per card serves every deal).
    void Assign(const std::vector<Ai::DomainType>& theDomains, Ai::CardObjects& objects);

    std::vector<Ai::DomainType> domains;
    Ai::CardList DangerousCards;
    std::map<Ai::Suit, Ai::CardValue> LimitPerSuit;

    // Throws std::out_of_range for a Domain made without contracts.
    Ai::CardValue GetLimit(Ai::Suit suit) const { return LimitPerSuit.at(suit); }
    bool IsDangerCards(const Ai::Card& card) const { return Ai::Contains(DangerousCards, card); }
    bool Has(Ai::DomainType domain) const;
};

}  // namespace oudiro
