/*
 * Builds menu popups from their templates in a windowed engine and checks, by reading pixels back,
 * that their key parts are really drawn. SetUp prepares the process-wide state (screen types,
 * language, rank and level tables) and a canvas with a felt table under a dark shade. Each test
 * then fills preferences or data, instantiates its popup on that canvas, runs frames, saves a
 * picture and counts bright pixels inside chosen rectangles. TearDown clears the shared statics,
 * so that the next run, in the same or the other language, starts clean.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "../engine_sdl/WindowedEngine.h"
#include "allscreens/AllScreenTypes.h"
#include "appservices/LegacyRankStructure.h"
#include "appservices/LevelStructure.h"
#include "appservices/LocalizationManager.h"
#include "appservices/NetworkTime.h"
#include "appservices/Preferences.h"
#include "client/MatchmakingPopup.h"
#include "clientplatform/AdsService.h"
#include "cloud/ServiceRegistry.h"
#include "cloud/account/TrixProfile.h"
#include "cloud/records/RecordSupport.h"
#include "engine/assets/AssetCache.h"
#include "engine/assets/TemplateIO.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "menu/FreeCoinsPopup.h"
#include "menu/LegacyMissionsPopup.h"
#include "menu/TrixProfilePopup.h"
#include "support/ScreenTest.h"
#include "visuals/CountryFlagCatalog.h"

// The offscreen drivers keep allocations of their own until the process ends; the popups' leaks
// are checked by the headless suite.
extern "C" const char* __lsan_default_options() {
    // LeakSanitizer's runtime finds this function by its plain name, hence the C linkage; without
    // the sanitizer nothing calls it.
    return "detect_leaks=0";
}

namespace oudiro {
namespace {

const char* const Data = OUDIRO_TEST_DIR "/../../data";

// Where the pictures go: the folder OUDIRO_TEST_PICTURES names, else the temp folder.
std::filesystem::path PictureFolder() {
    // An unset variable gives null and falls back to the temp folder. A variable set to empty text
    // is not null, so the pictures would then go to the working folder.
    const char* out = std::getenv("OUDIRO_TEST_PICTURES");
    return out ? std::filesystem::path(out) : std::filesystem::temp_directory_path();
}

// A rewarded video always ready, so the video reward's button is usable and drawn in gold.
class ReadyVideo final : public IAdsAdapter {
public:
    // Nothing in this class raises the event, so a popup learns that a video is ready by asking
    // IsVideoAdAvailable.
    Event<>& OnAdLoaded() override { return loaded; }
    void Initialize(bool) override {}
    bool IsVideoAdAvailable() override { return true; }
    // The callback is dropped: no video ever finishes here and no reward is granted through it.
    void ShowVideoAd(std::function<void(bool)>) override {}
    void OnPauseService(bool) override {}

private:
    Event<> loaded;
};

// The parameter is the language's name. It goes to the LocalizationManager as it is, picks the
// Arabic or English test data, and ends the picture's file name.
class MenuPopupWindowTest : public ::testing::TestWithParam<const char*> {
protected:
    // Constructed with the fixture, so the engine already exists when SetUp runs, and each test
    // gets a new one.
    WindowedEngine w{Data};
    EngineObject* canvas = nullptr;

    void SetUp() override {
        // Comes before the registrations and tables below, so that the reset cannot undo them.
        testsupport::ResetScreenSingletons();
        RegisterAllScreenTypes();
        LocalizationManager::LoadTermTables(std::string(Data) + "/localization");
        LocalizationManager::Install();
        LocalizationManager::SetCurrentLanguage(GetParam());
        AssetCache::InitializeIfNull();
        // A template that does not load is passed over, and the test goes on without the flag
        // catalogue.
        if (EngineObject* flags = w.engine->Templates().Load("ui/config/CountryFlags.json"))
            AssetCache::Global()->AddAsset(*flags->GetComponent<CountryFlagCatalog>());
        // Small fixed tables, so that no backend is needed for ranks and levels. Both are
        // process-wide statics, which is why TearDown sets them back to null.
        RecordConfigs::StarRanks = std::make_shared<LegacyRankStructure>(
            *LegacyRankStructure::Create({{10, "ranks/rank_1"}, {25, "ranks/rank_2"}, {45, "ranks/rank_3"}}));
        RecordConfigs::LevelConfig =
            std::make_shared<LevelStructure>(std::vector<int32_t>{100, 300, 600, 1000});
        canvas = &w.engine->GetScene().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        auto& scaler = canvas->AddComponent<CanvasScaler>();
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1080, 1920};
        EngineObject& table = w.engine->GetScene().CreateObject("Table", canvas);
        table.Transform().Stretch();
        table.AddComponent<Image>().sprite = w.engine->Resources().GetSprite("table/felt");
        // The shade keeps the background out of ContentPixels. At an alpha of 0.55, 45 percent of
        // the felt shows through, so even a white pixel of 255 would fall to about 115, well under
        // the 200 that the count asks of red.
        EngineObject& shade = w.engine->GetScene().CreateObject("Shade", canvas);
        shade.Transform().Stretch();
        shade.AddComponent<Image>().color = Color{0, 0, 0, 0.55f};
    }
    void TearDown() override {
        RecordConfigs::StarRanks = nullptr;
        RecordConfigs::LevelConfig = nullptr;
        testsupport::ResetScreenSingletons();
        // The tests write the daily reward's time, the team mode and the language into the
        // Preferences, which would otherwise carry over to the next test.
        Preferences::ResetStaticState();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.engine->Tick();
    }
    // Returns the path the platform reports, or an empty string if no screenshot was made during
    // the one tick, which the tests take as failure. The request has to come before that tick. The
    // tests count their pixels after this extra frame.
    std::string Picture(const std::string& name) {
        const std::filesystem::path file = PictureFolder() / (name + "-" + GetParam() + ".png");
        std::string written;
        w.platform->onScreenshot = [&](const std::string& path) { written = path; };
        w.platform->RequestScreenshot(file.string());
        w.engine->Tick();
        return written;
    }
    // Pixels of the rectangle (screen pixels, y up) far from the panel's wood: drawn content.
    int ContentPixels(const Rect& r) const {
        // Looks at every second pixel both ways, about a quarter of the area: a rectangle of 100
        // by 40 gives 50 * 20 = 1000 samples. The limits in the tests are counts of samples, not
        // of pixels.
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); y += 2)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); x += 2) {
                // The pixel is packed with red in the top byte and green in the next.
                const std::uint32_t p = w.platform->PixelAt(x, y);
                const int red = (p >> 24) & 0xFF, green = (p >> 16) & 0xFF;
                // Blue is not looked at, so gold (255, 215, 0) and white both count, while a brown
                // such as (150, 100, 60) does not.
                if (red > 200 && green > 160) ++n;  // gold and cream texts, coins
            }
        return n;
    }
};

TEST_P(MenuPopupWindowTest, FreeCoinsWithTheDailyCountdown) {
    // The 40 spare seconds keep the text steady while the popup loads and draws: anything from
    // 2:05:40 down to 2:05:00 still reads "2h 5m ". The space at the end belongs to the expected
    // text, which is the same in both languages.
    Preferences::Instance().nextDailyRewardAvailableAt =
        FreeCoinsPopup::Now() + std::chrono::hours(2) + std::chrono::minutes(5) + std::chrono::seconds(40);
    // Registered before the popup is made, so that the popup can find the service from its first
    // frame.
    auto ads = std::make_shared<AdsService>();
    ads->UseAdapter(std::make_shared<ReadyVideo>());
    ServiceRegistry::RegisterService(ads);
    EngineObject* made = w.engine->Templates().Instantiate("ui/menu/FreeCoinsPopup.json", canvas);
    ASSERT_NE(made, nullptr);
    auto* popup = made->GetComponent<FreeCoinsPopup>();
    Frames(3);
    EXPECT_EQ(popup->dailyReward.timeRemainingLabel.Get()->GetText(), "2h 5m ");
    const std::string file = Picture("free-coins");
    ASSERT_FALSE(file.empty());
    EXPECT_GT(ContentPixels(popup->dailyReward.timeRemainingLabel.Get()->Transform().WorldRect()), 10)
        << "the countdown is drawn";
    EXPECT_GT(ContentPixels(popup->videoReward.button.Get()->Transform().WorldRect()), 50)
        << "the gold button";
}

TEST_P(MenuPopupWindowTest, TheProfileWithItsSoloPie) {
    Preferences::Instance().preferredTeamMode = TeamMode::Solo;
    auto profile = std::make_shared<TrixProfile>();
    profile->userAcc = std::make_shared<Account>();
    profile->userAcc->userID = 12;
    profile->userAcc->userName = std::string(GetParam()) == "Arabic" ? "سلمى" : "Salma";
    profile->userAcc->country = "JO";
    profile->userAcc->isGuest = false;
    profile->xp = 420;
    profile->rankInfo().rankLevel = 2;
    // The places add up to 31, so the first one takes 14/31 of the pie, about 45 percent, and the
    // wins label has to show the same 14.
    profile->tricksFirst = 14;
    profile->tricksSecond = 9;
    profile->tricksThird = 5;
    profile->tricksFourth = 3;
    EngineObject* made = w.engine->Templates().Instantiate("ui/menu/TrixProfilePopup.json", canvas);
    ASSERT_NE(made, nullptr);
    auto* popup = made->GetComponent<TrixProfilePopup>();
    popup->ShowProfile(profile);
    // Not shown through the view manager here: a tap on the solo toggle runs its chart.
    popup->teamChartToggle.Get()->SetIsOn(true);
    // Solo is switched on last, so its chart is the one in view when the pixels are counted.
    popup->soloChartToggle.Get()->SetIsOn(true);
    Frames(200);
    EXPECT_EQ(popup->numWinsLabel.Get()->TextField()->GetText(), "14");
    const std::string file = Picture("profile");
    ASSERT_FALSE(file.empty());
    EXPECT_GT(ContentPixels(popup->soloChart.Get()->Transform().WorldRect()), 200)
        << "the first place's slice";
}

TEST_P(MenuPopupWindowTest, TheMatchmakingWait) {
    EngineObject* made = w.engine->Templates().Instantiate("ui/client/MatchmakingPopup.json", canvas);
    ASSERT_NE(made, nullptr);
    auto* popup = made->GetComponent<MatchmakingPopup>();
    popup->loadingTransform.Get()->Transform().localScale = Vector3::One();  // as grown in when shown
    Frames(10);
    ASSERT_FALSE(Picture("matchmaking").empty());
    EXPECT_GT(ContentPixels(popup->loadingTransform.Get()->Transform().WorldRect()), 50)
        << "the spinning coins";
}

// The least a condition needs to be a concrete class. Its members are neither written nor read, as
// the missions below are handed straight to the popup and never stored.
class WindowCondition : public LegacyMissionCondition {
public:
    std::string conditionType() const override { return "Window"; }
    void WriteMembers(CloudJson&) const override {}
    void ReadMembers(const CloudJson&) override {}
};

TEST_P(MenuPopupWindowTest, MissionsWithACompletedOne) {
    // The maximum goes to the condition's count while the progress stays with the mission, so 1 of
    // 1 is complete and 2 of 5 is not. A zero for coins or xp makes a mission with a single
    // reward; the three below cover both rewards, xp alone and coins alone.
    auto mission = [](const char* en, const char* ar, int progress, int maximum, int coins, int xp) {
        auto c = std::make_shared<WindowCondition>();
        c->name = LocalizedString{en, ar};
        c->description = LocalizedString{std::string("Play ") + en, std::string("العب ") + ar};
        c->count = maximum;
        auto m = std::make_shared<LegacyUserMission>();
        m->condition = c;
        m->progress = progress;
        m->coinReward = coins;
        m->xpReward = xp;
        return m;
    };
    // SetUp chose the language of the LocalizationManager. The Preferences keep one of their own,
    // set here before the popup is made, as the missions bring their texts as English and Arabic
    // pairs.
    Preferences::Instance().Language(std::string(GetParam()) == "Arabic" ? Language::AR : Language::EN);
    EngineObject* made = w.engine->Templates().Instantiate("ui/menu/LegacyMissionsPopup.json", canvas);
    ASSERT_NE(made, nullptr);
    auto* popup = made->GetComponent<LegacyMissionsPopup>();
    popup->SetMissions(std::make_shared<LegacyMissionService::UserMissionList>(
        LegacyMissionService::UserMissionList{mission("Win a Trix deal", "اربح جولة تركس", 1, 1, 150, 20),
                                              mission("Take no queen", "لا تأكل بنتاً", 2, 5, 0, 30),
                                              mission("Play 3 games", "العب 3 مباريات", 1, 3, 80, 0)}));
    Frames(60);
    const std::string file = Picture("missions");
    ASSERT_FALSE(file.empty());
    // Three missions take the cells 0 to 2, so the cell at index 3 has to be switched off.
    EXPECT_FALSE(popup->missionCells[3].Get()->Object().ActiveSelf());
    EXPECT_GT(ContentPixels(popup->missionCells[0].Get()->Transform().WorldRect()), 100);
}

// Runs each of the four tests twice, eight runs in all. The tests compare the name with "Arabic"
// and treat any other as English, so a third language would need texts of its own there.
INSTANTIATE_TEST_SUITE_P(Languages, MenuPopupWindowTest, ::testing::Values("English", "Arabic"));

}  // namespace
}  // namespace oudiro
