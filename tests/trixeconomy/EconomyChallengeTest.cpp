/*
 * Checks that challenge conditions are read from JSON into the game's own types, and that they
 * count correctly over a real game played by four computer seats. Conditions are registered first,
 * then read, given a progress callback and attached to a game and a seat before StartGame. The
 * game's own events supply the expected round count and finishing places.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>

#include "../cloud/LogCapture.h"
#include "engine/HeadlessSession.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/rules/IControllerFactory.h"
#include "trix/rules/StubController.h"
#include "trix/rules/TrixGameResults.h"
#include "trix/rules/TrixPlayer.h"
#include "trixeconomy/TrixChallengeConditions.h"

namespace oudiro {
namespace {

// The static object registers the types before any test in this file runs; reading a condition by
// its type name depends on that.
struct RegisterConditions {
    RegisterConditions() { TrixChallengeCondition::RegisterTypes(); }
} registerConditions;

// Gives null both when nothing could be read and when the result is not one of the game's
// conditions.
std::shared_ptr<TrixChallengeCondition> Read(const char* json) {
    return std::dynamic_pointer_cast<TrixChallengeCondition>(
        ChallengeCondition::Read(CloudJson::parse(json)));
}

// The stand-in's challenges name the game's conditions, which read with their base fields.
TEST(EconomyChallengeConditionTest, TheFixtureChallengesReadIntoTheGamesConditions) {
    test::LogCapture log;
    std::ifstream in(std::string(OUDIRO_TEST_DIR) + "/../../data/backend/challenges.json");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<Challenge> challenges;
    RecordValue<std::vector<Challenge>>::Read(CloudJson::parse(text.str()), challenges);
    ASSERT_FALSE(challenges.empty());
    for (const auto& c : challenges)
        EXPECT_NE(dynamic_cast<TrixChallengeCondition*>(c.condition.get()), nullptr) << c.url;
    // A single logged line fails the test, so the fixture must read without complaint.
    EXPECT_TRUE(log.lines.empty()) << log.All();

    auto win =
        Read(R"({"conditionTypeName": "WinGame", "maximumProgress": 3, "challengeGroupName": "Wins"})");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->maximumProgress, 3);
    EXPECT_EQ(win->challengeGroupName, "Wins");
    EXPECT_EQ(win->Write()["conditionTypeName"], "WinGame");
    EXPECT_NE(dynamic_cast<PlayGameChallengeCondition*>(Read(R"({"conditionTypeName": "PlayGame"})").get()),
              nullptr);
}

// A whole game of four computer seats: every seat's "PlayGame" steps once, at the game's end (not
// at every deal), and only the winner's "WinGame" steps. Progress stops with the tracking.
TEST(EconomyChallengeConditionTest, ConditionsFollowTheDriversRoundsWhoeverPlays) {
    HeadlessSession session{1.0 / 60.0};
    StubControllerFactory factory;
    IControllerFactory::Set(&factory);
    TrixGameCore game(23, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    int rounds = 0;
    ScopedSubscription counting = game.OnRoundWillEnd().Add([&] { ++rounds; });
    // Filled by the game-end event. The places are copied out by seat because the results are only
    // a reference inside the callback.
    std::array<FinishPlace, 4> places{};
    ScopedSubscription ending = game.OnGameDidEnd().Add([&](const TrixGameResults& results) {
        for (int seat = 0; seat < 4; ++seat) places[seat] = results[game.Players()[seat]].finishPlace;
    });
    std::array<int, 4> wins{}, played{};
    std::vector<std::shared_ptr<TrixChallengeCondition>> conditions;
    for (int seat = 0; seat < 4; ++seat) {
        auto win = Read(R"({"conditionTypeName": "WinGame"})");
        auto play = Read(R"({"conditionTypeName": "PlayGame"})");
        // The seat is captured by value since the loop variable changes; the counters are captured
        // by reference.
        win->RegisterEvents([&wins, seat](ChallengeCondition&) { ++wins[seat]; });
        play->RegisterEvents([&played, seat](ChallengeCondition&) { ++played[seat]; });
        win->StartTracking(game, game.Players()[seat]);
        play->StartTracking(game, game.Players()[seat]);
        conditions.push_back(win);
        conditions.push_back(play);
    }
    game.StartGame();
    // The bound turns a game that never ends into a failed assertion instead of a hang.
    for (int i = 0; i < 3'000'000 && !game.IsGameOver(); ++i) session.engine.StepFrames(1);
    ASSERT_TRUE(game.IsGameOver());
    // With a single round, a condition that steps at every deal would also show 1, and the check
    // below could not tell the two apart.
    ASSERT_GT(rounds, 1);
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(played[seat], 1) << seat;
        // If seat 2 alone finishes first, wins must read 0, 0, 1, 0.
        EXPECT_EQ(wins[seat], places[seat] == FinishPlace::First ? 1 : 0) << seat;
    }

    // Untracked, a condition counts nothing more.
    conditions[1]->UnregisterEvents();
    // Index 1 is seat 0's "PlayGame", as each seat adds its win condition and then its play
    // condition.
    EXPECT_FALSE(conditions[1]->IsTracking());
    // The factory is a local of this test, so the global pointer to it is cleared before it goes.
    IControllerFactory::Set(nullptr);
}

}  // namespace
}  // namespace oudiro
