/*
 * Tests the player profile with its team and solo charts, the settings popup with its score signs
 * and theme preview, and the rank popup. The fixture installs the visual configurations and sets
 * small rank and level tables, from which the expected labels can be worked out by hand.
 * Preferences and profile values are set before a popup opens, because the popup takes its first
 * state from them; later steps use toggles and elapsed time.
 */
#include <gtest/gtest.h>

#include "appservices/LegacyRankStructure.h"
#include "appservices/LevelStructure.h"
#include "cloud/account/TrixProfile.h"
#include "cloud/records/RecordSupport.h"
#include "menu/RankInfoPopup.h"
#include "menu/TrixProfilePopup.h"
#include "menu/TrixSettingsPopup.h"
#include "menu_popup_support.h"
#include "visuals/UIGameBackground.h"

namespace oudiro::menutest {
namespace {

class TrixPopupsTest : public MenuPopupFixture {
protected:
    TrixPopupsTest() {
        InstallConfigs();
        // A score of 17 falls into the band that starts at 10 and ends below 25, which is rank 2.
        RecordConfigs::StarRanks = std::make_shared<LegacyRankStructure>(
            *LegacyRankStructure::Create({{10, "ranks/rank_1"}, {25, "ranks/rank_2"}, {45, "ranks/rank_3"}}));
        RecordConfigs::LevelConfig = std::make_shared<LevelStructure>(std::vector<int32_t>{100, 300, 600});
    }
    // Both tables are static and would outlive the fixture, so they are cleared for whatever test
    // runs next.
    ~TrixPopupsTest() override {
        RecordConfigs::StarRanks = nullptr;
        RecordConfigs::LevelConfig = nullptr;
    }

    // Only the places and the team results vary. The rest is fixed to fit the tables above: 150
    // experience lies between 100 and 300 and gives level 2, and rank 2 selects the picture
    // rank_2.
    static std::shared_ptr<TrixProfile> Player(int first, int second, int third, int fourth, int wins,
                                               int losses) {
        auto p = std::make_shared<TrixProfile>();
        p->userAcc = std::make_shared<Account>();
        p->userAcc->userID = 12;
        p->userAcc->userName = "Salma";
        p->userAcc->country = "JO";
        p->xp = 150;
        p->rankInfo().rankLevel = 2;
        p->rankInfo().score = 17;
        p->tricksFirst = first;
        p->tricksSecond = second;
        p->tricksThird = third;
        p->tricksFourth = fourth;
        p->teamWins = wins;
        p->teamLosses = losses;
        return p;
    }
    TrixProfilePopup& OpenProfile(std::shared_ptr<Profile> p) {
        auto& popup = View::ShowPopup<TrixProfilePopup>();
        popup.ShowProfile(std::move(p));
        return popup;
    }
    static std::string Wins(TrixProfilePopup& p) { return p.numWinsLabel.Get()->TextField()->GetText(); }
    static bool Active(WeakRef<PieChartV2>& c) { return c.Get()->Object().ActiveSelf(); }
};

TEST_F(TrixPopupsTest, TheTeamPreferenceChoosesTheTeamPieAndItsCountUp) {
    // The preference is set to team play before the popup opens, since it decides which toggle is
    // on and which chart is shown first.
    Preferences::Instance().preferredTeamMode = TeamMode::Team;
    TrixProfilePopup& popup = OpenProfile(Player(9, 4, 2, 1, 30, 12));
    EXPECT_TRUE(popup.teamChartToggle.Get()->IsOn());
    EXPECT_FALSE(popup.soloChartToggle.Get()->IsOn());
    EXPECT_EQ(popup.rankLabel.Get()->GetText(), "RankNum(2)");
    EXPECT_EQ(popup.levelLabel.Get()->GetText(), "2");
    EXPECT_EQ(popup.rankImage.Get()->sprite, engine.Resources().GetSprite("ranks/rank_2"));
    // The chart is checked only after the opening transition has ended.
    ASSERT_TRUE(StepUntil([&] { return popup.isVisible() && !popup.isTransitioning(); }, 1));
    EXPECT_TRUE(Active(popup.teamChart));
    EXPECT_FALSE(Active(popup.soloChart));
    EXPECT_EQ(popup.teamChart.Get()->values, (std::vector<float>{30, 12}));
    // The count to 30 is sampled twice: after 1.0 s it must still be short of the end, and after
    // 2.1 s in all it must have arrived.
    StepUntil([] { return false; }, 1.0);
    EXPECT_NE(Wins(popup), "30") << "still counting after one second";
    StepUntil([] { return false; }, 1.1);
    EXPECT_EQ(Wins(popup), "30");

    // The other toggle restarts the count from zero with the solo places; back again restarts too.
    popup.soloChartToggle.Get()->SetIsOn(true);
    EXPECT_FALSE(Active(popup.teamChart));
    EXPECT_TRUE(Active(popup.soloChart));
    EXPECT_EQ(popup.soloChart.Get()->values, (std::vector<float>{9, 4, 2, 1}));
    Step();
    // One frame after the switch the label must not yet show the 9 first places, which proves that
    // the number is counted up and not simply set.
    EXPECT_NE(Wins(popup), "9");
    StepUntil([] { return false; }, 2.1);
    EXPECT_EQ(Wins(popup), "9");
    popup.teamChartToggle.Get()->SetIsOn(true);
    Step();
    EXPECT_NE(Wins(popup), "30");
    EXPECT_EQ(Preferences::Instance().preferredTeamMode, TeamMode::Team)
        << "the popup never writes the choice";
}

// The team results of 3 and 1 are there to show that they do not leak in: with four zero places
// the solo chart still stays in front, with its slice for no content, and the wins remain at zero.
TEST_F(TrixPopupsTest, APlayerWithoutSoloGamesShowsTheEmptySliceAndCountsToZero) {
    Preferences::Instance().preferredTeamMode = TeamMode::Solo;
    TrixProfilePopup& popup = OpenProfile(Player(0, 0, 0, 0, 3, 1));
    EXPECT_TRUE(popup.soloChartToggle.Get()->IsOn());
    StepUntil([] { return false; }, 2.5);
    EXPECT_TRUE(Active(popup.soloChart));
    EXPECT_FALSE(Active(popup.teamChart));
    EXPECT_TRUE(popup.soloChart.Get()->noContentSlice.Get()->Object().ActiveInHierarchy());
    EXPECT_EQ(Wins(popup), "0");
    // Another kind of profile cannot fill the charts.
    EXPECT_THROW(popup.ShowProfile(std::make_shared<Profile>()), std::bad_cast);
}

TEST_F(TrixPopupsTest, TheScoreSignLabelsFollowTheSwitchAndTheThemePreviewIsSmall) {
    struct Case {
        bool preferPlus;
        float plus, minus;
    };
    // The sign in use is drawn at full alpha and the other at 0.2. The row with false comes last
    // on purpose for the steps below, which go on with its popup and its preference.
    for (const Case& c : {Case{true, 1.0f, 0.2f}, Case{false, 0.2f, 1.0f}}) {
        SCOPED_TRACE(c.preferPlus);
        View::HideAllPopups();
        Step(30);
        Preferences::Instance().preferGoodPlusScore = c.preferPlus;
        auto& popup = View::ShowPopup<TrixSettingsPopup>();
        EXPECT_FLOAT_EQ(popup.scorePreference_Plus.Get()->color.a, c.plus);
        EXPECT_FLOAT_EQ(popup.scorePreference_Minus.Get()->color.a, c.minus);
        EXPECT_EQ(popup.scorePreference.Get()->IsOn(), c.preferPlus);
    }
    // The loop hides earlier popups before showing a new one, so the last in the list is the popup
    // of the false row.
    auto& popup = *dynamic_cast<TrixSettingsPopup*>(View::popups().back());
    EngineObject* preview = popup.selectedGameThemeRoot.Get();
    ASSERT_GT(preview->ChildCount(), 0u);
    auto* bg = preview->GetChild(0)->GetComponent<UIGameBackground>();
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->isMinified());
    ASSERT_NE(bg->tableImage.Get(), nullptr);
    EXPECT_FLOAT_EQ(bg->tableImage.Get()->Transform().localScale.x, 0.19f);

