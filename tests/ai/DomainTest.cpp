#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/Domain.h"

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
        EXPECT_EQ(Names(reused.DangerousCards), Names(fresh.DangerousCards));
        EXPECT_EQ(reused.LimitPerSuit, fresh.LimitPerSuit);
    }
    // The danger cards are the given objects, the same in every deal.
    reused.Assign({DomainType::King}, objects);
    const Ai::CardPtr king = reused.DangerousCards.at(0);
    reused.Assign({DomainType::Queens, DomainType::King}, objects);
    EXPECT_EQ(reused.DangerousCards.at(4), king);
}

}  // namespace
}  // namespace oudiro
