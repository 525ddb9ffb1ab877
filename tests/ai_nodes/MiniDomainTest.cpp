/*
 * Builds single rule nodes from their JSON form, runs them on short hands and checks how far each
 * moves a domain's score. In the table-driven test a row gives a node, a hand and the expected
 * change, and one loop runs every row from the same starting score. Two smaller tests cover what
 * such a difference cannot show: the suit a node leaves on the hand, and a score that passes the
 * int32 maximum. The hand goes straight to ModifyChance, so no seat of the table is dealt cards
 * here.
 */
#include <gtest/gtest.h>

#include "NodeTable.h"
#include "ai/MiniDomain.h"

namespace oudiro {
namespace {

using nodetest::AiDeck;
using nodetest::Even;
using nodetest::Node;
using nodetest::NodeTable;

// Holds plain pointers to string literals, so rows need no setup or cleanup, and a named hand such
// as Even fits in the same column as one written out.
struct MiniDomainCase {
    // JSON whose $class picks the node type. Key spellings such as threshhold are part of the
    // input under test, so changing one here changes what the builder is given. A key left out,
    // like Value in several ValueCondition rows, tests the node's default.
    const char* node;
    // Cards in the short form that AiDeck parses, separated by spaces. An empty text gives a hand
    // of no cards, which is a void in every suit; a malformed card throws.
    const char* hand;
    // The signed change in the score, not the final score; 0 means that the node left it alone or
    // that its parts cancelled out.
    int32_t added;
};

// Many rows give each branch its own decimal place, so the sum shows which branches ran and how
// often. With 1, 10, 100, 1000 and 10000 for safe to winning cards, the hand 2S 5S 8S TS KS AD
// gives 1 + 10 + 100 + 1000 + 2 x 10000 = 21111: the king and the ace both count as winning. Keep
// the amounts distinct when adding a row, or a wrong branch may give the right total.
TEST(MiniDomains, EffectTable) {
    // Counts equal to a limit take the true value: in the ModifyByNumberOfCards row, two winning
    // cards against 2 add 1, one high card against 1 adds 10, and no safe card against 0 adds
    // 10000. No middle card against 1 adds 200 and one low card against 3 adds 2000, which makes
    // 12211. Where voids are counted, each one pays: QS 2D 3D has two, so 2 x 10 + 100 for the
    // single queen + 1000 for the two diamonds = 1120.
    const MiniDomainCase cases[] = {
        {R"({"$class": "MiniDomainSingle", "condition": {"$class": "ValueCondition", "Value": true},
            "trueValue": 5, "falseValue": -3})",
         "", 5},
        {R"({"$class": "MiniDomainSingle", "condition": {"$class": "ValueCondition"},
            "trueValue": 5, "falseValue": -3})",
         "", -3},
        {R"({"$class": "MiniDomainMultiple", "condition": {"$class": "ValueCondition"}, "falseValue": [],
            "trueValue": [{"$class": "MiniDomainSingle", "condition": {"$class": "ValueCondition"}, "falseValue": 9}]})",
         "", 0},
        {R"({"$class": "MiniDomainMultiple", "condition": {"$class": "ValueCondition", "Value": true},
            "trueValue": [{"$class": "MiniDomainSingle", "condition": {"$class": "ValueCondition"}, "falseValue": 100},
                          {"$class": "MiniDomainMultiple", "condition": {"$class": "IfHasEmptySuit"},
                           "trueValue": [{"$class": "MiniDomainSingle", "condition": {"$class": "ValueCondition"},
                                          "falseValue": 7}]}]})",
         "2S", 107},
        {R"({"$class": "AddChanceAccourdingToNumberOfSuitCountMiniDomain", "suit": "Spades", "NumberOfCards": 3,
            "TrueValue": 10, "FalseValue": -10})",
         "2S 3S 4S", 10},
        {R"({"$class": "AddChanceAccourdingToNumberOfSuitCountMiniDomain", "suit": "Spades", "NumberOfCards": 3,
            "TrueValue": 10, "FalseValue": -10})",
         "2S 3S 4D", -10},
        // The average at the threshold counts as greater and as lesser; an empty hand takes the second
        // amount.
        {R"({"$class": "AverageGreaterMiniDomain", "ifAverageGreaterOrEqual": 1, "ifAverageLesser": 2, "threshhold": 8})",
         "6S TS", 1},
        {R"({"$class": "AverageGreaterMiniDomain", "ifAverageGreaterOrEqual": 1, "ifAverageLesser": 2, "threshhold": 8})",
         "6S 9S", 2},
        {R"({"$class": "AverageGreaterMiniDomain", "ifAverageGreaterOrEqual": 1, "ifAverageLesser": 2, "threshhold": 0})",
         "", 2},
        {R"({"$class": "AverageLesserMiniDomain", "ifAverageLessOrEqual": 1, "ifAverageGreater": 2, "threshhold": 8})",
         "6S TS", 1},
        {R"({"$class": "AverageLesserMiniDomain", "ifAverageLessOrEqual": 1, "ifAverageGreater": 2, "threshhold": 99})",
         "", 2},
        {R"({"$class": "HasLowSuitContainsHighLowCardsMiniDomain", "LowSuitContainsHighCard": 1,
            "LowSuitNotContainsHighCard": 10, "LowSuitContasinsLowCards": 100, "LowSuitNotContasinsLowCards": 1000})",
         "JS KS 2D 3D 4D 5D 2C 3C 4C 5C 2H 3H 4H", 1001},
        {R"({"$class": "HasLowSuitContainsHighLowCardsMiniDomain", "LowSuitContainsHighCard": 1,
            "LowSuitNotContainsHighCard": 10, "LowSuitContasinsLowCards": 100, "LowSuitNotContasinsLowCards": 1000})",
         "JS KS 5D 6D 2C 3C 4C 5C 2H 3H 4H 5H 6H", 1111},
        {R"({"$class": "HasLowSuitContainsHighLowCardsMiniDomain", "LowSuitContainsHighCard": 1,
            "LowSuitNotContainsHighCard": 10, "LowSuitContasinsLowCards": 100, "LowSuitNotContasinsLowCards": 1000})",
         Even, 0},
        // A void counts as a suit whose cards are all low enough.
        {R"({"$class": "IfAllCardsAreLessThanMiniDomain", "cardLimit": "Ten", "ValueToAdd": 7, "testSuit": ["Hearts"]})",
         "2S TS JD 3H", 21},
        {R"({"$class": "IfDirtyButSpecificCardMiniDomain", "TestCards": ["Ace of Spades"], "ValueToAdd": 5})",
         "AS 2D 3D", 5},
        {R"({"$class": "IfDirtyButSpecificCardMiniDomain", "TestCards": ["Ace of Spades"], "ValueToAdd": 5})",
         "5S 2D 3D", 0},
        {R"({"$class": "IfDirtyButSpecificCardMiniDomain", "TestCards": ["Ace of Spades", "Ace of Diamonds"],
            "ValueToAdd": 5})",
         "AS AD 2C 3C", 10},
        {R"({"$class": "IfDoesntContainCardMiniDomain", "suits": ["Hearts"], "testValue": "Queen", "NumberOfCards": 4,
            "ValueToAddPerCard": 3})",
         "KH AH 2S", 6},
        {R"({"$class": "IfDoesntContainCardMiniDomain", "suits": ["Hearts"], "testValue": "Queen", "NumberOfCards": 4,
            "ValueToAddPerCard": 3})",
         "QH KH AH", 0},
        {R"({"$class": "IfDoesntContainCardMiniDomain", "suits": ["Hearts"], "testValue": "Queen", "NumberOfCards": 4,
            "ValueToAddPerCard": 3})",
         "2H 3H KH AH", 0},
        {R"({"$class": "IncreaseAccourdingToCardsValueMiniDomain", "SafeCardValue": 1, "LowCardValue": 10,
            "MiddleCardValue": 100, "HighCardValue": 1000, "WinningCardValue": 10000})",
         "2S 5S 8S TS KS AD", 21111},
        {R"({"$class": "ModifyByLowDirtyEmptySuitsMiniDomain", "hasDirtySuitValue": 1, "notHasDirtySuitValue": 2,
            "hasLowSuitValue": 10, "notHasLowSuitValue": 20, "hasEmptySuitValue": 100, "notHasEmptySuitValue": 200})",
         "2S 3D 4D 5D", 121},
        {R"({"$class": "ModifyByLowDirtyEmptySuitsMiniDomain", "hasDirtySuitValue": 1, "notHasDirtySuitValue": 2,
            "hasLowSuitValue": 10, "notHasLowSuitValue": 20, "hasEmptySuitValue": 100, "notHasEmptySuitValue": 200})",
         Even, 222},
        {R"({"$class": "ModifyByNumberOfCardsMiniDomain",
            "numberOfWinningCardsGreater": 2, "numberOfWinningCardsTrueValue": 1, "numberOfWinningCardsFalseValue": 2,
            "numberOfHighCardsGreater": 1, "numberOfHighCardsTrueValue": 10, "numberOfHighCardsFalseValue": 20,
            "numberOfMiddleCardsGreater": 1, "numberOfMiddleCardsTrueValue": 100, "numberOfMiddleCardsFalseValue": 200,
            "numberOfLowCardsGreater": 3, "numberOfLowCardsTrueValue": 1000, "numberOfLowCardsFalseValue": 2000,
            "numberOfSafeCardsGreater": 0, "numberOfSafeCardsTrueValue": 10000, "numberOfSafeCardsFalseValue": 20000})",
         "KS AS TS 5S", 12211},
        {R"({"$class": "ModifyByNumberOfEmptyDirtyLowSuitsMiniDomain", "testCards": ["Queen of Spades"],
            "EmptySuitTrue": 10, "EmptySuitFalse": -1, "DirtySuitTrue": 100, "DirtySuitFalse": -2,
            "LowSuitTrue": 1000, "LowSuitFalse": -3})",
         "QS 2D 3D", 1120},
        {R"({"$class": "ModifyByNumberOfEmptyDirtyLowSuitsMiniDomain", "testCards": ["Queen of Spades"],
            "EmptySuitTrue": 10, "EmptySuitFalse": -1, "DirtySuitTrue": 100, "DirtySuitFalse": -2,
            "LowSuitTrue": 1000, "LowSuitFalse": -3})",
         "QS 2S 3S 4S 2D 3D 4D 5D 2C 3C 4C 5C 2H", 96},
        {R"({"$class": "ModifyByNumberOfEmptyDirtyLowSuitsMiniDomain", "testCards": ["Queen of Spades"],
            "EmptySuitTrue": 10, "EmptySuitFalse": -1, "DirtySuitTrue": 100, "DirtySuitFalse": -2,
            "LowSuitTrue": 1000, "LowSuitFalse": -3})",
         "2S 2D 3D", 0},
        {R"({"$class": "ModifyByNumberOfEmptyDirtyLowSuitsMiniDomain", "testCards": [], "EmptySuitTrue": 10})",
         "2S", 0},
        {R"({"$class": "ModifySuitByCardMiniObjective", "testSuit": "Spades", "SupportedValue": 1,
            "NotSupportedValue": 2, "SafeCardValue": 10, "LowCardValue": 100, "MiddleCardValue": 1000,
            "HighCardValue": 10000, "winningCardValue": 100000})",
         "2S 5S 8S 2H", 1112},
        {R"({"$class": "ModifySuitByCardMiniObjective", "testSuit": "Spades", "SupportedValue": 1,
            "NotSupportedValue": 2, "SafeCardValue": 10, "LowCardValue": 100, "MiddleCardValue": 1000,
            "HighCardValue": 10000, "winningCardValue": 100000})",
         "2S 5S 8S TS AS", 111111},
        {R"({"$class": "SuitContainsNumberOfMiniDomain", "TestingSuit": "Hearts", "SafeTrue": 1, "SafeFalse": 2,
            "LowTrue": 3, "LowFalse": 4, "MiddleTrue": 5, "MiddleFalse": 6, "HighTrue": 7, "HighFalse": 8,
            "WinningTrue": 9, "WinningFalse": 10})",
         "2H 5H", 0},
        {R"({"$class": "SuitContainsNumberOfMiniDomain", "NumberOfSafeCards": 1, "SafeTrue": 10, "SafeFalse": -10,
            "NumberOfWinningCards": 2, "WinningTrue": 5, "WinningFalse": -5, "LowTrue": 1000, "LowFalse": -1000})",
         "KH AS", -5},
        {R"({"$class": "SuitContainsNumberOfMiniDomain", "TestingSuit": "Hearts", "NumberOfWinningCards": 2,
            "WinningTrue": 5, "WinningFalse": -5})",
         "KH AS", -5},
        // 10 + 15 for the missing two and three, (4 - 4 + 1) x -20 for the held four: +5 in each suit.
        {R"({"$class": "TrixIncreasePerSafeLowCardsMiniDomain", "valueToAddStart": 10, "modifier": 5,
            "maxCard": "Five", "minCardPenalty": "Four", "penalty": -20})",
         "4S 4D 4C 4H", 20},
        // A held two: only its penalty (-60); each void: the bonuses from the two to maxCard (70).
        {R"({"$class": "TrixIncreasePerSafeLowCardsMiniDomain", "valueToAddStart": 10, "modifier": 5,
            "maxCard": "Five", "minCardPenalty": "Four", "penalty": -20})",
         "2S", 150},
        {R"({"$class": "TrixIncreasePerSafeLowCardsMiniDomain", "valueToAddStart": 10, "modifier": 5,
            "maxCard": "Five", "minCardPenalty": "Four", "penalty": -20})",
         "6S 6D 6C 6H", 280},
        {R"({"$class": "TrixIncreasePerSafeLowCardsMiniDomain", "valueToAddStart": 10, "penalty": -20})", "",
         0},
        {R"({"$class": "ContainsAllCardsMiniDomain", "specificCards": [], "valueTrue": 3, "valueFalse": -3})",
         "", 3},
        {R"({"$class": "ContainsAllCardsMiniDomain", "specificCards": ["Queen of Spades", "King of Hearts"],
            "valueTrue": 3, "valueFalse": -3})",
         "QS", -3},
        {R"({"$class": "ContainsAllCardsMiniDomain", "specificCards": ["Queen of Spades", "King of Hearts"],
            "valueTrue": 3, "valueFalse": -3})",
         "QS KH", 3},
        {R"({"$class": "HasDirtySuitAndCardGreaterMiniDomain", "minCardValue": "Queen", "valueToAdd": 4})",
         "KS AD 2C 3C", 4},
        {R"({"$class": "HasDirtySuitAndCardGreaterMiniDomain", "minCardValue": "Queen", "valueToAdd": 4})",
         "JS 2D 3D", 0},
        {R"({"$class": "ModifyChanceForEachSpecificCardMiniDomain", "valueToAddPerCard": 10,
            "valueToAddPerCardMissing": -1, "specificCards": ["Queen of Spades", "King of Hearts", "Ace of Hearts"]})",
         "QS AH", 19},
        {R"({"$class": "SpecificCardSupportedMiniDomain", "specificCard": "Queen of Spades", "CardExistValue": 1,
            "CardDoesntExistValue": -1, "supportedValue": 10, "notSupportedValue": 20})",
         "QS 2S 3S 4S", 11},
        {R"({"$class": "SpecificCardSupportedMiniDomain", "specificCard": "Queen of Spades", "CardExistValue": 1,
            "CardDoesntExistValue": -1, "supportedValue": 10, "notSupportedValue": 20})",
         "QS", 21},
        {R"({"$class": "SpecificCardSupportedMiniDomain", "specificCard": "Queen of Spades", "CardExistValue": 1,
            "CardDoesntExistValue": -1, "supportedValue": 10, "notSupportedValue": 20})",
         "", -1},
        {R"({"$class": "IfContainsCardAndSuitSupportedMiniDomain", "testCard": ["Queen of Spades", "King of Hearts"],
            "IfContainedAdd": 1, "IfNotContainedAdd": -1, "IfSupportedAdd": 10, "IfNotSupportedAdd": 20})",
         "QS 2S 3S 4S", 10},
    };
    // One table serves all rows. It keeps the contract its constructor chose, so a row can vary
    // the node and the hand but not the round.
    NodeTable table;
    // A row whose expectation fails doesn't stop the loop. A node that can't be built does,
    // because Node throws and the rows after it are not run.
    for (const MiniDomainCase& c : cases) {
        // A fresh hand for each row is needed because nodes can write to it: the next test reads a
        // suit that a node stored there. A shared hand would carry that state into later rows.
        Ai::Deck hand = AiDeck(c.hand);
        DomainChance chance(Ai::DomainType::King);
        // Starting away from zero tells adding from assigning. A node that set the score to 5
        // instead of adding 5 would show a difference of -995, which a start at 0 would hide.
        chance.Chance = 1000;
        // Node returns a shared pointer to a const node, and the temporary keeps the node alive
        // until this full statement ends. The results come back through chance and, for some
        // nodes, through hand.
        Node<MiniDomain>(c.node)->ModifyChance(*table.ai, hand, chance);
        // The message carries the node's JSON and the hand, since all rows share this line and the
        // line number alone wouldn't tell which one failed.
        EXPECT_EQ(chance.Chance - 1000, c.added) << c.node << " on [" << c.hand << "]";
    }
}

