/*
 * Plays whole kingdoms through PlayDeal and checks what the scores of all seats add up to. One
 * test follows a single kingdom to a total of zero, the other a full game in which doubled cards
 * must not change the cost of a deal. Both loops cap the number of deals, so a game that does not
 * end fails on its count instead of hanging.
 */
#include <gtest/gtest.h>

#include <map>

#include "TrixRulesTestKit.h"
#include "trix/rules/Game_Trix.h"

namespace oudiro {
namespace {

using testkit::DeclarePolicy;
using testkit::PlayDeal;
using testkit::SeatedGame;
using D = Domains;

int32_t DealSum(Game_Trix& g) {
    int32_t sum = 0;
    for (TrixPlayer* p : g.players()) sum += p->roundScore();
    return sum;
}

// Adds the running totals, not the last deal: after five single contracts the last deal is Trix,
// which alone would give -500.
int32_t TotalSum(Game_Trix& g) {
    int32_t sum = 0;
    for (TrixPlayer* p : g.players()) sum += p->scores.GetLastScore();
    return sum;
}

TEST(Game_TrixKingdomTest, AWholeKingdomSumsToZero) {
    struct Case {
        const char* what;
        bool forceComplex;
        size_t expectedDeals;
    };
    // Trix cannot be mixed with other contracts, so forced complex play needs two deals: one for
    // the four others together and one for Trix.
    const Case cases[] = {{"one contract per deal", false, 5}, {"forced complex contracts", true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrixOptions o;
        o.isDeclaringEnabled = false;
        o.isSuperDeclareEnabled = false;
        o.isDeclareReductionEnabled = false;
        // With the jack finish off, Trix gives back 500, exactly what King 75, Queens 100,
        // Diamonds 130 and Eats 195 cost. A jack finish would give back 700 and leave the kingdom
        // at -200.
        o.isFinishOnJackEnabled = false;
        o.isForceComplexEnabled = c.forceComplex;
        SeatedGame t(o, 2024);
        Game_Trix& g = t.game;
        std::vector<std::vector<Domains>> deals;
        do {
            deals.push_back(PlayDeal(g, DeclarePolicy::Nothing));
        } while (!g.kingdom.IsKingdomOver() && deals.size() < 10);
        EXPECT_EQ(deals.size(), c.expectedDeals);
        if (!c.forceComplex) {
            EXPECT_EQ(deals, (std::vector<std::vector<Domains>>{
                                 {D::King}, {D::Queens}, {D::Diamonds}, {D::Eats}, {D::Trix}}));
        }
        EXPECT_EQ(g.numKingdoms, 1);
        EXPECT_EQ(TotalSum(g), 0);
        for (TrixPlayer* p : g.players())
            EXPECT_EQ(p->scores.GetNumScores(), static_cast<int32_t>(c.expectedDeals));
    }
}

TEST(Game_TrixKingdomTest, DoublingNeverChangesWhatADealCostsTheTable) {
    // Trix has no entry, so the loop has to handle it before calling at(), which throws for a
    // missing key.
    const std::map<Domains, int32_t> dealCost = {
        {D::King, 75}, {D::Queens, 100}, {D::Diamonds, 130}, {D::Eats, 195}};
    struct Case {
        const char* what;
        int32_t seed;
        bool forceDeclare;
        DeclarePolicy policy;
    };
    const Case cases[] = {
        {"every held card declared", 11, false, DeclarePolicy::EveryHeldCard},
        {"every held card declared, another seed", 12, false, DeclarePolicy::EveryHeldCard},
        {"forced declarations", 13, true, DeclarePolicy::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrixOptions o;
        o.isForceDeclareEnabled = c.forceDeclare;
        SeatedGame t(o, c.seed);
        Game_Trix& g = t.game;
        int deals = 0;
        int doubled = 0;
        while (!g.AreAllKingdomsOver() && deals < 30) {
            std::vector<Domains> chosen = PlayDeal(g, c.policy);
            ++deals;
            // The first domain stands for the whole deal below, which holds only while a deal has
            // a single contract.
            ASSERT_EQ(chosen.size(), 1u);
            if (chosen.front() == D::Trix) {
                // The sum depends on whether the first finisher ended on a jack, so both values
                // are accepted.
                EXPECT_TRUE(DealSum(g) == -500 || DealSum(g) == -700) << DealSum(g);
                continue;
            }
            EXPECT_EQ(DealSum(g), dealCost.at(chosen.front())) << "deal " << deals;
            // Counts deals with a declared card, so that the sums cannot pass merely because
            // nothing was doubled. The flags are read after the deal is scored and must still be
            // set then.
            if (g.KDeclared() || g.HQDeclared() || g.SQDeclared() || g.CQDeclared() || g.DQDeclared())
                ++doubled;
        }
        // Four kingdoms of five single contracts make 20 deals.
        EXPECT_EQ(deals, 20);
        EXPECT_EQ(g.numKingdoms, 4);
        EXPECT_GT(doubled, 0);  // the game did double some cards
    }
}

}  // namespace
}  // namespace oudiro
