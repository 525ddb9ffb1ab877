#include "ai/Domain.h"

#include <algorithm>

namespace oudiro {

using Ai::Card;
using Ai::CardValue;
using Ai::DomainType;
using Ai::Suit;

namespace {

// The limits and danger cards of the contracts in `domain.domains`, each danger card from `make`.
template <class MakeCard>
void Fill(Domain& domain, MakeCard make) {
    for (Suit suit : {Suit::None, Suit::Spades, Suit::Diamonds, Suit::Clubs, Suit::Hearts})
        domain.LimitPerSuit[suit] = CardValue::Ace;
    auto lower = [&domain](Suit suit, CardValue value) {
        domain.LimitPerSuit[suit] = std::min(domain.LimitPerSuit[suit], value);
    };
    for (DomainType type : domain.domains) {
        switch (type) {
            case DomainType::King:
                domain.DangerousCards.push_back(make(Suit::Hearts, CardValue::King));
                lower(Suit::Hearts, CardValue::Queen);
                break;
            case DomainType::Queens:
                for (Suit suit : {Suit::Hearts, Suit::Diamonds, Suit::Spades, Suit::Clubs})
                    domain.DangerousCards.push_back(make(suit, CardValue::Queen));
                for (Suit suit : Ai::RealSuits) lower(suit, CardValue::Jack);
                break;
            case DomainType::Diamonds:
                for (int v = 2; v <= 14; ++v)
                    domain.DangerousCards.push_back(make(Suit::Diamonds, static_cast<CardValue>(v)));
                break;
            case DomainType::Ltosh:
            case DomainType::Trix:
                break;
        }
    }
}

}  // namespace

Domain::Domain(const std::vector<DomainType>& theDomains) : domains(theDomains) {
    Fill(*this, [](Suit suit, CardValue value) { return Card::Make(suit, value); });
}

void Domain::Assign(const std::vector<DomainType>& theDomains, Ai::CardObjects& objects) {
    domains.assign(theDomains.begin(), theDomains.end());
    DangerousCards.clear();
    // The five limits of a built Domain are set again in place; any other key would not be there.
    if (LimitPerSuit.size() != 5) LimitPerSuit.clear();
    Fill(*this, [&objects](Suit suit, CardValue value) { return *objects.Find(suit, value); });
}

bool Domain::Has(DomainType domain) const {
    return std::find(domains.begin(), domains.end(), domain) != domains.end();
}

}  // namespace oudiro
