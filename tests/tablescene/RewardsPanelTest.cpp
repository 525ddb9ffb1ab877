/*
 * Checks the reward count-up inside the game-over popup at chosen moments of game time. Start
 * fills the profile and hands the panel the rewards; the panel adds them to the profile at once,
 * while its labels and sliders begin from the old figures and move after 3.5 s. Advance runs
 * frames up to a moment and the tests read texts, sliders and badges there, so changing a duration
 * in the panel shifts what they see.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "alltypes/AllTypes.h"
#include "cloud/records/AccountRecords.h"
#include "engine/Engine.h"
#include "engine/assets/TemplateIO.h"
#include "support/ScreenTest.h"
#include "tablescene/TableSceneTypes.h"
#include "tablescene/TrixGameOverPopup.h"
#include "tablescene/TrixRewardsPanel.h"

namespace oudiro::testsupport {
namespace {

// The count-up of the shipped game-over popup on a small level table (levels end at 100, 300,
// 600 experience) and rank ladder (ranks end at 9, 24, 44 stars), for a logged-in profile.
class RewardsPanelTest : public ScreenTest {
protected:
    std::shared_ptr<Profile> profile = std::make_shared<Profile>("Person");
    TrixRewardsPanel* panel = nullptr;
    EngineObject* root = nullptr;
    std::vector<int> levelUps;

    RewardsPanelTest() {
        RegisterAllTypes();
        RegisterTableSceneTypes();
        engine.Resources().SetSearchPath(Engine::ResourceSearchPath(
            std::filesystem::path(OUDIRO_DATA_DIR), std::filesystem::path(OUDIRO_ASSETS_DIR)));
        root = engine.Templates().Instantiate("ui/tablescene/TrixGameOverPopup.json");
        if (!root) return;
        panel = root->GetComponent<TrixGameOverPopup>()->rewardsPanel.Get();
        // The panel asks for its profile through a callback, so a test can swap in one that
        // returns none.
        panel->profileSource = [this] { return profile; };
        // Each number is one past the last point of its level: 99 is still level 1, 100 is level
        // 2, and 600 lies beyond the table.
        panel->levels = std::make_shared<LevelStructure>(std::vector<int32_t>{100, 300, 600});
        // The thresholds work the same way: ranks cover 0..9, 10..24 and 25..44 stars.
        panel->ranks = std::make_shared<LegacyRankStructure>(
            *LegacyRankStructure::Create({{10, "ranks/rank_1"}, {25, "ranks/rank_2"}, {45, "ranks/rank_3"}}));
        panel->onLevelUp = [this](int level) { levelUps.push_back(level); };
        profile->balance = std::make_shared<Balance>();
        session.clock.SetDeltaTime(0.05);
    }
    // The profile must be filled before AnimateAfter, which takes the starting figures from it and
    // adds the rewards during the call. A negative rankReward is a loss of stars.
    void Start(int coins, int xp, int stars, int coinReward, int xpReward, int rankReward) {
        profile->balance->coins = coins;
        profile->xp = xp;
        profile->rankInfo().score = stars;
        TrixPlayerRewards r;
        r.finishPlace = FinishPlace::First;
        r.coinReward = coinReward;
        r.xpReward = xpReward;
        r.rankReward = rankReward;
        panel->AnimateAfter(3.5f, r);
    }
    void Advance(double seconds) {
        const double until = engine.GameTime() + seconds - 1e-6;
        while (engine.GameTime() < until) Step();
    }
    std::string TextOf(WeakRef<TextNumberAnimator>& label) const { return label->TextField()->GetText(); }
    float AlphaOf(WeakRef<TextNumberAnimator>& label) const { return label->TextField()->color.a; }
    // stoi accepts a leading plus or minus but throws on a text without digits, such as MAX.
    int NumberOf(WeakRef<TextNumberAnimator>& label) const { return std::stoi(TextOf(label)); }
};

TEST_F(RewardsPanelTest, TheProfileTakesTheRewardsAtOnceSoLeavingEarlyLosesNothing) {
    ASSERT_NE(panel, nullptr);
    Start(500, 50, 8, 120, 30, 5);
    EXPECT_EQ(profile->balance->coins, 620);
    EXPECT_EQ(profile->xp, 80);
    EXPECT_EQ(profile->rankInfo().score, 13);
    EXPECT_EQ(profile->rankInfo().rankLevel, 2);
    EXPECT_EQ(TextOf(panel->coinValueLabel), "500") << "the starting picture";
    root->Destroy();
    // Runs past the 3.5 s delay, when the count-up would have begun, to show that the reward is
    // not added again.
    Advance(5);
    EXPECT_EQ(profile->balance->coins, 620) << "counted once";
}

TEST_F(RewardsPanelTest, ZeroRewardsShowZerosInGreyAndNothingMoves) {
    ASSERT_NE(panel, nullptr);
    Start(500, 50, 8, 0, 0, 0);
    for (auto* l : {&panel->coinRewardLabel, &panel->xpRewardLabel, &panel->rankScoreRewardLabel}) {
        EXPECT_EQ(TextOf(*l), "0");
        EXPECT_EQ(l->Get()->TextField()->color, TrixRewardsPanel::completeRewardColor);
    }
    const float level = panel->levelSlider->NormalizedValue();
    Advance(8);
    EXPECT_EQ(TextOf(panel->coinValueLabel), "500");
    EXPECT_NEAR(panel->levelSlider->NormalizedValue(), level, 1e-4);
    EXPECT_TRUE(levelUps.empty());
}

TEST_F(RewardsPanelTest, TwoLevelBoundariesLevelUpTwiceWithTheLevelFormsPlusOne) {
    ASSERT_NE(panel, nullptr);
    // Level 1 is 0..99 and level 2 100..299: 50 + 400 = 450 ends in level 3.
    std::vector<int> atLevelUp;
    // Replaces the fixture's callback, so it must fill levelUps itself. Reading the label inside
    // the callback catches the reward still left at the moment of the level-up.
    panel->onLevelUp = [&](int level) {
        levelUps.push_back(level);
        atLevelUp.push_back(NumberOf(panel->xpRewardLabel));
    };
    Start(0, 50, 8, 0, 400, 0);
    Advance(3.5);
    EXPECT_EQ(panel->levelLabel->GetText(), "1");
    Advance(2.1);
    ASSERT_EQ(levelUps, std::vector<int>{2});
    // The first stretch counts 400 down by what level 1 still needed: 99 - 50, plus one.
    EXPECT_NEAR(atLevelUp[0], 400 - 50, 1);
    EXPECT_EQ(panel->levelLabel->GetText(), "2");
    Advance(2.1);
    EXPECT_EQ(levelUps, (std::vector<int>{2, 3}));
    // Level 2 takes 299 - 100 + 1 = 200 off the 350 left. The remaining 150 brings the slider to
    // 300 + 150 = 450.
    EXPECT_NEAR(atLevelUp[1], 350 - 200, 1);
    EXPECT_EQ(panel->levelLabel->GetText(), "3");
    Advance(2.05);
    EXPECT_FLOAT_EQ(panel->levelSlider->Value(), 450);
    Advance(2);
    EXPECT_EQ(TextOf(panel->xpRewardLabel), "+400") << "completed with the reward";
    EXPECT_EQ(levelUps.size(), 2u);
}

TEST_F(RewardsPanelTest, ExperienceStopsAtTheTopOfTheTable) {
    ASSERT_NE(panel, nullptr);
    Start(0, 550, 8, 0, 200, 0);
    EXPECT_EQ(profile->xp, 750) << "the profile takes the reward as given";
    Advance(3.5 + 2.1 + 2);
    EXPECT_EQ(panel->rewards().xpReward, 50) << "the reward shown is what fits under 600";
    // Level 3 covers 300..599, so reaching 600 is reported as level 4, one above the three entries
    // of the table.
    EXPECT_EQ(levelUps, std::vector<int>{4});
    EXPECT_EQ(panel->levelLabel->GetText(), "4");
}

TEST_F(RewardsPanelTest, ARankUpSwapsTheBadgeAndTheRankFormHasNoPlusOne) {
    ASSERT_NE(panel, nullptr);
    // 8 + 5 = 13 crosses the top of rank 1 (9 stars).
    Start(0, 50, 8, 0, 0, 5);
    EXPECT_EQ(panel->rankBadgeImage->ActiveSprite()->resourceName, "ranks/rank_1");
    Advance(3.5 + 1.95);
    // 5 counted down by 9 - 8, without the level form's +1.
    EXPECT_EQ(NumberOf(panel->rankScoreRewardLabel), 4);
    // The 0.1 s finishes the first stretch, and the 0.65 s covers the wait before the badge
    // changes.
    Advance(0.1 + 0.65);
    EXPECT_EQ(panel->rankBadgeImage->ActiveSprite()->resourceName, "ranks/rank_2");
    EXPECT_TRUE(panel->rankChangeUpArrow->ActiveSelf());
    EXPECT_FALSE(panel->rankChangeDownArrow->ActiveSelf());
    // Inside rank 2 (10..24) the last stretch lasts 2 x progress of 13 + 0.2 s.
    const float last = 2 * ((13.0f - 10) / (24 - 10)) + 0.2f;
    // Here 2 * 3 / 14 + 0.2 gives about 0.63 s.
    Advance(last);
    EXPECT_FLOAT_EQ(panel->rankSlider->Value(), 13);
    EXPECT_FALSE(panel->isAnimating());
    Advance(2);
    EXPECT_EQ(TextOf(panel->rankScoreRewardLabel), "+5");
}

TEST_F(RewardsPanelTest, ALossAtZeroStaysAtZeroAndHidesTheReward) {
    ASSERT_NE(panel, nullptr);
    Start(0, 50, 0, 0, 0, -10);
    Advance(3.5 + 0.1);
    // A score of 0 - 10 would fall below the ladder, so the slider rests at its minimum. The label
    // still holds the full loss as text, hidden by its alpha alone.
    EXPECT_FLOAT_EQ(panel->rankSlider->Value(), panel->rankSlider->minValue);
    EXPECT_EQ(TextOf(panel->rankScoreRewardLabel), "-10");
    EXPECT_EQ(panel->rankScoreRewardLabel->TextField()->color.a, 0) << "it ends hidden";
    Advance(3);
    EXPECT_EQ(AlphaOf(panel->rankScoreRewardLabel), 0);
}

TEST_F(RewardsPanelTest, ALossRunsDownThroughARankInTwiceItsProgressAndAFifth) {
    ASSERT_NE(panel, nullptr);
    // 12 - 6 = 6: from rank 2 (10..24) down into rank 1.
    Start(0, 50, 12, 0, 0, -6);
    Advance(3.5);
    // From 12 stars down to 10, the bottom of rank 2: 2 * 2 / 14 + 0.2 is about 0.49 s.
    const float down = 2 * ((12.0f - 10) / (24 - 10)) + 0.2f;
    // The extra 0.06 s puts this sample after the slider has reached the bottom but before the
    // badge is swapped.
    Advance(down + 0.06);
    EXPECT_EQ(panel->rankBadgeImage->ActiveSprite()->resourceName, "ranks/rank_2")
        << "swapped only after 0.6 s";
    Advance(0.65);
    EXPECT_EQ(panel->rankBadgeImage->ActiveSprite()->resourceName, "ranks/rank_1");
    EXPECT_TRUE(panel->rankChangeDownArrow->ActiveSelf());
    Advance(3);
    EXPECT_FLOAT_EQ(panel->rankSlider->Value(), 6);
}

TEST_F(RewardsPanelTest, ReachingTheTopOfTheLadderEndsWithMax) {
    ASSERT_NE(panel, nullptr);
    Start(0, 50, 40, 0, 0, 4);
    // 40 + 4 = 44 is the last star of rank 3, so the progress is 1.0 and the stretch takes 2.2 s,
    // with 0.1 s to spare.
    Advance(3.5 + 2 * 1.0 + 0.2 + 0.1);
    EXPECT_FLOAT_EQ(panel->rankSlider->Value(), 44);
    Advance(1.2);
    EXPECT_EQ(TextOf(panel->rankScoreRewardLabel), "MAX");
}

TEST_F(RewardsPanelTest, TheTopOfAMiddleRankIsNotMax) {
    ASSERT_NE(panel, nullptr);
    // 20 + 4 = 24 tops rank 2, which also means a progress of 1.0 and 2.2 s, but another rank
    // follows, so the label ends with the reward.
    Start(0, 50, 20, 0, 0, 4);
    Advance(3.5 + 2.2 + 1.5);
    EXPECT_EQ(TextOf(panel->rankScoreRewardLabel), "+4");
}

TEST_F(RewardsPanelTest, CoinsCountOverTwoSecondsThenTheRewardGoesGrey) {
    ASSERT_NE(panel, nullptr);
    Start(500, 50, 8, 120, 0, 0);
    Advance(3.5 + 1);
    const int midway = std::stoi(TextOf(panel->coinValueLabel));
    // Halfway through the two seconds the test fixes a range, not a figure, so it does not depend
    // on the curve of the count.
    EXPECT_GT(midway, 500);
    EXPECT_LT(midway, 620);
    Advance(1.1);
    EXPECT_EQ(TextOf(panel->coinValueLabel), "620");
    Advance(1);
    EXPECT_EQ(TextOf(panel->coinRewardLabel), "+120");
    EXPECT_EQ(panel->coinRewardLabel->TextField()->color.r, TrixRewardsPanel::completeRewardColor.r);
}

TEST_F(RewardsPanelTest, NobodyLoggedInShowsTheRewardsWithoutCounting) {
    ASSERT_NE(panel, nullptr);
    panel->profileSource = [] { return std::shared_ptr<Profile>(); };
    TrixPlayerRewards r;
    // Start is not used here, because it writes to the fixture's profile, which the panel no
    // longer receives.
    r.coinReward = 40;
    panel->AnimateAfter(3.5f, r);
    EXPECT_EQ(TextOf(panel->coinValueLabel), "0");
    EXPECT_EQ(TextOf(panel->coinRewardLabel), "+40");
    Advance(6);
    EXPECT_EQ(TextOf(panel->coinValueLabel), "0");
}

}  // namespace
}  // namespace oudiro::testsupport
