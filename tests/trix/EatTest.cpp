/*
 * Plays cards into an Eat, which holds one trick, and checks which seat takes it. The short form
 * of AddCardToEat goes by the led suit alone, while the long form adds a trump suit and two flags
 * that decide whether a leading joker counts. Players are identified by address, so the seats must
 * stay alive while the trick is queried.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "cards/LegacyPlayer.h"
#include "trix/rules/Eat.h"

namespace oudiro {
namespace {

using R = CardRank;
constexpr auto H = CardSuit::Hearts;
constexpr auto S = CardSuit::Spades;
constexpr auto D = CardSuit::Diamonds;
constexpr auto J = CardSuit::Jokers;

// Declared ahead of the Eat in each test, so the players are destroyed after the trick that refers
// to them.
struct Seats {
    LegacyPlayer p[4];
};

TEST(EatTest, LedSuitTakesTable) {
    struct Case {
        const char* what;
        std::vector<Card> cards;
        // Index into the cards and the seats alike, because card i is played by seat i.
        int taker;
    };
    // In the first row spades are led, so the ace of hearts cannot win and the king of spades at
    // index 1 takes the trick. A later card has to be strictly higher to take over, which is why
    // the second nine of hearts changes nothing.
    const Case cases[] = {
        {"king of the led suit beats an ace of another",
         {{R::Num4, S}, {R::King, S}, {R::Ace, H}, {R::Num10, S}},
         1},
        {"leader keeps it when nobody follows higher",
         {{R::Queen, D}, {R::Num2, D}, {R::Ace, S}, {R::Ace, H}},
         0},
        {"last card takes", {{R::Num3, H}, {R::Num5, H}, {R::Num4, H}, {R::Ace, H}}, 3},
        {"equal ranks keep the earlier card", {{R::Num9, H}, {R::Num9, H}, {R::Num2, H}, {R::Num3, H}}, 0},
    };
    for (const Case& c : cases) {
        Seats s;
        Eat eat;
        for (size_t i = 0; i < c.cards.size(); ++i) eat.AddCardToEat(c.cards[i], &s.p[i]);
        EXPECT_EQ(eat.GetEatingPlayer(), &s.p[c.taker]) << c.what;
        EXPECT_EQ(eat.GetEatingCard(), c.cards[static_cast<size_t>(c.taker)]) << c.what;
        EXPECT_EQ(eat.eatSuit, c.cards[0].Suit) << c.what;
    }
}

TEST(EatTest, LookupsAndCopies) {
    Seats s;
    Eat eat;
    eat.AddCardToEat({R::Num4, S}, &s.p[0]);
    eat.AddCardToEat({R::King, S}, &s.p[1]);
    eat.AddCardToEat({R::Ace, H}, &s.p[2]);
    EXPECT_EQ(eat.GetPlayedCard(&s.p[2]), Card(R::Ace, H));
    // Seat 3 has not played to this trick, and asking for its card throws instead of returning an
    // empty value.
    EXPECT_THROW(eat.GetPlayedCard(&s.p[3]), std::invalid_argument);
    EXPECT_EQ(eat.FindCardNumSuit(R::King, S), 1);
    // Rank and suit must both match; -1 means no such card lies in the trick.
    EXPECT_EQ(eat.FindCardNumSuit(R::King, H), -1);
    EXPECT_TRUE(eat.FindIfGreaterCardExistsinEat(R::Queen, S));
    // Greater means strictly higher within the same suit. The king does not beat itself, and the
    // two of diamonds has no rival here although the ace of hearts ranks above it.
    EXPECT_FALSE(eat.FindIfGreaterCardExistsinEat(R::King, S));
    EXPECT_FALSE(eat.FindIfGreaterCardExistsinEat(R::Num2, D));

    // Copied before Dispose empties the original, to show that the copy keeps its own cards and
    // players. The seats themselves are shared, so the taker is still the same address.
    Eat copy(eat);
    eat.Dispose();
    EXPECT_TRUE(eat.cards.empty());
    EXPECT_TRUE(eat.players.empty());
    EXPECT_EQ(eat.eatSuit, CardSuit::NotSet);
    EXPECT_EQ(eat.highestCardIndex, -1);
    EXPECT_FALSE(eat.rulerSuit.has_value());
    EXPECT_EQ(copy.cards.size(), 3u);
    EXPECT_EQ(copy.GetEatingPlayer(), &s.p[1]);
}

TEST(EatTest, EmptyTrickHasNoTaker) {
    Eat eat;
    // The two getters treat an empty trick differently: the player lookup throws, the card lookup
    // returns an empty optional.
    EXPECT_THROW(eat.GetEatingPlayer(), std::logic_error);
    EXPECT_FALSE(eat.GetEatingCard().has_value());
}

TEST(EatTest, GeneralFormWithTrumpAndJokers) {
    struct Case {
        const char* what;
        std::vector<Card> cards;
        bool bawan, thimanya;
        int taker;
    };
    const Card blackJoker(R::BlackJoker, J), redJoker(R::RedJoker, J);
    // Spades are trump in every row. The black joker ranks between the trump king and the trump
    // ace, and the red joker ranks above the ace. When a leading joker does not count, the next
    // card leads: after 5H, 9H and 3H the nine wins at index 2.
    const Case cases[] = {
        {"trump beats the led suit",
         {{R::Ace, H}, {R::Num2, S}, {R::King, H}, {R::Num3, D}},
         false,
         false,
         1},
        {"higher trump wins", {{R::Ace, H}, {R::Num2, S}, {R::Num9, S}, {R::Num3, D}}, false, false, 2},
        {"a counted black joker loses to the trump ace",
         {{R::Num5, H}, blackJoker, {R::Ace, S}, {R::Num3, H}},
         false,
         false,
         2},
        {"a counted red joker beats the trump ace",
         {{R::Num5, H}, redJoker, {R::Ace, S}, {R::Num3, H}},
         false,
         false,
         1},
        {"a joker beats a lower trump",
         {{R::Num5, H}, blackJoker, {R::King, S}, {R::Num3, H}},
         false,
         false,
         1},
        {"a leading joker is not counted without bawan",
         {blackJoker, {R::Num5, H}, {R::Num9, H}, {R::Num3, H}},
         false,
         false,
         2},
        {"a leading joker counts with bawan",
         {blackJoker, {R::Num5, H}, {R::Num9, H}, {R::Num3, H}},
         true,
         false,
         0},
        {"a leading red joker counts with thimanya",
         {redJoker, {R::Num5, H}, {R::Num9, H}, {R::Num3, D}},
         false,
         true,
         0},
    };
    for (const Case& c : cases) {
        Seats s;
        Eat eat;
        for (size_t i = 0; i < c.cards.size(); ++i)
            eat.AddCardToEat(c.cards[i], &s.p[i], S, c.bawan, c.thimanya);
        EXPECT_EQ(eat.GetEatingPlayer(), &s.p[c.taker]) << c.what;
        EXPECT_EQ(eat.rulerSuit, S) << c.what;
    }
}

TEST(EatTest, GeneralFormLeadingJokerSetsTheLedSuit) {
    Seats s;
    Eat bawan;
    bawan.AddCardToEat({R::BlackJoker, J}, &s.p[0], D, true, false);
    // A leading joker that counts makes the trump suit the led suit, here diamonds.
    EXPECT_EQ(bawan.eatSuit, D);
    Eat plain;
    plain.AddCardToEat({R::BlackJoker, J}, &s.p[0], D, false, false);
    // A leading joker that does not count leaves the led suit open until the first ordinary card,
    // so the seven of hearts sets it below.
    EXPECT_EQ(plain.eatSuit, CardSuit::NotSet);
    plain.AddCardToEat({R::Num7, H}, &s.p[1], D, false, false);
    EXPECT_EQ(plain.eatSuit, H);
}

}  // namespace
}  // namespace oudiro
