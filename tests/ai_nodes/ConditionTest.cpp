/*
 * Runs single condition nodes, written as small JSON objects, against a dealt hand and a partly
 * played trick, and checks the boolean that TestCondition returns. The truth table covers answers
 * that depend on one call alone: each row gets its own table, and the deck under test is built
 * separately from the same card text. The next tests follow state that outlives a call, namely the
 * testing suit that a short-suit search leaves in a deck for a later condition to read. The last
 * one covers a missing suit, refused while loading and again when a node made directly in C++ is
 * run.
 */
#include <gtest/gtest.h>

#include "NodeTable.h"
#include "ai/Condition.h"
#include "ai/nodes/conditions/SuitConditions.h"

namespace oudiro {
namespace {

using Ai::Suit;
using nodetest::AiDeck;
using nodetest::Even;
using nodetest::Node;
using nodetest::NodeTable;

// One row of the truth table, filled by position. The deck and the trick are both plain strings,
// so swapping them still compiles and silently tests another situation.
struct ConditionCase {
    // JSON text of the node. Fields left out keep the node's defaults, which is how a bare
    // ValueCondition comes to be expected false.
    const char* node;
    const char* deck;  // the deck passed, also the computer player's hand
    // Cards lying on the floor before the computer player's turn, in playing order. Their number
    // sets its place: none makes it the starter, one or two the middle, three the ender. The first
    // card sets the led suit.
    const char* trick;
    // Only the returned answer is compared here; a suit that a search leaves behind in the deck is
    // checked by the later tests.
    bool expected;
};

// Threshold rows sit on or next to the boundary. 6S TS averages (6 + 10) / 2 = 8 and passes both
// average tests against 8, while 6S 9S at 7.5 fails the greater one and 9S TS at 9.5 the lesser
// one. Support is tested the same way: the queen of spades needs three lower spades beside her, so
// QS 2S 3S is not enough.
TEST(Conditions, TruthTable) {
    // King and ace fall in the winning band, not the high one, so TS KD AH holds one high card and
    // misses a threshold of 2, while TS JD KH holds two. Danger cards are counted per list entry:
    // the queen of spades listed twice reaches a maximum of 2 with the single QS in hand.
    const ConditionCase cases[] = {
        {R"({"$class": "AndCondition", "conditions": []})", "", "", true},
        {R"({"$class": "OrCondition", "conditions": []})", "", "", false},
        {R"({"$class": "AndCondition", "conditions": [{"$class": "ValueCondition", "Value": true},
            {"$class": "ValueCondition", "Value": false}]})",
         "", "", false},
        {R"({"$class": "OrCondition", "conditions": [{"$class": "ValueCondition"},
            {"$class": "ValueCondition", "Value": true}]})",
         "", "", true},
        {R"({"$class": "ValueCondition"})", "", "", false},
        // Greater and Lesser include equality; an empty deck's average (NaN) passes neither.
        {R"({"$class": "AverageGreaterCondition", "threshhold": 8})", "6S TS", "", true},
        {R"({"$class": "AverageGreaterCondition", "threshhold": 8})", "6S 9S", "", false},
        {R"({"$class": "AverageGreaterCondition", "threshhold": -1})", "", "", false},
        {R"({"$class": "AverageLesserCondition", "threshhold": 8})", "6S TS", "", true},
        {R"({"$class": "AverageLesserCondition", "threshhold": 8})", "9S TS", "", false},
        {R"({"$class": "AverageLesserCondition", "threshhold": 99})", "", "", false},
        {R"({"$class": "ContainsHighCardCondition", "suit": "Hearts"})", "QH 2S", "", true},
        {R"({"$class": "ContainsHighCardCondition", "suit": "Hearts"})", "KH 2S", "", false},
        // Suit None asks the remembered testing suit; none has been found on a fresh deck.
        {R"({"$class": "ContainsHighCardCondition"})", "QH JS TD", "", false},
        {R"({"$class": "ContainsLowCardCondition", "suit": "Clubs"})", "5C", "", true},
        {R"({"$class": "ContainsLowCardCondition", "suit": "Clubs"})", "8C", "", false},
        {R"({"$class": "HasLowOrDirtySuitCondition"})", Even, "", false},
        {R"({"$class": "HasLowOrDirtySuitCondition"})", "2S 3S 4S 5S 2D 3D 4D 5D 2C 3C 4C 5C 2H", "", true},
        // Every card of every one-card suit is looked at, in either suit order.
        {R"({"$class": "IfHasDirtySuitAndValueIsGreater", "threshhold": "Queen"})",
         "5S 2D 3D 4D 5D KC 2H 3H 4H", "", true},
        {R"({"$class": "IfHasDirtySuitAndValueIsGreater", "threshhold": "Queen"})",
         "KS 2D 3D 4D 5D 5C 2H 3H 4H", "", true},
        {R"({"$class": "IfHasDirtySuitAndValueIsGreater", "threshhold": "Queen"})", "QS 2D 3D", "", true},
        {R"({"$class": "IfHasDirtySuitAndValueIsGreater", "threshhold": "Queen"})", "JS 2D 3D KH AH", "",
         false},
        {R"({"$class": "IsLowOrDirtySuitCondition", "suit": "Spades"})", "5S", "", false},
        {R"({"$class": "IsLowOrDirtySuitCondition", "suit": "Spades"})", "5S 6S", "", true},
        {R"({"$class": "NumberOfCardsOfSuitGreaterCondition", "threshhold": 2, "suit": "Spades"})", "5S 6S",
         "", true},
        {R"({"$class": "NumberOfCardsOfSuitGreaterCondition", "threshhold": 2, "suit": "Spades"})", "5S 6D",
         "", false},
        {R"({"$class": "NumberOfHighCardsGreaterCondition", "threshhold": 2})", "TS JD KH", "", true},
        {R"({"$class": "NumberOfHighCardsGreaterCondition", "threshhold": 2})", "TS KD AH", "", false},
        {R"({"$class": "NumberOfMiddleCardsGreaterCondition", "threshhold": 1})", "8S", "", true},
        {R"({"$class": "NumberOfMiddleCardsLesserCondition", "threshhold": 1})", "8S", "", true},
        {R"({"$class": "NumberOfMiddleCardsLesserCondition", "threshhold": 1})", "8S 9D", "", false},
        {R"({"$class": "NumberOfSafeCardsGreaterCondition", "threshhold": 2})", "2S 4H", "", true},
        {R"({"$class": "NumberOfSafeCardsLesserCondition", "threshhold": 0})", "2S", "", false},
        {R"({"$class": "NumberOfSafeCardsOfSuitGreaterCondition", "threshhold": 1, "suit": "Hearts"})", "2H",
         "", true},
        {R"({"$class": "NumberOfSafeCardsOfSuitGreaterCondition", "threshhold": 1, "suit": "Hearts"})", "2S",
         "", false},
        {R"({"$class": "NumberOfSafeCardsOfSuitGreaterCondition", "threshhold": 1})", "2S 2H", "", false},
        {R"({"$class": "NumberOfWinningCardsGreaterCondition", "threshhold": 1})", "KS", "", true},
        {R"({"$class": "NumberOfWinningCardsLesserCondition", "threshhold": 0})", "KS", "", false},
        {R"({"$class": "NumberOfWinningCardsOfSuitGreaterCondition", "threshhold": 1, "suit": "Diamonds"})",
         "AD", "", true},
        {R"({"$class": "NumberOfWinningCardsOfSuitGreaterCondition", "threshhold": 1, "suit": "Diamonds"})",
         "AS", "", false},
        {R"({"$class": "CardSupportedCondition", "testCard": "Queen of Spades"})", "QS 2S 3S 4S", "", true},
        {R"({"$class": "CardSupportedCondition", "testCard": "Queen of Spades"})", "QS 2S 3S", "", false},
        {R"({"$class": "CardSupportedCondition", "testCard": "Queen of Spades"})", "5S 2S 3S 4S", "", false},
        {R"({"$class": "ContainsNumberOfDangerCardsCondition", "DangerCards": ["Queen of Spades", "King of Hearts",
            "Queen of Hearts"], "MaximumDangerCards": 2})",
         "QS KH", "", true},
        {R"({"$class": "ContainsNumberOfDangerCardsCondition", "DangerCards": ["Queen of Spades", "King of Hearts"],
            "MaximumDangerCards": 2})",
         "QS 2H", "", false},
        {R"({"$class": "ContainsNumberOfDangerCardsCondition", "DangerCards": ["Queen of Spades", "Queen of Spades"],
            "MaximumDangerCards": 2})",
         "QS", "", true},
        {R"({"$class": "DoesntContainCardCondition", "card": "Queen of Spades"})", "QS", "", false},
        {R"({"$class": "DoesntContainCardCondition", "card": "Queen of Spades"})", "QH", "", true},
        {R"({"$class": "IfContainSpecificCardCondition", "card": "Queen of Spades"})", "QS", "", true},
        {R"({"$class": "IfHasEmptySuit"})", "2S", "", true},
        {R"({"$class": "IfHasEmptySuit"})", Even, "", false},
        {R"({"$class": "IfSuitNotSupportedCondition", "suit": "Spades"})", "2S 3S 4S", "", true},
        {R"({"$class": "IfSuitNotSupportedCondition", "suit": "Spades"})", "2S 3S 4S 5S", "", false},
        {R"({"$class": "IfSuitSupportedCondition", "suit": "Spades"})", "2S 3S 4S", "", false},
        {R"({"$class": "IfSuitSupportedCondition", "suit": "Spades"})", "2S 3S 4S 5S", "", true},
        {R"({"$class": "IsEmptySuitCondition", "suit": "Hearts"})", "2S", "", true},
        {R"({"$class": "IsEmptySuitCondition", "suit": "Hearts"})", "2H", "", false},
        // The place in the trick.
        {R"({"$class": "IfStarter"})", "2S", "", true},
        {R"({"$class": "IfStarter"})", "2S", "5H", false},
        {R"({"$class": "IfNotStarterCondition"})", "2S", "", false},
        {R"({"$class": "IfNotStarterCondition"})", "2S", "5H", true},
        {R"({"$class": "IfMid"})", "2S", "5H", true},
        {R"({"$class": "IfMid"})", "2S", "5H 6H", true},
        {R"({"$class": "IfMid"})", "2S", "5H 6H 7H", false},
        {R"({"$class": "IfEnder"})", "2S", "5H 6H", false},
        {R"({"$class": "IfEnder"})", "2S", "5H 6H 7H", true},
        // The led suit: none before the trick's first card.
        {R"({"$class": "CurrentSuitIsEmptyCondition"})", "2S", "", false},
        {R"({"$class": "CurrentSuitIsEmptyCondition"})", "2S", "5H", true},
        {R"({"$class": "CurrentSuitIsEmptyCondition"})", "2S 2H", "5H", false},
        {R"({"$class": "IfDoesntContainCurrentSuit"})", "2S 2H", "", true},
        {R"({"$class": "IfDoesntContainCurrentSuit"})", "2S 2H", "5H", false},
        {R"({"$class": "IfDoesntContainCurrentSuit"})", "2S", "5H", true},
        // The driver's current trick.
        {R"({"$class": "IfGroundContainsCardCondition", "card": "Queen of Hearts"})", "2S", "5H QH", true},
        {R"({"$class": "IfGroundContainsCardCondition", "card": "Queen of Hearts"})", "2S", "5H KH", false},
    };
    for (const ConditionCase& c : cases) {
        // A new table for each row keeps the hand and trick of one row from reaching the next.
        NodeTable table;
        table.Deal(c.deck);
        table.Trick(c.trick);
        // This deck holds hand cards only. Conditions about the place in the trick or the led suit
        // therefore have to read the trick through table.ai.
        Ai::Deck deck = AiDeck(c.deck);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the message
        // names the node, hand and trick because the line number is the same for all rows.
        EXPECT_EQ(Node<Condition>(c.node)->TestCondition(*table.ai, deck), c.expected)
            << c.node << " on [" << c.deck << "] after [" << c.trick << "]";
    }
}