// The node is reached through a pointer to const, so what its searches find is kept on the hand,
// where code that runs later can read it. This test pins that side effect and ignores the score.
TEST(MiniDomains, TheShortSuitSearchesRememberTheirSuitsOnTheHand) {
    NodeTable table;
    // One spade, three diamonds, three hearts and no club: the hand has exactly one suit for the
    // single-card search, none for the two-card search and one void, so the final suit can't be
    // ambiguous.
    Ai::Deck hand = AiDeck("2S 3D 4D 5D 2H 3H 4H");
    DomainChance chance(Ai::DomainType::Queens);
    // The amounts are all left out, because the searches and not the additions are under test. The
    // hand must be the very object checked below, as a copy would keep the suit to itself.
    Node<MiniDomain>(R"({"$class": "ModifyByLowDirtyEmptySuitsMiniDomain"})")
        ->ModifyChance(*table.ai, hand, chance);
    // Dirty spades found first, no two-card suit, then the void in clubs.
    EXPECT_EQ(hand.currentTestingSuit, Ai::Suit::Clubs);
}

// Pins two's complement wrapping: 2147483647 + 1 becomes -2147483648. Signed overflow is undefined
// in C++, so a plain int addition inside a node would not guarantee this result even if the test
// happened to pass.
TEST(MiniDomains, ScoresWrapAroundInsteadOfClamping) {
    NodeTable table;
    Ai::Deck hand = AiDeck("2S");
    DomainChance chance(Ai::DomainType::King);
    // The largest int32 value, so that the smallest positive amount, the trueValue of 1 below, is
    // enough to cross the limit.
    chance.Chance = 2147483647;
    Node<MiniDomain>(
        R"({"$class": "MiniDomainSingle", "condition": {"$class": "ValueCondition", "Value": true},
        "trueValue": 1})")
        ->ModifyChance(*table.ai, hand, chance);
    // Written as a subtraction because 2147483648 doesn't fit in a 32-bit int: the literal would
    // take a wider type before the minus sign applied, while this form stays an int throughout.
    EXPECT_EQ(chance.Chance, -2147483647 - 1);
}

}  // namespace
}  // namespace oudiro
