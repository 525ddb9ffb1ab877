#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "ai/Card.h"
#include "ai/Deck.h"
#include "ai/DomainChance.h"

namespace oudiro {
class AiController;
class Domain;
class Memory;
}  // namespace oudiro

// Small computations shared by the rule nodes. Scores are plain wrapping 32-bit sums, so every
// amount a node works out itself goes through the wrapping helpers too.
namespace oudiro::Ai::NodeHelpers {

inline int32_t Value(CardValue value) {
    return static_cast<int32_t>(value);
}
inline int32_t Negate(int32_t amount) {
    return WrapMul(-1, amount);
}
inline int32_t Times(int32_t amount, size_t count) {
    return WrapMul(amount, static_cast<int32_t>(count));
}

inline void AddChance(DomainChance& chance, int32_t amount) {
    chance.Chance = WrapAdd(chance.Chance, amount);
}

// What a card field holds before the asset sets it: a card of no suit and no value, which no deck
// holds.
inline CardPtr UnsetCard() {
    return std::make_shared<Card>();
}

// Every card of the list has been seen played this deal (an empty list counts as all played).
bool AllPlayed(const Memory& memory, const CardList& cards);
// Some card of the list lies in the deck (the floor, for instance).
bool AnyIn(const Deck& deck, const CardList& cards);
bool ContainsSuit(const std::vector<Suit>& suits, Suit suit);

// The computer player has a candidate of the led suit (never for the led suit None).
bool HasLedSuitCandidate(const AiController& ai, const Deck& cards);
// The candidates hold no card of the led suit.
bool IsVoid(const AiController& ai, const Deck& cards);

// The deck's cards to which, in a team game, the teammate's declared cards are added; the Trix
// rules compare against it. Outside a team game it is the deck itself; in one it is the
// controller's comparisonCards, built again unless the last call of the same card choice built it
// from the same deck.
const Deck& ComparisonDeck(AiController& ai, const Deck& source);

// The deck holds the card of that suit and value; asked by the deck's membership bits, so no card
// is made (a made card builds a name) and no suit list is filled to look for it.
inline bool Holds(const Deck& deck, Suit suit, CardValue value) {
    Card probe;
    probe.suit = suit;
    probe.value = value;
    return deck.ContainsCard(probe);
}

// As Deck::GetSuitsByMinimumCount, into a fixed list.
struct SuitOrder {
    Suit suits[4] = {};
    size_t count = 0;
    const Suit* begin() const { return suits; }
    const Suit* end() const { return suits + count; }
};
SuitOrder SuitsByMinimumCount(const Deck& deck, const std::vector<Suit>& dontContain);

// The chance changes of several suits, made in one pass over the deck: a rule that changes suit
// after suit would walk each suit's list and refill the lists for it. Every card gets the change
// the suit-by-suit calls would give it (wrapping sums, so the order does not matter).
class SuitChanceChanges {
public:
    // As Deck::ChangeSuitChances(suit, start, modifier, limit, ...); a suit of None changes nothing.
    void Change(Suit suit, int32_t start, int32_t modifier, CardValue limit) {
        Set(suit, {true, true, start, modifier, static_cast<int32_t>(limit)});
    }
    // As Deck::IncreaseChancesOfSuit(suit, amount): no limit, no danger card left alone.
    void Increase(Suit suit, int32_t amount) {
        Set(suit, {true, false, amount, 0, std::numeric_limits<int32_t>::max()});
    }
    // Each suit as last set above; the danger cards of `except` (when given) keep their chances
    // where Change set the suit.
    void ApplyTo(Deck& deck, const Domain* except) const;

private:
    struct Entry {
        bool change = false;
        bool exceptable = false;
        int32_t start = 0;
        int32_t modifier = 0;
        int32_t limit = 0;
    };
    void Set(Suit suit, const Entry& entry) {
        const auto at = static_cast<size_t>(suit);
        if (at != 0 && at < bySuit.size()) bySuit[at] = entry;
    }
    std::array<Entry, 5> bySuit{};
};

// The team-game term -trunc(risk / 65 * valueToAdd), worked out in single precision.
int32_t TeammateRiskTerm(float risk, int32_t valueToAdd);

// The candidate among `held` (all candidates, in their given order) whose suit has the fewest
// candidates; the earlier card wins a tie. `held` must not be empty.
CardPtr FewestCandidatesOfSuit(const Deck& cards, const CardList& held);

// The cards of `cards` that `deck` holds, in the order of `cards`.
CardList HeldCards(const Deck& deck, const CardList& cards);

}  // namespace oudiro::Ai::NodeHelpers
