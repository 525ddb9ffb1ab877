/*
 * Checks card rules by value: each row pairs a rule written as JSON with a table situation, the
 * candidate cards and the exact chances expected afterwards. Check hands the row to ChancesAfter,
 * which gives the chances back as text, and compares that text with the row's last string.
 * Expected strings run from low to high rank, with cards of equal rank in candidate order, so a
 * new row must get the order right as well as the numbers. The first table works with hands,
 * tricks and contracts, the second with hands and declared cards.
 */
#include <gtest/gtest.h>

#include "NodeTable.h"
#include "ai/MiniObjective.h"

namespace oudiro {
namespace {

using nodetest::CardRuleCase;
using nodetest::ChancesAfter;
using nodetest::Describe;
using nodetest::NodeTable;

// Runs one row in the seat its own situation describes: the trick stored in the row goes in as the
// second argument of ChancesAfter. An omitted .trick means the player leads, while "3S 4S 5S"
// makes him the last of four to play.
void Check(const CardRuleCase& c) {
    // EXPECT_EQ records a mismatch and carries on, so one wrong row does not hide the rows after
    // it. Since all rows share this line, the failure position says nothing about which one broke;
    // the text from Describe has to tell.
    EXPECT_EQ(ChancesAfter(c, c.situation.trick), c.expected) << Describe(c);
}

// Makes the king of hearts a danger card for the rows that pass it as .contracts. That is why it
// stays at 0 in the thirteen-heart row, where the two of hearts drops to -500.
const std::vector<Domains> King = {Domains::King};
// Makes the queens danger cards. The rows testing for the ace of spades rely on it: the queen of
// spades loses 9 while the ace is with another player, and stays at 0 if the ace is in the own
// hand, has been played, or three cards already lie in the trick.
const std::vector<Domains> Queens = {Domains::Queens};

// Chances add up from zero, so a row shows just what its rule contributed: the IfStarter row gets
// 5 + 1 = 6 from its true list and nothing from the 9 in the false list. Rules with a start and a
// step count the ranks above the two. Start 1 and step 1 give the three 1 + 1 = 2 and the jack 1 +
// 9 = 10; start 10 and step 1 give the five 13 and the queen 20. Leaving out the suit is not
// uniform: IncreaseSpecificSuitChancesObjective then changes nothing, while
// ModifySuitChanceFromBiggestToLowestObjective takes in all suits.
TEST(GeneralMiniObjectives, EffectTable) {
    // Hand and candidates are separate inputs, and rows where they differ show which one a rule
    // reads. ChangeSuitChanceOfHighestNumberOfCards counts the hand: three spades held times 2
    // give the two of spades 6, though it is the only spade among the candidates. Round limits are
    // tested on both sides of the edge: with MaxRound 3, trick 2 still earns the 4 and trick 3
    // earns nothing. With starterOnly the same rule stops once a card lies in the trick; without
    // it a follower gains the 4 as well.
    const CardRuleCase cases[] = {
        {R"({"$class": "MultipleMiniObjective", "condition": {"$class": "ValueCondition"}, "falseList": [],
            "trueList": [{"$class": "IncreaseSpecificCardChanceObjective", "card": "Two of Spades", "chanceToAdd": 5}]})",
         {.hand = "2S"},
         "2S",
         "2S=0"},
        {R"({"$class": "MultipleMiniObjective", "condition": {"$class": "IfStarter"},
            "trueList": [{"$class": "IncreaseSpecificCardChanceObjective", "card": "Two of Spades", "chanceToAdd": 5},
                         {"$class": "IncreaseSpecificCardChanceObjective", "card": "Two of Spades", "chanceToAdd": 1}],
            "falseList": [{"$class": "IncreaseSpecificCardChanceObjective", "card": "Two of Spades", "chanceToAdd": 9}]})",
         {.hand = "2S"},
         "2S",
         "2S=6"},
        {R"({"$class": "CardsChanceMiniObjective", "SafeCardsValue": 1, "LowCardsValue": 10, "HighCardValue": 100,
            "WinningCardValue": 1000})",
         {.hand = "2S 5S 8S TS AS"},
         "2S 5S 8S TS AS",
         "2S=1 5S=10 8S=0 TS=100 AS=1000"},
        {R"({"$class": "IncreaseSpecificCardChanceObjective", "card": "Queen of Spades", "chanceToAdd": 7})",
         {.hand = "2S QS"},
         "2S QS",
         "2S=0 QS=7"},
        // A card the candidates do not hold changes nothing.
        {R"({"$class": "IncreaseSpecificCardChanceObjective", "card": "Queen of Spades", "chanceToAdd": 7})",
         {.hand = "2S QS KS"},
         "2S KS",
         "2S=0 KS=0"},
        // Hearts are limited to the queen under King: start 10, step 2 gives the two 10, the nine 24, the
        // king nothing.
        {R"({"$class": "IncreaseSpecificSuitChancesObjective", "suit": "Hearts", "StartValue": 10, "Modifier": 2,
            "limit": "Ace"})",
         {.hand = "2H 9H KH", .contracts = King},
         "2H 9H KH",
         "2H=10 9H=24 KH=0"},
        {R"({"$class": "IncreaseSpecificSuitChancesObjective", "StartValue": 10, "Modifier": 2})",
         {.hand = "2H 9H"},
         "2H 9H",
         "2H=0 9H=0"},
        // Suit None: every suit. The danger queens are left out under Queens, whose limit is the jack.
        {R"({"$class": "ModifySuitChanceFromBiggestToLowestObjective", "StartValue": 1, "Modifier": 1})",
         {.hand = "2S 3D JH QH", .contracts = Queens},
         "2S 3D JH QH",
         "2S=1 3D=2 JH=10 QH=0"},
        {R"({"$class": "ModifySuitChanceFromBiggestToLowestObjective", "suit": "Diamonds", "StartValue": 1,
            "Modifier": 1})",
         {.hand = "2S 3D"},
         "2S 3D",
         "2S=0 3D=2"},
        // The runs are those of the current hand (2-3-4 and 9-10); only candidates gain.
        {R"({"$class": "ifConsecutiveCardsChangeChance", "suit": "Spades", "ValueToAdd": 5})",
         {.hand = "2S 3S 4S 7S 9S TS 5H"},
         "2S 3S 7S 9S",
         "2S=5 3S=5 7S=0 9S=5"},
        {R"({"$class": "ifConsecutiveCardsChangeChance", "suit": "Spades", "ValueToAdd": 5})",
         {.hand = "2S 3S 5H", .trick = "7H"},
         "5H",
         "5H=0"},
        {R"({"$class": "IfContainsSpecificCardChangeSuitChance", "card": "Queen of Spades", "MaxRound": 3,
            "ValueToAdd": 4, "starterOnly": true})",
         {.hand = "QS 2S 5H", .trickNumber = 2},
         "2S 5H QS",
         "2S=4 5H=0 QS=4"},
        {R"({"$class": "IfContainsSpecificCardChangeSuitChance", "card": "Queen of Spades", "MaxRound": 3,
            "ValueToAdd": 4, "starterOnly": true})",
         {.hand = "QS 2S 5H", .trickNumber = 3},
         "2S 5H QS",
         "2S=0 5H=0 QS=0"},
        {R"({"$class": "IfContainsSpecificCardChangeSuitChance", "card": "Queen of Spades", "MaxRound": 3,
            "ValueToAdd": 4, "starterOnly": true})",
         {.hand = "QS 2S 5H", .trick = "3S"},
         "2S QS",
         "2S=0 QS=0"},
        {R"({"$class": "IfContainsSpecificCardChangeSuitChance", "card": "Queen of Spades", "MaxRound": 3,
            "ValueToAdd": 4})",
         {.hand = "QS 2S 5H", .trick = "3S"},
         "2S QS",
         "2S=4 QS=4"},
        // From the fifth trick (the default): 100 less the risk of each candidate (0 or 100).
        {R"({"$class": "DecreaseAccourdingToRiskInSuitMiniObjective"})",
         {.hand = "2S AS", .trickNumber = 4},
         "2S AS",
         "2S=0 AS=0"},
        {R"({"$class": "DecreaseAccourdingToRiskInSuitMiniObjective"})",
         {.hand = "2S AS", .trickNumber = 5},
         "2S AS",
         "2S=100 AS=0"},
        {R"({"$class": "DecreaseAccourdingToRiskInSuitMiniObjective"})",
         {.hand = "2S AS", .trick = "5H", .trickNumber = 5},
         "2S AS",
         "2S=0 AS=0"},
        {R"({"$class": "ChangeSuitChanceOfHighestNumberOfCards", "valueToAdd": 2})",
         {.hand = "2S 3S 4S 5H"},
         "2S 5H",
         "2S=6 5H=2"},
        // Clubs hold two candidates, a LowCard and a HighCard: raised up to the limit.
        {R"({"$class": "IfLowSuitAndOneHighOneLowMiniObjective", "StartingValue": 10, "Modifier": 1})",
         {.hand = "5C QC 2S 3S 4S"},
         "5C QC 2S 3S 4S",
         "2S=0 3S=0 4S=0 5C=13 QC=20"},
        {R"({"$class": "IfLowSuitAndOneHighOneLowMiniObjective", "StartingValue": 10, "Modifier": 1})",
         {.hand = "5C 8C 2S 3S 4S"},
         "5C 8C 2S 3S 4S",
         "2S=0 3S=0 4S=0 5C=0 8C=0"},
        // Someone is void in clubs: the risk is 100.
        {R"({"$class": "IfLowSuitAndOneHighOneLowMiniObjective", "StartingValue": 10, "Modifier": 1})",
         {.hand = "5C QC 2S 3S 4S", .more = [](NodeTable& t) { t.PastTrick(1, "2C 2H 3C"); }},
         "5C QC 2S 3S 4S",
         "2S=0 3S=0 4S=0 5C=0 QC=0"},
        // With a led suit only that suit counts.
        {R"({"$class": "IfLowSuitAndOneHighOneLowMiniObjective", "StartingValue": 10, "Modifier": 1})",
         {.hand = "5C QC 5H QH", .trick = "2H"},
         "5H QH",
         "5H=13 QH=20"},
        {R"({"$class": "IfCardIsntPlayedDecreaseChanceOfCardsMiniObjective", "testCard": "Ace of Spades",
            "ValueToAdd": -9})",
         {.hand = "QS 2D", .contracts = Queens},
         "QS 2D",
         "2D=0 QS=-9"},
        {R"({"$class": "IfCardIsntPlayedDecreaseChanceOfCardsMiniObjective", "testCard": "Ace of Spades",
            "ValueToAdd": -9})",
         {.hand = "QS AS", .contracts = Queens},
         "QS AS",
         "QS=0 AS=0"},
        {R"({"$class": "IfCardIsntPlayedDecreaseChanceOfCardsMiniObjective", "testCard": "Ace of Spades",
            "ValueToAdd": -9})",
         {.hand = "QS 2D", .contracts = Queens, .more = [](NodeTable& t) { t.PastTrick(1, "AS 3S 4S"); }},
         "QS 2D",
         "2D=0 QS=0"},
        {R"({"$class": "IfCardIsntPlayedDecreaseChanceOfCardsMiniObjective", "testCard": "Ace of Spades",
            "ValueToAdd": -9})",
         {.hand = "QS 2D", .trick = "3S 4S 5S", .contracts = Queens},
         "QS",
         "QS=0"},
        // The default -500 goes to the non-danger candidates of a suit nobody else can hold.
        {R"({"$class": "IfNoRemainingCardsMiniObjective"})",
         {.hand = "2H 3H 4H 5H 6H 7H 8H 9H TH JH QH KH AH", .contracts = King},
         "2H KH",
         "2H=-500 KH=0"},
        {R"({"$class": "IfNoRemainingCardsMiniObjective"})",
         {.hand = "2H 3H 4H 5H 6H 7H 8H 9H TH JH QH KH AH", .trick = "2S"},
         "2H KH",
         "2H=0 KH=0"},
    };
    // The loop takes its length from the array, so a row added to the table is tested without any
    // other change.
    for (const CardRuleCase& c : cases) Check(c);
}

