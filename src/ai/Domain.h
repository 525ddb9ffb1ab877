#pragma once

#include <array>
#include <cstdint>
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
    Ai::CardValue GetLimit(Ai::Suit suit) const {
        const auto at = static_cast<size_t>(suit);
        return at < limits.size() && hasLimits ? limits[at] : LimitPerSuit.at(suit);
    }
    // The four real suits share one limit (every contract but the King alone).
    bool HasOneLimit() const { return oneLimit; }
    bool IsDangerCards(const Ai::Card& card) const {
        const int32_t bit = Ai::CardBit(card);
        return bit >= 0 ? (dangerMask >> bit & 1) != 0 : Ai::Contains(DangerousCards, card);
    }
    // The danger cards as CardBits; every one of them has a bit.
    uint64_t DangerBits() const { return dangerMask; }
    bool Has(Ai::DomainType domain) const {
        const auto type = static_cast<uint32_t>(domain);
        return type < 32 ? (typeMask >> type & 1) != 0 : HasListed(domain);
    }

private:
    template <class MakeCard>
    void Fill(MakeCard make);
    bool HasListed(Ai::DomainType domain) const;
    // LimitPerSuit by suit number and DangerousCards as bits: the rules ask them for every card
    // choice, and a map lookup or a list scan each time adds up.
    std::array<Ai::CardValue, 5> limits{};
    bool hasLimits = false;
    bool oneLimit = false;
    uint64_t dangerMask = 0;
    // The contracts by number, as the card choice and the round ask for the Trix layout every time.
    uint32_t typeMask = 0;
};

}  // namespace oudiro
