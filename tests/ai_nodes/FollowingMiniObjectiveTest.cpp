/*
 * Applies one card rule at a time to a described situation and compares the chance it gives to
 * each candidate card. A row holds the rule as JSON, the situation (hand, trick, contracts, team
 * play and extra setup), the candidates, and the expected chances as text. The helpers from
 * NodeTable.h turn a row into that result text, so the whole test is one table and one loop. Rows
 * for the same rule usually differ in a single detail, such as one more card on the floor or
 * another contract, to show which condition switches the effect on.
 */
#include <gtest/gtest.h>

#include "NodeTable.h"

namespace oudiro {
namespace {

using nodetest::CardRuleCase;
using nodetest::ChancesAfter;
using nodetest::Describe;
using nodetest::NodeTable;

// Contracts for rows whose rule depends on them. With 8S QS AS 2C 3C in hand after 5S 6S 7S, the
// pressure rule gives the ace 9 under this list, while the same row without contracts leaves all
// three spades at 0.
const std::vector<Domains> King = {Domains::King};
// Under this contract the queens are the danger cards, and rules treat them apart from other cards
// of similar height. As ender with QH AH 2H 3S, the queen drops by 30 while the ace gains 7. A
// middle player over the Nine limit loses 4 on a ten but nothing on the queen of spades, and the
// rule for an ender who will eat leaves QS at 0 although she is not on its forbidden list.
const std::vector<Domains> Queens = {Domains::Queens};

// Many scores follow start + modifier x (value - 2), so a two gets the bare start: with 10 and 1
// the ace gets 10 + 12 = 22, the jack 19 and the king 21. Others multiply the face value itself,
// as in 2 x 9 = 18. Limits differ too: a void risk of 27 fails a threshold of 27, so that rule
// needs a risk strictly below it. The average of QH KH is 12.5, which passes a threshold of 5 but
// not one of 13.
TEST(FollowingMiniObjectives, EffectTable) {
    const CardRuleCase cases[] = {
        // The jack of hearts takes the trick so far.
        {R"({"$class": "AvoidEating", "TrueValueHighestCard": 5})", {.hand = "3H 8H QH", .trick = "JH"}, "3H 8H QH",
         "3H=0 8H=5 QH=0"},
        {R"({"$class": "AvoidEating", "TrueValueHighestCard": 5})", {.hand = "QH KH", .trick = "JH"}, "QH KH",
         "QH=0 KH=0"},
        {R"({"$class": "AvoidEating", "TrueValueHighestCard": 5})", {.hand = "3H 8H"}, "3H 8H", "3H=0 8H=0"},
        {R"({"$class": "AvoidEatingIfAverageIsGreaterThanMiniObjective", "ValueToAddToEatingCards": 4,
            "AverageThreshhold": 5, "EffectiveAfterNumberOfRounds": 1})", {.hand = "QH KH", .trick = "JH"}, "QH KH",
         "QH=4 KH=0"},
        {R"({"$class": "AvoidEatingIfAverageIsGreaterThanMiniObjective", "ValueToAddToEatingCards": 4,
            "AverageThreshhold": 5, "EffectiveAfterNumberOfRounds": 1})", {.hand = "3H 8H QH", .trick = "JH"},
         "3H 8H QH", "3H=0 8H=4 QH=0"},
        {R"({"$class": "AvoidEatingIfAverageIsGreaterThanMiniObjective", "ValueToAddToEatingCards": 4,
            "AverageThreshhold": 5, "EffectiveAfterNumberOfRounds": 2})", {.hand = "QH KH", .trick = "JH"}, "QH KH",
         "QH=0 KH=0"},
        {R"({"$class": "AvoidEatingIfAverageIsGreaterThanMiniObjective", "ValueToAddToEatingCards": 4,
            "AverageThreshhold": 13, "EffectiveAfterNumberOfRounds": 1})", {.hand = "QH KH", .trick = "JH"}, "QH KH",
         "QH=0 KH=0"},
        {R"({"$class": "EmptySuitMiniObjective", "StartValue": 10, "Multiplier": 1})", {.hand = "2S AS", .trick = "5H"},
         "2S AS", "2S=10 AS=22"},
        {R"({"$class": "EmptySuitMiniObjective", "StartValue": 10, "Multiplier": 1})", {.hand = "2H", .trick = "5H"},
         "2H", "2H=0"},
        {R"({"$class": "IfCanEatAndHasDangerCards", "DecreaseDangerBy": 30, "IncreaseOtherBy": 7})",
         {.hand = "QH AH 2H 3S", .trick = "5H 6H 7H", .contracts = Queens}, "QH AH 2H", "2H=0 QH=-30 AH=7"},
        {R"({"$class": "IfCanEatAndHasDangerCards", "DecreaseDangerBy": 30, "IncreaseOtherBy": 7})",
         {.hand = "QH AH 2H", .trick = "5H 6H 7H", .contracts = Queens}, "QH AH 2H", "2H=0 QH=-30 AH=0"},
        {R"({"$class": "IfCanEatAndHasDangerCards", "DecreaseDangerBy": 30, "IncreaseOtherBy": 7})",
         {.hand = "QH AH 2H 3S", .trick = "5H 6H", .contracts = Queens}, "QH AH 2H", "2H=0 QH=0 AH=0"},
        {R"({"$class": "IfContainsCardAndGroundContainsCardMiniObjective", "cardsToPlay": ["Queen of Hearts"],
            "groundCards": ["King of Hearts"], "ValueToAdd": 40})", {.hand = "QH 2H 3S", .trick = "KH"}, "QH 2H",
         "2H=0 QH=40"},
        {R"({"$class": "IfContainsCardAndGroundContainsCardMiniObjective", "cardsToPlay": ["Queen of Hearts"],
            "groundCards": ["King of Spades"], "ValueToAdd": 40})", {.hand = "QH 2H 3S", .trick = "KH"}, "QH 2H",
         "2H=0 QH=0"},
        // Of the held cards the one whose suit has the fewest candidates.
        {R"({"$class": "IfContainsCardAndGroundContainsCardMiniObjective",
            "cardsToPlay": ["Queen of Spades", "Queen of Hearts"], "groundCards": ["King of Hearts"], "ValueToAdd": 40})",
         {.hand = "QS 2S 3S QH", .trick = "KH"}, "QS 2S 3S QH", "2S=0 3S=0 QS=0 QH=40"},
        // Team game: the teammate (seat 2) holds the full trick, a risk of 100: -trunc(100 / 65 x 40) = -61, then +40.
        {R"({"$class": "IfContainsCardAndGroundContainsCardMiniObjective", "cardsToPlay": ["Queen of Hearts"],
            "groundCards": ["King of Hearts"], "ValueToAdd": 40})",
         {.hand = "QH 2H 3S", .trick = "5H KH 6H", .team = true}, "QH 2H", "2H=0 QH=-21"},
        // The teammate has played and does not hold the trick: a risk of 0.
        {R"({"$class": "IfContainsCardAndGroundContainsCardMiniObjective", "cardsToPlay": ["Queen of Hearts"],
            "groundCards": ["King of Hearts"], "ValueToAdd": 40})",
         {.hand = "QH 2H 3S", .trick = "KH 5H", .team = true}, "QH 2H", "2H=0 QH=40"},
        {R"({"$class": "IfCurrentSuitEmptyAddValueToSpecificSuitAndHighCards", "startValue": 1, "modifier": 1,
            "suit": "Spades", "valueToAddToSuitCards": 10})", {.hand = "2S 3D", .trick = "5H"}, "2S 3D", "2S=11 3D=2"},
        // The queen of spades lies on the floor: a nine that does not win gains 2 x 9, the king 3 x 13.
        {R"({"$class": "IfDangerCardOnGroundIncreaseChanceToNonEatingCards", "AddToEatingCards": 3,
            "AddToNonEatingCards": 2})", {.hand = "9S KS", .trick = "TS QS", .contracts = Queens}, "9S KS",
         "9S=18 KS=39"},
        {R"({"$class": "IfDangerCardOnGroundIncreaseChanceToNonEatingCards", "AddToEatingCards": 3,
            "AddToNonEatingCards": 2})", {.hand = "9S KS", .trick = "TS JS", .contracts = Queens}, "9S KS",
         "9S=0 KS=0"},
        // Of the held danger cards (queens of diamonds and spades) the one of the shortest suit.
        {R"({"$class": "IfDoesntHaveSuitAndHasSpecificCardsMiniObjective", "ValueToAdd": 25})",
         {.hand = "QS 2S 3S QD 2C", .trick = "5H", .contracts = Queens}, "QS 2S 3S QD 2C",
         "2S=0 2C=0 3S=0 QS=0 QD=25"},
        {R"({"$class": "IfDoesntHaveSuitAndHasSpecificCardsMiniObjective", "ValueToAdd": 25})",
         {.hand = "2S 3S", .trick = "5H", .contracts = Queens}, "2S 3S", "2S=0 3S=0"},
        // The lone ace: AddToDirtySuit + 10 x 12 in the first pass, 1 + 2 x 12 in the third.
        {R"({"$class": "IfEmptySuitAndCanFreeCardsMiniObjective", "AddToDirtySuit": 5, "LowSuitStartValue": 100,
            "LowSuitModifier": 0, "NormalStartValue": 1, "NormalModifier": 2})", {.hand = "AS 2D 3D", .trick = "5H"},
         "AS 2D 3D", "2D=101 3D=103 AS=150"},
        {R"({"$class": "IfEnderAndCanEatToPressureSuit", "ValueToAdd": 9, "pressureSuit": "Clubs",
            "pressureSuitLimit": "Ten", "pressureSuitCount": 1, "cardLimit": "Queen"})",
         {.hand = "8S QS AS 2C 3C", .trick = "5S 6S 7S", .contracts = King}, "8S QS AS", "8S=0 QS=9 AS=0"},
        // The default cardLimit is the ace.
        {R"({"$class": "IfEnderAndCanEatToPressureSuit", "ValueToAdd": 9, "pressureSuit": "Clubs",
            "pressureSuitLimit": "Ten", "pressureSuitCount": 1})",
         {.hand = "8S QS AS 2C 3C", .trick = "5S 6S 7S", .contracts = King}, "8S QS AS", "8S=0 QS=0 AS=9"},
        {R"({"$class": "IfEnderAndCanEatToPressureSuit", "ValueToAdd": 9, "pressureSuit": "Clubs",
            "pressureSuitLimit": "Ten", "pressureSuitCount": 1})",
         {.hand = "8S QS AS 2C", .trick = "5S 6S 7S", .contracts = King}, "8S QS AS", "8S=0 QS=0 AS=0"},
        {R"({"$class": "IfEnderAndCanEatToPressureSuit", "ValueToAdd": 9, "pressureSuit": "Clubs",
            "pressureSuitLimit": "Ten", "pressureSuitCount": 1})",
         {.hand = "8S QS AS 2C TC", .trick = "5S 6S 7S", .contracts = King}, "8S QS AS", "8S=0 QS=0 AS=0"},
        {R"({"$class": "IfEnderAndCanEatToPressureSuit", "ValueToAdd": 9, "pressureSuit": "Clubs",
            "pressureSuitLimit": "Ten", "pressureSuitCount": 1})",
         {.hand = "8S QS AS 2C 3C", .trick = "5S 6S 7S"}, "8S QS AS", "8S=0 QS=0 AS=0"},
        {R"({"$class": "IfEnderAndFloorHasDangerSuitAvoidElseEat", "startValueToAvoid": 1, "modifierAvoid": 1,
            "startValuetoEat": 100, "modifierEat": -1, "suit": "Hearts"})", {.hand = "3S KS", .trick = "5S 9S 2S"},
         "3S KS", "3S=99 KS=89"},
        // A heart on the floor: stay under the nine.
        {R"({"$class": "IfEnderAndFloorHasDangerSuitAvoidElseEat", "startValueToAvoid": 1, "modifierAvoid": 1,
            "startValuetoEat": 100, "modifierEat": -1, "suit": "Hearts"})", {.hand = "3S KS", .trick = "5S 9S 2H"},
         "3S KS", "3S=2 KS=0"},
        {R"({"$class": "IfEnderAndWillEat", "TrueValue": 6, "ForbiddenCards": ["Ace of Spades"]})",
         {.hand = "9S KS AS", .trick = "5S 6S 7S"}, "9S KS AS", "9S=0 KS=6 AS=0"},
        {R"({"$class": "IfEnderAndWillEat", "TrueValue": 6, "ForbiddenCards": []})",
         {.hand = "2S KS", .trick = "5S 6S 7S"}, "2S KS", "2S=0 KS=0"},
        {R"({"$class": "IfEnderAndWillEat", "activeSuit": "Hearts", "TrueValue": 6})",
         {.hand = "9S KS", .trick = "5S 6S 7S"}, "9S KS", "9S=0 KS=0"},
        {R"({"$class": "IfEnderAndWillEat", "TrueValue": 6, "ForbiddenCards": ["Ace of Spades"]})",
         {.hand = "QS AS", .trick = "5S 6S 7S", .contracts = Queens}, "QS AS", "QS=0 AS=0"},
        // Both flags off: any position, a starter's included.
        {R"({"$class": "IfEnderAndShouldFreeACard", "cardsToFree": ["Queen of Spades"], "ExceptCards": [],
            "ChanceToAdd": 15})", {.hand = "QS 2H"}, "QS 2H", "2H=0 QS=15"},
        {R"({"$class": "IfEnderAndShouldFreeACard", "cardsToFree": ["Queen of Spades"], "ChanceToAdd": 15,
            "Ender": true})", {.hand = "QS 2H"}, "QS 2H", "2H=0 QS=0"},
        {R"({"$class": "IfEnderAndShouldFreeACard", "cardsToFree": ["Queen of Spades"], "ChanceToAdd": 15,
            "Ender": true})", {.hand = "QS 2H", .trick = "5D 6D 7D"}, "QS 2H", "2H=0 QS=15"},
        {R"({"$class": "IfEnderAndShouldFreeACard", "cardsToFree": ["Queen of Spades"], "ChanceToAdd": 15,
            "Mid": true})", {.hand = "QS 2H", .trick = "5D"}, "QS 2H", "2H=0 QS=15"},
        {R"({"$class": "IfEnderAndShouldFreeACard", "cardsToFree": ["Queen of Spades"], "ChanceToAdd": 15,
            "Mid": true})", {.hand = "QS 2H", .trick = "5D 6D 7D"}, "QS 2H", "2H=0 QS=0"},
        {R"({"$class": "IfEnderAndShouldFreeACard", "cardsToFree": ["Queen of Spades"], "ChanceToAdd": 15,
            "Ender": true, "Mid": true})", {.hand = "QS 2H", .trick = "5D"}, "QS 2H", "2H=0 QS=15"},
        // The dealt hand held an excepted card, or a danger card lies on the floor.
        {R"({"$class": "IfEnderAndShouldFreeACard", "cardsToFree": ["Queen of Spades"],
            "ExceptCards": ["Ace of Hearts"], "ChanceToAdd": 15})", {.hand = "QS 2H AH"}, "QS 2H", "2H=0 QS=0"},
        {R"({"$class": "IfEnderAndShouldFreeACard", "cardsToFree": ["Queen of Spades"], "ChanceToAdd": 15})",
         {.hand = "QS 2S", .trick = "QH", .contracts = Queens}, "QS 2S", "2S=0 QS=0"},
        {R"({"$class": "IfHasSuitPlayLessThanHighestCardMiniObjective", "testingSuit": "Spades", "ValueToAdd": 2})",
         {.hand = "3S 9S QS", .trick = "5S JS 2S"}, "3S 9S QS", "3S=6 9S=18 QS=0"},
        {R"({"$class": "IfHasSuitPlayLessThanHighestCardMiniObjective", "testingSuit": "Spades", "ValueToAdd": 2})",
         {.hand = "QS KS", .trick = "5S JS 2S"}, "QS KS", "QS=2 KS=0"},
        {R"({"$class": "IfHasSuitPlayLessThanHighestCardMiniObjective", "testingSuit": "Spades", "ValueToAdd": 2})",
         {.hand = "3S 9S QS", .trick = "5S JS"}, "3S 9S QS", "3S=0 9S=0 QS=0"},
        // More high cards than low: up to the ace that takes the trick, above the jack limit of Queens.
        {R"({"$class": "IfMidAndHasSuitMiniObjective", "StartValue": 10, "Modifier": 1, "DangerValue": 1})",
         {.hand = "KS JS", .trick = "AS", .contracts = Queens}, "KS JS", "JS=19 KS=21"},
        {R"({"$class": "IfMidAndHasSuitMiniObjective", "StartValue": 10, "Modifier": 1, "DangerValue": 1})",
         {.hand = "KS JS", .trick = "5S", .contracts = Queens}, "KS JS", "JS=19 KS=0"},
        // As many high as low: three voids seldom played make the score negative.
        {R"({"$class": "IfMidAndHasSuitMiniObjective", "StartValue": 10, "Modifier": 1, "DangerValue": 1})",
         {.hand = "2S KS", .trick = "5S", .contracts = Queens}, "2S KS", "2S=10 KS=0"},
        {R"({"$class": "IfMidAndHasSuitMiniObjective", "StartValue": 10, "Modifier": 1, "DangerValue": 1})",
         {.hand = "2S KS 8D 9D 8C 9C 8H 9H", .trick = "5S", .contracts = Queens}, "2S KS", "2S=0 KS=0"},
        {R"({"$class": "IfMidAndHasSuitMiniObjective", "StartValue": 10, "Modifier": 1, "DangerValue": 1})",
         {.hand = "2S 3S KS", .trick = "5S", .contracts = Queens}, "2S 3S KS", "2S=0 3S=0 KS=0"},
        {R"({"$class": "IfMidPlayLessThanMiniObjective", "testSuit": "Spades", "cardLimit": "Nine", "ValueToAdd": -4})",
         {.hand = "8S TS", .trick = "5S"}, "8S TS", "8S=0 TS=-4"},
        {R"({"$class": "IfMidPlayLessThanMiniObjective", "testSuit": "Spades", "cardLimit": "Nine", "ValueToAdd": -4})",
         {.hand = "8S QS", .trick = "5S", .contracts = Queens}, "8S QS", "8S=0 QS=0"},
        {R"({"$class": "IfNotComfortableSuitEatToChangeSuitMiniObjective", "testSuit": "Spades", "ValueToAdd": 11})",
         {.hand = "2S KS", .trick = "5S 6S 7S", .contracts = Queens}, "2S KS", "2S=0 KS=11"},
        {R"({"$class": "IfNotComfortableSuitEatToChangeSuitMiniObjective", "testSuit": "Spades", "ValueToAdd": 11})",
         {.hand = "2S 3S 4S 5S KS", .trick = "6S 7S 8S", .contracts = Queens}, "2S 3S 4S 5S KS",
         "2S=0 3S=0 4S=0 5S=0 KS=0"},
        // Ten spades out and nobody known void: a void risk of 27.
        {R"({"$class": "IfNotRiskySuitAndHasHighCardsMiniObjective", "RiskThreshhold": 50, "StartValue": 5,
            "Modifier": 1, "DangerSuit": ["Hearts"]})", {.hand = "2S 9S", .trick = "5S"}, "2S 9S", "2S=5 9S=12"},
        {R"({"$class": "IfNotRiskySuitAndHasHighCardsMiniObjective", "RiskThreshhold": 27, "StartValue": 5,
            "Modifier": 1})", {.hand = "2S 9S", .trick = "5S"}, "2S 9S", "2S=0 9S=0"},
        {R"({"$class": "IfNotRiskySuitAndHasHighCardsMiniObjective", "RiskThreshhold": 50, "StartValue": 5,
            "Modifier": 1, "DangerSuit": ["Spades"]})", {.hand = "2S 9S", .trick = "5S"}, "2S 9S", "2S=0 9S=0"},
        {R"({"$class": "IfSafeFromDeclaresMiniObjective", "startValue": 3, "modifier": 0})",
         {.hand = "2S 9S", .trick = "5S"}, "2S 9S", "2S=3 9S=3"},
        // Seat 3 revealed a spade and has not played to this trick yet.
        {R"({"$class": "IfSafeFromDeclaresMiniObjective", "startValue": 3, "modifier": 0})",
         {.hand = "2S 9S", .trick = "5S", .more = [](NodeTable& t) { t.Declared(3, "3S"); }}, "2S 9S", "2S=0 9S=0"},
        // A lone six is left alone, a lone seven gains.
        {R"({"$class": "IfSuitIsEmptyAndHasDirtySuit", "TrueValueDirty": 8})", {.hand = "6S 7D 2C 3C", .trick = "5H"},
         "6S 7D 2C 3C", "2C=0 3C=0 6S=0 7D=8"},
    };
    // The result lists the candidates by rising value whatever their order in the row, so "QH AH
    // 2H" is expected as "2H QH AH". Cards a rule should leave alone are written out with 0, which
    // makes an unwanted change to any of them fail the row as well. In the first row 8H gets the 5
    // because it is the highest heart under the jack, while 3H and QH must stay at 0. Describe is
    // evaluated only for a row that fails.
    for (const CardRuleCase& c : cases) EXPECT_EQ(ChancesAfter(c, c.situation.trick), c.expected) << Describe(c);
}

}  // namespace
}  // namespace oudiro