// Several of these rules count cards of the candidate's suit in the whole hand. The ten of hearts
// gets 2 because the jack and king are held above it, and the nine gets 2 for the two and five
// below it. With 2 per small card, two low spades give the nine of spades 4 and one low heart
// gives the jack 2. The jack of clubs gets 11 - 4 = 7 from the four as smallest club. Start 10 and
// step -1 leave the nine of spades 10 - 7 = 3.
TEST(TrixMiniObjectives, EffectTable) {
    // Seat 2 is the teammate only in rows that also set .team. With it, the declared two turns the
    // five and nine of spades into 5 + 3 = 8 and 5 + 7 = 12 under IfNotBlockerCardMiniObjective;
    // without it, the same declaration leaves both at 0.
    const auto teammateDeclaredTwoOfSpades = [](NodeTable& t) { t.Declared(2, "2S"); };
    // A declared card can also take a gain away: the five of spades earns 3 as the lowest spade in
    // the hand, but nothing once the teammate has shown the two.
    const CardRuleCase cases[] = {
        {R"({"$class": "IfNotBlockerCardMiniObjective", "StartValue": 5, "Modifier": 1})",
         {.hand = "5S 9S 3H", .team = true, .more = teammateDeclaredTwoOfSpades},
         "5S 9S 3H",
         "3H=0 5S=8 9S=12"},
        {R"({"$class": "IfNotBlockerCardMiniObjective", "StartValue": 5, "Modifier": 1})",
         {.hand = "5S 9S 3H", .more = teammateDeclaredTwoOfSpades},
         "5S 9S 3H",
         "3H=0 5S=0 9S=0"},
        {R"({"$class": "IfMinimumTrixCardAndLastChangeChance", "valueToAdd": 3})",
         {.hand = "5S 9S 3H"},
         "5S 9S 3H",
         "3H=3 5S=3 9S=0"},
        {R"({"$class": "IfMinimumTrixCardAndLastChangeChance", "valueToAdd": 3})",
         {.hand = "5S 9S 3H", .team = true, .more = teammateDeclaredTwoOfSpades},
         "5S 9S 3H",
         "3H=3 5S=0 9S=0"},
        {R"({"$class": "TrixIfHasHigherCard", "MinValue": "Nine"})",
         {.hand = "TH JH KH 5S"},
         "TH 5S",
         "5S=0 TH=2"},
        {R"({"$class": "TrixIfHasLowerCard", "MaxValue": "Ten"})",
         {.hand = "2H 5H 9H JH"},
         "9H JH",
         "9H=2 JH=0"},
        {R"({"$class": "TrixIfHasTwoInSuit", "ValueToAdd": 4})", {.hand = "2S 9S JH"}, "9S JH", "9S=4 JH=0"},
        {R"({"$class": "TrixIfHasTwoInSuit", "ValueToAdd": 4})",
         {.hand = "9S JH", .team = true, .more = teammateDeclaredTwoOfSpades},
         "9S JH",
         "9S=4 JH=0"},
        {R"({"$class": "TrixIfHighestCard", "ValueToAdd": 6})",
         {.hand = "2S 9S JH QH"},
         "9S JH",
         "9S=6 JH=0"},
        {R"({"$class": "TrixIncreaseChancesBasedOnNumberOfSmallCards", "ValueToAdd": 2, "cardValue": "Five"})",
         {.hand = "2S 3S 9S 4H JH"},
         "9S JH",
         "9S=4 JH=2"},
        // Spades start at the three: touched; hearts start at the four: not.
        {R"({"$class": "TrixIncreaseChancesIfContainsLowCards", "ValueToAdd": 10, "Modifier": -1})",
         {.hand = "3S 9S 4H JH"},
         "9S JH",
         "9S=3 JH=0"},
        {R"({"$class": "TrixIncreaseJackBasedOnSmallestCard"})", {.hand = "4C JC 8H"}, "JC 8H", "8H=0 JC=7"},
        // The default 1 per card an opponent revealed; the teammate's own do not count.
        {R"({"$class": "TrixSabotageOponents"})",
         {.hand = "5S 9H 3D", .more = [](NodeTable& t) { t.Declared(1, "2H"), t.Declared(3, "2S"); }},
         "5S 9H 3D",
         "3D=0 5S=1 9H=1"},
        {R"({"$class": "TrixSabotageOponents"})",
         {.hand = "5S 9H 3D",
          .team = true,
          .more = [](NodeTable& t) { t.Declared(2, "2D"), t.Declared(3, "2S"); }},
         "5S 9H 3D",
         "3D=0 5S=1 9H=0"},
    };
    // None of these rows sets .trick, so Check passes on the default and the player is the one to
    // lead.
    for (const CardRuleCase& c : cases) Check(c);
}

}  // namespace
}  // namespace oudiro
