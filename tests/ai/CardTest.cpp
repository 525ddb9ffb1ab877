/*
 * Checks the conversions between the game's cards and the AI's cards in both directions, and the
 * AI card's own equality, naming and banding. The conversions mostly run from tables that pair an
 * input with the result expected. Unset and joker inputs land on ordinary AI values, so the two
 * directions are not exact inverses of each other. The last test covers CardObjects, a table that
 * hands out one shared card for each real suit and value.
 */
#include <gtest/gtest.h>

#include <set>

#include "ai/CardConversion.h"
#include "trix/rules/TrixPile.h"

namespace oudiro::Ai {
namespace {

TEST(AiCardConversion, GameCardsToAiCards) {
    struct Case {
        oudiro::Card in;
        Suit suit;
        CardValue value;
    };
    // An unset rank comes out as Ace, so afterwards it cannot be told from a real Ace of the same
    // suit. An unset suit leaves the value alone: the Queen stays a Queen, with Suit::None.
    const Case cases[] = {
        {{oudiro::CardRank::Ace, CardSuit::Spades}, Suit::Spades, CardValue::Ace},
        {{oudiro::CardRank::Num2, CardSuit::Hearts}, Suit::Hearts, CardValue::Two},
        {{oudiro::CardRank::King, CardSuit::Clubs}, Suit::Clubs, CardValue::King},
        {{oudiro::CardRank::Num10, CardSuit::Diamonds}, Suit::Diamonds, CardValue::Ten},
        {{oudiro::CardRank::NotSet, CardSuit::Clubs}, Suit::Clubs, CardValue::Ace},
        {{oudiro::CardRank::BlackJoker, CardSuit::Jokers}, Suit::None, CardValue::Two},
        {{oudiro::CardRank::Queen, CardSuit::NotSet}, Suit::None, CardValue::Queen},
    };
    for (const Case& c : cases) {
        CardPtr converted = CardConversion::Convert(c.in);
        EXPECT_EQ(converted->suit, c.suit) << c.in.ToString();
        EXPECT_EQ(converted->value, c.value) << c.in.ToString();
        // The band is derived from the value during conversion, so it has to agree with GetRank
        // even where the value itself was a fallback.
        EXPECT_EQ(converted->rank, GetRank(c.value));
    }
}

TEST(AiCardConversion, AiCardsToGameCards) {
    struct Case {
        Suit suit;
        CardValue value;
        oudiro::Card out;
    };
    // Joken and None both fall back to Ace, while a missing suit becomes NotSet and keeps its
    // value, Five giving Num5.
    const Case cases[] = {
        {Suit::Spades, CardValue::Ace, {oudiro::CardRank::Ace, CardSuit::Spades}},
        {Suit::Hearts, CardValue::Two, {oudiro::CardRank::Num2, CardSuit::Hearts}},
        {Suit::Clubs, CardValue::King, {oudiro::CardRank::King, CardSuit::Clubs}},
        {Suit::None, CardValue::Five, {oudiro::CardRank::Num5, CardSuit::NotSet}},
        {Suit::Diamonds, CardValue::Joken, {oudiro::CardRank::Ace, CardSuit::Diamonds}},
        {Suit::Diamonds, CardValue::None, {oudiro::CardRank::Ace, CardSuit::Diamonds}},
    };
    for (const Case& c : cases) EXPECT_EQ(CardConversion::Convert(Card::Make(c.suit, c.value)), c.out);
    // A null pointer gives an empty optional, which keeps "no card" apart from the Ace fallback
    // above.
    EXPECT_FALSE(CardConversion::Convert(CardPtr()).has_value());
}

TEST(AiCardConversion, SuitsDomainsAndDeclarations) {
    EXPECT_EQ(CardConversion::Convert(CardSuit::Hearts), Suit::Hearts);
    EXPECT_EQ(CardConversion::Convert(CardSuit::Jokers), Suit::None);
    EXPECT_EQ(CardConversion::Convert(Suit::None), CardSuit::NotSet);
    EXPECT_EQ(CardConversion::Convert(DomainType::Ltosh), Domains::Eats);
    EXPECT_EQ(CardConversion::Convert(std::vector<Domains>{Domains::Trix, Domains::King}),
              (std::vector<DomainType>{DomainType::Trix, DomainType::King}));

    EXPECT_EQ(CardConversion::Convert(DeclareOption::SKingHearts), Declares::SuperK);
    EXPECT_EQ(CardConversion::Convert(DeclareOption::QueenClubs), Declares::NormalCQ);
    EXPECT_EQ(CardConversion::Convert(DeclareOption::None), Declares::Nothing);

    // A King's suit is not looked at: the King of Spades still gives KingHearts. A Queen's suit
    // picks the option, so a Queen without a suit gives None, as does a card that is neither, like
    // the Ace. With the flag set, the Queen of Diamonds becomes SQueenDiamonds.
    EXPECT_EQ(CardConversion::ConvertToDeclare(Card(Suit::Spades, CardValue::King), false),
              DeclareOption::KingHearts);
    EXPECT_EQ(CardConversion::ConvertToDeclare(Card(Suit::Diamonds, CardValue::Queen), true),
              DeclareOption::SQueenDiamonds);
    EXPECT_EQ(CardConversion::ConvertToDeclare(Card(Suit::None, CardValue::Queen), false),
              DeclareOption::None);
    EXPECT_EQ(CardConversion::ConvertToDeclare(Card(Suit::Hearts, CardValue::Ace), false),
              DeclareOption::None);
}

TEST(AiCardConversion, LayoutRowsInDiamondsHeartsSpadesClubsOrder) {
    TrixPile pile(4, true);
    pile.addCard(nullptr, {oudiro::CardRank::Jack, CardSuit::Clubs}, false);
    pile.addCard(nullptr, {oudiro::CardRank::Jack, CardSuit::Diamonds}, false);
    pile.addCard(nullptr, {oudiro::CardRank::Queen, CardSuit::Diamonds}, false);
    std::vector<Deck> rows = CardConversion::Convert(pile);
    // Four rows come back although only two suits were played. Empty suits keep their place, so a
    // row's index is enough to know its suit.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Count(), 2);
    EXPECT_EQ(rows[1].Count(), 0);
    EXPECT_EQ(rows[3].cards.at(0)->ToString(), "Jack of Clubs");
}

TEST(AiCard, EqualityIgnoresChanceButEmptyCardIsAnIdentity) {
    CardPtr a = Card::Make(Suit::Spades, CardValue::Queen);
    CardPtr b = Card::Make(Suit::Spades, CardValue::Queen);
    // The chances now differ, 40 against 0. Equality and hash must still match, or IndexOf below
    // would lose a card once it had been scored.
    b->chance = 40;
    EXPECT_TRUE(a->Equals(*b));
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
    EXPECT_FALSE(a->Equals(nullptr));
    CardList list{Card::Make(Suit::Hearts, CardValue::Two), b};
    EXPECT_EQ(IndexOf(list, *a), 1);

    CardPtr none = Card::Make(Suit::None, CardValue::None);
    EXPECT_TRUE(none->Equals(*Card::EmptyCard()));
    // This card equals the empty card in suit and value but is another object, and isEmptyCard
    // goes by the object. Code that means "no card" has to pass EmptyCard() itself.
    EXPECT_FALSE(CardConversion::isEmptyCard(none));
    EXPECT_TRUE(CardConversion::isEmptyCard(Card::EmptyCard()));
    EXPECT_EQ(Card::EmptyCard()->Name, "None of None");
}

TEST(AiCard, NamesBandsAndHelpers) {
    EXPECT_EQ(Card(Suit::Clubs, CardValue::Ten).ToString(), "Ten of Clubs");
    EXPECT_EQ(Card(Suit::Hearts, CardValue::Two).Name, "Two of Hearts");
    // The pairs sit on both sides of each band's edge: 4 and 5, 7 and 8, 9 and 10, 12 and 13.
    const std::pair<int, CardRank> bands[] = {
        {0, CardRank::None},         {1, CardRank::SafeCard},    {4, CardRank::SafeCard},
        {5, CardRank::LowCard},      {7, CardRank::LowCard},     {8, CardRank::MiddleCard},
        {9, CardRank::MiddleCard},   {10, CardRank::HighCard},   {12, CardRank::HighCard},
        {13, CardRank::WinningCard}, {14, CardRank::WinningCard}};
    for (auto [value, band] : bands) EXPECT_EQ(GetRank(static_cast<CardValue>(value)), band) << value;
    // Cards of one suit and band share a hash.
    EXPECT_EQ(Card(Suit::Hearts, CardValue::King).GetHashCode(),
              Card(Suit::Hearts, CardValue::Ace).GetHashCode());
    // 4 * 16 + 5 is 69. King and Ace are both WinningCard and the value itself does not enter, so
    // equal hashes do not mean equal cards.
    EXPECT_EQ(Card(Suit::Hearts, CardValue::King).GetHashCode(), 4 * 16 + 5);

    CardList fours = Card::GetCards(CardValue::Four);
    ASSERT_EQ(fours.size(), 4u);
    EXPECT_EQ(fours[0]->suit, Suit::Clubs);
    EXPECT_EQ(fours[3]->suit, Suit::Spades);
    // Ace counts as 14, so 2 - 14 gives -12. The difference travels in a CardValue without being
    // clamped to a named one.
    EXPECT_EQ(static_cast<int>(Card::Subtract(CardValue::Two, CardValue::Ace)), -12);
}

// The table makes its cards in one block: each is still its own object with its own chance, and
// one kept outlives the table.
TEST(AiCardObjects, EveryCardIsItsOwnObjectAndOutlivesTheTable) {
    // Declared outside the block so that it is still held when the table is destroyed at the
    // closing brace.
    CardPtr kept;
    {
        CardObjects objects;
        EXPECT_EQ(objects.Find(Suit::None, CardValue::Queen), nullptr);
        EXPECT_EQ(objects.Find(Suit::Spades, CardValue::Joken), nullptr);
        // Raw addresses are collected because cards are compared here as objects; 4 suits by 13
        // values must leave 52 different ones.
        std::set<const Card*> seen;
        for (Suit suit : RealSuits) {
            for (int v = 2; v <= 14; ++v) {
                const auto value = static_cast<CardValue>(v);
                const CardPtr* found = objects.Find(suit, value);
                ASSERT_NE(found, nullptr);
                // Asking twice gives the same address, so a lookup does not make a new card.
                EXPECT_EQ(found, objects.Find(suit, value));
                EXPECT_EQ((*found)->Name, Card(suit, value).ToString());
                EXPECT_EQ((*found)->rank, GetRank(value));
                EXPECT_EQ((*found)->chance, 0);
                seen.insert(found->get());
            }
        }
        EXPECT_EQ(seen.size(), 52u);
        kept = *objects.Find(Suit::Hearts, CardValue::Queen);
        kept->chance = 7;
        // Writing 7 to the Queen must leave the King beside it at 0, which would fail if cards
        // shared their chance.
        EXPECT_EQ((*objects.Find(Suit::Hearts, CardValue::King))->chance, 0);
    }
    EXPECT_EQ(kept->ToString(), "Queen of Hearts");
    EXPECT_EQ(kept->chance, 7);
}

}  // namespace
}  // namespace oudiro::Ai
