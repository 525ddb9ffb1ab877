#include "ai/Filter.h"

#include "ai/AiController.h"
#include "ai/Round.h"
#include "ai/nodes/NodeHelpers.h"
#include "trix/rules/Game_Trix.h"

namespace oudiro {

std::unique_ptr<Filter> Filter::GetFilter(const Domain& domain) {
    if (domain.Has(Ai::DomainType::Trix)) return std::make_unique<TrixFilter>();
    if (domain.Has(Ai::DomainType::Diamonds)) return std::make_unique<DiamondsFilter>();
    return std::make_unique<SameSuitFilter>();
}

namespace {
void LedSuitOrAll(const Ai::Deck& deck, Ai::Suit suit, Ai::Deck& filtered) {
    if (!Ai::IsRealSuit(suit) || deck.SuitCardsCount(suit) == 0)
        return filtered.AssignListOf(deck, deck.cards);
    if (deck.SuitCardsCount(suit) == deck.Count()) return filtered.AssignListOf(deck, deck.cards);
    filtered.AssignSuitOf(deck, suit);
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
    // Each laid suit's ends and the hand's neighbours are found by membership alone (the decks'
    // bits): the layout's list takes a card at every play and would be put in order, and the
    // hand's suit lists refilled, for this alone.
    const Ai::Deck& floor = owner.cardsOnFloor();
    using Ai::NodeHelpers::Holds;
    Ai::CardList& result = picked;
    result.clear();
    for (Ai::Suit s : Ai::RealSuits) {
        if (floor.SuitCardsCount(s) == 0) continue;
        // The layout holds the game's cards, each of a value with a bit.
        int32_t lowest = 0;
        while (lowest < 15 && !Holds(floor, s, static_cast<Ai::CardValue>(lowest))) ++lowest;
        int32_t highest = 15;
        while (highest > lowest && !Holds(floor, s, static_cast<Ai::CardValue>(highest))) --highest;
        // Asked by value: a card made past the Ace only to be looked for would build a name.
        for (int32_t v : {lowest - 1, highest + 1}) {
            const auto value = static_cast<Ai::CardValue>(v);
            if (!Holds(deck, s, value)) continue;
            // An object of the seat's own table serves as a new card.
            const Ai::CardPtr* own = owner.neighbourObjects.Find(s, value);
            if (own == nullptr) {
                result.push_back(Ai::Card::Make(s, value));
                continue;
            }
            (*own)->chance = 0;
            result.push_back(*own);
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
