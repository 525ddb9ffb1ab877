/*
 * Holds two faster ways of working on danger cards and chances to the results of their plain
 * counterparts. The first test reassigns one Domain through a run of deals and compares it with a
 * Domain built new for the same deal, down to the limit and danger answers for single cards. The
 * second gathers chance changes for several suits, applies them in one pass, and compares the deck
 * with a twin that was changed suit by suit. In both, the plain way supplies the expected values.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ai/Deck.h"
#include "ai/Domain.h"
#include "ai/nodes/NodeHelpers.h"

namespace oudiro {
namespace {

using Ai::DomainType;

std::vector<std::string> Names(const Ai::CardList& cards) {
    std::vector<std::string> names;
    for (const Ai::CardPtr& card : cards) names.push_back(card->ToString());
    return names;
}

// A Domain reassigned deal after deal must hold what a new one would: nothing of the contracts before.
TEST(AiDomain, AssignedInPlaceItEqualsANewDomain) {
    // Long and short deals alternate, with the empty one last, so a card or limit left over from
    // an earlier deal would show.
    const std::vector<std::vector<DomainType>> deals = {
        {DomainType::Diamonds, DomainType::Queens, DomainType::King},
        {DomainType::King},
        {DomainType::Trix},
        {DomainType::Queens, DomainType::Ltosh},
        {},
    };
    Ai::CardObjects objects;
    Domain reused;
    for (const std::vector<DomainType>& deal : deals) {
        reused.Assign(deal, objects);
        const Domain fresh(deal);
        EXPECT_EQ(reused.domains, fresh.domains);
        // Compared by name, because the fresh Domain is not given the shared CardObjects and may
        // hold other card objects.
        EXPECT_EQ(Names(reused.DangerousCards), Names(fresh.DangerousCards));
        EXPECT_EQ(reused.LimitPerSuit, fresh.LimitPerSuit);
        // The flat limits and danger bits answer as the map and the list.
        for (const auto& [suit, limit] : fresh.LimitPerSuit) EXPECT_EQ(reused.GetLimit(suit), limit);
        bool oneLimit = true;
        // Spades is the yardstick: there is one limit only if every real suit has the same limit
        // as Spades.
        for (Ai::Suit suit : Ai::RealSuits)
            oneLimit = oneLimit && fresh.LimitPerSuit.at(suit) == fresh.LimitPerSuit.at(Ai::Suit::Spades);
        EXPECT_EQ(reused.HasOneLimit(), oneLimit);
        // The values 0, 1, 15 and 16 lie outside the 2 to 14 of ordinary cards, so the danger
        // lookup must answer for them too.
        for (Ai::Suit suit : Ai::RealSuits)
            for (int v = 0; v <= 16; ++v) {
                const Ai::Card card(suit, static_cast<Ai::CardValue>(v));
                EXPECT_EQ(reused.IsDangerCards(card), Ai::Contains(fresh.DangerousCards, card)) << v;
            }
    }
    EXPECT_THROW(Domain().GetLimit(Ai::Suit::Spades), std::out_of_range);
    // The danger cards are the given objects, the same in every deal.
    reused.Assign({DomainType::King}, objects);
    const Ai::CardPtr king = reused.DangerousCards.at(0);
    reused.Assign({DomainType::Queens, DomainType::King}, objects);
    // Queens comes first in the deal, so its four cards take places 0 to 3 and the king place 4.
    EXPECT_EQ(reused.DangerousCards.at(4), king);
}

// Several suits changed in one pass give every card what the deck's suit-by-suit calls give it.
TEST(AiSuitChanceChanges, OnePassEqualsTheSuitBySuitCalls) {
    Domain domain;
    Ai::CardObjects objects;
    domain.Assign({DomainType::King, DomainType::Queens}, objects);
    const auto make = [] {
        Ai::CardList cards;
        for (Ai::Suit suit : Ai::RealSuits)
            for (int v : {2, 5, 11, 12, 13, 14})
                cards.push_back(Ai::Card::Make(suit, static_cast<Ai::CardValue>(v)));
        return cards;
    };
    Ai::Deck bySuit(make());
    Ai::Deck onePass(make());
    bySuit.SetUpCardChances();
    onePass.SetUpCardChances();
    Ai::NodeHelpers::SuitChanceChanges changes;
    changes.Change(Ai::Suit::Hearts, 100, -6, domain.GetLimit(Ai::Suit::Hearts));
    bySuit.ChangeSuitChances(Ai::Suit::Hearts, 100, -6, domain.GetLimit(Ai::Suit::Hearts),
                             &domain.DangerousCards);
    // The sum, 2147484600, is beyond the largest 32-bit integer, 2147483647, so both ways must
    // also agree at that edge.
    changes.Change(Ai::Suit::Spades, 2147483600, 1000, Ai::CardValue::Ace);
    bySuit.ChangeSuitChances(Ai::Suit::Spades, 2147483600, 1000, Ai::CardValue::Ace, &domain.DangerousCards);
    changes.Increase(Ai::Suit::Clubs, -40);
    bySuit.IncreaseChancesOfSuit(Ai::Suit::Clubs, -40);
    // No card in the deck has the suit None, so this change has no twin call and must alter
    // nothing.
    changes.Change(Ai::Suit::None, 7, 7, Ai::CardValue::Ace);
    changes.ApplyTo(onePass, &domain);
    ASSERT_EQ(bySuit.Count(), onePass.Count());
    for (size_t i = 0; i < bySuit.cards.size(); ++i)
        EXPECT_EQ(onePass.cards[i]->chance, bySuit.cards[i]->chance) << bySuit.cards[i]->ToString();
}

}  // namespace
}  // namespace oudiro
