/*
 * Checks the choice of a single-player game: which style is preselected, which options a new game
 * gets, and when a video comes before the game. A saved game and its options are read from disk
 * when the choice opens, so tests write them first. Pressing play either starts the game directly
 * or shows a loading overlay until the video's callback or a time-out starts it. The fixture
 * records each start in gameStarts instead of leaving the menu, so a test can compare the options
 * passed and go on with another pass.
 */
#include <fstream>

#include "MenuSceneFixture.h"
#include "client/FeltboxDebugPreferences.h"
#include "clientplatform/AdsService.h"
#include "cloud/ServiceRegistry.h"
#include "support/LogRecorder.h"

namespace oudiro::menutest {
namespace {

// A video that is ready and closes when the test says.
class HeldVideo : public IAdsAdapter {
public:
    // Tells the service whether there is a video to show. Set to false, play goes straight to the
    // game.
    bool ready = true;
    int shown = 0;
    // The callback of the last video shown. Until the test calls it, the video counts as still
    // running.
    std::function<void(bool)> onClosed;
    Event<>& OnAdLoaded() override { return loaded; }
    void Initialize(bool) override {}
    bool IsVideoAdAvailable() override { return ready; }
    // Returns without reporting a close, which lets a test look at the menu while the video runs
    // or leave it running for good.
    void ShowVideoAd(std::function<void(bool)> closed) override {
        ++shown;
        onClosed = std::move(closed);
    }
    void OnPauseService(bool) override {}

private:
    // Returned by reference, so it has to live as long as the adapter.
    Event<> loaded;
};

class SinglePlayerTest : public MenuFixture {
protected:
    std::shared_ptr<HeldVideo> video = std::make_shared<HeldVideo>();

