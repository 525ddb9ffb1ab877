/*
 * Checks the older missions popup: which missions fill its cells, how the cells fade in, what a
 * cell shows for progress and rewards, and what remains when the list cannot be loaded. Missions
 * are placed in the cache of the service the popup itself reads, either before it opens or while
 * it is open, and the cells are then read back through their labels and alpha.
 */
#include <gtest/gtest.h>

#include "menu/LegacyMissionsPopup.h"
#include "menu_popup_support.h"

namespace oudiro::menutest {
namespace {

// Conditions need a concrete type to be created. Nothing is serialized here, so the two member
// functions stay empty and Mission sets the count directly.
class CountCondition : public LegacyMissionCondition {
public:
    std::string conditionType() const override { return "Count"; }
    void WriteMembers(CloudJson&) const override {}
    void ReadMembers(const CloudJson&) override {}
};

// The maximum is stored in the condition and the progress in the mission, so Mission("half", 1, 3,
// 15, 5) is one of three steps done for 15 coins and 5 experience.
std::shared_ptr<LegacyUserMission> Mission(const std::string& name, int progress, int maximum, int coins,
                                           int xp) {
    auto condition = std::make_shared<CountCondition>();
    condition->name = LocalizedString{name, "مهمة " + name};
    condition->description = LocalizedString{"Do " + name, "افعل " + name};
    condition->count = maximum;
    auto m = std::make_shared<LegacyUserMission>();
    m->condition = condition;
    m->progress = progress;
    m->coinReward = coins;
    m->xpReward = xp;
    return m;
}

class LegacyMissionsTest : public MenuPopupFixture {
protected:
    LegacyMissionService& missions = LegacyMissionsPopup::MissionService();

    void Give(LegacyMissionService::UserMissionList list) {
        missions.UserMissions.SetCachedObject(
            std::make_shared<LegacyMissionService::UserMissionList>(std::move(list)), false);
    }
    LegacyMissionsPopup& Open() { return View::ShowPopup<LegacyMissionsPopup>(); }
    // A hidden cell is written as a dash, so one comparison checks both the names and how many
    // cells are in use.
    static std::vector<std::string> Names(LegacyMissionsPopup& p) {
        std::vector<std::string> out;
        for (auto& c : p.missionCells)
            out.push_back(c.Get()->Object().ActiveSelf() ? c.Get()->missionName.Get()->GetText() : "-");
        return out;
    }
    static float Alpha(LegacyMissionsPopup& p, std::size_t i) {
        return p.missionCells[i].Get()->canvasGroup.Get()->alpha;
    }
};

TEST_F(LegacyMissionsTest, TheCellsShowTheFirstMissionsInOrderAndFadeInOneAfterAnother) {
    // The number of cells comes from the popup's template, and the expectations below rely on
    // four: missions e and f must find no place.
    ASSERT_EQ(Open().missionCells.size(), 4u);
    View::HideAllPopups();
    Step(30);
    Give({Mission("a", 1, 5, 10, 0), Mission("b", 0, 1, 0, 5), Mission("c", 2, 3, 1, 1),
          Mission("d", 0, 2, 1, 1), Mission("e", 0, 2, 1, 1), Mission("f", 0, 2, 1, 1)});
    LegacyMissionsPopup& popup = Open();
    EXPECT_EQ(Names(popup), (std::vector<std::string>{"a", "b", "c", "d"}));
    // A condition that is never true makes StepUntil run for the whole time given. After 0.15 s
    // the second cell has begun to fade while the fourth has not; 0.5 s more brings the total to
    // 0.65 s, when all four are opaque.
    StepUntil([] { return false; }, 0.15);
    EXPECT_GT(Alpha(popup, 0), 0);
    EXPECT_GT(Alpha(popup, 1), 0);
    EXPECT_FLOAT_EQ(Alpha(popup, 3), 0) << "the fourth waits 0.3 s";
    StepUntil([] { return false; }, 0.5);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Alpha(popup, i), 1);
    EXPECT_FALSE(popup.loading.Get()->Object().ActiveSelf());

    // A later update refills the cells and hides the surplus ones.
    Give({Mission("x", 0, 1, 1, 1), Mission("y", 0, 1, 1, 1)});
    // No frame is stepped after Give, so the open popup must refill its cells while the cache is
    // being set.
    EXPECT_EQ(Names(popup), (std::vector<std::string>{"x", "y", "-", "-"}));
}

// Completion is an equality, not a threshold: 3 of 3 is complete, 4 of 3 is drawn as normal, and
// so is anything below the maximum.
TEST_F(LegacyMissionsTest, ACellIsCompleteExactlyAtItsMaximum) {
    Give({Mission("done", 3, 3, 0, 20), Mission("over", 4, 3, 15, 0), Mission("half", 1, 3, 15, 5)});
    LegacyMissionsPopup& popup = Open();
    TrixMissionCell& done = *popup.missionCells[0].Get();
    TrixMissionCell& over = *popup.missionCells[1].Get();
    TrixMissionCell& half = *popup.missionCells[2].Get();
    EXPECT_EQ(done.missionName.Get()->color, done.completedColor);
    EXPECT_EQ(done.sliderFill.Get()->sprite, done.completedSliderSprite);
    EXPECT_EQ(done.missionProgress.Get()->GetText(), "3/3");
    EXPECT_EQ(over.missionName.Get()->color, over.normalColor) << "above the maximum is not complete";
    EXPECT_EQ(over.sliderFill.Get()->sprite, over.normalSliderSprite);
    EXPECT_FLOAT_EQ(half.progressSlider.Get()->maxValue, 3);
    EXPECT_FLOAT_EQ(half.progressSlider.Get()->Value(), 1);
    // The parent is tested because a reward of zero hides the whole group around the label, not
    // just its number.
    EXPECT_FALSE(done.missionCoins.Get()->Object().Parent()->ActiveSelf()) << "no coin reward";
    EXPECT_TRUE(done.missionXP.Get()->Object().Parent()->ActiveSelf());
    EXPECT_EQ(done.missionXP.Get()->GetText(), "20");
    EXPECT_FALSE(over.missionXP.Get()->Object().Parent()->ActiveSelf());
}

TEST_F(LegacyMissionsTest, AListThatFailsLeavesTheLoadingPanel) {
    // The route is set before the popup opens, so its own request for the list gets the error and
    // the loading panel has nothing to give way to.
    backend->Route(HttpMethod::Get, "user-missions", 500, "{}");
    LegacyMissionsPopup& popup = Open();
    Step(20);
    EXPECT_TRUE(popup.loading.Get()->Object().ActiveSelf());
    popup.Hide();
    Step(30);
    Give({Mission("late", 0, 1, 1, 1)});  // unbound: nothing touches the closed popup
}

}  // namespace
}  // namespace oudiro::menutest
