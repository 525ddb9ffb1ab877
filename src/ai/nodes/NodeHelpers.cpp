/*
 * Answers small questions about cards, decks and suits for the rule nodes and works out a few of
 * their score amounts. Most functions only read their arguments. Two change state: ComparisonDeck
 * rebuilds a scratch deck kept in the AiController, together with the fields that tell whether it
 * can be reused, and SuitChanceChanges::ApplyTo writes the collected suit changes into a deck's
 * card chances.
 */
#include "ai/nodes/NodeHelpers.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "ai/AiController.h"
#include "ai/Domain.h"
#include "ai/Memory.h"

namespace oudiro::Ai::NodeHelpers {

bool AllPlayed(const Memory& memory, const CardList& cards) {
    return std::all_of(cards.begin(), cards.end(), [&](const CardPtr& c) { return memory.IsCardPlayed(*c); });
}

bool AnyIn(const Deck& deck, const CardList& cards) {
    return deck.ContainsCards(cards);
}

bool ContainsSuit(const std::vector<Suit>& suits, Suit suit) {
    return std::find(suits.begin(), suits.end(), suit) != suits.end();
}

bool HasLedSuitCandidate(const AiController& ai, const Deck& cards) {
    const Suit led = ai.CurrentPlayedSuit();
    // The test for None comes first, so the deck is not asked about None before a suit has been
    // led.
    return led != Suit::None && cards.HasSuitCards(led);
}

bool IsVoid(const AiController& ai, const Deck& cards) {
    return !cards.HasSuitCards(ai.CurrentPlayedSuit());
}

const Deck& ComparisonDeck(AiController& ai, const Deck& source) {
    // Alone, the deck of the same cards answers every query as the source does.
    if (!ai.teammateEnabled) return source;
    Deck& comparison = ai.comparisonCards;
    const CardList& cards = source.cards;
    // Reuse needs the same card list by address and the same choice number; the contents are not
    // compared. The result refers to the controller's one scratch deck, so a later call with
    // another source overwrites it.
    if (ai.SelectingObjective && ai.comparisonSource == &cards && ai.comparisonChoice == ai.cardChoices)
        return comparison;
    comparison.Assign(cards);
    comparison.AddCards(ai.memory.GetTeammateDeclares());
    // Outside objective selection the source is cleared, so the next call builds the deck anew.
    ai.comparisonSource = ai.SelectingObjective ? &cards : nullptr;
    ai.comparisonChoice = ai.cardChoices;
    return comparison;
}

void SuitChanceChanges::ApplyTo(Deck& deck, const Domain* except) const {
    for (const CardPtr& card : deck.cards) {
        const auto at = static_cast<size_t>(card->suit);
        if (at >= bySuit.size()) continue;
        const Entry& entry = bySuit[at];
        const auto value = static_cast<int32_t>(card->value);
        if (!entry.change || value > entry.limit) continue;
        if (except != nullptr && entry.exceptable && except->IsDangerCards(*card)) continue;
        // The change grows with the distance from value 2: start 10 and modifier -3 give a card of
        // value 5 the amount 10 + -3 * 3 = 1. Increase sets modifier 0, so its amount is the same
        // for the whole suit.
        deck.ModifyOwnCardChance(card, WrapAdd(entry.start, WrapMul(entry.modifier, value - 2)));
    }
}

int32_t TeammateRiskTerm(float risk, int32_t valueToAdd) {
    // Truncation comes before the sign change: risk 32.5 and valueToAdd 5 give 2.5, then 2, then
    // -2. NaN fails both comparisons and takes the INT32_MIN branch.
    const float scaled = risk / 65.0f * static_cast<float>(valueToAdd);
    // Outside the 32-bit range the hardware conversion gives INT32_MIN; keep that defined here.
    const int32_t truncated = scaled > -2147483649.0f && scaled < 2147483648.0f
                                  ? static_cast<int32_t>(scaled)
                                  : std::numeric_limits<int32_t>::min();
    return Negate(truncated);
}

SuitOrder SuitsByMinimumCount(const Deck& deck, const std::vector<Suit>& dontContain) {
    SuitCount counts[std::size(RealSuits)];
    for (size_t i = 0; i < std::size(RealSuits); ++i)
        counts[i] = {RealSuits[i], deck.SuitCardsCount(RealSuits[i])};
    // An insertion sort with a strict comparison, so equal counts keep the order of RealSuits.
    // Counts 3, 1, 0, 1 give the second, fourth and first suit; the empty third is dropped below.
    for (size_t i = 1; i < std::size(counts); ++i)
        for (size_t j = i; j > 0 && counts[j].Count < counts[j - 1].Count; --j)
            std::swap(counts[j], counts[j - 1]);
    SuitOrder order;
    for (const SuitCount& sc : counts) {
        if (sc.Count == 0 || ContainsSuit(dontContain, sc.suit)) continue;
        order.suits[order.count++] = sc.suit;
    }
    return order;
}

CardPtr FewestCandidatesOfSuit(const Deck& cards, const CardList& held) {
    CardPtr best = held.front();
    // Counts are taken over all of cards, not over held.
    int32_t bestCount = cards.SuitCardsCount(best->suit);
    for (const CardPtr& card : held) {
        const int32_t count = cards.SuitCardsCount(card->suit);
        if (count < bestCount) {
            best = card;
            bestCount = count;
        }
    }
    return best;
}

// The result shares the pointers of the given list, not those of the deck, and keeps its
// duplicates.
CardList HeldCards(const Deck& deck, const CardList& cards) {
    CardList held;
    for (const CardPtr& card : cards)
        if (deck.ContainsCard(*card)) held.push_back(card);
    return held;
}

}  // namespace oudiro::Ai::NodeHelpers
