/*
 * Checks the SeasonRules functions on plain values, with no engine, screen or backend. They choose
 * the reward band for a rank level, word its label, order the reward cells, place separators and
 * work out the slider. A lookup that finds no band returns null, which the tables write as -1. The
 * two band lookups treat the upper bound differently, so they are not interchangeable.
 */
#include <gtest/gtest.h>

#include "ProgressionFakes.h"
#include "progression/SeasonRules.h"

namespace oudiro::progressiontest {
namespace {

using namespace SeasonRules;

// The position gives the level, counted from 1: Structure({0, 10, 20}) has level 3 at score 20.
RankStructureVersion Structure(const std::vector<int>& scores) {
    RankStructureVersion v;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        SeasonRank r;
        r.rankLevel = static_cast<int32_t>(i + 1);
        r.rankScore = scores[i];
        v.ranks.push_back(r);
    }
    return v;
}

TEST(SeasonRules, EndedSeasonBandIsFromInclusiveToExclusiveInListOrder) {
    const std::vector<SeasonReward> rewards = {Band(1, 5, 50), Band(5, 10, 100, 10)};
    struct Case {
        int level;
        int coins;  // -1: no band
    };
    // Level 5 is the upper bound of the first band and the lower bound of the second, and gets the
    // second's 100 coins. Level 10 is past the last band.
    for (auto c : {Case{1, 50}, Case{4, 50}, Case{5, 100}, Case{9, 100}, Case{10, -1}, Case{0, -1}}) {
        const SeasonReward* r = EndedSeasonReward(rewards, c.level);
        EXPECT_EQ(r ? r->coinReward : -1, c.coins) << c.level;
    }
}

TEST(SeasonRules, RewardForRankTestsBothBoundsOfTheRankLevel) {
    const std::vector<SeasonReward> rewards = {Band(1, 4, 1), Band(5, 9, 2), Band(14, 14, 3)};
    struct Case {
        int level;
        int coins;
    };
    // 7 lies in 5-9, not in the first band whose lower bound it merely reaches.
    for (auto c : {Case{7, 2}, Case{4, 1}, Case{5, 2}, Case{9, 2}, Case{14, 3}, Case{12, -1}, Case{0, -1}}) {
        const SeasonReward* r = GetRewardForRank(rewards, c.level);
        EXPECT_EQ(r ? r->coinReward : -1, c.coins) << c.level;
    }
}

TEST(SeasonRules, BandLabelsComeFromTheRankScores) {
    // Rank scores of levels 1..14: 0, 10, 20, ... 130.
    std::vector<int> scores;
    for (int i = 0; i < 14; ++i) scores.push_back(i * 10);
    auto ranks = Structure(scores);
    // Level 14 is the last rank, so no higher score closes the range and the label is open-ended.
    EXPECT_EQ(BandLabel(Band(14, 14), ranks), "130+");
    // Level 10 starts at 90 and level 14, the one after the band, at 130, so the range ends one
    // below, at 129.
    EXPECT_EQ(BandLabel(Band(10, 13), ranks), "90 - 129");
    EXPECT_EQ(BandLabel(Band(5, 9), ranks), "40 - 89");
    EXPECT_EQ(BandLabel(Band(1, 4), ranks), "0 - 39");
    // A band reaching past the structure is clamped to its last rank.
    EXPECT_EQ(BandLabel(Band(12, 20), ranks), "110 - 129");
}

TEST(SeasonRules, RewardCellsAreMadeLastFirstAndScrollToTheLastOwnMade) {
    const std::vector<SeasonReward> listed = {Band(1, 4), Band(5, 9), Band(10, 13), Band(14, 14)};
    auto plan = PlanRewardCells(listed, 9);
    ASSERT_EQ(plan.cells.size(), 4u);
    EXPECT_EQ(plan.cells[0]->rankLevelFrom, 14);
    EXPECT_EQ(plan.cells[1]->rankLevelFrom, 10);
    EXPECT_EQ(plan.cells[2]->rankLevelFrom, 5);
    EXPECT_EQ(plan.cells[3]->rankLevelFrom, 1);
    EXPECT_EQ(plan.own, (std::vector<bool>{false, false, true, false}));
    // An index into the cells as made, not into the list: band 5-9 is listed at 1 and made at 2.
    EXPECT_EQ(plan.scrollTo, 2u);

    // Overlapping bands 5-9 then 9-12 at level 9: both own, the scroll goes to 5-9 (made last).
    const std::vector<SeasonReward> overlapping = {Band(5, 9), Band(9, 12)};
    auto overlap = PlanRewardCells(overlapping, 9);
    EXPECT_EQ(overlap.own, (std::vector<bool>{true, true}));
    ASSERT_TRUE(overlap.scrollTo);
    EXPECT_EQ(overlap.cells[*overlap.scrollTo]->rankLevelFrom, 5);

    EXPECT_FALSE(PlanRewardCells(listed, 30).scrollTo);
}

TEST(SeasonRules, SeparatorsOnlyBetweenVisibleElements) {
    const std::string sep = "Separator";
    struct Case {
        const char* what;
        std::vector<GridChild> children;
        std::vector<bool> visible;
    };
    // The flags given for separators don't matter: shown ones get hidden in "gems only" and hidden
    // ones shown in "three elements". With a hidden middle, the separator just before the next
    // visible element stays, not the one after Coins.
    const Case cases[] = {
        {"gems only",
         {{"Coins", false}, {sep, true}, {"Gems", true}, {sep, true}, {"Cards", false}},
         {false, false, true, false, false}},
        {"three elements",
         {{"Coins", true}, {sep, false}, {"Gems", true}, {sep, false}, {"Cards", true}},
         {true, true, true, true, true}},
        {"hidden middle",
         {{"Coins", true}, {sep, true}, {"Gems", false}, {sep, true}, {"Cards", true}},
         {true, false, false, true, true}},
        {"leading separator",
         {{sep, true}, {"Coins", true}, {sep, true}, {"Gems", true}},
         {false, true, true, true}},
        {"trailing separator", {{"Coins", true}, {sep, true}}, {true, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(SeparatorVisibility(c.children, sep), c.visible) << c.what;
}

TEST(SeasonRules, SliderProgressAndRestart) {
    auto low = SeasonSlider(40, 0, 100);
    EXPECT_EQ(low.text, "40/100");
    EXPECT_EQ(low.span, 100);
    // Both numbers count from the rank's lower score: 260 - 200 = 60 and 350 - 200 = 150.
    EXPECT_EQ(SeasonSlider(260, 200, 350).text, "60/150");
    // Equal bounds give a span of 0, so code that divides by the span must handle that case first.
    auto top = SeasonSlider(500, 400, 400);
    EXPECT_EQ(top.text, "100/0");
    EXPECT_EQ(top.span, 0);

    // The arguments are the rank level and value now shown, then the new value and new rank level.
    // Once something is shown, a restart takes both a changed level and a lower value.
    EXPECT_TRUE(SliderRestartsFromZero(std::nullopt, 0, 10, 1)) << "nothing shown yet";
    EXPECT_TRUE(SliderRestartsFromZero(3, 90, 10, 4)) << "a new rank level and a lower value";
    EXPECT_FALSE(SliderRestartsFromZero(4, 90, 10, 4)) << "the same rank going down";
    EXPECT_FALSE(SliderRestartsFromZero(3, 5, 10, 4)) << "going up";
}

}  // namespace
}  // namespace oudiro::progressiontest
