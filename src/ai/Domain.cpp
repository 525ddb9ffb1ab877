/*
 * Turns a list of contracts into danger cards and suit limits, then derives from them the array
 * and bit masks that the header's inline queries read. Both the constructor and Assign store the
 * contracts first and then run Fill, which reads them from the member and differs only in where
 * card objects come from.
 */
#include "ai/Domain.h"

#include <algorithm>

namespace oudiro {

using Ai::Card;
using Ai::CardValue;
using Ai::DomainType;
using Ai::Suit;

// The limits and danger cards of the contracts in `domains`, each danger card from `make`.
template <class MakeCard>
void Domain::Fill(MakeCard make) {
    for (Suit suit : {Suit::None, Suit::Spades, Suit::Diamonds, Suit::Clubs, Suit::Hearts})
        LimitPerSuit[suit] = CardValue::Ace;
    auto lower = [this](Suit suit, CardValue value) {
        // Limits only go down, so the order of contracts does not matter: King and Queens together
        // take Hearts from Ace to Jack either way.
        LimitPerSuit[suit] = std::min(LimitPerSuit[suit], value);
    };
    typeMask = 0;
    for (DomainType type : domains) {
        // A shift by 32 or more would be undefined; Has looks up such numbers in the list instead.
        if (const auto t = static_cast<uint32_t>(type); t < 32) typeMask |= uint32_t{1} << t;
        switch (type) {
            case DomainType::King:
                DangerousCards.push_back(make(Suit::Hearts, CardValue::King));
                lower(Suit::Hearts, CardValue::Queen);
                break;
            case DomainType::Queens:
                for (Suit suit : {Suit::Hearts, Suit::Diamonds, Suit::Spades, Suit::Clubs})
                    DangerousCards.push_back(make(suit, CardValue::Queen));
                for (Suit suit : Ai::RealSuits) lower(suit, CardValue::Jack);
                break;
            case DomainType::Diamonds:
                for (int v = 2; v <= 14; ++v)
                    DangerousCards.push_back(make(Suit::Diamonds, static_cast<CardValue>(v)));
                break;
            case DomainType::Ltosh:
            case DomainType::Trix:
                break;
        }
    }
    // Copied before the GetLimit calls below, which read this array instead of the map once
    // hasLimits is set.
    for (const auto& [suit, limit] : LimitPerSuit) limits[static_cast<size_t>(suit)] = limit;
    hasLimits = true;
    oneLimit = true;
    for (Suit suit : Ai::RealSuits) oneLimit = oneLimit && GetLimit(suit) == GetLimit(Ai::RealSuits[0]);
    dangerMask = 0;
    for (const Ai::CardPtr& card : DangerousCards) {
        const int32_t bit = Ai::CardBit(*card);
        // Queens with Diamonds lists the Queen of Diamonds twice, yet she sets one bit.
        if (bit >= 0) dangerMask |= uint64_t{1} << bit;
    }
}

Domain::Domain(const std::vector<DomainType>& theDomains) : domains(theDomains) {
    Fill([](Suit suit, CardValue value) { return Card::Make(suit, value); });
}

void Domain::Assign(const std::vector<DomainType>& theDomains, Ai::CardObjects& objects) {
    domains.assign(theDomains.begin(), theDomains.end());
    // Fill appends, so cards of the former contracts would otherwise stay dangerous.
    DangerousCards.clear();
    // The five limits of a built Domain are set again in place; any other key would not be there.
    if (LimitPerSuit.size() != 5) LimitPerSuit.clear();
    Fill([&objects](Suit suit, CardValue value) { return *objects.Find(suit, value); });
}

bool Domain::HasListed(DomainType domain) const {
    return std::find(domains.begin(), domains.end(), domain) != domains.end();
}

}  // namespace oudiro
