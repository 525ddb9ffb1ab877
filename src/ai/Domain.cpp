#include "ai/Domain.h"

#include <algorithm>

namespace oudiro {

using Ai::Card;
using Ai::CardValue;
using Ai::DomainType;
using Ai::Suit;

Domain::Domain(const std::vector<DomainType>& theDomains) : domains(theDomains) {
    for (Suit suit : {Suit::None, Suit::Spades, Suit::Diamonds, Suit::Clubs, Suit::Hearts})
        LimitPerSuit[suit] = CardValue::Ace;
    auto lower = [this](Suit suit, CardValue value) {
        LimitPerSuit[suit] = std::min(LimitPerSuit[suit], value);
    };
    for (DomainType domain : domains) {
        switch (domain) {
            case DomainType::King:
                DangerousCards.push_back(Card::Make(Suit::Hearts, CardValue::King));
                lower(Suit::Hearts, CardValue::Queen);
                break;
            case DomainType::Queens:
                for (Suit suit : {Suit::Hearts, Suit::Diamonds, Suit::Spades, Suit::Clubs})
                    DangerousCards.push_back(Card::Make(suit, CardValue::Queen));
                for (Suit suit : Ai::RealSuits) lower(suit, CardValue::Jack);
                break;
            case DomainType::Diamonds:
                for (int v = 2; v <= 14; ++v)
                    DangerousCards.push_back(Card::Make(Suit::Diamonds, static_cast<CardValue>(v)));
                break;
            case DomainType::Ltosh:
            case DomainType::Trix:
                break;
        }
    }
}

bool Domain::Has(DomainType domain) const {
    return std::find(domains.begin(), domains.end(), domain) != domains.end();
}

}  // namespace oudiro