    // A tap on the switch flips the preference; the hide saves it.
    popup.scorePreference.Get()->Object().GetComponent<Button>()->onClick.Invoke();
    // The loop left the preference at false, so a single tap must turn it to true and bring the
    // plus label back to full alpha.
    EXPECT_TRUE(Preferences::Instance().preferGoodPlusScore);
    EXPECT_FLOAT_EQ(popup.scorePreference_Plus.Get()->color.a, 1.0f);
    popup.Hide();
    Step(30);
    // Reading the stored preferences again, instead of asking the instance in memory, proves that
    // the hide has written them.
    EXPECT_TRUE(Preferences::LoadFrom(Preferences::Path()).preferGoodPlusScore);
}

TEST_F(TrixPopupsTest, TheRankPopupShowsTheBandAndTheStarsStillNeeded) {
    account().currentProfile()->rankInfo().score = 17;
    account().currentProfile()->rankInfo().rankLevel = 2;
    auto& popup = View::ShowPopup<RankInfoPopup>();
    EXPECT_EQ(popup.rankLabel.Get()->GetText(), "RankNum(2)");
    // The first comparison follows the table whatever it holds; the literal 10-24 then fixes the
    // result for this one, where the next band starts at 25.
    const RankStructInfo band = RecordConfigs::StarRanks->GetRank(17);
    EXPECT_EQ(popup.rankRangeLabel.Get()->GetText(),
              std::to_string(band.MinimumStars) + "-" + std::to_string(band.MaximumStars));
    EXPECT_EQ(popup.rankRangeLabel.Get()->GetText(), "10-24");
    // The 7 is the distance from the score of 17 to 24, the top of the band.
    EXPECT_EQ(popup.cardUntilNextRankLabel.Get()->GetText(), "7");
}

}  // namespace
}  // namespace oudiro::menutest
