#include <gtest/gtest.h>

#include "trix/rules/Kingdom.h"

namespace oudiro {
namespace {

using D = Domains;

TEST(KingdomTest, ChoiceAndReturnOfContracts) {
    Kingdom k;
    EXPECT_EQ(k.remainingDomains, (std::vector<D>{D::King, D::Queens, D::Diamonds, D::Eats, D::Trix}));
    k.UpdateDomains({D::Queens});
    EXPECT_EQ(k.remainingDomains, (std::vector<D>{D::King, D::Diamonds, D::Eats, D::Trix}));
    EXPECT_EQ(k.currentDomains, (std::vector<D>{D::Queens}));
    k.ResetDomains();  // a cancelled contract comes back at the end
    EXPECT_EQ(k.remainingDomains, (std::vector<D>{D::King, D::Diamonds, D::Eats, D::Trix, D::Queens}));
    EXPECT_TRUE(k.currentDomains.empty());
    EXPECT_TRUE(k.currentDomainMultipliers.empty());

    // The voted style may choose one contract several times: it leaves the remaining list once.
    k.UpdateDomains({D::Eats, D::King, D::Eats});
    EXPECT_EQ(k.remainingDomains, (std::vector<D>{D::Diamonds, D::Trix, D::Queens}));
    EXPECT_EQ(k.currentDomainMultipliers.Keys(), (std::vector<D>{D::Eats, D::King}));
    EXPECT_EQ(k.currentDomainMultipliers.at(D::Eats), 2);
    EXPECT_EQ(k.currentDomainMultipliers.at(D::King), 1);
    k.UpdateDomains(k.currentDomains);  // its own list
    EXPECT_EQ(k.currentDomains, (std::vector<D>{D::Eats, D::King, D::Eats}));

    k.UpdateDomains({D::Diamonds, D::Trix, D::Queens});
    EXPECT_TRUE(k.IsKingdomOver());
    k.ResetKingdom();
    EXPECT_EQ(k.remainingDomains.size(), 5u);
    EXPECT_TRUE(k.currentDomains.empty());
}

}  // namespace
}  // namespace oudiro