// Short-circuiting is visible only through a side effect: the search in second place writes the
// testing suit into the deck. If the And ran all its children before combining them, the false
// pass would leave Diamonds behind.
TEST(Conditions, AndStopsAtTheFirstFalseSoALaterSearchRemembersNothing) {
    NodeTable table;
    // Four spades, one diamond, four clubs and four hearts, so Diamonds is the only short suit the
    // search can choose.
    const char* const hand = "2S 3S 4S 5S 6D 2C 3C 4C 5C 2H 3H 4H 5H";
    table.Deal(hand);
    for (bool first : {false, true}) {
        // Rebuilt on each pass so that the testing suit starts at None both times and a mark can
        // only come from the current call.
        Ai::Deck deck = AiDeck(hand);
        const auto node =
            Node<Condition>(std::string(R"({"$class": "AndCondition", "conditions": [
            {"$class": "ValueCondition", "Value": )") +
                            (first ? "true" : "false") + R"(}, {"$class": "HasLowOrDirtySuitCondition"}]})");
        // The search succeeds on this hand, so the And as a whole is as true as its first child.
        EXPECT_EQ(node->TestCondition(*table.ai, deck), first);
        EXPECT_EQ(deck.currentTestingSuit, first ? Suit::Diamonds : Suit::None);
    }
}

// The two children communicate through the deck: the search stores its suit there, and the band
// test, having no suit of its own, reads it. Their order matters, since a band test placed first
// would find None and fail.
TEST(Conditions, AShortSuitSearchChoosesTheSuitALaterBandTestLooksAt) {
    // One node serves all the hands, so the remembered suit has to live in the deck and not in the
    // node.
    const auto node = Node<Condition>(R"({"$class": "AndCondition", "conditions": [
        {"$class": "HasLowOrDirtySuitCondition"}, {"$class": "ContainsHighCardCondition"}]})");
    struct {
        const char* hand;
        // The answer for the chosen suit, not for the whole hand. The second hand is false
        // although it holds QC and QH, because the search settles on the lone 6D; the fourth is
        // false despite its QC, because 5S 2S is the first pair.
        bool expected;
    } cases[] = {
        // The first one-card suit holds its queen.
        {"2S 3S 4S 5S QD 2C 3C 4C 5C 2H 3H 4H 5H", true},
        {"2S 3S 4S 5S 6D 2C 3C 4C QC 2H 3H 4H QH", false},
        // No one-card suit: the first two-card suit decides.
        {"JS 2S 2D 3D 4D 5D 2C 3C 4C 5C 2H 3H 4H", true},
        {"5S 2S 2D 3D 4D 5D QC 3C 4C 5C 2H 3H 4H", false},
    };
    for (const auto& c : cases) {
        NodeTable table;
        table.Deal(c.hand);
        // A deck reused from the previous hand would still carry that hand's testing suit.
        Ai::Deck deck = AiDeck(c.hand);
        EXPECT_EQ(node->TestCondition(*table.ai, deck), c.expected) << c.hand;
    }
}

