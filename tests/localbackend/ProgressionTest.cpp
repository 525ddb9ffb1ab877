/*
 * Tests what a player gains over time: leaderboards, ranks, challenges, mission sets and the paid
 * mini game. Matches and progress are reported with AdminToken, the player's own token chooses and
 * collects, and the tests then compare coin and gem totals. Many steps are sent twice, because a
 * reward has to be paid once however often it is asked for. Day limits and daily boards are tested
 * by adding to b.now, which counts milliseconds. One test runs on an edited copy of the fixtures,
 * so the shared ones stay as they are.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "BackendTestClient.h"

namespace oudiro::localbackend::test {
namespace {

// Two matches fill the boards first: board-c wins both, board-a comes second in the first and sits
// out the second. The reads that follow depend on those results.
TEST(LocalBackendProgression, LeaderboardsSeasonsLevelsChallengesAndMiniGame) {
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    int64_t a = 0, c = 0;
    std::string tokenA = b.NewPlayer("board-a", &a);
    std::string tokenC = b.NewPlayer("board-c", &c);
    Json start{{"user_ids", {a, c}}, {"venue", "/api/trix/venue/1/"}, {"seed", 7}};
    ASSERT_EQ(b.Post("api/trix/start-game/.json", start, AdminToken).json()["status"], "OK");
    Json results = Json::array({{{"user_id", a}, {"finish_position", 2}, {"score_change", 10}},
                                {{"user_id", c}, {"finish_position", 1}, {"score_change", 30}}});
    ASSERT_EQ(
        b.Post("api/trix/end-game/.json",
               {{"venue", "/api/trix/venue/1/"}, {"seed", 7}, {"match_result", results.dump()}}, AdminToken)
            .json()["status"],
        "OK");

    // A rank score past the next rank's threshold raises the rank level.
    ASSERT_EQ(b.Post("api/trix/start-game/.json",
                     {{"user_ids", {c}}, {"venue", "/api/trix/venue/3/"}, {"seed", 8}}, AdminToken)
                  .json()["status"],
              "OK");
    // This adds 80 to the 30 from the first match, and the sum of 110 puts board-c at rank level
    // 2.
    Json more = Json::array({{{"user_id", c}, {"finish_position", 1}, {"score_change", 80}}});
    b.Post("api/trix/end-game/.json",
           {{"venue", "/api/trix/venue/3/"}, {"seed", 8}, {"match_result", more.dump()}}, AdminToken);
    EXPECT_EQ(b.Profile(c, tokenC)["rank_info"]["rank_level"], 2);

    Reply daily = b.Get("api/trix/trixleaderboard/top-score/.json?venue=1&days=1", tokenA);
    ASSERT_EQ(daily.status, 200);
    ASSERT_EQ(daily.json().size(), 2u);
    EXPECT_EQ(daily.json()[0]["id"], c);
    // The board's score is neither the rank score of 30 nor 110: first place at this venue counts
    // 300, and the match at venue 3 stays out because the query asks for venue 1.
    EXPECT_EQ(daily.json()[0]["score"], 300);
    EXPECT_EQ(daily.json()[0]["rank"], 1);
    // Two days on, the one-day board has lost both players. The friends and season boards below
    // are asked without a day range and still have rows.
    b.now += 2 * 86400000LL;
    EXPECT_EQ(b.Get("api/trix/trixleaderboard/top-score/.json?venue=1&days=1", tokenA).json().size(), 0u);
    // board-a has no friends in this test, yet the board has one row.
    EXPECT_EQ(b.Get("api/trix/trixleaderboard/friends/.json?venue=1", tokenA).json()["count"], 1);
    Reply season = b.Get("api/trix/trixseasonleaderboard/top-score/.json?season_id=1", tokenA);
    EXPECT_EQ(season.json()[0]["id"], c);

    EXPECT_EQ(b.Get("api/trix/season/.json", tokenA).json()["count"], 1);
    EXPECT_EQ(b.Get("api/trix/season/1.json", tokenA).json()["name"], "Season 1");
    EXPECT_EQ(b.Get("api/trix/rank/.json", tokenA).json()["results"][0]["version"], 1);
    Reply levels = b.Get("api/trix/level/.json?page_size=1000", tokenA);
    EXPECT_EQ(levels.json()["results"][1]["min_xp"], 250);

    Reply challenges = b.Get("api/trix/challenge/.json?page_size=1000&version=2", tokenA);
    std::string challenge = challenges.json()["results"][0]["url"];
    // The challenge URL comes from the list, and the two bodies differ in the user alone, so the
    // 403 for the second one can be traced to whose account it names.
    Json mine{{"user", b.Url("api/account/user/" + std::to_string(a) + "/")},
              {"challenge", challenge},
              {"progress", 0}};
    Json theirs{{"user", b.Url("api/account/user/" + std::to_string(c) + "/")},
                {"challenge", challenge},
                {"progress", 0}};
    EXPECT_EQ(b.Post("api/trix/trixchallenge/.json", theirs, tokenA).status, 403);
    Reply taken = b.Post("api/trix/trixchallenge/.json", mine, tokenA);
    ASSERT_EQ(taken.status, 201);
    std::string taken_url = taken.json()["url"];
    // The maximum is 1, so a progress of 9 is accepted and stored as 1 rather than refused.
    EXPECT_EQ(b.Send("PATCH", taken_url.substr(b.Url("").size()) + ".json", {{"progress", 9}}, tokenA)
                  .json()["progress"],
              1)
        << "progress stops at the challenge's maximum";
    // Another player's token cannot set the progress back to 0.
    EXPECT_EQ(b.Send("PATCH", taken_url.substr(b.Url("").size()) + ".json", {{"progress", 0}}, tokenC).status,
              403);
    EXPECT_EQ(b.Get("api/trix/trixchallenge/.json?username=board-a&page_size=1000", tokenA).json()["count"],
              1);

    // The mini game: paid at the start, its reward paid once at the end.
    Json play{{"mini_game", "api/trix/minigame/1/"},
              {"seed", 5},
              {"user", "/api/account/user/" + std::to_string(a) + "/"}};
    EXPECT_EQ(b.Get("api/trix/minigame/1/.json", tokenA).json()["cost_in_coins"], 100);
    // The match has already changed this balance, so the test remembers it and checks the
    // difference instead of a fixed total.
    int64_t before = b.Coins(a);
    EXPECT_EQ(b.Post("api/trix/start-mini-game/.json", play, tokenA).status, 201);
    // The ending repeats the game, seed and user of the start, which ties it to the play that was
    // paid for, and adds the names of the rewards.
    Json end = play;
    end["coinreward"] = "coin_reward_2";
    end["xpreward"] = "xp_reward_none";
    EXPECT_EQ(b.Post("api/trix/end-mini-game/.json", end, tokenA).status, 201);
    b.now += 10000;
    EXPECT_EQ(b.Post("api/trix/end-mini-game/.json", end, tokenA).status, 400);
    // The play costs 100 and coin_reward_2 pays 300, a gain of 200; a second payment would make it
    // 500.
    EXPECT_EQ(b.Coins(a), before - 100 + 300);
}

// Takes one set through its whole course: offered, selected, each mission finished and collected,
// the set collected, and a new offer bought. Coins end at 1450 and gems at 4.
TEST(LocalBackendProgression, MissionSets) {
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    int64_t me = 0;
    std::string token = b.NewPlayer("set-player", &me);
    Reply offered = b.Get("api/trix/userset/available/.json", token);
    ASSERT_EQ(offered.status, 200);
    ASSERT_EQ(offered.json().size(), 2u);
    int64_t daily = offered.json()[0]["id"];
    // An offer is not yet a choice: the current list stays empty until a set is selected.
    EXPECT_EQ(b.Get("api/trix/userset/current/" + std::to_string(me) + "/.json", token).json().size(), 0u);
    Reply selected = b.Post("api/trix/userset/select/.json", {{"id", daily}}, token);
    ASSERT_EQ(selected.status, 200) << selected.body;
    Json set = selected.json()[0];
    // The two missions take different ways to completion: the first through reported progress, the
    // second by being skipped for a gem.
    int64_t win = set["missions"][0]["id"], cards = set["missions"][1]["id"];

    EXPECT_EQ(b.Post("api/trix/collect-mission-rewards/.json", {{"user_mission_id", win}}, token).status,
              400);
    // Only the administrators report progress: a player reporting its own would collect unplayed.
    Json progress{{"user_id", me}, {"user_mission_id", win}, {"current_progress_increment", 3}};
    EXPECT_EQ(b.Post("api/trix/mission-progress/.json", progress, token).status, 403);
    // Collecting is tried again after the refused report, which shows that the 403 also left the
    // progress untouched.
    EXPECT_EQ(b.Post("api/trix/collect-mission-rewards/.json", {{"user_mission_id", win}}, token).status,
              400);
    EXPECT_EQ(b.Post("api/trix/mission-progress/.json", progress, AdminToken).status, 200);
    EXPECT_EQ(b.Post("api/trix/collect-mission-rewards/.json", {{"user_mission_id", win}}, token).status,
              200);
    b.now += 10000;
    // The reward of 100 was paid by the call before, so a later repeat is refused and the total
    // stays at 1000 + 100 = 1100.
    EXPECT_EQ(b.Post("api/trix/collect-mission-rewards/.json", {{"user_mission_id", win}}, token).status,
              400);
    EXPECT_EQ(b.Coins(me), 1100);
    // The second mission is still open, so the set's own reward cannot be had yet; the same call
    // succeeds further down.
    EXPECT_EQ(b.Post("api/trix/collect-set-rewards/.json", {{"user_set_id", daily}}, token).status, 400);
    // Skipping costs one gem, 10 - 1 = 9, and makes the mission collectable like one that was
    // played.
    EXPECT_EQ(b.Post("api/trix/skip-mission/.json", {{"user_mission_id", cards}}, token).status, 200);
    EXPECT_EQ(b.Gems(me), 9);
    EXPECT_EQ(b.Post("api/trix/collect-mission-rewards/.json", {{"user_mission_id", cards}}, token).status,
              200);
    EXPECT_EQ(b.Post("api/trix/collect-set-rewards/.json", {{"user_set_id", daily}}, token).status, 200);
    // The 50 is the second mission's reward and the 300 the set's own, on top of the 1100: 1450.
    EXPECT_EQ(b.Coins(me), 1100 + 50 + 300);
    // With the set done, new sets are offered again; a fresh offer costs the regeneration gems.
    EXPECT_EQ(b.Get("api/trix/userset/available/.json", token).json().size(), 2u);
    EXPECT_EQ(b.Post("api/trix/userset/regenerate/.json", Json::object(), token).status, 200);
    // A new offer costs 5 gems: 9 - 5 = 4. The next attempt finds just 4, so it is refused and
    // takes nothing.
    EXPECT_EQ(b.Gems(me), 4);
    b.now += 10000;
    EXPECT_EQ(b.Post("api/trix/userset/regenerate/.json", Json::object(), token).status, 400);
    EXPECT_EQ(b.Gems(me), 4);
}

// The game server's match results move the current set's missions that count games or wins: a
// game finished in any place counts, a win only in the first, a table left counts nothing, a result
// posted twice once, and progress stops at the mission's maximum.
TEST(LocalBackendProgression, MissionSetsCountTheGamesTheServerReports) {
    // mkdtemp replaces the X characters in place and creates the folder, so the pattern has to be
    // a string that can be written to.
    std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-counted-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    std::filesystem::copy(FixturesDir(), folder, std::filesystem::copy_options::recursive);
    Json sets = Json::parse(std::ifstream(folder / "mission_sets.json"));
    // The second mission is changed to count finished games with a maximum of 2. The first keeps
    // counting wins, which the check of its description below confirms.
    sets[0]["missions"][1]["counts"] = "games";
    sets[0]["missions"][1]["max_progress"] = 2;
    // The stream is a temporary, closed at the end of this statement. The file is therefore fully
    // written before the backend is started on the folder.
    std::ofstream(folder / "mission_sets.json") << sets.dump(1);
    // The callback points the backend at the edited copy before it starts; the other two arguments
    // are given just to reach it.
    TestBackend b{":memory:", 64 * 1024, [&](BackendOptions& o) { o.fixturesDir = folder.string(); }};
    ASSERT_TRUE(b.started) << b.error;
    int64_t me = 0, other = 0;
    std::string token = b.NewPlayer("counted", &me);
    b.NewPlayer("uncounted", &other);
    Reply selected =
        b.Post("api/trix/userset/select/.json",
               {{"id", b.Get("api/trix/userset/available/.json", token).json()[0]["id"]}}, token);
    ASSERT_EQ(selected.status, 200) << selected.body;
    ASSERT_EQ(selected.json()[0]["missions"][0]["description"], "Win a game");
    // Returns the progress of both missions as a pair, wins first and games second, so that one
    // comparison covers both.
    const auto progress = [&] {
        Json set = b.Get("api/trix/userset/current/" + std::to_string(me) + "/.json", token).json()[0];
        return std::pair(set["missions"][0]["current_progress"].get<int>(),
                         set["missions"][1]["current_progress"].get<int>());
    };
    // Posts a result for the seed and hands back its status word. With start set to false no new
    // match is opened, which is how a repeated result is made.
    const auto end = [&](int64_t seed, int place, bool start) {
        if (start) {
            EXPECT_EQ(b.Post("api/trix/start-game/.json",
                             {{"user_ids", {me, other}}, {"venue", "/api/trix/venue/1/"}, {"seed", seed}},
                             AdminToken)
                          .json()["status"],
                      "OK");
        }
        // The other player gets the place left over: second when this player wins, otherwise
        // first.
        Json results = Json::array({{{"user_id", me}, {"finish_position", place}},
                                    {{"user_id", other}, {"finish_position", place == 1 ? 2 : 1}}});
        return b
            .Post("api/trix/end-game/.json",
                  {{"venue", "/api/trix/venue/1/"}, {"seed", seed}, {"match_result", results.dump()}},
                  AdminToken)
            .json()["status"];
    };
    // The cases run in order on one backend, and each expected pair is the running total after its
    // step, not the change made by it. Moving or adding a case changes the pairs after it.
    struct Case {
        const char* what;
        std::function<void()> report;
        std::pair<int, int> winsAndGames;
    } cases[] = {
        {"second place", [&] { EXPECT_EQ(end(1, 2, true), "OK"); }, {0, 1}},
        {"the same result again", [&] { EXPECT_EQ(end(1, 1, false), "FAILED"); }, {0, 1}},
        {"a table left",
         [&] {
             // The same entry serves both requests: it opens the match without an outcome, and the
             // outcome is added for the result.
             Json entry{{"user_id", me}, {"venue_id", 1}};
             EXPECT_EQ(b.Post("api/trix/start-game/multi-venue/.json", {{"seed", 2}, {"user_data", {entry}}},
                              AdminToken)
                           .json()["status"],
                       "OK");
             entry["outcome"] = 99;
             EXPECT_EQ(b.Post("api/trix/end-game/multi-venue/.json", {{"seed", 2}, {"user_data", {entry}}},
                              AdminToken)
                           .json()["status"],
                       "OK");
         },
         {0, 1}},
        {"a win", [&] { EXPECT_EQ(end(3, 1, true), "OK"); }, {1, 2}},
        {"a win past both maximums", [&] { EXPECT_EQ(end(4, 1, true), "OK"); }, {1, 2}},
    };
    // The trace adds the case's name to a failure, including one raised inside its report
    // function.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.report();
        EXPECT_EQ(progress(), c.winsAndGames);
    }
    // This player took part in the same matches and even came first in one, so the results alone
    // do not create a set.
    EXPECT_EQ(b.Get("api/trix/userset/current/" + std::to_string(other) + "/.json", AdminToken).json().size(),
              0u)
        << "a player without a chosen set has none made by the results";
    std::filesystem::remove_all(folder);
}

// Five plays fit into one day. Each costs 100; the first ends with an unknown reward and earns
// nothing, the other four earn 1000 each.
TEST(LocalBackendProgression, TheMiniGamePaysTheTablesRewardOncePerStartedPlayAndLimitsPlaysADay) {
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    int64_t me = 0;
    std::string token = b.NewPlayer("mini-player", &me);
    auto play = [&](int64_t seed) {
        return Json{{"mini_game", "api/trix/minigame/1/"},
                    {"seed", seed},
                    {"user", "/api/account/user/" + std::to_string(me) + "/"}};
    };
    auto ending = [&](int64_t seed, const char* reward) {
        Json end = play(seed);
        end["coinreward"] = reward;
        return end;
    };
    const int64_t start = b.Coins(me);
    // A seed the stand-in never started pays nothing, nor does a reward the table does not name.
    EXPECT_EQ(b.Post("api/trix/end-mini-game/.json", ending(99, "coin_reward_3"), token).status, 400);
    ASSERT_EQ(b.Post("api/trix/start-mini-game/.json", play(1), token).status, 201);
    // An unknown reward name does not fail the request: the play is closed with 201, but no coins
    // are added.
    EXPECT_EQ(b.Post("api/trix/end-mini-game/.json", ending(1, "coins_9999"), token).status, 201);
    EXPECT_EQ(b.Coins(me), start - 100);
    for (int64_t seed = 2; seed <= 5; ++seed) {
        ASSERT_EQ(b.Post("api/trix/start-mini-game/.json", play(seed), token).status, 201) << seed;
        EXPECT_EQ(b.Post("api/trix/end-mini-game/.json", ending(seed, "coin_reward_3"), token).status, 201);
        // The repeat comes straight after the first ending with the clock unchanged, and it is
        // still refused.
        EXPECT_EQ(b.Post("api/trix/end-mini-game/.json", ending(seed, "coin_reward_3"), token).status, 400);
    }
    // With a start of 1000 this is 1000 - 500 + 4000 = 4500.
    EXPECT_EQ(b.Coins(me), start - 5 * 100 + 4 * 1000);
    // The sixth play of the day is refused and costs nothing; the next day plays again.
    Reply sixth = b.Post("api/trix/start-mini-game/.json", play(6), token);
    EXPECT_EQ(sixth.status, 429);
    EXPECT_NE(sixth.body.find("5 times a day"), std::string::npos);
    // The refused start opened no play, so there is nothing for seed 6 to end, and the balance
    // stays the same.
    EXPECT_EQ(b.Post("api/trix/end-mini-game/.json", ending(6, "coin_reward_3"), token).status, 400);
    EXPECT_EQ(b.Coins(me), start - 5 * 100 + 4 * 1000);
    // A full day in milliseconds, 86400000. The seed refused before can now be used, as it was
    // never taken.
    b.now += 24 * 60 * 60 * 1000;
    EXPECT_EQ(b.Post("api/trix/start-mini-game/.json", play(6), token).status, 201);
}

}  // namespace
}  // namespace oudiro::localbackend::test
