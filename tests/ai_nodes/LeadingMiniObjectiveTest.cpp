/*
 * Tests rules that apply only to the player who leads a trick. One table of rows is used twice:
 * first as written, with an empty trick, to compare the exact chances, then with cards already in
 * the trick, where each chance must stay at 0. A last test builds its table by hand because it
 * also looks at the player's memory after the rule has run, which the text from ChancesAfter
 * cannot show. A new row must therefore leave .trick unset and use a rule that does nothing for a
 * follower.
 */
#include <gtest/gtest.h>

#include <regex>

#include "NodeTable.h"

namespace oudiro {
namespace {

using nodetest::CardRuleCase;
using nodetest::ChancesAfter;
using nodetest::Describe;
using nodetest::NodeTable;

// Must stay above LeadingCases, since objects at namespace scope in one file are initialised in
// the order they are defined and the rows read this vector while the table is built. Rows without
// it show the contrast: the two and nine of spades earn 10 and 17 under Queens, but 0 where no
// danger card is out.
const std::vector<Domains> Queens = {Domains::Queens};
// Seat 2 leads the four of hearts to an earlier trick, which marks hearts as that seat's preferred
// suit. The rows using it also set .team, which makes seat 2 the teammate. Like Queens, it has to
// be defined before the table that reads it.
const auto TeammateLedHearts = [](NodeTable& t) { t.PastTrick(2, "4H 5H 6H"); };

// Every row is a leading situation (no card of the trick played yet).
const CardRuleCase LeadingCases[] = {
    // Suits by fewest candidates (spades and clubs two each, in suit order, then diamonds), each
    // starting 10 lower.
    {R"({"$class": "ChangeChancesByMinimum", "firstIncreaseValue": 30, "decayValue": 1, "loopDecay": 10})",
     {.hand = "2S 3S 4D 5D 6D 7D 8D 2C 3C"},
     "2S 3S 4D 5D 6D 7D 8D 2C 3C",
     "2S=30 2C=20 3S=31 3C=21 4D=12 5D=13 6D=14 7D=15 8D=16"},
    // Twelve spades out, nobody known void: a void risk of 23.
    {R"({"$class": "DecreaseChanceByRiskObjective"})", {.hand = "2S"}, "2S", "2S=-23"},
    {R"({"$class": "IfStarterDecreaseChancesByRiskMiniObjective"})", {.hand = "2S"}, "2S", "2S=77"},
    {R"({"$class": "IfStarterDecreaseChancesByRiskMiniObjective"})",
     {.hand = "2S", .more = [](NodeTable& t) { t.PastTrick(1, "3S 3H 4S"); }},
     "2S",
     "2S=0"},
    {R"({"$class": "IfComfortableSuitPlayLessThan", "suit": "Spades", "StartValue": 10, "Modifier": 1})",
     {.hand = "2S 9S JS", .contracts = Queens},
     "2S 9S JS",
     "2S=10 9S=17 JS=19"},
    {R"({"$class": "IfComfortableSuitPlayLessThan", "suit": "Spades", "StartValue": 10, "Modifier": 1})",
     {.hand = "2S KS", .contracts = Queens},
     "2S KS",
     "2S=0 KS=0"},
    // No danger card is out under Eats.
    {R"({"$class": "IfComfortableSuitPlayLessThan", "suit": "Spades", "StartValue": 10, "Modifier": 1})",
     {.hand = "2S 9S"},
     "2S 9S",
     "2S=0 9S=0"},
    {R"({"$class": "IfComfortableSuitPlayLessThan", "suit": "Spades", "StartValue": 10, "Modifier": 1})",
     {.hand = "2H", .contracts = Queens},
     "2H",
     "2H=0"},
    // The defaults 50 and -5 in the shortest other suit: two 50, three 45, ace 50 - 60.
    {R"({"$class": "IfContainsACardAndWantToLetGo", "card": "Queen of Spades"})",
     {.hand = "QS 5S 2H 3H AH 4D 5D 6D 7D"},
     "QS 5S 2H 3H AH 4D 5D 6D 7D",
     "2H=50 3H=45 4D=0 5S=0 5D=0 6D=0 7D=0 QS=0 AH=-10"},
    {R"({"$class": "IfContainsACardAndWantToLetGo", "card": "Queen of Spades"})",
     {.hand = "KS 2H"},
     "KS 2H",
     "2H=0 KS=0"},
    // Eleven spades held, the two and the three out: both must be among the unplayed listed cards.
    {R"({"$class": "IfContainsACardAndSpecificCardsRemainingMiniObjective", "cardToPlay": "Ace of Spades",
        "ValueToAdd": 8, "RemainingCards": ["Two of Spades", "Three of Spades"]})",
     {.hand = "AS KS QS JS TS 9S 8S 7S 6S 5S 4S"},
     "AS 4S",
     "4S=0 AS=8"},
    {R"({"$class": "IfContainsACardAndSpecificCardsRemainingMiniObjective", "cardToPlay": "Ace of Spades",
        "ValueToAdd": 8, "RemainingCards": ["Two of Spades"]})",
     {.hand = "AS KS QS JS TS 9S 8S 7S 6S 5S 4S"},
     "AS 4S",
     "4S=0 AS=0"},
    {R"({"$class": "IfContainsACardAndSpecificCardsRemainingMiniObjective", "cardToPlay": "Ace of Spades",
        "ValueToAdd": 8, "RemainingCards": ["Two of Spades", "Three of Spades"]})",
     {.hand = "AS KS QS JS TS 9S 8S 7S 6S 5S 4S", .more = [](NodeTable& t) { t.PastTrick(1, "3S 2H 2D"); }},
     "AS 4S",
     "4S=0 AS=8"},
    // A team game with the teammate void in spades and one spade out, listed.
    {R"({"$class": "IfContainsACardAndSpecificCardsRemainingMiniObjective", "cardToPlay": "Ace of Spades",
        "ValueToAdd": 8, "RemainingCards": ["Three of Spades"]})",
     {.hand = "AS KS QS JS TS 9S 8S 7S 6S 5S 4S",
      .team = true,
      .more = [](NodeTable& t) { t.PastTrick(1, "2S 2H 3H"); }},
     "AS 4S",
     "4S=0 AS=8"},
    {R"({"$class": "IfHasCardAndOnlyOneOrTwoRemaining", "card": "Ace of Spades", "eatingCard": ["King of Spades"],
        "ChanceToAdd": 8})",
     {.hand = "AS QS JS TS 9S 8S 7S 6S 5S 4S 3S"},
     "AS 3S",
     "3S=0 AS=8"},
    {R"({"$class": "IfHasCardAndOnlyOneOrTwoRemaining", "card": "Ace of Spades", "eatingCard": ["King of Spades"],
        "ChanceToAdd": 8})",
     {.hand = "AS QS JS TS 9S 8S 7S 6S 5S 4S 3S", .more = [](NodeTable& t) { t.PastTrick(1, "KS 2H 3H"); }},
     "AS 3S",
     "3S=0 AS=0"},
    {R"({"$class": "IfHasCardAndOnlyOneOrTwoRemaining", "card": "Ace of Spades", "eatingCard": [],
        "ChanceToAdd": 8})",
     {.hand = "AS QS JS TS 9S 8S 7S 6S 5S 4S 3S"},
     "AS 3S",
     "3S=0 AS=0"},
    {R"({"$class": "IfHasCardAndOnlyOneOrTwoRemaining", "card": "Ace of Spades", "eatingCard": ["King of Spades"],
        "ChanceToAdd": 8})",
     {.hand = "AS 3S"},
     "AS 3S",
     "3S=0 AS=0"},
    {R"({"$class": "DecreaseChancesOfTopCardsMiniObjective", "valueToAdd": -7, "roundTheshhold": 3})",
     {.hand = "AS 2H 3H", .trickNumber = 3},
     "AS 2H 3H",
     "2H=0 3H=0 AS=-7"},
    {R"({"$class": "DecreaseChancesOfTopCardsMiniObjective", "valueToAdd": -7, "roundTheshhold": 3})",
     {.hand = "AS 2H 3H", .trickNumber = 2},
     "AS 2H 3H",
     "2H=0 3H=0 AS=0"},
    {R"({"$class": "DecreaseChancesOfTopCardsMiniObjective", "valueToAdd": -7, "roundTheshhold": 3})",
     {.hand = "KS 2H 3H", .trickNumber = 3},
     "KS 2H 3H",
     "2H=0 3H=0 KS=0"},
    {R"({"$class": "DecreaseWinningCardsChanceMiniObjective", "ValueToAdd": -5})",
     {.hand = "AS 2S KH"},
     "AS 2S KH",
     "2S=0 KH=0 AS=-5"},
    // -12 up to the seventh trick, -12 / 5 = -2 from the eighth; one entry per opponent that led the suit.
    {R"({"$class": "DecreaseEnemyPreferredSuitsMiniObjective", "ValueToAdd": -12})",
     {.hand = "5D 6D 2S",
      .trickNumber = 7,
      .team = true,
      .more = [](NodeTable& t) { t.PastTrick(1, "2D 3D 4D"); }},
     "5D 6D 2S",
     "2S=0 5D=-12 6D=-12"},
    {R"({"$class": "DecreaseEnemyPreferredSuitsMiniObjective", "ValueToAdd": -12})",
     {.hand = "5D 6D 2S",
      .trickNumber = 8,
      .team = true,
      .more = [](NodeTable& t) { t.PastTrick(1, "2D 3D 4D"); }},
     "5D 6D 2S",
     "2S=0 5D=-2 6D=-2"},
    {R"({"$class": "DecreaseEnemyPreferredSuitsMiniObjective", "ValueToAdd": -12})",
     {.hand = "5D 6D 2S",
      .trickNumber = 7,
      .team = true,
      .more = [](NodeTable& t) { t.PastTrick(1, "2D 3D 4D"), t.PastTrick(3, "7D"); }},
     "5D 6D 2S",
     "2S=0 5D=-24 6D=-24"},
    {R"({"$class": "DecreaseEnemyPreferredSuitsMiniObjective", "ValueToAdd": -12})",
     {.hand = "5D 6D 2S", .trickNumber = 7, .more = [](NodeTable& t) { t.PastTrick(1, "2D 3D 4D"); }},
     "5D 6D 2S",
     "2S=0 5D=0 6D=0"},
    // The full amount up to the eighth trick, a fifth from the ninth.
    {R"({"$class": "IfTeammatePreferredHasSuitMiniObjective", "DangerCards": [], "ValueToAdd": -10,
        "ExceptCards": ["Three of Hearts"]})",
     {.hand = "2H 3H 7H 2S", .trickNumber = 8, .team = true, .more = TeammateLedHearts},
     "2H 3H 7H 2S",
     "2H=-10 2S=0 3H=0 7H=-10"},
    {R"({"$class": "IfTeammatePreferredHasSuitMiniObjective", "DangerCards": [], "ValueToAdd": -10,
        "ExceptCards": ["Three of Hearts"]})",
     {.hand = "2H 3H 7H 2S", .trickNumber = 9, .team = true, .more = TeammateLedHearts},
     "2H 3H 7H 2S",
     "2H=-2 2S=0 3H=0 7H=-2"},
    {R"({"$class": "IfTeammatePreferredHasSuitMiniObjective", "DangerCards": ["Two of Hearts"], "ValueToAdd": -10})",
     {.hand = "2H 3H 2S", .team = true, .more = TeammateLedHearts},
     "2H 3H 2S",
     "2H=0 2S=0 3H=0"},
    // Every heart candidate is sure to take the trick (risk 100, above 69).
    {R"({"$class": "IfTeammatePreferredHasSuitMiniObjective", "ValueToAdd": -10})",
     {.hand = "AH 2S", .team = true, .more = TeammateLedHearts},
     "AH 2S",
     "2S=0 AH=0"},
    {R"({"$class": "IfTeammateDeclareDecreaseChanceSuitMiniObjective", "valueToDecrease": -3})",
     {.hand = "5D 9D 4S", .team = true, .more = [](NodeTable& t) { t.Declared(2, "2D"); }},
     "5D 9D 4S",
     "4S=0 5D=-3 9D=-3"},
    {R"({"$class": "IfTeammateDeclareDecreaseChanceSuitMiniObjective", "valueToDecrease": -3})",
     {.hand = "5D 9D 4S", .more = [](NodeTable& t) { t.Declared(2, "2D"); }},
     "5D 9D 4S",
     "4S=0 5D=0 9D=0"},
    {R"({"$class": "IfIsBottomCardIncreaseChance", "valueToAdd": 5, "minRound": 2})",
     {.hand = "2S 5S 3H", .trickNumber = 3},
     "2S 5S 3H",
     "2S=5 3H=0 5S=0"},
    {R"({"$class": "IfIsBottomCardIncreaseChance", "valueToAdd": 5, "minRound": 2})",
     {.hand = "2S 5S 3H", .trickNumber = 2},
     "2S 5S 3H",
     "2S=0 3H=0 5S=0"},
    // Up to the seventh trick, and only for a single card not sure to take the trick.
    {R"({"$class": "IfLowOrDirtySuit", "DirtyTrueValue": 10})",
     {.hand = "2S 5H 6H", .trickNumber = 7},
     "2S 5H 6H",
     "2S=10 5H=0 6H=0"},
    {R"({"$class": "IfLowOrDirtySuit", "DirtyTrueValue": 10})",
     {.hand = "2S 5H 6H", .trickNumber = 8},
     "2S 5H 6H",
     "2S=0 5H=0 6H=0"},
    {R"({"$class": "IfLowOrDirtySuit", "DirtyTrueValue": 10})",
     {.hand = "AS 5H 6H"},
     "AS 5H 6H",
     "5H=0 6H=0 AS=0"},
    {R"({"$class": "IfStarterAndContainsCardIncreaseOtherSuitChancesMiniObjective", "TestCards": ["Queen of Spades"],
        "StartValue": 1, "Modifier": 0})",
     {.hand = "QS 2H 2D 2C"},
     "QS 2H 2D 2C",
     "2H=1 2D=1 2C=1 QS=0"},
    {R"({"$class": "IfStarterAndContainsCardIncreaseOtherSuitChancesMiniObjective", "TestCards": ["Queen of Spades"],
        "StartValue": 1, "Modifier": 0})",
     {.hand = "KS 2H"},
     "KS 2H",
     "2H=0 KS=0"},
    // One spade, three diamonds, five clubs and a held danger heart: 3, 2 and 1 times the start.
    {R"({"$class": "IfStarterAndHasDangerCardsMiniObjective", "DangerCards": ["Queen of Hearts"], "StartValue": 2})",
     {.hand = "AS 3D 4D 5D 3C 4C 5C 6C 7C QH"},
     "AS 3D 4D 5D 3C 4C 5C 6C 7C QH",
     "3D=4 3C=2 4D=4 4C=2 5D=4 5C=2 6C=2 7C=2 QH=0 AS=6"},
    {R"({"$class": "IfStarterAndNotRiskyPlayHighCardExceptSuit", "DangerSuit": "Hearts", "startValue": 1,
        "modifier": 1})",
     {.hand = "2S 2H"},
     "2S 2H",
     "2S=1 2H=0"},
    {R"({"$class": "IfStarterAndNotRiskyPlayHighCardExceptSuit", "DangerSuit": "Hearts", "startValue": 1,
        "modifier": 1})",
     {.hand = "2S 2H", .more = [](NodeTable& t) { t.PastTrick(1, "3S 3H 4S"); }},
     "2S 2H",
     "2S=0 2H=0"},
    {R"({"$class": "IfStarterDecreaseEatingCardsChance", "AffectiveAfterRound": 2, "ValueToAdd": -20})",
     {.hand = "AS 2S", .trickNumber = 2},
     "AS 2S",
     "2S=0 AS=-20"},
    {R"({"$class": "IfStarterDecreaseEatingCardsChance", "AffectiveAfterRound": 2, "ValueToAdd": -20})",
     {.hand = "AS 2S"},
     "AS 2S",
     "2S=0 AS=0"},
    {R"({"$class": "IfStarterIncreaseChancesOfButtomCardsMiniObjective", "AffectiveAfterRound": 2, "ValueToAdd": 9})",
     {.hand = "2S 5S", .trickNumber = 2},
     "2S 5S",
     "2S=9 5S=0"},
    {R"({"$class": "IfStarterRoundGreaterPlayLowCards", "threshholdRound": 3, "startValue": 10, "modifier": -1})",
     {.hand = "2S 5S", .trickNumber = 4},
     "2S 5S",
     "2S=10 5S=7"},
    {R"({"$class": "IfStarterRoundGreaterPlayLowCards", "threshholdRound": 3, "startValue": 10, "modifier": -1})",
     {.hand = "2S 5S", .trickNumber = 3},
     "2S 5S",
     "2S=0 5S=0"},
    // A Modifier of 1 is a step of 0: every included candidate up to the limit gets the start value.
    {R"({"$class": "ModifyChancesAccourdingToTimesPlayedMiniObjective", "dontIncludeSuits": ["Hearts"],
        "StartValue": 6, "Modifier": 1, "Limit": "Ten"})",
     {.hand = "2S 9S JS 3H"},
     "2S 9S JS 3H",
     "2S=6 3H=0 9S=6 JS=0"},
    {R"({"$class": "ModifyChancesAccourdingToTimesPlayedMiniObjective", "StartValue": 6, "Modifier": 3,
        "Limit": "Ten"})",
     {.hand = "2S 9S"},
     "2S 9S",
     "2S=6 9S=20"},
    {R"({"$class": "PressureASuitMiniObjective", "pressureSuit": "Diamonds", "DangerCards": ["Queen of Spades"],
        "CheckIfAlreadyPlayed": ["King of Diamonds"], "StartValue": 5, "Modifier": 1})",
     {.hand = "2D 3D QS 2S 3S 4S"},
     "2D 3D QS 2S 3S 4S",
     "2D=5 2S=0 3D=6 3S=0 4S=0 QS=0"},
    {R"({"$class": "PressureASuitMiniObjective", "pressureSuit": "Diamonds", "DangerCards": ["Queen of Spades"],
        "CheckIfAlreadyPlayed": ["King of Diamonds"], "StartValue": 5, "Modifier": 1})",
     {.hand = "2D 3D QS 2S 3S"},
     "2D 3D QS 2S 3S",
     "2D=0 2S=0 3D=0 3S=0 QS=0"},
    {R"({"$class": "PressureASuitMiniObjective", "pressureSuit": "Diamonds", "CheckIfAlreadyPlayed": [],
        "StartValue": 5, "Modifier": 1})",
     {.hand = "2D 3D"},
     "2D 3D",
     "2D=0 3D=0"},
};

