/*
 * Checks the parts beneath the Trix rules: a team's list of running totals, the split of seats
 * into teams, the turn order around the table and the shuffles of the base game. Players are
 * linked by hand and seeds are fixed, so each expectation can be worked out from the few lines
 * before it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "cards/LegacyPlayer.h"
#include "trix/rules/Game.h"
#include "trix/rules/TrixTeam.h"

namespace oudiro {
namespace {

TEST(TeamTest, RunningTotals) {
    Team t("Team 1");
    EXPECT_EQ(t.score, std::vector<int32_t>{0});
    t.AddToScore(30);
    t.AddToScore(-10);
    // Each entry is the total so far and not the single score: 0, then 0 + 30 = 30, then 30 - 10 =
    // 20. The starting zero counts as an entry, hence three scores.
    EXPECT_EQ(t.score, (std::vector<int32_t>{0, 30, 20}));
    EXPECT_EQ(t.GetLastScore(), 20);
    EXPECT_EQ(t.GetNumScores(), 3);
    EXPECT_EQ(t.GetScoreAtIndex(1), 30);
    EXPECT_EQ(t.GetScoreAtIndex(-1), -1);
    EXPECT_EQ(t.GetScoreAtIndex(t.GetNumScores()), -1);
    t.RemoveLastScore();
    EXPECT_EQ(t.GetLastScore(), 30);
    t.initScore();
    EXPECT_EQ(t.score, std::vector<int32_t>{0});
    t.RemoveLastScore();
    t.RemoveLastScore();  // an emptied list stays safe
    EXPECT_EQ(t.GetLastScore(), 0);
    // The starting zero is not put back: an emptied list counts as a total of 0, so adding 5
    // leaves the single entry 5.
    t.AddToScore(5);
    EXPECT_EQ(t.score, std::vector<int32_t>{5});
}

TEST(TeamTest, FromPlayersTakesTheSeatsOfOneTeamInListOrder) {
    // Sized once and never grown, so the pointers collected below stay valid.
    std::vector<LegacyPlayer> seats(4);
    std::vector<LegacyPlayer*> list;
    for (int i = 0; i < 4; ++i) {
        seats[static_cast<size_t>(i)].seatingIndex = i;
        list.push_back(&seats[static_cast<size_t>(i)]);
    }
    TrixTeam one = TrixTeam::FromPlayers("Team 1", list, 0);
    TrixTeam two = TrixTeam::FromPlayers("Team 2", list, 1);
    EXPECT_EQ(one.name, "Team 1");
    EXPECT_EQ(one.playersInTeam, (std::vector<LegacyPlayer*>{&seats[0], &seats[2]}));
    EXPECT_EQ(two.playersInTeam, (std::vector<LegacyPlayer*>{&seats[1], &seats[3]}));
    EXPECT_TRUE(one.IsPlayerInTeam(&seats[2]));
    EXPECT_FALSE(one.IsPlayerInTeam(&seats[3]));
}

TEST(GameTest, TurnRing) {
    Game game(0);
    EXPECT_TRUE(game.deck.cards.empty());
    EXPECT_EQ(game.deck.gameSeed, &game.gameSeedGenerator);
    EXPECT_FALSE(game.teams.has_value());
    // Neither a round starter nor an active player is set yet, so both calls throw.
    EXPECT_THROW(game.IsRoundEnded(), std::logic_error);
    EXPECT_THROW(game.GoToNextActivePlayer(), std::logic_error);

    std::vector<LegacyPlayer> seats(4);
    for (size_t i = 0; i < 4; ++i) seats[i].SetNext(&seats[(i + 1) % 4]);
    game.playerRoundStarter = &seats[2];
    game.playerActive = &seats[2];
    std::vector<bool> ended;
    for (int i = 0; i < 4; ++i) {
        // The round ends when the seat after the active one is the starter. Starting at seat 2 the
        // turn visits 2, 3, 0 and 1, and only seat 1 has seat 2 next.
        ended.push_back(game.IsRoundEnded());
        // No step after the last check, so the active player is still seat 1 below.
        if (i < 3) game.GoToNextActivePlayer();
    }
    EXPECT_EQ(ended, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(game.playerActive, &seats[1]);
    game.ResetActivePlayer();
    EXPECT_EQ(game.playerActive, nullptr);
}

TEST(GameTest, ShufflesDrawFromTheGamesGenerator) {
    Game game(0);
    game.deck.SetDeckType(Deck::Type::Standard, false);
    game.StartShuffle();
    EXPECT_EQ(game.gameSeedGenerator.Next(4), 1);  // the seed-0 dealer draw follows the first cut shuffle

    // Equal seeds give equal draws, so the decks can match only if RandomizeDeck does the work of
    // two Randomize calls.
    Game twice(3), once(3);
    for (Game* g : {&twice, &once}) g->deck.SetDeckType(Deck::Type::Standard, false);
    twice.RandomizeDeck();
    once.deck.Randomize();
    once.deck.Randomize();
    EXPECT_EQ(twice.deck.cards, once.deck.cards);
}

}  // namespace
}  // namespace oudiro