    // The tests register the service before they enter the menu, so it is in place when the menu
    // starts. The video stays shared with the fixture, which can read and change it afterwards.
    void UseVideo() {
        auto ads = std::make_shared<AdsService>();
        ads->UseAdapter(video);
        ServiceRegistry::RegisterService(ads);
    }
    // The reference is good just while the choice is in the centre. After a hide the choice must
    // be opened again for a new one.
    TrixSinglePlayerSelectionView& OpenChoice() {
        menu().ShowCenterView<TrixSinglePlayerSelectionView>();
        Step(3);
        return *Center<TrixSinglePlayerSelectionView>();
    }
    // The text is no real game: the tests rely on the file being there. The temporary stream
    // closes at the end of the statement, so the file is complete on return.
    static void WriteSavedGameFile() { std::ofstream(TrixGameCore::SavePath()) << "saved"; }
    void TapOn(const WeakRef<Button>& b) { Tap(b.Get()->Object().Path()); }
};

TEST_F(SinglePlayerTest, AFirstVisitSelectsMixedAndAClassicGameStoresItsFiveSwitches) {
    EnterMenu();
    TrixSinglePlayerSelectionView& choice = OpenChoice();
    EXPECT_EQ(choice.GetSelectedGameStyle(), TrixGameStyle::Mixed);
    // Without a saved game there is nothing to continue, so the button is hidden.
    EXPECT_FALSE(choice.continueButton.Get()->Object().ActiveSelf());
    TapOn(choice.classicMode.button);
    EXPECT_EQ(choice.GetSelectedGameStyle(), TrixGameStyle::Classic);
    // The marker sits in the selected panel.
    EXPECT_EQ(choice.gameModeSelection.Get()->Parent(), &choice.classicMode.button.Get()->Object());
    // The switch is tapped through the button on its own object. MakeWeak wraps the plain pointer
    // because TapOn takes a weak reference.
    TapOn(MakeWeak(choice.classicMode.declaringToggle.Get()->Object().GetComponent<Button>()));
    EXPECT_FALSE(choice.classicMode.declaringToggle.Get()->IsOn());
    TapOn(choice.playButton);
    ASSERT_EQ(gameStarts.size(), 1u);
    EXPECT_FALSE(gameStarts[0].continueGame);
    const TrixOptions stored = TrixGameCore::LoadOptions();
    // The options handed to the game and those read back from disk go through the same checks, so
    // a difference between the two would show.
    for (const TrixOptions* o : std::vector<const TrixOptions*>{&gameStarts[0].options, &stored}) {
        EXPECT_FALSE(o->isDeclaringEnabled);
        EXPECT_FALSE(o->isComplexEnabled);
        EXPECT_FALSE(o->isForceComplexEnabled);
        EXPECT_FALSE(o->isFastTrixEnabled);
        EXPECT_FALSE(o->isTeamGame);
    }
    EXPECT_FALSE(LoadingOverlay::IsShown());
}

TEST_F(SinglePlayerTest, TheNewGameSwitchesFollowTheStyleTable) {
    EnterMenu();
    TrixSinglePlayerSelectionView& choice = OpenChoice();
    // Classic allows no complex contracts, Mixed allows them, and Complex both allows and forces
    // them.
    struct Case {
        GameModePanel* panel;
        bool complex, forced;
    };
    for (const Case& c : {Case{&choice.classicMode, false, false}, Case{&choice.mixedMode, true, false},
                          Case{&choice.complexMode, true, true}}) {
        // Selects without a tap and builds the options without starting a game, so the three
        // styles can be read from one open choice.
        choice.SelectGameMode(*c.panel);
        const TrixOptions o = choice.MakeNewGameOptions();
        EXPECT_EQ(o.isComplexEnabled, c.complex);
        EXPECT_EQ(o.isForceComplexEnabled, c.forced);
        EXPECT_FALSE(o.isFastTrixEnabled);
        EXPECT_TRUE(o.isDeclaringEnabled);  // the authored switches start on
        EXPECT_FALSE(o.isTeamGame);
    }
}

// The options and the game file are written before the choice opens, because it reads them to
// preselect the style and to show the continue button.
TEST_F(SinglePlayerTest, ASavedComplexGamePreselectsComplexAndContinuesWithoutAnAdvert) {
    TrixOptions complex;
    complex.isForceComplexEnabled = true;
    TrixGameCore::SaveOptions(complex);
    WriteSavedGameFile();
    UseVideo();
    EnterMenu();
    TrixSinglePlayerSelectionView& choice = OpenChoice();
    EXPECT_EQ(choice.GetSelectedGameStyle(), TrixGameStyle::Complex);
    ASSERT_TRUE(choice.continueButton.Get()->Object().ActiveSelf());
    TapOn(choice.continueButton);
    ASSERT_EQ(gameStarts.size(), 1u);
    EXPECT_TRUE(gameStarts[0].continueGame);
    EXPECT_TRUE(gameStarts[0].options.isForceComplexEnabled);
    // A video is ready, yet continuing shows none: adverts belong to new games.
    EXPECT_EQ(video->shown, 0);
}

TEST_F(SinglePlayerTest, ASavedGameWithoutItsOptionsPreselectsAsAFirstVisitWithAWarning) {
    WriteSavedGameFile();
    EnterMenu();
    // Recording starts after the menu is entered, so the warning found comes from opening the
    // choice.
    LogRecorder log;
    TrixSinglePlayerSelectionView& choice = OpenChoice();
    EXPECT_EQ(choice.GetSelectedGameStyle(), TrixGameStyle::Mixed);
    EXPECT_TRUE(log.HasPrefix("A saved game without its options file"));
}

TEST_F(SinglePlayerTest, TheVideosCloseStartsTheGameRewardedOrNot) {
    UseVideo();
    EnterMenu();
    for (bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded);
        gameStarts.clear();
        TrixSinglePlayerSelectionView& choice = OpenChoice();
        TapOn(choice.playButton);
        EXPECT_TRUE(LoadingOverlay::IsShown());
        EXPECT_TRUE(gameStarts.empty());
        ASSERT_TRUE(video->onClosed);
        // Moved to a local before the call, so the function that runs is not the one stored in the
        // adapter, which a new video would overwrite.
        auto closed = std::move(video->onClosed);
        closed(rewarded);
        // There is no step after the close, so the game must start within the callback, whether or
        // not a reward was earned.
        EXPECT_EQ(gameStarts.size(), 1u);
        EXPECT_FALSE(LoadingOverlay::IsShown());
        // Asking for a view type that is already in the centre changes nothing, so the choice is
        // hidden to give the next pass a fresh one.
        choice.Hide();
        Step(3);
    }
}

TEST_F(SinglePlayerTest, NoAdvertOfflineWithoutAVideoOrWithTheDebugSwitch) {
    UseVideo();
    struct Case {
        const char* name;
        bool offline, ready, debugOff;
    };
    // Each case has one reason to skip the video while the other two would allow it.
    for (const Case& c : {Case{"offline", true, true, false}, Case{"no video", false, false, false},
                          Case{"debug switch", false, true, true}}) {
        SCOPED_TRACE(c.name);
        gameStarts.clear();
        video->shown = 0;
        video->ready = c.ready;
        FeltboxDebugPreferences::disableSinglePlayerAds = c.debugOff;
        // The first case enters offline. The second then finds the offline mode still on and
        // enters online, and the third stays in that same menu.
        if (c.offline)
            EnterMenuOffline();
        else if (!Views::IsCurrentSceneOfType<TrixMainMenuScene>() || Services::isOfflineMode())
            EnterMenu();
        TapOn(OpenChoice().playButton);
        EXPECT_EQ(video->shown, 0);
        EXPECT_EQ(gameStarts.size(), 1u);
        Center<TrixSinglePlayerSelectionView>()->Hide();
        Step(3);
    }
    // The switch is static and would otherwise stay set for the tests that follow.
    FeltboxDebugPreferences::disableSinglePlayerAds = false;
}

// The callback is held and not called, so the start can come from nowhere but the time-out.
TEST_F(SinglePlayerTest, AVideoThatNeverClosesStartsTheGameAfterItsTimeOut) {
    UseVideo();
    EnterMenu();
    TapOn(OpenChoice().playButton);
    EXPECT_TRUE(gameStarts.empty());
    const double from = engine.GameTime();
    StepUntil([&] { return !gameStarts.empty(); }, TrixSinglePlayerSelectionView::AdvertTimeoutSeconds + 2);
    EXPECT_EQ(gameStarts.size(), 1u);
    // The lower bound shows that the game did not start early. The 0.1 allows for the steps
    // already taken when the measuring begins.
    EXPECT_GE(engine.GameTime() - from, TrixSinglePlayerSelectionView::AdvertTimeoutSeconds - 0.1);
    EXPECT_FALSE(LoadingOverlay::IsShown());
}

}  // namespace
}  // namespace oudiro::menutest
