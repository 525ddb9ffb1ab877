/*
 * Draws the mission popups through a real SDL window and judges the result by label texts and by
 * counting sampled pixels of a given colour. The fixture builds an engine, a scaled canvas and a
 * felt background for each test, in the language given as the test parameter. A test instantiates
 * a template under that canvas, feeds it hand-built mission sets, and runs frames before it looks
 * at anything. It then saves a picture, which runs one more frame, and samples pixels inside the
 * world rectangles of the widgets.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../engine_sdl/WindowedEngine.h"
#include "allscreens/AllScreenTypes.h"
#include "appservices/LocalizationManager.h"
#include "appservices/NetworkTime.h"
#include "appservices/Preferences.h"
#include "engine/assets/TemplateIO.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "support/ScreenTest.h"
#include "tabmenu/MissionCells.h"
#include "tabmenu/MissionSetPopups.h"

namespace oudiro {
namespace {

// The literals are joined at compile time, so OUDIRO_TEST_DIR has to expand to a string literal.
const char* const Data = OUDIRO_TEST_DIR "/../../data";

std::filesystem::path PictureFolder() {
    const char* out = std::getenv("OUDIRO_TEST_PICTURES");
    return out ? std::filesystem::path(out) : std::filesystem::temp_directory_path();
}

SelectedUserMission Mission(int id, int progress, int max, int skipCost, bool collected, const char* en,
                            const char* ar) {
    SelectedUserMission m;
    m.id = id;
    m.maxProgress = max;
    m.OverrideProgress(progress);
    m.gemSkipCost = skipCost;
    m.isCollected = collected;
    m.coinReward = 50 * id;
    m.descriptionEN = en;
    m.descriptionAR = ar;
    return m;
}

// Mission ids derive from the set id, so set 2 holds 21, 22 and 23 and sets with different ids
// share none. Their coin rewards follow from the ids too: mission 21 pays 50 * 21 = 1050.
UserMissionSet Offered(int id, bool paid, int minutes) {
    UserMissionSet s;
    s.id = id;
    s.isPaid = paid;
    s.gemCost = paid ? 5 : 0;
    s.durationInMinutes = minutes;
    s.coinReward = paid ? 1500 : 300;
    s.missions = {Mission(id * 10 + 1, 0, 1, 2, false, "Win a game", "اربح لعبة"),
                  Mission(id * 10 + 2, 0, 20, 1, false, "Play 20 cards", "العب ٢٠ ورقة"),
                  Mission(id * 10 + 3, 0, 3, 4, false, "Take three tricks", "خذ ثلاث أكلات")};
    return s;
}

class MissionsWindowTest : public ::testing::TestWithParam<const char*> {
protected:
    // Built anew with the fixture object of each test, before SetUp, and destroyed only after
    // TearDown, so the resets there run while the engine still exists.
    WindowedEngine w{Data};
    EngineObject* canvas = nullptr;

    void SetUp() override {
        testsupport::ResetScreenSingletons();
        RegisterAllScreenTypes();
        LocalizationManager::LoadTermTables(std::string(Data) + "/localization");
        LocalizationManager::Install();
        LocalizationManager::SetCurrentLanguage(GetParam());
        canvas = &w.engine->GetScene().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        auto& scaler = canvas->AddComponent<CanvasScaler>();
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1080, 1920};
        EngineObject& table = w.engine->GetScene().CreateObject("Table", canvas);
        table.Transform().Stretch();
        table.AddComponent<Image>().sprite = w.engine->Resources().GetSprite("table/felt");
    }
    void TearDown() override {
        testsupport::ResetScreenSingletons();
        Preferences::ResetStaticState();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.engine->Tick();
    }
    // T must sit on the template's root object. A missing template throws because a function
    // returning a reference cannot use ASSERT_NE; template reports only record a failure and let
    // the test go on.
    template <class T>
    T& Make(const char* path) {
        EngineObject* o = w.engine->Templates().Instantiate(path, canvas);
        if (!o) throw std::runtime_error(std::string("no template ") + path);
        EXPECT_TRUE(w.engine->Templates().Reports().empty());
        return *o->GetComponent<T>();
    }
    // Returns the path handed to the screenshot callback during the single tick below, or an empty
    // string if the callback did not run in that tick, which is what callers assert on.
    std::string Picture(const std::string& name) {
        const std::filesystem::path file = PictureFolder() / ("missions-" + name + "-" + GetParam() + ".png");
        std::string written;
        w.platform->onScreenshot = [&](const std::string& path) { written = path; };
        w.platform->RequestScreenshot(file.string());
        w.engine->Tick();
        return written;
    }
    // Pixels of the rectangle (screen pixels, y up) that match the test.
    template <class F>
    int Pixels(const Rect& r, F&& match) const {
        int n = 0;
        // Every second pixel in both directions is sampled, so counts are about a quarter of the
        // area: a 100 by 40 rectangle gives at most 50 * 20 = 1000. The thresholds in the tests
        // are in these samples, and an empty rectangle gives 0.
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); y += 2)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); x += 2) {
                // Red is in the top byte, then green, then blue; the lowest byte is ignored.
                const std::uint32_t p = w.platform->PixelAt(x, y);
                n += match(static_cast<int>((p >> 24) & 0xFF), static_cast<int>((p >> 16) & 0xFF),
                           static_cast<int>((p >> 8) & 0xFF));
            }
        return n;
    }
    static bool Gold(int r, int g, int b) { return r > 190 && g > 140 && b < 140; }
    // Relative to the other channels, so white fails: 255 is not above 255 + 40. A pixel of (60,
    // 160, 80) passes, as 160 exceeds both 100 and 100.
    static bool Green(int r, int g, int b) { return g > 120 && g > r + 40 && g > b + 20; }
    static bool Light(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }
    static Rect RectOf(const WeakRef<Button>& b) { return b.Get()->Transform().WorldRect(); }
    static Rect RectOf(const WeakRef<Text>& t) { return t.Get()->Transform().WorldRect(); }
};

TEST_P(MissionsWindowTest, TheSetSelectorShowsThePaidSetInTheMiddle) {
    auto& selector = Make<MissionSetSelectorPopup>("ui/tabmenu/MissionSetSelectorPopup.json");
    // The paid set is passed first yet expected in panel 1, so the checks cover the rearranging;
    // the last free set, with 59 minutes, is expected in panel 2.
    UserMissionSets sets = {Offered(1, true, 4320), Offered(2, false, 1440), Offered(3, false, 59)};
    selector.SetAvailableSets(sets, {});
    Frames(5);
    ASSERT_FALSE(Picture("selector").empty());
    auto& panels = selector.missionSetPanels;
    EXPECT_EQ(panels[1].purchaseSetPriceValue.Get()->GetText(), "5");
    EXPECT_EQ(panels[2].timeValue.Get()->GetText(), "59m");
    // The outer panels' choose buttons are gold, the middle one's purchase button green.
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        EXPECT_GT(Pixels(RectOf(panels[i].selectSetButton), Gold), 200);
        EXPECT_LT(Pixels(RectOf(panels[i].selectSetButton), Green), 20);
    }
    EXPECT_GT(Pixels(RectOf(panels[1].purchaseSetButton), Green), 200);
    EXPECT_LT(Pixels(RectOf(panels[1].purchaseSetButton), Gold), 60);
    // Every mission's description and every duration is drawn.
    for (auto& panel : panels) {
        EXPECT_GT(Pixels(RectOf(panel.timeValue), Light), 10);
        for (auto& cell : panel.missionCells) EXPECT_GT(Pixels(RectOf(cell.missionDescLabel), Light), 8);
    }
}

TEST_P(MissionsWindowTest, TheSelectedSetsRowsAndTheMissionsPanel) {
    // Must come before the expiry below, which is computed from the server time.
    NetworkTime::SetServerTime(NetworkTime::LocalTime());
    UserMissionSet set;
    set.id = 9;
    set.coinReward = 300;
    set.expiryTime = NetworkTime::ServerTime();
    // 5LL makes the product 64-bit whatever the type of TicksPerSecond.
    set.expiryTime.ticks += 5LL * 3600 * DateTime::TicksPerSecond;
    // One mission per state: finished and collected, finished but uncollected, and unfinished at 1
    // of 3. The skip costs 2, 1, 4 are out of order, so the second mission has to move to the
    // first cell.
    set.missions = {Mission(1, 1, 1, 2, true, "Win a game", "اربح لعبة"),
                    Mission(2, 20, 20, 1, false, "Play 20 cards", "العب ٢٠ ورقة"),
                    Mission(3, 1, 3, 4, false, "Take three tricks", "خذ ثلاث أكلات")};
    auto& popup = Make<MissionSetPopup>("ui/tabmenu/MissionSetPopup.json");
    popup.SetUserMissionSet(set, {}, true);
    auto& panel = Make<MissionsPanel>("ui/tabmenu/MissionsPanel.json");
    panel.Object().Transform().anchoredPosition = {-420, 840};
    panel.missionsButton.SetActive(true);  // drawn as it is online
    panel.UpdateMissionStateAfterCollection(UserMissionState::CreateCurrentSet(set));
    Frames(5);
    ASSERT_FALSE(Picture("set").empty());

    auto& cells = popup.missionSetPanel.missionCells;
    // Sorted by skip cost: the claimable one (1), the claimed one (2), the skippable one (4).
    EXPECT_EQ(cells[1].progressText.Get()->GetText(), "1/1");
    EXPECT_GT(Pixels(RectOf(cells[0].collectRewardButton), Gold), 200) << "the claim button";
    EXPECT_GT(Pixels(RectOf(cells[0].progressText), Green), 50) << "the full bar";
    EXPECT_GT(Pixels(cells[2].completeMissionButton.Get()->Transform().WorldRect(), Light), 10)
        << "the skip button's price";
    // A collected mission offers neither skipping nor claiming, so both buttons must be inactive.
    EXPECT_FALSE(cells[1].completeMissionButton.Get()->Object().ActiveSelf());
    EXPECT_FALSE(cells[1].collectRewardButton.Get()->Object().ActiveSelf());
    EXPECT_GT(Pixels(RectOf(popup.timeLeftValue), Light), 10) << "the countdown";
    // Only mission 2 counts: mission 1 is already collected and mission 3 is unfinished.
    EXPECT_EQ(panel.missionsButton.badgeLabel.Get()->GetText(), "1");
    EXPECT_GT(Pixels(panel.missionsButton.badgeParent.Get()->Transform().WorldRect(),
                     [](int r, int g, int b) { return r > 150 && g < 110 && b < 110; }),
              20)
        << "the red badge";
    EXPECT_GT(Pixels(RectOf(panel.missionsTimer), Light), 10) << "the panel's countdown";
}

// Each value runs both tests, and it also ends the picture's name, as in missions-set-Arabic.png,
// so the languages do not overwrite each other's files.
INSTANTIATE_TEST_SUITE_P(Languages, MissionsWindowTest, ::testing::Values("English", "Arabic"));

}  // namespace
}  // namespace oudiro
