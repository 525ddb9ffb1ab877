#include "ai/Filter.h"

#include "ai/AiController.h"
#include "ai/Round.h"
#include "trix/rules/Game_Trix.h"

namespace oudiro {

std::unique_ptr<Filter> Filter::GetFilter(const Domain& domain) {
    if (domain.Has(Ai::DomainType::Trix)) return std::make_unique<TrixFilter>();
    if (domain.Has(Ai::DomainType::Diamonds)) return std::make_unique<DiamondsFilter>();
    return std::make_unique<SameSuitFilter>();
}

namespace {
void LedSuitOrAll(const Ai::Deck& deck, Ai::Suit suit, Ai::Deck& filtered) {
    if (suit != Ai::Suit::None && !deck.SuitCards(suit).empty())
        filtered.AssignListOf(deck, deck.SuitCards(suit));
    else
        filtered.AssignListOf(deck, deck.cards);
}
}  // namespace

void SameSuitFilter::GetFiltered(AiController&, const Ai::Deck& deck, Ai::Suit suit,
                                 Ai::Deck& filtered) const {
    LedSuitOrAll(deck, suit, filtered);
}

void DiamondsFilter::GetFiltered(AiController& owner, const Ai::Deck& deck, Ai::Suit suit,
                                 Ai::Deck& filtered) const {
    if (suit != Ai::Suit::None) return LedSuitOrAll(deck, suit, filtered);
    if (owner.Game().areDiamondsBroken) return filtered.AssignListOf(deck, deck.cards);
    Ai::CardList& result = picked;
    result.clear();
    for (Ai::Suit s : {Ai::Suit::Clubs, Ai::Suit::Hearts, Ai::Suit::Spades}) {
        const Ai::CardList& list = deck.SuitCards(s);
        result.insert(result.end(), list.begin(), list.end());
    }
    filtered.Assign(result);
    result.clear();
}

void TrixFilter::GetFiltered(AiController& owner, const Ai::Deck& deck, Ai::Suit, Ai::Deck& filtered) const {
    const Ai::Deck& laid = owner.cardsOnFloor();
    Ai::CardList& result = picked;
    result.clear();
    for (Ai::Suit s : Ai::RealSuits) {
        const Ai::CardList& column = laid.SuitCards(s);
        if (column.empty()) continue;
        const auto below = static_cast<Ai::CardValue>(static_cast<int32_t>(column.front()->value) - 1);
        const auto above = static_cast<Ai::CardValue>(static_cast<int32_t>(column.back()->value) + 1);
        for (Ai::CardValue v : {below, above}) {
            // Found by value: a card past the Ace, made only to be looked for, would build a name.
            for (const Ai::CardPtr& held : deck.SuitCards(s))
                if (held->value == v) result.push_back(Ai::Card::Make(s, v));
        }
    }
    for (const Ai::CardPtr& card : deck.cards) {
        // A jack that already joined as a neighbour (a layout not started from the jacks) stays once.
        if (card->value == Ai::CardValue::Jack && !Ai::Contains(result, *card)) result.push_back(card);
    }
    filtered.Assign(result);
    result.clear();
}

}  // namespace oudiro