// Unlike the searches above, this condition ignores the deck it is passed: both its answer and its
// mark belong to the player's current hand.
TEST(Conditions, HasDirtySuitAsksTheCurrentHandAndMarksIt) {
    NodeTable table;
    table.Deal("2S 3S 4S 5S 6D 7D 8D 9D 5C 2H 3H 4H 5H");
    table.Trick("KH");
    // The hearts that can follow the led king. They contain no one-card suit, so a true answer can
    // only come from the full hand with its lone 5C.
    Ai::Deck candidates = AiDeck("2H 3H 4H 5H");
    EXPECT_TRUE(Node<Condition>(R"({"$class": "HasDirtySuit"})")->TestCondition(*table.ai, candidates));
    EXPECT_EQ(table.ai->currentDeck.currentTestingSuit, Suit::Clubs);
    // The mark must not reach the passed deck, which is why the band test that follows finds no
    // suit there.
    EXPECT_EQ(candidates.currentTestingSuit, Suit::None);
    // A band test on the candidates with suit None still finds no remembered suit there.
    EXPECT_FALSE(
        Node<Condition>(R"({"$class": "ContainsLowCardCondition"})")->TestCondition(*table.ai, candidates));

    NodeTable even;
    even.Deal(Even);
    // The same candidates are passed again; the answer changes because the hand behind even.ai has
    // no one-card suit.
    EXPECT_FALSE(Node<Condition>(R"({"$class": "HasDirtySuit"})")->TestCondition(*even.ai, candidates));
}

// Two barriers stand in front of a count over no suit: the loader rejects the node, and the count
// itself throws if the loader was bypassed.
TEST(Conditions, ACountedSuitNoneIsRefusedAtLoadAndThrowsWhenBuiltByHand) {
    // Covers the field left out as well as None written in full, since both end in the same value.
    for (const char* node : {R"({"$class": "IsEmptySuitCondition"})",
                             R"({"$class": "IfSuitSupportedCondition", "suit": "None"})",
                             R"({"$class": "NumberOfCardsOfSuitGreaterCondition", "suit": "None"})"}) {
        // The exception comes from building the node, before any condition is tested.
        EXPECT_THROW(Node<Condition>(node), RuleAssetError) << node;
    }
    NodeTable table;
    Ai::Deck deck = AiDeck("2S");
    // Constructing the class directly skips the loader's check and leaves the suit at its default.
    const auto byHand = std::make_shared<const Ai::Conditions::IsEmptySuitCondition>();
    // A thrown out_of_range keeps the missing suit from passing as an empty one, which would have
    // made this condition answer true.
    EXPECT_THROW(byHand->TestCondition(*table.ai, deck), std::out_of_range);
}

}  // namespace
}  // namespace oudiro
