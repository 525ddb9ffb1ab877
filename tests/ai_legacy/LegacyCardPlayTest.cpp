#include <gtest/gtest.h>

#include <functional>

#include "LegacyTestKit.h"

namespace oudiro {
namespace {

using legacytest::C;
using legacytest::Cards;
using legacytest::Name;
using legacytest::Table;
using D = Domains;

// The answers that need no pricing, in Eats.
TEST(LegacyCardPlayTest, AnswersWithoutPricing) {
    struct Row {
        const char* name;
        std::array<std::string, 4> hands;
        const char* trick;     // led by seat 0, empty for none
        int seat;              // to play
        const char* expected;  // nullptr: the choice fails
    };
    const Row rows[] = {
        {"one playable card is played without pricing", {"", "2H 9S TS", "", ""}, "5H", 1, "2H"},
        {"no playable card is a failure", {"", "", "", ""}, "", 0, nullptr},
        {"leading only in suits nobody else holds plays the first card",
         {"9C 2C KC", "2H 3H", "4S 5S", "6H 7S"},
         "",
         0,
         "9C"},
    };
    for (const Row& r : rows) {
        Table t;
        t.Hands(r.hands);
        t.Contracts({D::Eats});
        if (*r.trick != '\0') t.Trick(0, r.trick);
        if (r.expected == nullptr)
            EXPECT_THROW(t.ai.getAICard(t.Seat(r.seat), t.game), std::logic_error) << r.name;
        else
            EXPECT_EQ(t.Play(r.seat), r.expected) << r.name;
    }
}

// The table of positions where a filter holds back a guard of a penalty card, with the
// contrasting position where it does not. Weights alone tie (nobody after gives points) and the
// tie goes to the higher card, so without the filter the guard is played.
TEST(LegacyCardPlayTest, GuardFilters) {
    struct Row {
        const char* name;
        std::vector<D> contracts;
        std::array<std::string, 4> hands;
        const char* trick;  // led by seat 0; seat 1 is to play
        bool kingDeclared;
        const char* expected;
    };
    const Row rows[] = {
        {"King alone: the ace of hearts is held back",
         {D::King},
         {"KH 9C", "AH 3H 4C", "8H 5C", "2H 6C"},
         "5H",
         false,
         "3H"},
        {"King alone, the king declared: counted as seen",
         {D::King},
         {"KH 9C", "AH 3H 4C", "8H 5C", "2H 6C"},
         "5H",
         true,
         "AH"},
        {"King alone, every seat after cuts hearts",
         {D::King},
         {"KH 9C", "AH 3H 4C", "5C 7C", "6C 8C"},
         "5H",
         false,
         "AH"},
        {"King and Queens: the ace of hearts is held back",
         {D::King, D::Queens},
         {"KH QH 9C", "AH 3H 4C", "8H 5C", "2H 6C"},
         "5H",
         false,
         "3H"},
        {"Queens: the ace and king of the led suit are held back",
         {D::Queens},
         {"QS 9C", "AS KS 3S 4C", "8S 5C", "2S 6C"},
         "5S",
         false,
         "3S"},
        {"Queens, the queen already played: no guard to keep",
         {D::Queens},
         {"9C", "AS KS 3S 4C", "8S 5C", "2S 6C"},
         "5S",
         false,
         "AS"},
    };
    for (const Row& r : rows) {
        Table t;
        t.Hands(r.hands);
        t.Contracts(r.contracts);
        Game_TrixTestPeer::SetKDeclared(t.game, r.kingDeclared);
        t.Trick(0, r.trick);
        EXPECT_EQ(t.Play(1), r.expected) << r.name;
    }
}

TEST(LegacyCardPlayTest, LastSeatHandsOverPointsOrTakesCheapest) {
    struct Row {
        const char* name;
        std::vector<D> contracts;
        const char* hand;
        const char* trick;  // seats 1, 2, 3; seat 0 plays last
        const char* expected;
    };
    const Row rows[] = {
        {"dumps the queen under the king", {D::Queens}, "QS 2S AS", "9S KS 4S", "QS"},
        {"every card takes: the one that costs least", {D::Queens}, "QS KS", "2S 3S 4S", "KS"},
        {"Eats: a card that takes costs the trick", {D::Eats}, "2S AS", "9S KS 4S", "2S"},
        {"discarding the king of hearts", {D::King}, "KH 2H 3D", "9S KS 4S", "KH"},
    };
    for (const Row& r : rows) {
        Table t;
        t.Hands({r.hand, "", "", ""});
        t.Contracts(r.contracts);
        t.Trick(1, r.trick);
        EXPECT_EQ(t.Play(0), r.expected) << r.name;
    }
}

TEST(LegacyCardPlayTest, WeightIsPositiveForOwnPointsNegativeForOthers) {
    Table t;
    t.Hands({"2S AS KS", "", "", ""});
    t.Contracts({D::Queens});
    t.Trick(1, "9S QS 4S");
    const TrixAIController::CardWeights weights = t.ai.getCardsWeight(t.Seat(0), t.game);
    EXPECT_EQ(weights, (TrixAIController::CardWeights{{C("2S"), -25}, {C("AS"), 25}, {C("KS"), 25}}));
    EXPECT_EQ(t.Play(0), "2S");
}

TEST(LegacyCardPlayTest, EqualLeadsInEatsGoLowLateAndHighEarly) {
    struct Row {
        const char* hand;  // the two clubs and diamonds nobody else holds
        int played;        // of the hand, the last cards count as already played
        const char* expected;
    };
    const Row rows[] = {
        {"5C 9C 2D 3D", 0, "5C"},                             // 4 cards held: low
        {"5C 9C 2D 3D 4D 5D 6D 7D 8D 9D", 0, "9C"},           // 10 held, 3 gone: high
        {"5C 9C 2D 3D 4D 5D 6D 7D 8D 9D TD", 0, "5C"},        // 11 held, 2 gone: low
        {"5C 9C 2D 3D 4D 5D 6D 7D 8D 9D TD JD QD", 3, "9C"},  // 13 dealt, 3 played: high
    };
    for (const Row& r : rows) {
        TrixOptions options;
        Table t(options);
        t.Hands({r.hand, "KC 2S", "QC 3S", "JC 4S"});
        std::vector<Card> hand = legacytest::Cards(r.hand);
        for (int i = 0; i < r.played; ++i) t.Seat(0).PlayCard(hand[hand.size() - 1 - static_cast<size_t>(i)]);
        t.Contracts({D::Eats});
        EXPECT_EQ(t.Play(0), r.expected) << r.hand;
    }
}

TEST(LegacyCardPlayTest, ACardWorthExactlyTheDiamondScoreIsNotAScoringCard) {
    // Leading the five of diamonds gives the trick to seat 1; with a diamond worth double it
    // counts as a scoring card and is held back while a lower diamond is still out.
    for (int multiplier : {1, 2}) {
        Table t;
        t.Hands({"5D 9S", "8D TS", "2D JS", "3C QS"});
        std::vector<D> contracts(static_cast<size_t>(multiplier), D::Diamonds);
        t.Contracts(contracts);
        t.game.areDiamondsBroken = true;
        EXPECT_EQ(t.Play(0), multiplier == 1 ? "5D" : "9S") << "multiplier " << multiplier;
    }
}

TEST(LegacyCardPlayTest, SimulationTakesHigherOnlyForPointsOtherThanADiamond) {
    struct Row {
        const char* name;
        std::vector<D> contracts;
        const char* lead;   // the high card so far, seat 0's
        const char* next;   // seat 1, holding only higher cards of the suit
        const char* after;  // seat 2
        int expectedPoints;
        int expectedTaker;
    };
    const Row rows[] = {
        // A plain diamond is no reason to go higher: seat 2 overtakes with its seven.
        {"diamonds", {D::Diamonds}, "4D", "6D 8D", "7D", 20, 2},
        // The queen costs more: seat 1 goes over with its ace and seat 2 plays under.
        {"queen of diamonds", {D::Queens, D::Diamonds}, "4D", "QD AD", "KD", 20, 1},
        {"the king of diamonds is a plain diamond",
         {D::Queens, D::Diamonds},
         "4D",
         "QD KD AD 9S",
         "JD",
         20,
         1},
        // Up to the third card while each costs points: queen, king, then the ace.
        {"up to the third card", {D::King, D::Queens}, "4H", "QH KH AH", "JH", 0, 1},
    };
    for (const Row& r : rows) {
        Table t;
        t.Hands({r.lead, r.next, r.after, "2C"});
        t.Contracts(r.contracts);
        const TrixPlayer* taker = &t.Seat(0);
        const int32_t points =
            t.ai.simulateRmainingPlayers(C(r.lead), taker, &t.Seat(1), 2, t.game.options, t.game);
        EXPECT_EQ(points, r.expectedPoints) << r.name;
        EXPECT_EQ(taker, &t.Seat(r.expectedTaker)) << r.name;
    }
}

TEST(LegacyCardPlayTest, CardScoreFollowsMultipliersAndDeclarations) {
    Table t;
    t.Hands({"KH QS", "", "", ""});
    t.Contracts({D::King, D::Queens, D::Diamonds});
    const TrixOptions& o = t.game.options;
    const TrixPlayer& p = t.Seat(0);
    EXPECT_EQ(TrixAIController::getCardScore(std::nullopt, o, t.game, p), 0);
    EXPECT_EQ(TrixAIController::getCardScore(C("KH"), o, t.game, p), 75);
    EXPECT_EQ(TrixAIController::getCardScore(C("QD"), o, t.game, p), 25 + 10);
    EXPECT_EQ(TrixAIController::getCardScore(C("AH"), o, t.game, p), 0);
    Game_TrixTestPeer::SetKDeclared(t.game, true);
    Game_TrixTestPeer::SetSQDeclared(t.game, true);
    EXPECT_EQ(TrixAIController::getCardScore(C("KH"), o, t.game, p), 150);
    EXPECT_EQ(TrixAIController::getCardScore(C("QS"), o, t.game, p), 50);
    t.Seat(0).superDeclaresToMe.push_back(Declares::SuperK);
    EXPECT_EQ(TrixAIController::getCardScore(C("KH"), o, t.game, p), 300);
    EXPECT_EQ(TrixAIController::getCardScore(C("KH"), o, t.game, t.Seat(1)), 150);
    TrixOptions off = o;
    off.isDeclaringEnabled = false;
    EXPECT_EQ(TrixAIController::getCardScore(C("KH"), off, t.game, p), 75);
}

TEST(LegacyCardPlayTest, CuttersAndUnseenCounts) {
    Table t;
    t.Hands({"AS 2H", "KS 3S", "4D", "QS 5H"});
    t.Contracts({D::Queens});
    t.Trick(3, "6S 7S");  // seats 3 and 0 have played; seat 1 is next, then seat 2
    const TrixPlayer& p = t.Seat(1);
    EXPECT_EQ(t.ai.getNumCutters(CardSuit::Spades, p, 3), 1);  // seat 2 only
    EXPECT_EQ(t.ai.getNumCutters(&t.game.currentEat(), p), 1);
    EXPECT_EQ(t.ai.getNumNonCutters(&t.game.currentEat(), p), 0);
    EXPECT_EQ(t.ai.getNumCutters(nullptr, p), 0);
    EXPECT_EQ(t.ai.getNumUnseesOfSuit(CardSuit::Spades, p), 2);  // AS and QS
    EXPECT_EQ(t.ai.getNumUnseenBelow(C("KS"), p), 1);
    EXPECT_EQ(t.ai.getNumUnseenAbove(C("KS"), p), 1);
    EXPECT_TRUE(t.ai.isCardSeen(C("KS"), p));
    EXPECT_FALSE(t.ai.isCardSeen(C("QS"), p));
    Game_TrixTestPeer::SetSQDeclared(t.game, true);
    EXPECT_FALSE(t.ai.isCardSeen(C("QS"), p));
    EXPECT_TRUE(t.ai.isCardSeen(C("QS"), p, &t.game));
    EXPECT_TRUE(t.ai.isCardSeen(C("JS"), p));  // nobody holds it
}

TEST(LegacyCardPlayTest, SameStateSameCard) {
    Table a, b;
    for (Table* t : {&a, &b}) {
        t->Hands({"2H 9H KS QD 4C", "3H TH AS JD 5C", "4H JH 2S TD 6C", "5H QH 3S 9D 7C"});
        t->Contracts({D::King, D::Queens, D::Diamonds, D::Eats});
        t->game.areDiamondsBroken = true;
    }
    EXPECT_EQ(a.Play(0), b.Play(0));
    EXPECT_EQ(a.Play(0), a.Play(0));
}

// One controller asked turn after turn keeps what it read of the hands; a played card, a card
// taken back and a hand rewritten in place must each reach its answer as they reach a new one's.
TEST(LegacyCardPlayTest, AnswersFollowTheHandsAsTheyChange) {
    Table t;
    t.Hands({"9C 2H", "KC 3H", "4S 5S", "6S 7S"});
    t.Contracts({D::Eats});
    const struct {
        const char* change;
        std::function<void()> apply;
        const char* expected;
    } steps[] = {
        {"both leads can be followed: the low card", [] {}, "2H"},
        {"the only other heart is played", [&] { t.Seat(1).PlayCard(C("3H")); }, "9C"},
        {"and taken back", [&] { t.Seat(1).UnplayCard(C("3H")); }, "2H"},
        {"the hand is rewritten without a heart", [&] { t.Seat(1).SetCardsInHand(Cards("KC 3S")); }, "9C"},
    };
    for (const auto& step : steps) {
        step.apply();
        TrixAIController fresh(t.game.players());
        EXPECT_EQ(Name(fresh.getAICard(t.Seat(0), t.game)), step.expected) << step.change;
        EXPECT_EQ(t.Play(0), step.expected) << step.change;
    }
}

}  // namespace
}  // namespace oudiro
