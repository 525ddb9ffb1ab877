/*
 * Draws three social popups with the real SDL platform on an offscreen window and checks both the
 * objects and the pixels. Each test points SDL at its offscreen drivers, makes a temporary data
 * folder, registers the types, loads the term tables and then builds an engine with a canvas, on
 * which one popup is instantiated and filled by hand. After some frames it saves a screenshot and
 * samples drawn rectangles for ink. The engine lives in an inner block, so it is gone before the
 * shared state is reset and the folder deleted.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../store/StoreFixture.h"
#include "alltypes/AllTypes.h"
#include "appservices/LegacyRankStructure.h"
#include "appservices/LevelStructure.h"
#include "appservices/LocalizationManager.h"
#include "appservices/Preferences.h"
#include "client/ClientTypes.h"
#include "cloud/records/AccountRecords.h"
#include "cloud/records/RecordSupport.h"
#include "engine/Engine.h"
#include "engine/VirtualClock.h"
#include "engine/assets/TemplateIO.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "social/GiftPopup.h"
#include "social/InboxPopup.h"
#include "social/NewProfilePopup.h"
#include "social/SocialTypes.h"
#include "store/StoreSections.h"
#include "store/StoreTypes.h"
#include "support/ScreenTest.h"

// The offscreen drivers keep allocations of their own until the process ends; the screens' leaks
// are checked by the headless suite.
extern "C" const char* __lsan_default_options() {
    // The leak checker looks this function up by its exact name, hence the C linkage, and reads
    // its options from the string.
    return "detect_leaks=0";
}

namespace oudiro {
namespace {

// Half of the 1080 by 1920 reference in each direction, so the canvas scales the layout by 0.5.
constexpr int Width = 540;
constexpr int Height = 960;
const std::string Data = OUDIRO_TEST_DIR "/../../data";

// How many sampled pixels of the rectangle differ strongly from its centre's colour.
int InkIn(SdlPlatform& p, const Rect& r) {
    // The colour to compare with is one pixel in from the rectangle's corner with the smallest x
    // and y, so that pixel has to be background and not text.
    const std::uint32_t base = p.PixelAt(static_cast<int>(r.x + 1), static_cast<int>(r.y + 1));
    int ink = 0;
    // Every second pixel in both directions is read, so a rectangle of 40 by 20 gives 20 times 10,
    // or 200, samples.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); y += 2)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); x += 2) {
            // The three upper bytes are compared and the lowest is left out. Their differences are
            // added: 40 in each gives 120 and does not count, 41 in each gives 123 and does, so
            // faint edges are passed over.
            const std::uint32_t px = p.PixelAt(x, y);
            int diff = 0;
            for (int shift : {24, 16, 8})
                diff += std::abs(static_cast<int>((px >> shift) & 0xFF) -
                                 static_cast<int>((base >> shift) & 0xFF));
            if (diff > 120) ++ink;
        }
    return ink;
}

// Another player's profile in Arabic: the layout mirrored (avatar on the right, the add button on
// the right of the block button), the Arabic texts drawn, the name shown with its tags neutralised.
TEST(ProfilePopupWindowTest, AnotherPlayersProfileInArabicIsMirrored) {
    // SDL reads these when it starts up, so they must be set before the platform is made.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-profile-XXXXXX").string();
    // mkdtemp creates the folder and writes the real name over the X's in place, which is why it
    // gets the string's own buffer.
    const std::filesystem::path folder = mkdtemp(pattern.data());
    testsupport::ResetScreenSingletons();
    RegisterAllTypes();
    RegisterClientTypes();
    RegisterSocialTypes();
    // The tables must be loaded before a language is chosen and the template's texts are looked
    // up.
    ASSERT_TRUE(LocalizationManager::LoadTermTables(Data + "/localization"));
    {
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"profile", Width, Height, true, true});
        // Kept as a plain pointer because the engine takes ownership below; it is good only while
        // the engine lives.
        SdlPlatform* platform = p.get();
        EngineOptions o;
        o.platform = std::move(p);
        // Each frame counts as a sixtieth of a second whatever the real speed, so the 40 frames
        // below are two thirds of a second on every machine.
        o.clock = std::make_unique<VirtualClock>(1.0 / 60);
        o.dataFolder = folder;
        o.resourceFolder = Data;
        o.assetsFolder = OUDIRO_ASSETS_DIR;
        Engine engine(std::move(o));
        Preferences::ResetStaticState("profile-test");
        // Chosen before the popup is made, so that it is laid out and worded for Arabic from the
        // start.
        LocalizationManager::SetCurrentLanguage("Arabic");

        EngineObject& canvas = engine.GetScene().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        CanvasScaler& scaler = canvas.AddComponent<CanvasScaler>();
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1080, 1920};
        EngineObject& felt = engine.GetScene().CreateObject("Felt", &canvas);
        // Anchors at opposite corners with no extra size stretch the felt over the whole canvas;
        // made before the popup, it lies behind it.
        felt.Transform().anchorMin = {0, 0};
        felt.Transform().anchorMax = {1, 1};
        felt.Transform().sizeDelta = {0, 0};
        felt.AddComponent<Image>().color = Color{0.12f, 0.35f, 0.2f, 1};
        EngineObject* made = engine.Templates().Instantiate("ui/social/NewProfilePopup.json", &canvas);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(engine.Templates().Reports().empty());
        auto* popup = made->GetComponent<NewProfilePopup>();

        // The level and rank tables are shared records that have to be there before the profile is
        // shown. With limits of 100, 300 and 600, the 420 xp of the profile lies between the
        // second and the third.
        RecordConfigs::LevelConfig =
            std::make_shared<LevelStructure>(std::vector<std::int32_t>{100, 300, 600});
        std::vector<LegacyRankStructure::Rank> ranks;
        for (int i = 1; i <= 6; ++i) ranks.push_back({i * 10, "ranks/rank_" + std::to_string(i)});
        RecordConfigs::StarRanks = std::make_shared<LegacyRankStructure>(*LegacyRankStructure::Create(ranks));
        Profile profile("<b>نور</b>");
        profile.userAcc->userID = 9;
        profile.userAcc->isGuest = false;
        profile.xp = 420;
        profile.rankInfo().rankLevel = 4;
        profile.rankInfo().score = 180;
        popup->ShowProfile(profile);
        engine.StepFrames(40);

        const std::filesystem::path shot =
            std::filesystem::path(OUDIRO_TEST_DIR) / "../../build" / "profile-popup-ar.png";
        std::filesystem::create_directories(shot.parent_path());
        EXPECT_TRUE(platform->SaveScreenshot(shot.string()));

        const Rect avatar = made->FindChild("AvatarFrame")->Transform().WorldRect();
        // The window is 540 wide, so the avatar's centre must lie beyond 270.
        EXPECT_GT(avatar.Center().x, Width / 2.0f) << "the avatar sits on the right";
        const Rect add = made->FindChild("Buttons/AddFriend")->Transform().WorldRect();
        const Rect block = made->FindChild("Buttons/Block")->Transform().WorldRect();
        EXPECT_GT(add.Center().x, block.Center().x) << "the first action on the right";
        EXPECT_GT(InkIn(*platform, made->FindChild("Name")->Transform().WorldRect()), 20)
            << "the name is drawn";
        EXPECT_GT(InkIn(*platform, add), 20) << "the add button's Arabic caption is drawn";
        const Text* name = made->FindChild("Name")->GetComponent<Text>();
        EXPECT_EQ(name->GetText().find("<b>"), std::string::npos) << "tags neutralised";
        EXPECT_EQ(popup->highestRankLabel->GetText(), "4");
    }
    // Static records would outlive the test and reach the next one, so they are cleared, after the
    // engine that used them is gone.
    RecordConfigs::LevelConfig = nullptr;
    RecordConfigs::StarRanks = nullptr;
    testsupport::ResetScreenSingletons();
    Preferences::ResetStaticState();
    std::filesystem::remove_all(folder);
}

// The inbox in English with a grouped punishment, a gift and a direct message, drawn.
TEST(ProfilePopupWindowTest, TheInboxDrawsItsCells) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-inbox-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    testsupport::ResetScreenSingletons();
    RegisterAllTypes();
    RegisterClientTypes();
    RegisterSocialTypes();
    ASSERT_TRUE(LocalizationManager::LoadTermTables(Data + "/localization"));
    {
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"inbox", Width, Height, true, true});
        SdlPlatform* platform = p.get();
        EngineOptions o;
        o.platform = std::move(p);
        o.clock = std::make_unique<VirtualClock>(1.0 / 60);
        o.dataFolder = folder;
        o.resourceFolder = Data;
        o.assetsFolder = OUDIRO_ASSETS_DIR;
        Engine engine(std::move(o));
        Preferences::ResetStaticState("inbox-test");
        LocalizationManager::SetCurrentLanguage("English");
        EngineObject& canvas = engine.GetScene().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        CanvasScaler& scaler = canvas.AddComponent<CanvasScaler>();
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1080, 1920};
        EngineObject* made = engine.Templates().Instantiate("ui/social/InboxPopup.json", &canvas);
        ASSERT_NE(made, nullptr);
        auto* inbox = made->GetComponent<InboxPopup>();
        // Builds one message, dated three hours, or 10800 seconds, before now. The kind, sub and
        // value are filled in for the punishments; only a CoinGift gets coins, 250.
        auto message = [](const std::string& type, const std::string& kind, const std::string& sub,
                          int value) {
            auto m = std::make_shared<InboxMessage>();
            m->typeName = type;
            m->messagetext = "Inbox";
            m->messageTextEN = "Welcome to the new season!";
            m->createdAt = DateTime::FromUnixSeconds(DateTime::UtcNow().ToUnixSeconds() - 3 * 3600);
            m->details = std::make_shared<InboxMessage::MessageWPGtJson>();
            m->details->type = kind;
            m->details->subType = sub;
            m->details->value = value;
            m->details->coins = type == "CoinGift" ? 250 : 0;
            return m;
        };
        // The two punishments, one for xp and one for coins, have to share a single cell, so one
        // punishment cell is expected below and not two.
        inbox->PopulateCells({message("Punishment", "XP", "PERCENTAGE", 10),
                              message("Punishment", "COINS", "PERCENTAGE", 5), message("CoinGift", "", "", 0),
                              message("Direct Message", "", "", 0)});
        engine.StepFrames(10);
        const std::filesystem::path shot =
            std::filesystem::path(OUDIRO_TEST_DIR) / "../../build" / "inbox-en.png";
        EXPECT_TRUE(platform->SaveScreenshot(shot.string()));
        auto cells = made->GetComponentsInChildren<InboxWarningPunishmentCell>();
        ASSERT_EQ(cells.size(), 1u);
        const Rect xp = cells[0]->xpValue->Transform().WorldRect();
        EXPECT_GT(InkIn(*platform, xp), 10) << "-10% is drawn";
        // The value 10 with the subtype PERCENTAGE becomes -10%: the sign and the unit are added
        // for display.
        EXPECT_EQ(cells[0]->xpValue->GetText(), "-10%");
    }
    testsupport::ResetScreenSingletons();
    Preferences::ResetStaticState();
    std::filesystem::remove_all(folder);
}

// The gem gift for a friend in English: the store's entries drawn inside the popup's store box.
TEST(ProfilePopupWindowTest, TheGemGiftDrawsItsEntriesInsideThePopup) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-gift-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    testsupport::ResetScreenSingletons();
    RegisterAllTypes();
    RegisterClientTypes();
    // The gift popup holds a section of the store, so the store's types are needed besides the
    // social ones.
    RegisterStoreTypes();
    RegisterSocialTypes();
    ASSERT_TRUE(LocalizationManager::LoadTermTables(Data + "/localization"));
    {
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"gift", Width, Height, true, true});
        SdlPlatform* platform = p.get();
        EngineOptions o;
        o.platform = std::move(p);
        o.clock = std::make_unique<VirtualClock>(1.0 / 60);
        o.dataFolder = folder;
        o.resourceFolder = Data;
        o.assetsFolder = OUDIRO_ASSETS_DIR;
        Engine engine(std::move(o));
        Preferences::ResetStaticState("gift-test");
        LocalizationManager::SetCurrentLanguage("English");
        auto http = std::make_shared<FakeHttpClient>();
        APIRequestProvider provider{http};
        test::FakeEconomyAccount economy;
        StoreService store{provider, economy, APIOwner::Client};
        auto env = std::make_shared<test::FakeStoreEnvironment>(provider, store, economy);
        env->packages = std::make_unique<CloudCachedObject<Packages>>();
        // The cache is filled by hand, so the section has its four packages without asking a
        // backend.
        env->packages->SetCachedObject(std::make_shared<Packages>(Packages{
                                           {"", "handful", 0, 50, "0.99", "trix", 201, ""},
                                           {"", "pouch", 0, 120, "1.99", "trix", 202, ""},
                                           {"", "box", 0, 300, "4.99", "trix", 203, ""},
                                           {"", "chest", 0, 700, "9.99", "trix", 204, ""},
                                       }),
                                       false);
        // Each product is filed under its package's number as text: package 201 goes with the
        // product 201, whose own text is $201.
        for (const char* id : {"201", "202", "203", "204"})
            env->products[id] = std::make_shared<test::FakeIAPProduct>(std::string("$") + id);
        // Installed before the popup is made and filled, because its store section takes packages
        // and products from here.
        IStoreEnvironment::Install(env);

        EngineObject& canvas = engine.GetScene().CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        CanvasScaler& scaler = canvas.AddComponent<CanvasScaler>();
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1080, 1920};
        EngineObject& felt = engine.GetScene().CreateObject("Felt", &canvas);
        felt.Transform().anchorMin = {0, 0};
        felt.Transform().anchorMax = {1, 1};
        felt.Transform().sizeDelta = {0, 0};
        felt.AddComponent<Image>().color = Color{0.12f, 0.35f, 0.2f, 1};
        EngineObject* made = engine.Templates().Instantiate("ui/social/GiftPopup.json", &canvas);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(engine.Templates().Reports().empty());
        auto* popup = made->GetComponent<GiftPopup>();
        Profile friendProfile("nour");
        friendProfile.userAcc->userID = 9;
        friendProfile.userAcc->isGuest = false;
        auto target = std::make_shared<Profile>(friendProfile);
        popup->Init(false, true, target);
        engine.StepFrames(30);

        const std::filesystem::path shot =
            std::filesystem::path(OUDIRO_TEST_DIR) / "../../build" / "gift-en.png";
        std::filesystem::create_directories(shot.parent_path());
        EXPECT_TRUE(platform->SaveScreenshot(shot.string()));
        auto* section = popup->gemIAPTemplate->GetComponent<IAPStoreSection>();
        ASSERT_NE(section, nullptr);
        const auto cells = section->ShownCells();
        // Four packages with a product each must give four cells.
        ASSERT_EQ(cells.size(), 4u);
        const Rect box = popup->gemIAPTemplate->Transform().WorldRect();
        for (auto* cell : cells) {
            const Rect r = cell->Object().Transform().WorldRect();
            // One unit of slack lets rounding in the scaled layout pass.
            EXPECT_GE(r.x, box.x - 1);
            EXPECT_LE(r.xMax(), box.xMax() + 1);
            EXPECT_GE(r.y, box.y - 1) << "inside the store box";
            EXPECT_GT(InkIn(*platform, cell->itemTitle.Get()->Transform().WorldRect()), 5)
                << "its title is drawn";
        }
        // The environment is a shared setting built on locals of this block, so it is taken out
        // while they are still alive.
        IStoreEnvironment::Install(nullptr);
    }
    testsupport::ResetScreenSingletons();
    Preferences::ResetStaticState();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace oudiro
