/*
 * Checks a level table built from ascending experience thresholds: the ranges it reports, the cap
 * at its last threshold, and the JSON reader that refuses malformed tables.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "appservices/LevelStructure.h"

namespace oudiro {
namespace {

TEST(LevelStructureTest, LevelsAndTheExperienceCapFollowTheTable) {
    const LevelStructure levels({100, 300, 600});
    EXPECT_EQ(levels.MaxLevel(), 4);
    EXPECT_EQ(levels.MaxXP(), 600);
    EXPECT_EQ(levels.GetLevelInfo(0), LevelRangeInfo(1, 0, 0, 99));
    EXPECT_EQ(levels.GetLevelInfo(100), LevelRangeInfo(2, 100, 100, 299));  // an entry opens the next level
    EXPECT_EQ(levels.GetLevelInfo(599), LevelRangeInfo(3, 599, 300, 599));
    // Past the last threshold the current value stays uncapped, while the range becomes 600 to
    // 601.
    EXPECT_EQ(levels.GetLevelInfo(5000), LevelRangeInfo(4, 5000, 600, 601));
    EXPECT_EQ(levels.GetLevel(250), 2);

    struct Case {
        int32_t xp, reward, capped;
    };
    // The allowed reward is what still fits under 600, never below zero: 590 + 50 leaves 10, and
    // 900 leaves 0.
    for (const Case& c : {Case{590, 50, 10}, Case{0, 50, 50}, Case{600, 50, 0}, Case{550, 50, 50},
                          Case{900, 50, 0}, Case{2'147'483'000, 1000, 0}}) {
        EXPECT_EQ(levels.GetMaxXPReward(c.xp, c.reward), c.capped) << c.xp << " + " << c.reward;
        // The sum is taken in 64 bits because 2,147,483,000 + 1000 exceeds the int32_t maximum of
        // 2,147,483,647.
        EXPECT_EQ(levels.AddXP(c.xp, c.reward), std::min<int64_t>(int64_t{c.xp} + c.reward, 600)) << c.xp;
    }
}

TEST(LevelStructureTest, OnlyAnAscendingListOfExperienceValuesReads) {
    std::string error;
    auto read = LevelStructure::FromJson(
        nlohmann::json::parse(R"({"$comment": "x", "xpRequired": [250, 600]})"), error);
    ASSERT_NE(read, nullptr) << error;
    EXPECT_EQ(read->xpRequired(), (std::vector<int32_t>{250, 600}));
    // Equal neighbours, a zero threshold and the extra key "maxXP" are refused too, although
    // "$comment" is accepted above.
    for (const char* bad : {R"([250])", R"({})", R"({"xpRequired": []})", R"({"xpRequired": [600, 250]})",
                            R"({"xpRequired": [250, 250]})", R"({"xpRequired": [0]})",
                            R"({"xpRequired": ["1"]})", R"({"xpRequired": [250], "maxXP": 9})"}) {
        error.clear();
        EXPECT_EQ(LevelStructure::FromJson(nlohmann::json::parse(bad), error), nullptr) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
}  // namespace oudiro
