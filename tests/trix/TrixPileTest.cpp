/*
 * Checks how the trix pile records a round: cards go into one column per suit, into a history in
 * playing order, and, when a card is a player's last, into the finishing places. From the same
 * columns the pile derives which cards fit next and which suits are still empty. Each pile is told
 * the player count and whether finishing on a jack counts.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TrixRulesTestKit.h"
#include "trix/rules/TrixPile.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {
namespace {

using testkit::C;
using testkit::Cards;
using R = TrixPlayerResult;

// Four players numbered 0 to 3. The pile files results under seatingIndex and keeps raw player
// pointers, so a Seats object is declared before its pile and outlives it.
struct Seats {
    TrixPlayer seat[4];
    Seats() {
        for (int i = 0; i < 4; ++i) seat[i].seatingIndex = i;
    }
};

TEST(TrixPileTest, ColumnsStaySortedAndJokersAreIgnored) {
    Seats s;
    TrixPile pile(4, true);
    pile.addCard(&s.seat[0], C("JH"), false);
    pile.addCard(&s.seat[1], C("TH"), false);
    pile.addCard(&s.seat[2], C("QH"), false);
    pile.addCard(&s.seat[3], Card(CardRank::RedJoker, CardSuit::Jokers), true);
    pile.addCard(&s.seat[3], C("JC"), false);
    // The column is ordered by rank although the jack was laid first; cardHistory below keeps the
    // order of play.
    EXPECT_EQ(pile.hearts, Cards({"TH", "JH", "QH"}));
    EXPECT_EQ(pile.clubs, Cards({"JC"}));
    EXPECT_TRUE(pile.spades.empty());
    EXPECT_EQ(pile.cardHistory, Cards({"JH", "TH", "QH", "JC"}));
    EXPECT_EQ(pile.playerHistory, (std::vector<TrixPlayer*>{&s.seat[0], &s.seat[1], &s.seat[2], &s.seat[3]}));
    EXPECT_EQ(pile.playerResults, (std::vector<R>(4, R::init)));  // the joker's "last card" placed nobody
    EXPECT_EQ(pile.CountUnplaced(), 4);
}

TEST(TrixPileTest, FinishingOrderAndJackFinish) {
    struct Case {
        const char* what;
        bool optionOn;
        const char* firstLastCard;
        const char* secondLastCard;
        bool expected;
    };
    // The jack finish needs the option on and a jack as the last card of the first finisher; a
    // jack from the second finisher does not count.
    const Case cases[] = {
        {"first finisher on a jack", true, "JH", "9S", true},
        {"option off", false, "JH", "9S", false},
        {"only a later finisher on a jack", true, "9S", "JH", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seats s;
        TrixPile pile(4, c.optionOn);
        pile.addCard(&s.seat[2], C(c.firstLastCard), true);
        EXPECT_EQ(pile.playerResults[2], R::First);
        pile.addCard(&s.seat[0], C(c.secondLastCard), true);
        EXPECT_EQ(pile.playerResults[0], R::Second);
        pile.addCard(&s.seat[3], C("2C"), true);
        EXPECT_EQ(pile.isEndOnJack(), c.expected);
        EXPECT_EQ(pile.lastResult, R::Third);
        EXPECT_EQ(pile.CountUnplaced(), 1);
    }
    TrixPile pile(4, true);
    // Seats run from 0 to 3, so 4 is the first index refused.
    EXPECT_THROW(pile.addResultForPlayer(4), std::out_of_range);
    // A last card needs a player to give the place to. The next test passes null with ordinary
    // cards, which is accepted.
    EXPECT_THROW(pile.addCard(nullptr, C("2C"), true), std::invalid_argument);
}

// What the columns take next follows every card laid, a joker changes nothing, and Reset empties
// all four columns again. Bits are 13 * suit + rank (hearts, spades, diamonds, clubs).
TEST(TrixPileTest, NextToColumnsFollowsTheLaidCards) {
    // Four suits of 13 ranks need 52 bits, hence the 64-bit one. Ranks count from the two as 0, so
    // the jack is 9 and its neighbours are 8 and 10.
    const auto bit = [](int suit, int rank) { return uint64_t{1} << (13 * suit + rank); };
    TrixPile pile(4, true);
    EXPECT_EQ(pile.NextToColumns(), 0u);
    EXPECT_EQ(pile.EmptyColumns(), 0xFu);
    pile.addCard(nullptr, C("JH"), false);
    EXPECT_EQ(pile.NextToColumns(), bit(0, 8) | bit(0, 10));
    EXPECT_EQ(pile.EmptyColumns(), 0xEu);
    for (const char* n : {"QH", "KH", "AH", "TC", "9C"}) pile.addCard(nullptr, C(n), false);
    pile.addCard(nullptr, Card(CardRank::BlackJoker, CardSuit::Jokers), false);
    // The ace ends hearts above, the two ends nothing below.
    pile.addCard(nullptr, C("2S"), false);
    // Hearts still take the ten (bit 8), spades the three (13 + 1 = 14), clubs the eight (39 + 6 =
    // 45) and the jack (39 + 9 = 48). Only diamonds are empty, which is bit 2, or 0x4.
    EXPECT_EQ(pile.NextToColumns(), bit(0, 8) | bit(1, 1) | bit(3, 6) | bit(3, 9));
    EXPECT_EQ(pile.EmptyColumns(), 0x4u);
    pile.Reset(4, true);
    EXPECT_EQ(pile.NextToColumns(), 0u);
    EXPECT_EQ(pile.EmptyColumns(), 0xFu);
}

}  // namespace
}  // namespace oudiro
