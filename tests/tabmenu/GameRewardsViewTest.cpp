/*
 * Runs the reward animation of a view built from its template on the engine's clock and reads
 * labels, slider and fades at chosen moments. Begin records the clock in started and starts the
 * routine; At then runs the engine to an offset from started, so a start must come first and
 * offsets rise within a test. Rows pairs each reward label with its total, which lets one
 * comparison show a number moving from one grid to the other.
 */
#include <gtest/gtest.h>

#include "allscreens/AllScreenTypes.h"
#include "support/ScreenTest.h"
#include "tabmenu/GameRewardsView.h"

#ifdef OUDIRO_DEVTOOLS
#include "devgui/GUIPass.h"
#include "devgui/RecordingGUI.h"
#endif

namespace oudiro {
namespace {

using testsupport::ScreenTest;

class GameRewardsViewTest : public ScreenTest {
protected:
    GameRewardsView* view = nullptr;
    double started = 0;

    GameRewardsViewTest() {
        RegisterAllScreenTypes();
        engine.Resources().SetFolder(OUDIRO_TEST_DIR "/../../data");
        // The screen types are registered and the data folder set before this call, which finds
        // the template by a relative path. A null result is thrown because a constructor cannot
        // use the ASSERT macros.
        EngineObject* o = engine.Templates().Instantiate("ui/tabmenu/GameRewardsView.json");
        if (!o) throw std::runtime_error("no rewards template");
        view = o->GetComponent<GameRewardsView>();
        Step();
    }
    // Real time since the rewards started.
    void At(double seconds) { engine.RunUntil(started + seconds); }
    void Begin(GameRewards rewards) {
        started = engine.RealTimeSinceStartup();
        view->StartRoutine(view->GiveRewards(rewards));
    }
    static int N(const WeakRef<TextNumberAnimator>& a) { return a.Get()->lastNumber; }
    // Reward label → total label, for coins, rank change and experience.
    std::vector<std::pair<int, int>> Rows() const {
        // Rank change is the middle row here, while GameRewards takes it last: {250, 40, 3} shows
        // as coins 250, rank change 3, experience 40.
        const RewardsGrid& r = view->_rewardsGrid;
        const CurrentGrid& c = view->_currentGrid;
        return {{N(r.coinRewardLabel), N(c.coinsLabel)},
                {N(r.goldenCardsRewardLabel), N(c.goldenCardsLabel)},
                {N(r.xpRewardLabel), N(c.xpLabel)}};
    }
    float Slider() const { return view->_currentGrid.xpSlider.Get()->Value(); }
    float HighlightAlpha() const { return view->_highlightGrid.canvasGroup.Get()->alpha; }
    float CurrentAlpha() const { return view->_currentGrid.canvasGroup.Get()->alpha; }
    float StripX() const { return view->parentGrid.Get()->Transform().anchoredPosition.x; }
};

using Table = std::vector<std::pair<int, int>>;

TEST_F(GameRewardsViewTest, TheRewardsMoveOneAfterTheOtherOnTheTimeline) {
    EXPECT_EQ(Rows(), (Table{{100, 0}, {-1, 0}, {100, 0}})) << "the sample reward when it starts";
    Begin({250, 40, 3});
    const float currentX = view->_currentGrid.canvasGroup.Get()->Object().Transform().anchoredPosition.x;
    At(1.15);
    EXPECT_EQ(Rows(), (Table{{250, 0}, {3, 0}, {40, 0}}));
    EXPECT_FLOAT_EQ(CurrentAlpha(), 1);
    EXPECT_FLOAT_EQ(StripX(), currentX);
    EXPECT_FLOAT_EQ(Slider(), 0);
    // Each check falls 0.05 s after a 2 s move ends: 1.2 + 2 = 3.2, then 5.2 and 7.2.
    At(3.25);
    EXPECT_EQ(Rows(), (Table{{0, 250}, {3, 0}, {40, 0}})) << "the coins first, over 2 s from 1.2 s";
    At(5.25);
    EXPECT_EQ(Rows()[1], (std::pair{0, 3})) << "2 s later the rank change";
    EXPECT_NE(Rows()[2], (std::pair{40, 0})) << "the experience has begun";
    EXPECT_LT(Slider(), 1);
    At(7.25);
    EXPECT_EQ(Rows(), (Table{{0, 250}, {0, 3}, {0, 40}}));
    EXPECT_FLOAT_EQ(Slider(), 1);
    // This moment and the next one bracket the fade: still fully transparent at 7.85 s, fully
    // opaque by 8.3 s.
    At(7.85);
    EXPECT_FLOAT_EQ(HighlightAlpha(), 0) << "the highlight waits 2.5 s and its fade's delay";
    At(8.3);
    EXPECT_FLOAT_EQ(HighlightAlpha(), 1);
}

TEST_F(GameRewardsViewTest, ANegativeRankChangeCountsUpInTheRewardAndDownInTheTotal) {
    Begin({100, 100, -4});
    At(3.3);
    std::vector<int> reward, total;
    // Nine samples from 3.3 to 5.3 s cover the rank change, which runs from 3.2 to 5.2 s. They
    // span just five values, so repeats are expected, and is_sorted accepts them.
    for (double t = 3.3; t < 5.4; t += 0.25) {
        At(t);
        reward.push_back(Rows()[1].first);
        total.push_back(Rows()[1].second);
    }
    EXPECT_TRUE(std::is_sorted(reward.begin(), reward.end())) << "from -4 up to 0";
    EXPECT_TRUE(std::is_sorted(total.rbegin(), total.rend())) << "from 0 down to -4";
    EXPECT_EQ(reward.front(), -4);
    EXPECT_EQ(reward.back(), 0);
    EXPECT_EQ(total.back(), -4);
}

#ifdef OUDIRO_DEVTOOLS
TEST_F(GameRewardsViewTest, TheDeveloperButtonsStartTheSampleAndReset) {
    DevGUI::RecordingGUI gui;
    gui.BeginPass();
    DevGUI::GUIPass::Run(gui);
    ASSERT_NE(gui.Find("Button", "Start"), nullptr);
    ASSERT_NE(gui.Find("Button", "Reset"), nullptr);
    gui.BeginPass();
    // The click is queued after BeginPass and before Run, so this pass is the one that sees the
    // button pressed.
    gui.Click("Start");
    DevGUI::GUIPass::Run(gui);
    // The button started the routine without Begin, so the start time is taken here, before the
    // clock moves on.
    started = engine.RealTimeSinceStartup();
    At(8.5);
    EXPECT_EQ(Rows(), (Table{{0, 100}, {0, -1}, {0, 100}}));
    EXPECT_FLOAT_EQ(HighlightAlpha(), 1);

    gui.BeginPass();
    gui.Click("Reset");
    DevGUI::GUIPass::Run(gui);
    EXPECT_FLOAT_EQ(HighlightAlpha(), 0);
    EXPECT_FLOAT_EQ(CurrentAlpha(), 0);
    // Still counted from the click on Start, so the strip has had half a second since the reset to
    // stand at the highlight grid.
    At(9);
    EXPECT_FLOAT_EQ(StripX(),
                    view->_highlightGrid.canvasGroup.Get()->Object().Transform().anchoredPosition.x);

    view->Object().SetActive(false);
    gui.BeginPass();
    DevGUI::GUIPass::Run(gui);
    EXPECT_EQ(gui.Find("Button", "Start"), nullptr) << "the buttons go with the view";
}
#endif

}  // namespace
}  // namespace oudiro
