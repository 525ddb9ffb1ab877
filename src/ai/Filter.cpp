#include "ai/Filter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <typeinfo>

#include "ai/AiController.h"
#include "ai/Round.h"
#include "ai/nodes/NodeHelpers.h"
#include "trix/rules/Game_Trix.h"

namespace oudiro {

namespace {
template <class Kind>
void Keep(std::unique_ptr<Filter>& filter) {
    if (filter == nullptr || typeid(*filter) != typeid(Kind)) filter = std::make_unique<Kind>();
}
}  // namespace

void Filter::SetFilter(std::unique_ptr<Filter>& filter, const Domain& domain) {
    if (domain.Has(Ai::DomainType::Trix)) return Keep<TrixFilter>(filter);
    if (domain.Has(Ai::DomainType::Diamonds)) return Keep<DiamondsFilter>(filter);
    Keep<SameSuitFilter>(filter);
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
    filtered.AssignTaking(result);
    result.clear();
}

void TrixFilter::GetFiltered(AiController& owner, const Ai::Deck& deck, Ai::Suit, Ai::Deck& filtered) const {
    // Each laid suit's ends and the hand's neighbours are found by membership alone (the decks'
    // bits): the layout's list takes a card at every play and would be put in order, and the
    // hand's suit lists refilled, for this alone.
    const Ai::Deck& floor = owner.cardsOnFloor();
    // Per suit, the hand's neighbour cards at bit value + 1 (the values just past a suit's ends
    // run from -1 to 16).
    std::array<uint32_t, 4> neighbours{};
    for (size_t i = 0; i < std::size(Ai::RealSuits); ++i) {
        const Ai::Suit s = Ai::RealSuits[i];
        if (floor.SuitCardsCount(s) == 0) continue;
        // The layout holds the game's cards, each of a value with a bit.
        const uint32_t laid = floor.SuitValueBits(s);
        const int32_t lowest = laid == 0 ? 15 : std::countr_zero(laid);
        const int32_t highest = laid == 0 ? 15 : 31 - std::countl_zero(laid);
        const uint32_t held = deck.SuitValueBits(s);
        for (int32_t v : {lowest - 1, highest + 1}) {
            // Asked by value: a card made past the Ace only to be looked for would build a name.
            const bool holds = v >= 0 && v < 16
                                   ? (held >> v & 1) != 0
                                   : Ai::NodeHelpers::Holds(deck, s, static_cast<Ai::CardValue>(v));
            if (holds) neighbours[i] |= uint32_t{1} << (v + 1);
        }
    }
    // The result is made in value order (stably, as the deck would sort it): neighbours of one
    // value in suit order, and the hand's other jacks after the neighbour jacks.
    Ai::CardList& result = picked;
    result.clear();
    constexpr uint32_t jackSlot = uint32_t{1} << (static_cast<int32_t>(Ai::CardValue::Jack) + 1);
    const uint32_t slots = neighbours[0] | neighbours[1] | neighbours[2] | neighbours[3] | jackSlot;
    for (uint32_t bits = slots; bits != 0; bits &= bits - 1) {
        const int32_t slot = std::countr_zero(bits);
        const auto value = static_cast<Ai::CardValue>(slot - 1);
        for (size_t i = 0; i < neighbours.size(); ++i) {
            if ((neighbours[i] >> slot & 1) == 0) continue;
            // An object of the seat's own table serves as a new card.
            const Ai::Suit s = Ai::RealSuits[i];
            const Ai::CardPtr* own = owner.neighbourObjects.Find(s, value);
            if (own == nullptr) {
                result.push_back(Ai::Card::Make(s, value));
                continue;
            }
            (*own)->chance = 0;
            result.push_back(*own);
        }
        if (value != Ai::CardValue::Jack) continue;
        // A jack that already joined as a neighbour (a layout not started from the jacks) stays once.
        // The hand is in value order, so its jacks are one run, found without reading every card.
        const Ai::CardList& hand = deck.cards;
        auto jack = std::lower_bound(hand.begin(), hand.end(), Ai::CardValue::Jack,
                                     [](const Ai::CardPtr& c, Ai::CardValue v) { return c->value < v; });
        for (; jack != hand.end() && (*jack)->value == Ai::CardValue::Jack; ++jack)
            if ((neighbours[static_cast<size_t>((*jack)->suit) - 1] >> slot & 1) == 0)
                result.push_back(*jack);
    }
    filtered.AssignTaking(result);
    result.clear();
}

}  // namespace oudiro
