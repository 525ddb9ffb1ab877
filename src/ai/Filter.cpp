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
    // Each laid suit's ends from one pass over the layout's ascending list: the layout changes at
    // every play, and its suit lists would be filled again for this alone.
    bool laid[4] = {};
    int32_t lowest[4] = {};
    int32_t highest[4] = {};
    for (const Ai::CardPtr& card : owner.cardsOnFloor().cards) {
        const auto s = static_cast<size_t>(card->suit) - 1;
        if (!laid[s]) lowest[s] = static_cast<int32_t>(card->value);
        laid[s] = true;
        highest[s] = static_cast<int32_t>(card->value);
    }
    Ai::CardList& result = picked;
    result.clear();
    for (Ai::Suit s : Ai::RealSuits) {
        const auto at = static_cast<size_t>(s) - 1;
        if (!laid[at]) continue;
        const auto below = static_cast<Ai::CardValue>(lowest[at] - 1);
        const auto above = static_cast<Ai::CardValue>(highest[at] + 1);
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
