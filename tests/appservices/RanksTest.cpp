/*
 * Checks the star ladder that turns a star count into a rank and a finishing place into a gain or
 * loss. The tests share a three-rank ladder whose thresholds are exclusive upper bounds, so each
 * rank starts where the one before it ends. Sprite lookup, progress fractions and the JSON forms
 * are tested on the same rules of clamping and defaults.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "appservices/LegacyRankStructure.h"
#include "appservices/LevelRangeInfo.h"
#include "appservices/RankConfig.h"
#include "appservices/RankInfoBase.h"

namespace oudiro {
namespace {

// Thresholds 10, 20 and 30 give the ranges 0 to 9, 10 to 19 and 20 to 29. No rewards are passed,
// so the default ones apply.
LegacyRankStructure MakeLadder() {
    auto ladder = LegacyRankStructure::Create({{10, "R1"}, {20, "R2"}, {30, "R3"}});
    EXPECT_TRUE(ladder.has_value());
    return *ladder;
}

TEST(RanksTest, StarsPlaceAPlayerOnTheLadder) {
    struct Case {
        int stars, rank, minimum, maximum;
        const char* sprite;
    };
    // Reaching a threshold already counts as the next rank: 10 stars is rank 2. Below zero and
    // above 29 the rank is clamped, but CurrentStars keeps the value given.
    const Case cases[] = {
        {0, 1, 0, 9, "R1"},    {5, 1, 0, 9, "R1"},    {9, 1, 0, 9, "R1"},    {10, 2, 10, 19, "R2"},
        {19, 2, 10, 19, "R2"}, {20, 3, 20, 29, "R3"}, {35, 3, 20, 29, "R3"}, {-4, 1, 0, 9, "R1"},
    };
    LegacyRankStructure ladder = MakeLadder();
    EXPECT_EQ(ladder.MaxRank(), 3);
    EXPECT_EQ(ladder.MaxStars(), 29);
    for (const auto& c : cases) {
        RankStructInfo info = ladder.GetRank(c.stars);
        EXPECT_EQ(info.RankNumber, c.rank) << c.stars;
        EXPECT_EQ(info.CurrentStars, c.stars);
        EXPECT_EQ(info.MinimumStars, c.minimum) << c.stars;
        EXPECT_EQ(info.MaximumStars, c.maximum) << c.stars;
        EXPECT_EQ(info.Sprite, c.sprite) << c.stars;
    }
}

TEST(RanksTest, ScoreChangeForEachPlaceSoloAndTeam) {
    struct Case {
        int place, stars;
        bool team;
        int change;
    };
    // A win in the top rank gives the smaller of 10 and the room left under 29 stars: 25 gives 4,
    // and 40 gives 29 - 40 = -11. A loss is multiplied by the rank number, so third place costs 5
    // * 3 = 15 in rank 3, and last place costs 10 * 2 = 20 in rank 2.
    const Case cases[] = {
        // solo: wins are flat below the top rank and capped at MaxStars in it; losses grow with the rank
        {0, 5, false, 10},
        {0, 15, false, 10},
        {0, 25, false, 4},
        {0, 29, false, 0},
        {0, 40, false, -11},
        {1, 25, false, 0},
        {2, 25, false, -15},
        {3, 5, false, -10},
        {3, 25, false, -30},
        {7, 15, false, -20},  // beyond the table: the last reward
        {-1, 5, false, 10},   // negative: the first reward
        // team: every place but the first takes the last-place reward
        {0, 5, true, 10},
        {0, 25, true, 4},
        {1, 5, true, -10},
        {1, 15, true, -20},
        {2, 25, true, -30},
        {3, 25, true, -30},
    };
    LegacyRankStructure ladder = MakeLadder();
    for (const auto& c : cases) {
        EXPECT_EQ(ladder.CalculateScoreChange(c.place, c.stars, c.team), c.change)
            << "place " << c.place << " stars " << c.stars << " team " << c.team;
        // The new score is the stars plus the change; the 1000.0f passed here has no effect on it.
        EXPECT_EQ(ladder.CalculateNewScore(c.place, c.stars, 1000.0f, c.team), c.stars + c.change);
    }
}

TEST(RanksTest, LadderWithoutRanksOrRewardsIsRefused) {
    std::string error;
    EXPECT_FALSE(LegacyRankStructure::Create({}, LegacyRankStructure::DefaultWinRewards(), &error));
    EXPECT_FALSE(error.empty());
    // Three rewards are too few, while the five in the last call are accepted, so a longer table
    // is allowed.
    EXPECT_FALSE(LegacyRankStructure::Create({{10, "R1"}}, {10, 0, -5}, &error));
    EXPECT_FALSE(LegacyRankStructure::Create({{10, "R1"}}, {}, &error));
    EXPECT_TRUE(LegacyRankStructure::Create({{10, "R1"}}, {10, 0, -5, -10, -20}));

    EXPECT_FALSE(LegacyRankStructure::FromJson(nlohmann::json::parse(R"({"ranks": []})"), &error));
    EXPECT_FALSE(LegacyRankStructure::FromJson(
        nlohmann::json::parse(R"({"ranks": [{"starsRequired": 10}], "winRewards": [10, 0]})"), &error));
    EXPECT_FALSE(LegacyRankStructure::FromJson(
        nlohmann::json::parse(R"({"ranks": [{"starsRequired": "x"}]})"), &error));
    EXPECT_FALSE(LegacyRankStructure::FromJson(nlohmann::json::parse("[1]"), &error));

    auto loaded = LegacyRankStructure::FromJson(nlohmann::json::parse(
        R"({"ranks": [{"starsRequired": 10, "sprite": "A"}, {"starsRequired": 20, "sprite": "B"}]})"));
    ASSERT_TRUE(loaded);
    // A file without "winRewards" gets the default table, whereas the short one above is refused
    // and not filled up.
    EXPECT_EQ(loaded->winRewards(), LegacyRankStructure::DefaultWinRewards());
    EXPECT_EQ(loaded->GetRank(12).Sprite, "B");
}

TEST(RanksTest, RankSpritesClampTheLevel) {
    LegacyRankStructure ladder = MakeLadder();
    RankConfig config;
    config.rankSprites = {"S1", "S2", "S3", "S4"};
    struct Case {
        int level;
        const char* ladderSprite;
        const char* configSprite;
    };
    // Levels count from 1, so level 2 takes the second sprite. Out-of-range levels go to the
    // nearest end, which for 99 is the third sprite on the ladder and the fourth in the config.
    const Case cases[] = {{0, "R1", "S1"}, {1, "R1", "S1"},  {2, "R2", "S2"},
                          {3, "R3", "S3"}, {99, "R3", "S4"}, {-5, "R1", "S1"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ladder.GetRankSprite(c.level), c.ladderSprite) << c.level;
        EXPECT_EQ(config.GetRankSprite(c.level), c.configSprite) << c.level;
    }
    // With no sprites there is nothing to clamp to, and the result is empty text.
    EXPECT_EQ(RankConfig{}.GetRankSprite(1), "");
}

TEST(RanksTest, RankAndLevelProgress) {
    RankStructInfo rank(2, 15, 10, 19, "R2");
    EXPECT_EQ(rank.StarsRequiredUntilNextLevel(), 4);
    // Progress is the distance from the minimum over the width of the range: (15 - 10) / (19 -
    // 10).
    EXPECT_FLOAT_EQ(rank.Progress(), 5.0f / 9.0f);
    EXPECT_EQ(RankStructInfo(3, 40, 20, 29, "").Progress(), 1.0f);
    EXPECT_EQ(RankStructInfo(1, -3, 0, 9, "").Progress(), 0.0f);
    EXPECT_EQ(RankStructInfo(1, 5, 7, 7, "").Progress(), 0.0f);  // equal bounds: a rank shows 0

    LevelRangeInfo level(3, 150, 100, 199);
    EXPECT_FLOAT_EQ(level.levelProgress(), 50.0f / 99.0f);
    EXPECT_NEAR(level.levelProgress(), 0.505f, 0.001f);
    // A level counts to the first point of the next one, 199 + 1 - 150 = 50. A rank counts only to
    // its own maximum, 19 - 15 = 4 above.
    EXPECT_EQ(level.xpRequiredUntilNextLevel(), 50);
    EXPECT_EQ(LevelRangeInfo(4, 300, 300, 300).levelProgress(), 1.0f);  // equal bounds: a level shows 1
    EXPECT_EQ(LevelRangeInfo(4, 500, 300, 399).levelProgress(), 1.0f);
    EXPECT_EQ(LevelRangeInfo(4, 100, 300, 399).levelProgress(), 0.0f);
}

TEST(RanksTest, RankInfoBaseJsonKeysAndDefaults) {
    // A null "rank_level" is treated like a missing key and keeps the default 1, and the absent
    // "is_active" stays true.
    RankInfoBase rank =
        nlohmann::json::parse(R"({"score": 42, "season_id": 3, "rank_level": null})").get<RankInfoBase>();
    EXPECT_EQ(rank.score, 42);
    EXPECT_EQ(rank.rankLevel, 1);
    EXPECT_EQ(rank.seasonID, 3);
    EXPECT_TRUE(rank.isActive);
    rank.isActive = false;
    rank.rankLevel = 5;
    EXPECT_EQ(nlohmann::json(rank),
              nlohmann::json::parse(R"({"score": 42, "rank_level": 5, "season_id": 3, "is_active": false})"));
}

}  // namespace
}  // namespace oudiro