// Most step rules here count ranks above the two. In the first row the suits start at 30, 20 and
// 10, so the three of clubs gets 20 + 1 = 21 and the eight of diamonds 10 + 6 = 16. A step of -5
// from 50 takes the ace to 50 - 60 = -10. ModifyChancesAccourdingToTimesPlayedMiniObjective steps
// by one less than its Modifier: with 6 and 3 the nine gets 6 + 7 * 2 = 20. The void risk of 23
// appears as -23 in one rule and as 100 - 23 = 77 in another.
TEST(LeadingMiniObjectives, EffectTable) {
    // Round limits differ from rule to rule, so check the edge before changing one.
    // IfIsBottomCardIncreaseChance with minRound 2 and IfStarterRoundGreaterPlayLowCards with
    // threshold 3 start one trick after their number, at 3 and 4.
    // DecreaseChancesOfTopCardsMiniObjective with 3 and the two AffectiveAfterRound rules with 2
    // already act in that very trick. The fifth used late in the game is an integer division that
    // drops the fraction: -12 becomes -2 and -10 becomes -2.
    for (const CardRuleCase& c : LeadingCases)
        EXPECT_EQ(ChancesAfter(c, c.situation.trick), c.expected) << Describe(c);
}

// Replays the table from a follower's seat. The expected strings of the rows do not apply here,
// because a leading rule has to leave the candidates untouched once someone else has led.
TEST(LeadingMiniObjectives, ChangeNothingForAMidOrEnderSeat) {
    // Each row keeps its rule, hand and past tricks; only the trick changes, which is why
    // ChancesAfter takes it as an argument of its own.
    for (const CardRuleCase& c : LeadingCases) {
        // One card in the trick puts the player second, three put him last. No row deals or plays
        // the ten, jack or king of clubs, and a new row should keep clear of them too, or the same
        // card would be in two places.
        for (const char* trick : {"TC", "TC JC KC"}) {
            // The trick passed here takes the place of the empty one in the row.
            const std::string chances = ChancesAfter(c, trick);
            // Replaces every number by 0 and expects the text to stay the same, which holds only
            // if all chances were 0 already. This spares a second expected string per row. The
            // optional minus sign matters: without it a chance such as -5 would not match the
            // pattern and would slip through unchanged.
            EXPECT_EQ(std::regex_replace(chances, std::regex("=-?[0-9]+"), "=0"), chances)
                << Describe(c) << "\n  as a follower after [" << trick << "]";
        }
    }
}

