#include <gtest/gtest.h>

#include "LegacyTestKit.h"

namespace oudiro {
namespace {

using legacytest::C;
using legacytest::Cards;
using legacytest::Name;
using legacytest::Names;
using legacytest::Table;

CardBundle Bundle(const std::string& names) {
    return CardBundle(Cards(names));
}

// A Trix deal: seat 0 holds `hand`, the layout holds `laid`.
struct TrixTable : Table {
    TrixTable(const std::string& hand, const std::string& laid) {
        Hands({hand, "", "", ""});
        Contracts({Domains::Trix});
        Layout(laid);
    }
    std::string Choice() {
        const std::optional<Card> c =
            ai.getTrixCard(game.PlayableCards(Seat(0)), Seat(0).CardsActuallyInHand(), game);
        return c ? Name(*c) : "none";
    }
};

TEST(LegacyTrixPlayTest, RunDistance) {
    struct Row {
        const char* card;
        const char* run;
        int expected;
    };
    const Row rows[] = {
        {"5H", "4H 3H 2H", 4},  // reaching the two counts one more
        {"8S", "6S 4S 2S", 7}, {"9S", "7S 4S", 5}, {"3C", "2C", 2},
        {"QS", "KS AS", 2},    {"JD", "", 0},      {"JD", "QD", 1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(TrixAIController::getDistances(C(r.card), Cards(r.run)), r.expected)
            << r.card << " / " << r.run;
}

TEST(LegacyTrixPlayTest, FormulaSwitchesAboveTheThreshold) {
    Table t;
    const CardBundle hand = Bundle("8S 6S 4S 2S JH QH KH TH");
    struct Row {
        const char* card;
        int f;
        const char* expected;
    };
    const Row rows[] = {
        // Three run cards spanning seven: (7 / 3) / 3 up to the threshold, 3 / (7 / 3) beyond it.
        {"8S", 5, "0.7777777777777777777777777778"},
        {"8S", 6, "1.2857142857142857142857142857"},
        // A jack averages its two sides: ((2 / 2) / 2 + (1 / 1) / 1) / 2 and (2 / 1 + 1 / 1) / 2.
        {"JH", 5, "0.75"},
        {"JH", 6, "1.5"},
        // No run at all.
        {"2S", 5, "0"},
        {"KH", 6, "0"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(t.ai.doTrixCalc(C(r.card), r.f, hand, CardRank::Jack).ToString(), r.expected)
            << r.card << " f=" << r.f;
}

TEST(LegacyTrixPlayTest, BlockedDistance) {
    // Column empty or a single card: measured from the starting rank.
    EXPECT_EQ(TrixAIController::getHighestDistanceCard(Cards("3S"), {}, CardRank::Jack), 8);
    EXPECT_EQ(TrixAIController::getHighestDistanceCard(Cards("3S KS"), Cards("JS"), CardRank::Jack), 8);
    // Otherwise from the column's ends.
    EXPECT_EQ(TrixAIController::getHighestDistanceCard(Cards("2S AS"), Cards("9S TS JS QS"), CardRank::Jack),
              7);
    EXPECT_EQ(TrixAIController::getHighestDistanceCard(Cards("AS"), Cards("9S TS JS QS"), CardRank::Jack), 2);

    // Cards freed by a playable card of their suit do not count; only the clubs ace stays blocked.
    TrixTable t("JH 3H TS 5S AC", "JS");
    EXPECT_EQ(
        t.ai.getFurthestBlokedCard(t.game.PlayableCards(t.Seat(0)), t.Seat(0).CardsActuallyInHand(), t.game),
        3);
    TrixTable free("JH 3H TS 5S", "JS");
    EXPECT_EQ(free.ai.getFurthestBlokedCard(free.game.PlayableCards(free.Seat(0)),
                                            free.Seat(0).CardsActuallyInHand(), free.game),
              0);
}

TEST(LegacyTrixPlayTest, LongRunCards) {
    Table t;
    const CardBundle hand = Bundle("JS 9S 2S JH QH");
    const CardBundle playable = Bundle("JS JH");
    EXPECT_EQ(Names(t.ai.getHighDistCards(playable, 0, hand, CardRank::Jack)), "JS JH");
    EXPECT_EQ(Names(t.ai.getHighDistCards(playable, 8, hand, CardRank::Jack)), "JS");
    EXPECT_EQ(Names(t.ai.getHighDistCards(playable, 11, hand, CardRank::Jack)), "");
}

TEST(LegacyTrixPlayTest, Choices) {
    struct Row {
        const char* name;
        const char* hand;
        const char* laid;
        const char* expected;
    };
    const Row rows[] = {
        // The clubs three lies 8 from its empty column; only the spades jack opens a run that far,
        // though the hearts jack scores higher.
        {"a single long-run card is played at once", "JS 9S 2S JH QH 3C", "", "JS"},
        // Equal scores: the card above the jack reaches up (+1), the one below reaches down (-1).
        {"equal scores, above first in hand", "QS KS TH 9H", "JS JH", "QS"},
        {"equal scores, below first in hand", "TH 9H QS KS", "JS JH", "QS"},
        // 1/3 against (2/3)/2: equal as fractions, but the second rounds up in its last place.
        {"the decimal decides a near-tie", "8S 7S 6S 5S JH 9H 7H 5H", "9S TS JS", "JH"},
        // Nothing opens a run: the fallbacks.
        {"a two before a lone jack", "JC 2S 9D", "3S 4S 5S 6S 7S 8S 9S TS JS", "2S"},
        {"a lone jack gives way", "JC 7H 9D", "8H 9H TH JH", "7H"},
        {"every card a candidate: most room", "7H QS", "8H 9H TH JH JS", "7H"},
        {"a blocked card left over: least room", "7H QS 3D", "8H 9H TH JH JS", "QS"},
    };
    for (const Row& r : rows) {
        TrixTable t(r.hand, r.laid);
        EXPECT_EQ(t.Choice(), r.expected) << r.name;
    }
}

TEST(LegacyTrixPlayTest, ZeroValueFallback) {
    struct Row {
        const char* cards;
        CardRank starter;
        bool checkHighDist;
        const char* expected;
    };
    const Row rows[] = {
        {"JC AS 2D", CardRank::Jack, false, "2D"}, {"JC 5H AS AD", CardRank::Jack, false, "AS"},
        {"JC 5H QD", CardRank::Jack, false, "QD"},  // jack out; QD has 2 ranks of room, 5H 3
        {"JC 5H QD", CardRank::Jack, true, "5H"},  {"JC", CardRank::Jack, true, "JC"},
        {"JC JD", CardRank::Jack, false, "JC"},  // only jacks: both stay, equal room
        {"JC 5H", CardRank::Num10, true, "5H"},  // the jack goes whatever the starting rank
        {"TC 9H", CardRank::Num10, true, "TC"},  // the starting rank has 12 ranks of room
        {"", CardRank::Jack, true, "none"},
    };
    for (const Row& r : rows) {
        std::optional<Card> c =
            TrixAIController::getTrixCardFromZeroValues(Cards(r.cards), r.starter, r.checkHighDist);
        EXPECT_EQ(c ? Name(*c) : "none", r.expected) << r.cards;
    }
}

TEST(LegacyTrixPlayTest, GetAICardInTrix) {
    // One playable card: played straight away.
    TrixTable one("JS 2S 3C", "");
    EXPECT_EQ(one.Play(0), "JS");
    // The choice runs through the Trix rules when Trix is the contract.
    TrixTable many("JS 9S 2S JH QH 3C", "");
    EXPECT_EQ(many.Play(0), "JS");
}

}  // namespace
}  // namespace oudiro
