#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "allscreens/AllScreenTypes.h"
#include "appservices/LocalizationManager.h"
#include "appservices/Preferences.h"
#include "cloud/records/SocialRecords.h"
#include "engine/Engine.h"
#include "engine/VirtualClock.h"
#include "engine/assets/TemplateIO.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "gameserver/FeltboxUser.h"
#include "support/ScreenTest.h"
#include "tabmenu/TabFriendlyMatchPopup.h"
#include "trixeconomy/TrixVenue.h"

extern "C" __attribute__((weak)) const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace oudiro {
namespace {

constexpr int Width = 540;
constexpr int Height = 960;
const std::string Data = OUDIRO_TEST_DIR "/../../data";

int Channel(std::uint32_t rgba, int shift) {
    return static_cast<int>((rgba >> shift) & 0xFF);
}

int Brightness(std::uint32_t rgba) {
    return (Channel(rgba, 24) + Channel(rgba, 16) + Channel(rgba, 8)) / 3;
}

class SixSeats : public TrixVenue {
public:
    int32_t MaxPlayers() const override { return 6; }
    int32_t ScoreLimit() const override { return 151; }
};

// The share of a rect's pixels (a grid of samples) whose brightness differs from the rect's
// first sample by more than a step: text and icons over a flat panel.
double Detail(SdlPlatform& platform, const Rect& r) {
    const std::uint32_t base = platform.PixelAt(static_cast<int>(r.x + 2), static_cast<int>(r.y + 2));
    int differing = 0, samples = 0;
    for (float x = r.x + 2; x < r.xMax() - 2; x += 3)
        for (float y = r.y + 2; y < r.yMax() - 2; y += 3, ++samples)
            if (std::abs(Brightness(platform.PixelAt(static_cast<int>(x), static_cast<int>(y))) -
                         Brightness(base)) > 40)
                ++differing;
    return samples ? static_cast<double>(differing) / samples : 0;
}

// The lobby of a six-seat venue with a member joined on the own team and an opponent invited,
// drawn in each language: the joined and pending slots show players, the empty ones their invite
// buttons, the title and venue texts are drawn, and Arabic lays it out mirrored.
TEST(LobbyWindowTest, TheLobbyDrawsItsSlotsInEnglishAndArabic) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-lobby-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    testsupport::ResetScreenSingletons();
    RegisterAllScreenTypes();
    ASSERT_TRUE(LocalizationManager::LoadTermTables(Data + "/localization"));
    for (Language language : {Language::EN, Language::AR}) {
        const std::string name = language == Language::EN ? "English" : "Arabic";
        SCOPED_TRACE(name);
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"lobby", Width, Height, true, true});
        SdlPlatform* platform = p.get();
        EngineOptions o;
        o.platform = std::move(p);
        o.clock = std::make_unique<VirtualClock>(1.0 / 60);
        o.dataFolder = folder;
        o.resourceFolder = Data;
        o.assetsFolder = OUDIRO_ASSETS_DIR;
        Engine engine(std::move(o));
        Preferences::ResetStaticState("lobby-test");
        Preferences::Instance().Language(language);
        EngineObject& canvas = engine.GetScene().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        CanvasScaler& scaler = canvas.AddComponent<CanvasScaler>();
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1080, 1920};
        EngineObject& backdrop = engine.GetScene().CreateObject("Backdrop", &canvas);
        backdrop.Transform().anchorMin = {0, 0};
        backdrop.Transform().anchorMax = {1, 1};
        backdrop.Transform().sizeDelta = {0, 0};
        backdrop.AddComponent<Image>().color = Color{0.05f, 0.2f, 0.12f, 1};
        EngineObject* root = engine.Templates().Instantiate("ui/tabmenu/TabFriendlyMatchPopup.json", &canvas);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(engine.Templates().Reports().empty());
        auto* lobby = root->GetComponent<TabFriendlyMatchPopup>();
        SixSeats venue;
        venue.data.text_en = "Desert Oasis";
        venue.data.text_ar = "واحة الصحراء";
        venue.data.costInCoins = 500;
        venue.rewardInCoins_1st = 2000;
        lobby->Initialize(&venue, TeamPreference::Team1, true);
        FeltboxUser member;
        member.userID(7);
        member.userName("Sami");
        lobby->invitePanel.slots[1].SetAcceptedInvite(member, true);
        lobby->invitePanel.localPlayer.SetPlayer(41, "layla", 2, 1200, 7, std::nullopt);
        Friend invitee;
        invitee.user = std::make_shared<Account>();
        invitee.user->userID = 8;
        invitee.user->userName = "رنا";
        invitee.user->isGuest = false;
        invitee.profile = std::make_shared<ThinProfile>();
        lobby->invitePanel.slots[3].SetPendingInvite(invitee);
        engine.StepFrames(60);
        platform->SaveScreenshot(
            (std::filesystem::path(OUDIRO_SHOTS_DIR) / ("Lobby" + name + ".png")).string());

        auto rectOf = [&](const std::string& path) { return root->FindChild(path)->Transform().WorldRect(); };
        EXPECT_GT(Detail(*platform, rectOf("Content/Title")), 0.02) << "the title is drawn";
        EXPECT_GT(Detail(*platform, rectOf("Content/Venue/Name")), 0.02) << "the venue's name is drawn";
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const std::string slot =
                (i < 2 ? "Content/Teams/Own/Slot" : "Content/Teams/Opponents/Slot") + std::to_string(i);
            const Rect r = rectOf(slot);
            EXPECT_GT(r.height, 20) << "every seat of a six-seat venue is shown";
            // An occupied slot shows the dark player panel, an empty one the lighter invite button.
            const int centre = Brightness(
                platform->PixelAt(static_cast<int>(r.x + 0.6f * r.width), static_cast<int>(r.Center().y)));
            if (i == 1 || i == 3)
                EXPECT_LT(centre, 90) << "a player's panel";
            else
                EXPECT_GT(centre, 90) << "an invite button";
        }
        const Rect spinner = rectOf("Content/Teams/Opponents/Slot3/Player/Waiting");
        EXPECT_GT(Detail(*platform, spinner), 0.05) << "the pending invitee's spinner";

        // Arabic mirrors the lobby. The third row holds only the opponents' last slot, an invite
        // button: on the right in English, on the left in Arabic, where the own team's column is on
        // the right.
        const bool rtl = language == Language::AR;
        const Rect content = rectOf("Content");
        const int thirdRow = static_cast<int>(rectOf("Content/Teams/Opponents/Slot4").Center().y);
        const auto columnAt = [&](float share) {
            return Brightness(
                platform->PixelAt(static_cast<int>(content.x + share * content.width), thirdRow));
        };
        EXPECT_EQ(columnAt(0.26f) > 90, rtl) << "the left column's third row";
        EXPECT_EQ(columnAt(0.74f) > 90, !rtl) << "the right column's third row";
        EXPECT_EQ(rectOf("Content/Teams/Own/Slot0").x > rectOf("Content/Teams/Opponents/Slot2").x, rtl);
        // The own row starts with the avatar: at its left end in English, at its right end in Arabic
        // (the rank icon at the other end is hidden without a rank).
        const Rect own = rectOf("Content/LocalPlayer");
        const float end = own.width * 0.15f;
        const double left = Detail(*platform, Rect{own.x, own.y, end, own.height});
        const double right = Detail(*platform, Rect{own.xMax() - end, own.y, end, own.height});
        EXPECT_EQ(left > right, !rtl) << "left " << left << ", right " << right;
    }
    testsupport::ResetScreenSingletons();
    Preferences::ResetStaticState();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace oudiro
