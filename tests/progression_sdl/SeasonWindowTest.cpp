/*
 * Draws the season information popup in a window and checks both its cells and the pixels that
 * reach the screen. Fake season and leaderboard sources are hooked into the shared
 * ProgressionServices, then the popup is made from its JSON template under a scaled canvas and
 * shown. Frames have to run before the pixels are read, since the colour check works on what was
 * drawn. The cell flagged as the player's own is then compared with a cell of another band.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../engine_sdl/WindowedEngine.h"
#include "../progression/ProgressionFakes.h"
#include "alltypes/AllTypes.h"
#include "appservices/LocalizationManager.h"
#include "client/ClientTypes.h"
#include "engine/assets/TemplateIO.h"
#include "engine/ui/Canvas.h"
#include "progression/ProgressionServices.h"
#include "progression/ProgressionTypes.h"
#include "progression/SeasonInfoPopup.h"

// The offscreen drivers keep allocations of their own until the process ends; the screens' leaks
// are checked by the headless suites.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace oudiro::progressiontest {
namespace {

namespace fs = std::filesystem;

TEST(SeasonWindowTest, TheSeasonInformationShowsItsBandsWithTheOwnOneColoured) {
    RegisterAllTypes();
    RegisterClientTypes();
    RegisterProgressionTypes();
    WindowedEngine w{fs::path()};
    w.engine->Resources().SetSearchPath(
        Engine::ResourceSearchPath(fs::path(OUDIRO_TEST_DIR "/../../data"), fs::path(OUDIRO_ASSETS_DIR)));
    LocalizationManager::LoadTermTables(OUDIRO_TEST_DIR "/../../data/localization");
    FakeSeasons seasons;
    FakeLeaderboards boards;
    Season current = MakeSeason(2, "2026-04-01T00:00:00Z", "2026-04-30T00:00:00Z");
    current.rewards({Band(1, 4, 200), Band(5, 9, 500, 5), Band(10, 14, 1500, 20)});
    Season previous = MakeSeason(1, "2026-03-01T00:00:00Z", "2026-03-31T00:00:00Z");
    previous.rewards(current.rewards());
    seasons.current = current;
    seasons.previous = previous;
    boards.Board(LeaderboardScope::Global).rows = {Row(1, 900, 1), Row(2, 800, 2), Row(3, 700, 3)};
    ProgressionServices& s = ProgressionServices::Current();
    // The hooks return pointers to fakes that live on this test's stack, so they may be called
    // only while the test body is running.
    s.seasons = [&] { return &seasons; };
    s.leaderboards = [&] { return &boards; };
    s.ownUserID = [] { return std::optional<int32_t>(7); };
    s.friendIDs = [] { return std::set<int32_t>{}; };
    s.reportView = [](const std::string&) {};
    s.ownRankInfo = [] {
        RankInfo r;
        // Level 6 lies in the band from 5 to 9, so the second band is the own one and its cell is
        // expected to show 5, the lower end.
        r.rankLevel = 6;
        return std::optional<RankInfo>(r);
    };

    Scene& scene = w.engine->GetScene();
    EngineObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& scaler = canvas.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080, 1920};
    EngineObject* made = w.engine->Templates().Instantiate("ui/progression/SeasonInfoPopup.json", &canvas);
    ASSERT_NE(made, nullptr);
    auto& popup = *made->GetComponent<SeasonInfoPopup>();
    popup.Show();
    for (int i = 0; i < 60; ++i) w.engine->Tick();
    const fs::path shots = fs::temp_directory_path() / "oudiro-season-screenshots";
    fs::create_directories(shots);
    w.platform->SaveScreenshot((shots / "season-info.png").string());

    ASSERT_EQ(popup.cells().size(), 3u);
    SeasonRewardCell* own = nullptr;
    for (SeasonRewardCell* cell : popup.cells())
        if (cell->isOwn) own = cell;
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->rankNumber.Get()->GetText(), "5");
    // Samples one pixel at 45% of the width and 20% of the height: a 200 by 100 cell at (10, 20)
    // is read at (100, 40). Red, green and blue sit in the top three bytes of the pixel; the
    // lowest byte is ignored and alpha is set to 1.
    auto colourAt = [&](const EngineObject& o) {
        const Rect r = o.Transform().WorldRect();
        const std::uint32_t px = w.At({r.x + r.width * 0.45f, r.y + r.height * 0.2f});
        return Color{((px >> 24) & 0xFF) / 255.0f, ((px >> 16) & 0xFF) / 255.0f, ((px >> 8) & 0xFF) / 255.0f,
                     1};
    };
    const Color ownColour = colourAt(own->Object());
    // With three cells, the first and the last are different ones, so this picks a cell that is
    // not the own one wherever the own one stands.
    const Color other = colourAt(popup.cells().front() == own ? popup.cells().back()->Object()
                                                              : popup.cells().front()->Object());
    // Red plus green minus twice blue is 0 for a grey of whatever brightness and grows towards
    // yellow: (1, 0.8, 0.2) gives 1.4. A cell that is merely brighter would therefore not pass.
    EXPECT_GT(ownColour.r + ownColour.g - 2 * ownColour.b, other.r + other.g - 2 * other.b + 0.1f)
        << "the own band is tinted gold";
    // The services and the language are process-wide, so what was set here would otherwise carry
    // over into a later test.
    ProgressionServices::Reset();
    LocalizationManager::SetCurrentLanguage("English");
}

}  // namespace
}  // namespace oudiro::progressiontest
