/*
 * Scores hand-built tricks and compares the entries the rules produce with a table of expected
 * ones. Each row goes through Check, which seats four players, sets the contracts, enters the
 * declarations and then scores the trick through both forms of getEatScore. The contracts have to
 * be in place before a seat declares, because the declaration is built from them, and both come
 * before the scoring. A separate test enters a declaration that is refused and looks for traces of
 * it.
 */
#include <gtest/gtest.h>

#include "TrixRulesTestKit.h"
#include "trix/rules/Game_Trix.h"

namespace oudiro {
namespace {

using testkit::C;
using testkit::Cards;
using testkit::SeatedGame;
using D = Domains;
using K = ScoreDetails;

// Seats are plain numbers here because the players exist only once Check has built its own game;
// it turns the numbers into pointers with t.Seat.
struct Decl {
    int seat;
    Declares type;
    int target;  // -1 for none
};

struct ScoringCase {
    const char* what;
    std::vector<Domains> domains;
    std::vector<Decl> declarations;
    int leader;
    std::vector<Card> trick;                               // in play order from the leader
    std::vector<std::pair<int, ScoreDetailMap>> expected;  // the taker last
    bool fast = false;
};

// An ASSERT that fails returns from Check alone, so the remaining rows of the table still run; the
// trace adds the row's name to each failure.
void Check(const ScoringCase& c) {
    SCOPED_TRACE(c.what);
    TrixOptions o;
    o.isFastTrixEnabled = c.fast;
    SeatedGame t(o);
    Game_Trix& g = t.game;
    // The contracts go straight into the kingdom and the state is set by hand, so no deal or
    // selection round takes place and no drawn hand can influence a row.
    g.kingdom.UpdateDomains(c.domains);
    g.SetGameState(GameStates::Declaring);
    for (const Decl& d : c.declarations) {
        DeclareParams dp(&t.Seat(d.seat), g.kingdom.currentDomains);
        dp.declares = {DeclarePair(d.type, d.target < 0 ? nullptr : &t.Seat(d.target))};
        testkit::MarkHeld(t.Seat(d.seat), d.type);
        ASSERT_EQ(g.Declare(dp), Errors::NoErrors);
    }
    Eat eat;
    // Cards are credited to the seats in turn from the leader, wrapping round: with leader 3 the
    // four cards belong to seats 3, 0, 1 and 2.
    for (size_t i = 0; i < c.trick.size(); ++i)
        eat.AddCardToEat(c.trick[i], &t.Seat((c.leader + static_cast<int>(i)) % 4));
    EatScores scores = g.getEatScore(eat);
    // The loop below indexes both lists by the expected size, so a difference in size has to stop
    // the check here.
    ASSERT_EQ(scores.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(scores.KeyAt(i), &t.Seat(c.expected[i].first)) << "entry " << i;
        const ScoreDetailMap& got = scores.ValueAt(i);
        const ScoreDetailMap& want = c.expected[i].second;
        // Keys and values are compared as lists, so the order in which the details were added
        // matters as well as their amounts.
        EXPECT_EQ(got.Keys(), want.Keys()) << "entry " << i;
        EXPECT_EQ(got.Values(), want.Values()) << "entry " << i;
    }

    // The storage the game reuses from trick to trick: the same maps, and nothing of the trick
    // before (here one that only its taker scores) left in them.
    Eat plain;
    for (int i = 0; i < 4; ++i) plain.AddCardToEat(Cards({"2C", "3C", "4C", "AC"})[i], &t.Seat(i));
    std::vector<ScoreDetailMap> bySeat;
    std::vector<size_t> order;
    // The row's trick is scored before and after the plain one. The middle pass fails if details
    // of the first trick survive, the last one if the plain trick leaves anything in the maps or
    // in the order.
    for (const Eat* trick : {&eat, &plain, &eat}) {
        g.getEatScore(*trick, bySeat, order);
        if (trick == &plain) {
            EXPECT_EQ(order, std::vector<size_t>{3});
            for (size_t seat = 0; seat < 3; ++seat) EXPECT_TRUE(bySeat[seat].empty()) << "seat " << seat;
            continue;
        }
        ASSERT_EQ(order.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(order[i], static_cast<size_t>(c.expected[i].first)) << "entry " << i;
            EXPECT_EQ(bySeat[order[i]], c.expected[i].second) << "entry " << i;
        }
    }
}

// An undeclared king costs its taker 75. Declared, it costs 150 and the declarer gets 75 back, or
// the leader does if the declarer takes it. A declarer who also led has both details in one map:
// 150 - 75 = 75. Between author and target of a super declaration the amounts are 300 and -225, so
// one king still nets 75 over the table.
TEST(Game_TrixScoringTest, TrickScores) {
    const ScoringCase cases[] = {
        {"King, nobody declared, the king of hearts to seat 2",
         {D::King},
         {},
         0,
         Cards({"5H", "3H", "KH", "2S"}),
         {{2, {{K::KNormal, 75}, {K::RoundScore, 75}}}}},
        {"a trick without a scoring card",
         {D::King},
         {},
         0,
         Cards({"5S", "3S", "KS", "2S"}),
         {{2, {{K::RoundScore, 0}}}}},
        {"seat 1 doubled, seat 3 takes",
         {D::King},
         {{1, Declares::NormalK, -1}},
         0,
         Cards({"5H", "KH", "3H", "AH"}),
         {{1, {{K::KReductionByMe, -75}, {K::RoundScore, -75}}},
          {3, {{K::KDouble, 150}, {K::RoundScore, 150}}}}},
        {"seat 1 doubled and takes it under seat 0's lead",
         {D::King},
         {{1, Declares::NormalK, -1}},
         0,
         Cards({"5H", "KH", "3H", "2H"}),
         {{0, {{K::KReductionByOther, -75}, {K::RoundScore, -75}}},
          {1, {{K::KDouble, 150}, {K::RoundScore, 150}}}}},
        {"seat 1 doubled, led and takes it",
         {D::King},
         {{1, Declares::NormalK, -1}},
         1,
         Cards({"KH", "3H", "2H", "5H"}),
         {{1, {{K::KDouble, 150}, {K::KReductionByMe, -75}, {K::RoundScore, 75}}}}},
        {"Queens and Diamonds: the queen of diamonds and two diamonds",
         {D::Queens, D::Diamonds},
         {},
         0,
         Cards({"QD", "2D", "9D", "2S"}),
         {{0, {{K::Diamonds, 30}, {K::DiamondsCount, 3}, {K::DQNormal, 25}, {K::RoundScore, 55}}}}},
        {"Eats",
         {D::Eats},
         {},
         3,
         Cards({"2C", "3C", "4C", "AC"}),
         {{2, {{K::Eats, 15}, {K::EatsCount, 1}, {K::RoundScore, 15}}}}},
        {"the king first, then the queens",
         {D::King, D::Queens},
         {{1, Declares::NormalSQ, -1}},
         0,
         Cards({"2S", "QS", "AS", "KH"}),
         {{1, {{K::SQReductionByMe, -25}, {K::RoundScore, -25}}},
          {2, {{K::KNormal, 75}, {K::SQDouble, 50}, {K::RoundScore, 125}}}}},
        {"super declaration, its target takes",
         {D::King},
         {{0, Declares::SuperK, 2}},
         0,
         Cards({"KH", "3H", "AH", "2H"}),
         {{0, {{K::KReductionSuper, -225}, {K::RoundScore, -225}}},
          {2, {{K::KSuperToMe, 300}, {K::RoundScore, 300}}}}},
        {"super declaration, its author takes",
         {D::King},
         {{0, Declares::SuperK, 2}},
         0,
         Cards({"KH", "3H", "5H", "2H"}),
         {{2, {{K::KReductionSuper, -225}, {K::RoundScore, -225}}},
          {0, {{K::KSuperByMe, 300}, {K::RoundScore, 300}}}}},
        {"super declaration, a third seat takes: the author gets the declarer's reduction",
         {D::King},
         {{0, Declares::SuperK, 2}},
         0,
         Cards({"KH", "AH", "5H", "2H"}),
         {{0, {{K::KReductionByMe, -75}, {K::RoundScore, -75}}},
          {1, {{K::KDouble, 150}, {K::RoundScore, 150}}}}},
        {"voted style, King chosen twice",
         {D::King, D::King},
         {},
         0,
         Cards({"KH", "AH", "5H", "2H"}),
         {{1, {{K::KNormal, 150}, {K::RoundScore, 150}}}},
         true},
        {"voted style, Eats not chosen counts nothing",
         {D::King},
         {},
         0,
         Cards({"2C", "AC", "5C", "3C"}),
         {{1, {{K::RoundScore, 0}}}},
         true},
    };
    for (const ScoringCase& c : cases) Check(c);
}

TEST(Game_TrixScoringTest, SuperDeclarationWithoutTargetIsRefused) {
    SeatedGame t;
    t.game.kingdom.UpdateDomains({D::King});
    t.game.SetGameState(GameStates::Declaring);
    DeclareParams dp(&t.Seat(0), t.game.kingdom.currentDomains);
    // The valid declaration stands first on purpose: if entries were applied one by one, the queen
    // of spades would already be declared when the targetless one is refused.
    dp.declares = {DeclarePair(Declares::NormalSQ, nullptr), DeclarePair(Declares::SuperK, nullptr)};
    testkit::MarkHeld(t.Seat(0), Declares::NormalSQ);
    testkit::MarkHeld(t.Seat(0), Declares::SuperK);
    EXPECT_EQ(t.game.Declare(dp), Errors::SuperDiclaresNeedATargetPlayer);
    // Nothing of it is applied and the seat has not declared.
    EXPECT_FALSE(t.game.SQDeclared());
    EXPECT_FALSE(t.game.KDeclared());
    EXPECT_FALSE(t.Seat(0).declares.has_value());
}

}  // namespace
}  // namespace oudiro
