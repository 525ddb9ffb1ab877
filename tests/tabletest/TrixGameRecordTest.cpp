/*
 * Fixes the two written forms of a game record, JSON and text, from one small record built by
 * hand. The record pairs a redealt deal with a played one, so both the empty and the filled lists
 * are written.
 */
#include "tabletest/TrixGameRecord.h"

#include <gtest/gtest.h>

namespace oudiro {
namespace {

TrixGameRecord SmallRecord() {
    TrixGameRecord game;
    game.seed = -7;
    game.style = "classic";
    TrixDealRecord redealt;
    redealt.king = 1;
    redealt.contracts = {Domains::Queens};
    redealt.hands = {{{Card(CardRank::Num2, CardSuit::Hearts)},
                      {Card(CardRank::Queen, CardSuit::Spades)},
                      {Card(CardRank::Jack, CardSuit::Diamonds)},
                      {Card(CardRank::Ace, CardSuit::Clubs)}}};
    redealt.redealt = true;
    // Copies the king and hands of the redealt deal, then replaces what playing changes.
    TrixDealRecord played = redealt;
    played.redealt = false;
    played.contracts = {Domains::King, Domains::Eats};
    played.declares[0] = {{Declares::Nothing, -1}};
    // One seat may declare several times, in order; seats 1 and 3 keep empty lists.
    played.declares[2] = {{Declares::NormalK, -1}, {Declares::SuperSQ, 3}};
    played.plays = {{1, Card(CardRank::Queen, CardSuit::Spades)},
                    {2, Card(CardRank::Jack, CardSuit::Diamonds)}};
    played.tricks = {{1, 2}};
    played.scores = {0, 15, -75, 150};
    game.deals = {redealt, played};
    game.totals = {0, 15, -75, 150};
    game.places = {2, 3, 1, 4};
    return game;
}

TEST(TrixGameRecordTest, JsonIsOneLineInTheToolsFormat) {
    // A card is written as 16 times its suit plus its rank, with hearts 0, spades 1, diamonds 2
    // and clubs 3: the queen of spades is 16 + 10 = 26, the ace of clubs 48 + 12 = 60.
    // Declarations and plays become pairs, while tricks keep named keys.
    EXPECT_EQ(SmallRecord().ToJson(),
              R"({"seed":-7,"style":"classic","deals":[)"
              R"({"king":1,"contracts":["Queens"],"hands":[[0],[26],[41],[60]],"declares":[[],[],[],[]],)"
              R"("plays":[],"tricks":[],"scores":[0,0,0,0],"redealt":true},)"
              R"({"king":1,"contracts":["King","Eats"],"hands":[[0],[26],[41],[60]],)"
              R"("declares":[[[0,-1]],[],[[5,-1],[7,3]],[]],"plays":[[1,26],[2,41]],)"
              R"("tricks":[{"leader":1,"taker":2}],"scores":[0,15,-75,150],"redealt":false}],)"
              R"("totals":[0,15,-75,150],"places":[2,3,1,4]})");
}

TEST(TrixGameRecordTest, TextNamesEachDealsTotalsAndColour) {
    TrixGameRecord game = SmallRecord();
    // The rating is set directly, so these numbers need not follow from the one-card hands.
    game.deals[1].rating.runTotal = 20;
    game.deals[1].rating.rankTotal = 61;
    game.deals[1].rating.colour = DealRating::Colour::Orange;
    game.deals[1].rating.seatRuns[0] = {2, 0, 1, 3};
    const std::string text = game.ToText();
    // Only fragments are looked for, so the text between them is left open.
    EXPECT_NE(text.find("seed -7 deal 0 king 1 [Queens] redealt"), std::string::npos) << text;
    EXPECT_NE(text.find("deal 1 king 1 [King Eats] | runs (2 0 1 3) (0 0 0 0)"), std::string::npos) << text;
    EXPECT_NE(text.find("| 20 61 orange\n"), std::string::npos) << text;
    EXPECT_NE(text.find("seed -7 totals 0 15 -75 150 places 2 3 1 4\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace oudiro
