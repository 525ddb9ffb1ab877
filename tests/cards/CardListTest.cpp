/*
 * Tests the card list helpers, the comparison functions behind the hand layout, and the Elo rating
 * arithmetic. Fake widgets stand in for the cards on the table: a Hand owns them and exposes the
 * pointer list that the helpers reorder, and tags show where each widget started. The suit order
 * lives in a static dictionary of CardComparison that outlasts a test, so a test that depends on
 * it first resets or rebuilds it. Laying out a hand takes two steps in a fixed order, adjusting
 * that dictionary and then sorting by it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cards/CardComparison.h"
#include "cards/CardListUtility.h"
#include "cards/EloRating.h"

namespace oudiro {
namespace {

Card C(CardRank r, CardSuit s) {
    return Card(r, s);
}

// A widget whose transform records the sibling index it was given.
class FakeUICard : public UICard, public IRectTransform {
public:
    // The card is assigned in the body because it is a member of the base class, which an
    // initializer list cannot name. Inside tag(std::move(tag)) the inner name is the parameter,
    // not the field.
    explicit FakeUICard(std::optional<Card> c, std::string tag = "") : tag(std::move(tag)) { card = c; }
    // The widget is its own transform, so an index set through the interface lands in siblingIndex
    // below.
    IRectTransform& rectTransform() override { return *this; }
    void SetSiblingIndex(int index) override { siblingIndex = index; }

    std::string tag;
    // Stays at -1 until a sort assigns a position.
    int siblingIndex = -1;
};

// Owns fake widgets and offers them as the raw pointers that the card helpers take. Sorting
// rearranges only the pointer list; the owning list keeps its order and keeps the widgets alive as
// long as the Hand.
struct Hand {
    std::vector<std::unique_ptr<FakeUICard>> owned;
    std::vector<UICard*> widgets;

    explicit Hand(const std::vector<std::optional<Card>>& cards) {
        for (size_t i = 0; i < cards.size(); ++i) {
            // The tag is the starting position, so after a move the joined tags spell out the new
            // order. With ten widgets or fewer each tag is a single digit.
            owned.push_back(std::make_unique<FakeUICard>(cards[i], std::to_string(i)));
            widgets.push_back(owned.back().get());
        }
    }
    // Reads the cards in the current widget order. Every widget must hold a card here, since the
    // optional is dereferenced unchecked; hands with an empty widget are compared through Tags()
    // instead.
    std::vector<Card> Cards() const {
        std::vector<Card> out;
        for (auto* w : widgets) out.push_back(*w->card);
        return out;
    }
    std::string Tags() const {
        std::string out;
        // The cast holds because the constructor fills the list with FakeUICard objects only.
        for (auto* w : widgets) out += static_cast<FakeUICard*>(w)->tag;
        return out;
    }
};

// The table's hand layout: widgets without a card last, then rising custom suit position, then falling rank.
int HandLayout(const UICard& a, const UICard& b) {
    // A widget with a card goes before one without, and two empty ones tie. This also guards the
    // dereferences below.
    if (!a.card || !b.card) return a.card ? -1 : (b.card ? 1 : 0);
    // The custom comparison puts the higher position first, so its sign is turned to make position
    // 0 come first.
    int bySuit = -CardComparison::CompareSuitsAscendingCustom(*a.card, *b.card);
    return bySuit != 0 ? bySuit : CardComparison::CompareRanksDescending(*a.card, *b.card);
}

// The dictionary has to be adjusted before the sort, because HandLayout reads it on each
// comparison. With reset the order is rebuilt from the suits in the hand; without it an existing
// order can stay.
void LayOut(Hand& hand, bool reset) {
    CardComparison::AdjustSuitSortDict(hand.widgets, reset);
    CardListUtility::SortCards(hand.widgets, HandLayout);
}

TEST(CardListUtility, Queries) {
    std::vector<Card> hand = {C(CardRank::Num5, CardSuit::Clubs), C(CardRank::Ace, CardSuit::Hearts),
                              C(CardRank::Num9, CardSuit::Clubs)};
    EXPECT_TRUE(CardListUtility::ContainsCardSuit(hand, CardSuit::Hearts));
    EXPECT_FALSE(CardListUtility::ContainsCardOfSuit(hand, CardSuit::Spades));
    EXPECT_TRUE(CardListUtility::ContainsAnyCardSuits(hand, {CardSuit::Spades, CardSuit::Clubs}));
    EXPECT_FALSE(CardListUtility::ContainsAnyCardSuits(hand, {CardSuit::Spades, CardSuit::Diamonds}));
    EXPECT_TRUE(CardListUtility::ContainsAnyCardSuitExcept(hand, CardSuit::Clubs));
    // Both remaining cards are clubs, so nothing lies outside the excepted suit.
    EXPECT_FALSE(CardListUtility::ContainsAnyCardSuitExcept({hand[0], hand[2]}, CardSuit::Clubs));
    EXPECT_EQ(CardListUtility::GetSubCardsInSuit(hand, CardSuit::Clubs), (CardBundle{hand[0], hand[2]}));
    EXPECT_EQ(CardListUtility::GetSubCardsNotInSuit(hand, CardSuit::Clubs), CardBundle{hand[1]});
    // No spade is held, yet the result has room for the whole hand: space is reserved up front.
    EXPECT_GE(CardListUtility::GetSubCardsInSuit(hand, CardSuit::Spades).capacity(), hand.size());
    EXPECT_TRUE(CardListUtility::ContainsCard(hand, CardRank::Ace, CardSuit::Hearts));
    EXPECT_FALSE(CardListUtility::ContainsCard(hand, CardRank::Ace, CardSuit::Clubs));
    EXPECT_TRUE(CardListUtility::ContainsCardOfRank(hand, CardRank::Num9));

    // Rank alone: the black joker answers for Num2.
    std::vector<Card> joker = {C(CardRank::BlackJoker, CardSuit::Jokers)};
    EXPECT_TRUE(CardListUtility::ContainsCardOfRank(joker, CardRank::Num2));
    EXPECT_FALSE(CardListUtility::ContainsCardOfRank(joker, CardRank::Num3));
}

TEST(CardListUtility, IsHamamCards) {
    std::vector<Card> low = {C(CardRank::Num2, CardSuit::Clubs), C(CardRank::Num5, CardSuit::Clubs),
                             C(CardRank::Num10, CardSuit::Clubs)};
    EXPECT_TRUE(CardListUtility::IsHamamCards(low));
    // An empty hand passes, as no card in it breaks the rule.
    EXPECT_TRUE(CardListUtility::IsHamamCards({}));
    // Either card alone is enough to fail the hand. The black joker has the same rank value as
    // Num2, which is accepted in clubs, so rank alone cannot decide.
    for (Card extra : {C(CardRank::Jack, CardSuit::Clubs), C(CardRank::BlackJoker, CardSuit::Jokers)}) {
        auto withExtra = low;
        withExtra.push_back(extra);
        EXPECT_FALSE(CardListUtility::IsHamamCards(withExtra)) << extra.ToString();
    }
}

TEST(CardListUtility, ShiftElements) {
    struct Case {
        int first, last, target;
        const char* order;
    } cases[] = {
        {3, 4, 0, "340125"}, {2, 2, 2, "012345"}, {5, 5, 1, "051234"},
        {1, 3, 0, "123045"}, {4, 3, 0, "012345"},  // an empty range moves nothing
    };
    for (const auto& c : cases) {
        // Six equal cards, so only the tags can tell the widgets apart.
        Hand hand(std::vector<std::optional<Card>>(6, C(CardRank::Num2, CardSuit::Hearts)));
        // Both ends of the range are included, and the target is where its first element ends up.
        // Moving 3..4 to 0 turns 012345 into 340125; moving 5..5 to 1 gives 051234.
        CardListUtility::ShiftElements(hand.widgets, c.first, c.last, c.target);
        EXPECT_EQ(hand.Tags(), c.order) << c.first << ".." << c.last << " -> " << c.target;
    }
    Hand hand(std::vector<std::optional<Card>>(4, std::nullopt));
    // The three calls fail for different reasons in a list of four: the range ends past index 3,
    // it starts below 0, or the block of two placed at 3 would need an index 4.
    EXPECT_THROW(CardListUtility::ShiftElements(hand.widgets, 2, 4, 0), std::out_of_range);
    EXPECT_THROW(CardListUtility::ShiftElements(hand.widgets, -1, 1, 0), std::out_of_range);
    EXPECT_THROW(CardListUtility::ShiftElements(hand.widgets, 1, 2, 3), std::out_of_range);
    // The refused calls have moved nothing.
    EXPECT_EQ(hand.Tags(), "0123");
}

TEST(CardComparison, PlainComparisons) {
    Card lowHeart = C(CardRank::Num3, CardSuit::Hearts), highClub = C(CardRank::King, CardSuit::Clubs);
    EXPECT_LT(CardComparison::CompareRanksAscending(lowHeart, highClub), 0);
    EXPECT_GT(CardComparison::CompareRanksDescending(lowHeart, highClub), 0);
    EXPECT_GT(CardComparison::CompareSuitsAscending(lowHeart, highClub), 0);  // higher suit value first
    EXPECT_EQ(CardComparison::CompareRanksAscending(lowHeart, lowHeart), 0);

    // An earlier test may have left a dictionary behind; without one, the custom comparison throws
    // instead of guessing an order.
    CardComparison::cardSuitSortDict.reset();
    EXPECT_THROW(CardComparison::CompareSuitsAscendingCustom(lowHeart, highClub), std::logic_error);
    // With all four suits present the order is the plain one, hearts at 0 up to clubs at 3.
    CardComparison::AdjustSuitSortDict(true, true, true, true);
    EXPECT_GT(CardComparison::CompareSuitsAscendingCustom(lowHeart, highClub), 0);
    // The short value 7 * 16 decodes to suit 7, which has no entry in the dictionary.
    EXPECT_THROW(CardComparison::CompareSuitsAscendingCustom(lowHeart, Card::FromShort(7 * 16)),
                 std::out_of_range);
}

TEST(CardComparison, HandLayoutBySuitsPresent) {
    auto H = CardSuit::Hearts, S = CardSuit::Spades, D = CardSuit::Diamonds, K = CardSuit::Clubs,
         J = CardSuit::Jokers;
    struct Case {
        std::vector<CardSuit> suits;
        std::vector<CardSuit> layout;
    } cases[] = {
        {{K, D, S, H}, {H, S, D, K}},
        {{K, D, H}, {H, K, D}},  // no spades: clubs between the red suits
        {{K, S, H}, {S, H, K}},  // no diamonds: hearts between the black suits
        {{K, D, S}, {S, D, K}},  // other three: the four-suit order
        {{J, K, H, S, D}, {H, S, D, K, J}},
    };
    for (const auto& c : cases) {
        std::vector<std::optional<Card>> cards;
        // All cards share one rank, so the suits alone decide the layout.
        for (CardSuit s : c.suits) cards.push_back(C(CardRank::Num7, s));
        Hand hand(cards);
        // Rebuilding for each case keeps the order of the previous one from leaking in.
        LayOut(hand, true);
        std::vector<CardSuit> got;
        for (const Card& card : hand.Cards()) got.push_back(card.Suit);
        EXPECT_EQ(got, c.layout) << "case with " << c.suits.size() << " suits";
    }
}

TEST(CardComparison, SortSetsRanksAndSiblingIndexes) {
    Hand hand({C(CardRank::Num4, CardSuit::Spades), C(CardRank::Ace, CardSuit::Spades), std::nullopt,
               C(CardRank::Queen, CardSuit::Hearts)});
    CardComparison::cardSuitSortDict.reset();
    CardComparison::AdjustSuitSortDict(true, true, false, false);
    CardListUtility::SortCards(hand.widgets, HandLayout);
    EXPECT_EQ(hand.Tags(), "3102");  // hearts, then spades ace down, the empty widget last
    // Sorting also writes the final position to each widget's transform, including the empty one
    // at the end.
    for (size_t i = 0; i < hand.widgets.size(); ++i)
        EXPECT_EQ(static_cast<FakeUICard*>(hand.widgets[i])->siblingIndex, static_cast<int>(i));
}

TEST(CardComparison, OrderStaysWhileTheHandEmpties) {
    Hand hand({C(CardRank::Num5, CardSuit::Diamonds), C(CardRank::Num9, CardSuit::Clubs),
               C(CardRank::Ace, CardSuit::Hearts)});
    LayOut(hand, true);
    EXPECT_EQ(hand.Cards(),
              (std::vector<Card>{C(CardRank::Ace, CardSuit::Hearts), C(CardRank::Num9, CardSuit::Clubs),
                                 C(CardRank::Num5, CardSuit::Diamonds)}));
    // Three suits without spades put clubs at 1, between hearts at 0 and diamonds at 2.
    EXPECT_EQ(CardComparison::cardSuitSortDict->at(CardSuit::Clubs), 1);

    // The clubs are played: two suits left, the order of the last rebuild stays.
    Hand rest({C(CardRank::Num5, CardSuit::Diamonds), C(CardRank::Ace, CardSuit::Hearts)});
    // Without reset, two suits do not trigger a rebuild, so cards do not change places while a
    // hand is played out.
    LayOut(rest, false);
    EXPECT_EQ(rest.Cards(),
              (std::vector<Card>{C(CardRank::Ace, CardSuit::Hearts), C(CardRank::Num5, CardSuit::Diamonds)}));
    EXPECT_EQ(CardComparison::cardSuitSortDict->at(CardSuit::Clubs), 1);

    // A new deal rebuilds from scratch: the identity order.
    CardComparison::AdjustSuitSortDict(rest.widgets, true);
    EXPECT_EQ(CardComparison::cardSuitSortDict->at(CardSuit::Clubs), 3);
}

TEST(CardComparison, WidgetWithoutCardLeavesTheOrderUntouched) {
    CardComparison::cardSuitSortDict.reset();
    // One flag is off, so this order is built for three suits, while the hand below holds cards of
    // all four.
    CardComparison::AdjustSuitSortDict(true, false, true, true);
    auto before = *CardComparison::cardSuitSortDict;
    Hand hand({C(CardRank::Num5, CardSuit::Spades), std::nullopt, C(CardRank::Num5, CardSuit::Diamonds),
               C(CardRank::Num5, CardSuit::Hearts), C(CardRank::Num5, CardSuit::Clubs)});
    // One empty widget makes the call leave the order alone, even though a reset is asked for.
    CardComparison::AdjustSuitSortDict(hand.widgets, true);
    EXPECT_EQ(*CardComparison::cardSuitSortDict, before);

    // The same holds when there is no order yet: none is created.
    CardComparison::cardSuitSortDict.reset();
    CardComparison::AdjustSuitSortDict(hand.widgets, true);
    EXPECT_FALSE(CardComparison::cardSuitSortDict.has_value());
}

TEST(EloRating, NewRatings) {
    struct Case {
        int rating, opponent;
        EloRating::Result result;
        int expected;
    } cases[] = {
        {1000, 1000, EloRating::Result::Win, 1016},
        {1000, 1000, EloRating::Result::Draw, 1000},
        {1000, 1000, EloRating::Result::Loss, 984},
        {1200, 1000, EloRating::Result::Win, 1207},   // +7.69 truncated
        {1200, 1000, EloRating::Result::Loss, 1176},  // -24.31 truncated toward zero, not down
    };
    // With a factor of 32, a win between equals is worth 32 * (1 - 0.5) = 16 points. At 1200
    // against 1000 the expected score is about 0.76, so a win adds 7 and a loss takes 24.
    for (const auto& c : cases)
        EXPECT_EQ(EloRating::GetNewRating(c.rating, c.opponent, c.result, 32), c.expected)
            << c.rating << " vs " << c.opponent;
    EXPECT_DOUBLE_EQ(EloRating::GetExpectedScore(1000, 1000), 0.5);
    // 10 * (1.0 - 0.25) = 7.5 is cut to 7, on top of a starting rating of 1000.
    EXPECT_EQ(EloRating::CalculateNewRating(EloRating::StartingRating, 1.0, 0.25, 10), 1007);
    // The result may also be a fractional score: 32 * (0.75 - 0.5) = 8.
    EXPECT_EQ(EloRating::GetNewRating(1000, 1000, 0.75, 32), 1008);
}

}  // namespace
}  // namespace oudiro