// Pins down a side effect: running this rule changes the player's memory as well as the chances.
// Anything that reads the void list afterwards, such as a later rule on the same table, finds the
// teammate missing from it.
TEST(LeadingMiniObjectives, TheSpecificCardsRuleTakesTheTeammateOffTheVoidList) {
    // Built directly rather than through a CardRuleCase, as the test needs to hold on to the table
    // on which the rule runs.
    const auto rule =
        nodetest::Node<MiniObjective>(R"({"$class": "IfContainsACardAndSpecificCardsRemainingMiniObjective",
        "cardToPlay": "Ace of Spades", "ValueToAdd": 8, "RemainingCards": ["Three of Spades"]})");
    // Seats 2 (the teammate) and 3 are void in spades; the three of spades is the only spade out.
    NodeTable table(true);
    // Eleven spades in one hand leave only the two and the three with the other players.
    table.Deal("AS KS QS JS TS 9S 8S 7S 6S 5S 4S");
    // Seat 1 leads the two of spades and seats 2 and 3 follow with hearts, which shows both to be
    // void. The three of spades can then only be with seat 1.
    table.PastTrick(1, "2S 2H 3H");
    // Has to be a reference: a copy taken here would still name both seats at the end, whatever
    // the rule did. It is read after the past trick, because the discards in that trick are what
    // put the seats on the list.
    const TrixPlayerList& voids = table.ai->memory.suitsPlayerEmptySuit.at(Ai::Suit::Spades);
    // Stops the test if the starting point is wrong. With only seat 3 on the list from the
    // beginning, the last check would pass without the rule having removed anybody. The extra
    // parentheses keep the comma between the seats from splitting the macro argument.
    ASSERT_EQ(voids, (TrixPlayerList{table.Seat(2), table.Seat(3)}));
    // The four is there as a control: it is a spade too, but not the cardToPlay, so it must stay
    // at 0.
    Ai::Deck cards = nodetest::AiDeck("AS 4S");
    // Writes its result in two places, the chances into cards and the shortened void list into the
    // memory of table.ai.
    rule->ModifyChances(*table.ai, cards);
    // The ace gains its 8 because the one spade still out is the listed three. This also shows
    // that the rule really fired, so the change in the list belongs to a successful run.
    EXPECT_EQ(nodetest::Chances(cards), "4S=0 AS=8");
    // Only the teammate is taken off. Seat 3, an opponent, stays on the list, so the rule must not
    // clear the whole entry.
    EXPECT_EQ(voids, TrixPlayerList{table.Seat(3)});
}

}  // namespace
}  // namespace oudiro
