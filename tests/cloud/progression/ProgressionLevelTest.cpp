/*
 * Checks how LevelService turns XP into levels and how MiniGameService reports a game's start and
 * end. The level queries work on the table that LoadTable fetches. The XP cap reaches the service
 * through a callback on maxXP, so changing that member between queries is enough to test another
 * cap. The mini-game test compares whole request bodies, key order included.
 */
#include <gtest/gtest.h>

#include "ProgressionFixture.h"
#include "cloud/progression/LevelService.h"

namespace oudiro::test {
namespace {

class ProgressionLevelTest : public ProgressionFixture {
protected:
    int32_t maxXP = 1000;
    LevelService levels{provider, source, [this] { return maxXP; }};
    MiniGameService miniGames{provider, source};

    // Levels 1 to 3 from 0, 100 and 300 XP, arriving out of order.
    void LoadTable() {
        // The next link is set although three rows are all there is, so a service that followed it
        // would send a second request and fail the count check in the table test.
        levels.Levels().Fetch(FetchStyle::Cached);
        Reply(200, R"({"count":3,"next":"https://backend.test/p2","previous":null,"results":[
            {"url":"u3","level":3,"min_xp":300,"gem_reward":3},
            {"url":"u1","level":1,"min_xp":0,"gem_reward":0},
            {"url":"u2","level":2,"min_xp":100,"gem_reward":2}]})");
    }
};

TEST_F(ProgressionLevelTest, TableIsOnePageSortedByLevel) {
    LoadTable();
    ASSERT_EQ(http->sent.size(), 1u);
    EXPECT_EQ(Url(0), "https://backend.test/api/trix/level/.json?page_size=1000");
    ASSERT_TRUE(levels.Levels().value());
    const auto& table = *levels.Levels().value();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].level, 1);
    EXPECT_EQ(table[1].level, 2);
    EXPECT_EQ(table[2].level, 3);
    EXPECT_EQ(levels.GetLevelByLevel(2).gemReward, 2);
    // A level missing from the table gives a default record with an empty URL and does not throw.
    EXPECT_EQ(levels.GetLevelByLevel(9).url, "");
    EXPECT_EQ(LevelService::Shared, &levels);
}

TEST_F(ProgressionLevelTest, LevelBandsUnderTheXpCap) {
    LoadTable();
    struct Case {
        int cap, xp;
        LevelRangeInfo expected;
    };
    // The expected values are level, XP, first XP of the band and last XP of the band. 150 XP is
    // level 2, from 100 to 299, one below where level 3 starts. The top level has no next one, so
    // its band shrinks to 300, 300. Under a cap of 200, level 3 is out of reach: 500 XP stays at
    // level 2 with the band 100, 100, while the XP itself is reported uncut.
    const Case cases[] = {
        {1000, 150, {2, 150, 100, 299}}, {1000, 300, {3, 300, 300, 300}},
        {1000, 99, {1, 99, 0, 99}},      {200, 500, {2, 500, 100, 100}},  // level 3 starts above the cap
        {200, 150, {2, 150, 100, 299}},  {0, 500, {3, 500, 300, 300}},    // constants not loaded: no cap
        {0, 150, {2, 150, 100, 299}},
    };
    for (const auto& c : cases) {
        maxXP = c.cap;
        EXPECT_EQ(levels.GetLevelInfo(c.xp), c.expected) << "cap " << c.cap << " xp " << c.xp;
        EXPECT_EQ(levels.GetLevel(c.xp), c.expected.level);
    }
    maxXP = 1000;
    EXPECT_EQ(levels.GetLevelRecord(150).url, "u2");
    // XP below the first level's minimum gives level 0, with the XP repeated as both ends of the
    // band.
    EXPECT_EQ(levels.GetLevelInfo(-5), LevelRangeInfo(0, -5, -5, -5));
}

TEST_F(ProgressionLevelTest, BeforeTheTableArrivesLevelZeroAndEmptyRecords) {
    // Without a table the answer has the same shape as for XP below the first level, so callers
    // need no separate check for loading.
    EXPECT_EQ(levels.GetLevelInfo(250), LevelRangeInfo(0, 250, 250, 250));
    EXPECT_EQ(levels.GetLevelRecord(250).url, "");
    EXPECT_EQ(levels.GetLevelRecord(250).level, 0);
    EXPECT_EQ(levels.GetLevelByLevel(1).level, 0);
    levels.Levels().Fetch(FetchStyle::Cached);
    Reply(200, "<html>");
    EXPECT_EQ(levels.GetLevel(250), 0) << "an unreadable table answers like none";
}

TEST_F(ProgressionLevelTest, MiniGamePostsNameTheRewardByItsKey) {
    miniGames.ZideMiniGameDefinition().Fetch(FetchStyle::Cached);
    Reply(200, R"({"url":"https://backend.test/api/trix/minigame/1/","name":"Zide","cost_in_coins":100,
        "cost_in_gems":0,"rewards":{"coin_reward_none":0,"coin_reward_1":50,"coin_reward_2":150,"coin_reward_3":400}})");
    EXPECT_EQ(Url(0), "https://backend.test/api/trix/minigame/1/.json");
    auto game = miniGames.ZideMiniGameDefinition().value();
    ASSERT_TRUE(game);

    // The player id 12 is passed in and differs from the signed-in account 7, so the body shows
    // that the argument is used. The game path has no leading slash and the user path has one.
    miniGames.StartMiniGame(*game, 12, 77);
    Reply(201, "{}");
    EXPECT_EQ(Url(1), "https://backend.test/api/trix/start-mini-game/.json");
    EXPECT_EQ(Body(1), R"({"mini_game":"api/trix/minigame/1/","seed":77,"user":"/api/account/user/12/"})");

    struct Case {
        int guesses;
        std::string tail;
    };
    // Guesses 3, 4 and 5 earn coin_reward_1, 2 and 3. The body names the reward's key and not its
    // amount, so 4 guesses send coin_reward_2 and not 150. Outside that range, as with 2 or 6,
    // both reward fields are left out.
    for (const Case& c : {Case{4, R"(,"coinreward":"coin_reward_2","xpreward":"xp_reward_none"})"},
                          Case{3, R"(,"coinreward":"coin_reward_1","xpreward":"xp_reward_none"})"},
                          Case{5, R"(,"coinreward":"coin_reward_3","xpreward":"xp_reward_none"})"},
                          Case{2, "}"}, Case{6, "}"}}) {
        miniGames.EndMiniGame(*game, 12, 77, c.guesses);
        Reply(201, "{}");
        EXPECT_EQ(http->sent.back().request.url, "https://backend.test/api/trix/end-mini-game/.json");
        EXPECT_EQ(LastBody(),
                  R"({"mini_game":"api/trix/minigame/1/","seed":77,"user":"/api/account/user/12/")" + c.tail)
            << c.guesses;
    }
}

}  // namespace
}  // namespace oudiro::test
