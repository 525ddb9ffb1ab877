/*
 * Tests the card value type, its short number form, texts and ordering, and the two containers
 * built on it. The short form is the thread between them: it serves as the hash and is what a
 * bundle writes to the wire. The bundle tests write cards and read them back from bytes, including
 * a count that the data cannot satisfy. The holder tests cover adding and removing cards, and the
 * stamp by which a reader notices that a hand has changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "cards/CardBundle.h"
#include "cards/CardHolder.h"
#include "encoding/SignalReader.h"
#include "encoding/SignalWriter.h"

namespace oudiro {
namespace {

constexpr Card C(CardRank r, CardSuit s) {
    return Card(r, s);
}

// The short form is suit * 16 + rank, with hearts and Num2 both at 0: the queen of spades is 1 *
// 16 + 10 = 26. NotSet counts as -1 in both parts, giving -16 - 1 = -17. Decoding that needs
// division that truncates toward zero (-1, remainder -1); flooring would give -2 and 15.
TEST(Card, ShortFormTable) {
    struct Case {
        Card card;
        int16_t shortForm;
    } cases[] = {
        {C(CardRank::Num2, CardSuit::Hearts), 0},        {C(CardRank::Num7, CardSuit::Hearts), 5},
        {C(CardRank::Num10, CardSuit::Hearts), 8},       {C(CardRank::King, CardSuit::Hearts), 11},
        {C(CardRank::Ace, CardSuit::Hearts), 12},        {C(CardRank::Queen, CardSuit::Spades), 26},
        {C(CardRank::Jack, CardSuit::Diamonds), 41},     {C(CardRank::Ace, CardSuit::Clubs), 60},
        {C(CardRank::BlackJoker, CardSuit::Jokers), 64}, {C(CardRank::RedJoker, CardSuit::Jokers), 65},
        {C(CardRank::NotSet, CardSuit::NotSet), -17},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.card.ToShort(), c.shortForm) << c.card.ToString();
        EXPECT_EQ(Card::FromShort(c.shortForm), c.card) << c.shortForm;
        // The hash is the short form itself, so cards with different short forms never collide.
        EXPECT_EQ(c.card.GetHashCode(), c.shortForm);
    }
    // Every real card decodes back to itself.
    for (int s = 0; s <= 4; ++s)
        for (int r = 0; r <= 12; ++r) {
            Card card(static_cast<CardRank>(r), static_cast<CardSuit>(s));
            EXPECT_EQ(Card::FromShort(card.ToShort()), card);
        }
    // A NotSet rank in a real suit borrows from the suit: 15 reads as rank 15 of hearts.
    Card odd(CardRank::NotSet, CardSuit::Spades);
    EXPECT_EQ(odd.ToShort(), 15);
    // Encoding is therefore not reversible for such a card: -1 + 16 = 15 comes back as another
    // suit and rank.
    Card decoded = Card::FromShort(15);
    EXPECT_EQ(decoded.Suit, CardSuit::Hearts);
    EXPECT_EQ(static_cast<int>(decoded.Rank), 15);
}

TEST(Card, EqualityIsByValue) {
    Card a(CardRank::Queen, CardSuit::Spades), b(CardRank::Queen, CardSuit::Spades);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_EQ(std::hash<Card>{}(a), std::hash<Card>{}(b));
    EXPECT_TRUE(a.Equals(CardRank::Queen, CardSuit::Spades));
    EXPECT_NE(a, Card(CardRank::Queen, CardSuit::Hearts));
    // A default card is a real one, the two of hearts with short form 0, not NotSet.
    Card fresh;
    EXPECT_EQ(fresh, Card(CardRank::Num2, CardSuit::Hearts));

    CardHolder holder(13);
    holder.AddCard(a);
    // The holder finds a card through an equal copy; identity plays no part.
    EXPECT_TRUE(holder.HasCard(b));
}

TEST(Card, Texts) {
    struct Case {
        Card card;
        const char* text;
        const char* symbol;
    } cases[] = {
        {C(CardRank::Num10, CardSuit::Hearts), "10-Hearts", "♥"},
        {C(CardRank::Queen, CardSuit::Spades), "Q-Spades", "♠"},
        {C(CardRank::Ace, CardSuit::Diamonds), "A-Diamonds", "♦"},
        {C(CardRank::Jack, CardSuit::Clubs), "J-Clubs", "♣"},
        {C(CardRank::BlackJoker, CardSuit::Jokers), "2-Jokers", "J"},
        {C(CardRank::RedJoker, CardSuit::Jokers), "3-Jokers", "J"},
        // Outside the text tables: a fallback, never an index past the end.
        {C(CardRank::NotSet, CardSuit::NotSet), "NotSet-NotSet", ""},
        {Card::FromShort(15), "15-Hearts", "♥"},
        {Card::FromShort(7 * 16), "2-7", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.card.ToString(), c.text);
        EXPECT_EQ(c.card.ToSuitSymbol(), c.symbol) << c.text;
    }
    // Ranks 13 and 14 still have names in the table; from 15 on the number is printed, as in
    // "15-Hearts" above.
    EXPECT_EQ(Card::GetRankString(static_cast<CardRank>(13)), "Joker");
    EXPECT_EQ(Card::GetRankString(static_cast<CardRank>(14)), "Moker");
    EXPECT_EQ(Card(CardRank::King, CardSuit::Clubs).RankToString(), "K");
    // Four suits, the jokers and NotSet, which comes first.
    EXPECT_EQ(Card::AllSuits().size(), 6u);
    EXPECT_EQ(Card::AllSuits().front(), CardSuit::NotSet);
}

TEST(Card, NaturalOrder) {
    std::vector<Card> cards = {C(CardRank::Ace, CardSuit::Hearts), C(CardRank::Num2, CardSuit::Clubs),
                               C(CardRank::Num10, CardSuit::Diamonds), C(CardRank::King, CardSuit::Spades),
                               C(CardRank::Num3, CardSuit::Clubs)};
    // Suits sort from the highest value down, but ranks rise within a suit: clubs (3) lead with 2
    // before 3, and hearts (0) come last even with an ace.
    std::sort(cards.begin(), cards.end());
    std::vector<Card> expected = {C(CardRank::Num2, CardSuit::Clubs), C(CardRank::Num3, CardSuit::Clubs),
                                  C(CardRank::Num10, CardSuit::Diamonds), C(CardRank::King, CardSuit::Spades),
                                  C(CardRank::Ace, CardSuit::Hearts)};
    EXPECT_EQ(cards, expected);
    // Jokers lead, NotSet trails; equal cards tie.
    EXPECT_LT(C(CardRank::BlackJoker, CardSuit::Jokers).CompareTo(C(CardRank::Num2, CardSuit::Clubs)), 0);
    EXPECT_GT(C(CardRank::Num2, CardSuit::NotSet).CompareTo(C(CardRank::Ace, CardSuit::Hearts)), 0);
    EXPECT_EQ(C(CardRank::Num5, CardSuit::Spades).CompareTo(C(CardRank::Num5, CardSuit::Spades)), 0);
}

// Copies only the bytes written so far, whereas the writer's Buffer() also includes the unused
// rest.
std::vector<uint8_t> Bytes(const SignalWriter& w) {
    return {w.Written().begin(), w.Written().end()};
}

TEST(CardBundle, WireForm) {
    CardBundle bundle{C(CardRank::Queen, CardSuit::Spades), C(CardRank::Num10, CardSuit::Hearts)};
    SignalWriter w;
    bundle.Serialize(w);
    // One byte for the count, then two bytes per card with the low byte first: 0x1A is 26, the
    // queen of spades, and 0x08 is the ten of hearts.
    EXPECT_EQ(Bytes(w), (std::vector<uint8_t>{0x02, 0x1A, 0x00, 0x08, 0x00}));

    SignalWriter empty;
    CardBundle().Serialize(empty);
    EXPECT_EQ(Bytes(empty), std::vector<uint8_t>{0x00});

    SignalReader intoEmpty(w.Buffer());  // the whole buffer, trailing zeros included
    CardBundle read;
    // The count decides how much is read, so the zeros after the second card do not become extra
    // cards.
    read.Deserialize(intoEmpty);
    EXPECT_EQ(read, bundle);

    // Reading appends to what the bundle holds.
    SignalReader intoOne(Bytes(w));
    CardBundle appended{C(CardRank::Ace, CardSuit::Clubs)};
    appended.Deserialize(intoOne);
    EXPECT_EQ(appended, (CardBundle{C(CardRank::Ace, CardSuit::Clubs), C(CardRank::Queen, CardSuit::Spades),
                                    C(CardRank::Num10, CardSuit::Hearts)}));
}

TEST(CardBundle, CountPastTheDataIsRefusedBeforeReading) {
    // The count promises three cards, which need six bytes, but only four follow.
    SignalReader r(std::vector<uint8_t>{0x03, 0x1A, 0x00, 0x08, 0x00});
    CardBundle b{C(CardRank::Ace, CardSuit::Clubs)};
    EXPECT_THROW(b.Deserialize(r), SignalReadError);
    // The count is checked before anything is appended, so the bundle still holds just its own
    // card. Reading two cards and then failing would leave it half filled.
    EXPECT_EQ(b.size(), 1u);

    // With no data at all even the count is missing, and that fails in the same way.
    SignalReader nothing(std::vector<uint8_t>{});
    EXPECT_THROW(b.Deserialize(nothing), SignalReadError);
}

TEST(CardBundle, Capacity) {
    EXPECT_EQ(CardBundle().capacity(), 9u);
    // The number reserves room and adds no cards, unlike std::vector, where the same argument
    // would create 52 elements.
    EXPECT_EQ(CardBundle(52).capacity(), 52u);
    EXPECT_TRUE(CardBundle(52).empty());
    std::vector<Card> source = {C(CardRank::Num4, CardSuit::Clubs), C(CardRank::Num5, CardSuit::Clubs)};
    EXPECT_EQ(CardBundle(source.begin(), source.end()), CardBundle(source));
}

TEST(CardHolder, AddRemoveReset) {
    CardHolder h(13);
    Card five(CardRank::Num5, CardSuit::Diamonds), six(CardRank::Num6, CardSuit::Diamonds);
    h.AddCards({five, six, five});
    // Only the first equal card goes: five, six, five becomes six, five.
    h.RemoveCard(Card(CardRank::Num5, CardSuit::Diamonds));
    EXPECT_EQ(h.cards, (CardBundle{six, five}));
    h.RemoveCard(Card(CardRank::Ace, CardSuit::Spades));  // not held: nothing happens
    EXPECT_EQ(h.cards.size(), 2u);

    IResettable& resettable = h;
    resettable.Reset();
    EXPECT_TRUE(h.cards.empty());
    h.AddCard(six);
    h.RemoveAllCards();
    EXPECT_FALSE(h.HasCard(six));
}

// Every way of writing a hand moves its stamp (the rules' kept facts depend on it); reading does not.
TEST(CardHolder, EveryWriteOfTheHandMovesItsStamp) {
    const Card five(CardRank::Num5, CardSuit::Diamonds), six(CardRank::Num6, CardSuit::Diamonds);
    const std::vector<Card> two{five, six};
    struct Case {
        const char* what;
        std::function<void(HeldCards&)> write;
    };
    // The last two rows assign whole hands; the final one assigns a copy of the same cards, and
    // even that has to move the stamp, because it is the write that counts and not a difference in
    // content.
    const Case cases[] = {
        {"push_back", [&](HeldCards& h) { h.push_back(six); }},
        {"insert", [&](HeldCards& h) { h.insert(h.begin(), two.begin(), two.end()); }},
        {"assign", [&](HeldCards& h) { h.assign(two.begin(), two.end()); }},
        {"erase", [&](HeldCards& h) { h.erase(h.begin()); }},
        {"clear", [&](HeldCards& h) { h.clear(); }},
        {"in place", [&](HeldCards& h) { h[1] = six; }},
        {"from a list", [&](HeldCards& h) { h = two; }},
        {"from a hand", [&](HeldCards& h) { h = HeldCards(h); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CardHolder holder(13);
        // Two cards, so that the in-place row has an index 1 to write to.
        holder.AddCards({five, five});
        const uint64_t before = holder.cards.Stamp();
        for (const Card& card : holder.cards) EXPECT_EQ(card, five);
        // This reads through the same subscript that the in-place row writes through, on a hand
        // that is not const. The stamp must therefore move on the assignment and not on the
        // access.
        EXPECT_EQ(holder.cards.front(), holder.cards[1]);
        EXPECT_EQ(holder.cards.Stamp(), before);
        c.write(holder.cards);
        EXPECT_NE(holder.cards.Stamp(), before);
    }
    CardHolder holder(13);
    holder.AddCards(two);
    // A write through the subscript has to reach the stored card as well as move the stamp.
    holder.cards[0] = six;
    EXPECT_EQ(holder.cards, (CardBundle{six, six}));
}

// A reader keeping facts about several hands tells them apart by stamp alone: hands written
// alike, a copy, and a hand made where another was never share one.
TEST(CardHolder, NoTwoHandsShareAStamp) {
    const std::vector<Card> two{Card(CardRank::Num5, CardSuit::Diamonds),
                                Card(CardRank::Num6, CardSuit::Clubs)};
    // Even two empty hands that were never written differ.
    HeldCards a(0), b(0);
    EXPECT_NE(a.Stamp(), b.Stamp());
    a = two;
    b = two;
    EXPECT_NE(a.Stamp(), b.Stamp());
    // A copy gets a stamp of its own, since the two hands can change separately from here on.
    const HeldCards copy(a);
    EXPECT_NE(copy.Stamp(), a.Stamp());
    // The temporary hand is destroyed at the end of this statement, so the next allocation may get
    // the same address. A stamp derived from the address could then repeat.
    const uint64_t gone = std::make_unique<HeldCards>(0)->Stamp();
    EXPECT_NE(std::make_unique<HeldCards>(0)->Stamp(), gone);
}

}  // namespace
}  // namespace oudiro
