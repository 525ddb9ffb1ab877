/*
 * Opens the Clubhall tab inside the whole tab menu and checks where its pages lie and what is
 * painted there. SetUp clears the static shell state, builds the engine and scripted cloud, starts
 * the services and shows the main menu before it turns on the Clubhall and chat services; TearDown
 * takes this apart while the engine still runs. A test prepares routes or a current Clubhall,
 * calls OpenClubhallTab, reaches the page through the tab's child view and steps frames before it
 * reads. Layout is checked by rectangles, and overlap or leftovers by pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../clubhall/ClubhallTestSupport.h"
#include "appservices/LocalizationManager.h"
#include "clubhall/ChatView.h"
#include "clubhall/ClubhallDetailsView.h"
#include "clubhall/NoClubhallView.h"
#include "engine/Engine.h"
#include "engine/VirtualClock.h"
#include "engine/sdl/SdlPlatform.h"
#include "tabmenu/MainMenuViewSelector.h"

// The offscreen drivers keep allocations of their own until the process ends; the screens' leaks
// are checked by the headless suite.
extern "C" __attribute__((weak)) const char* __lsan_default_options() {
    return "detect_leaks=0";
}

namespace oudiro::clubhalltest {
namespace {

constexpr int Width = 540;
constexpr int Height = 960;
const std::string Data = OUDIRO_TEST_DIR "/../../data";

// The defaulted equality lets whole lists of samples be compared, and it is exact: one channel off
// by one makes two lists differ.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// The Clubhall tab of the tab menu in a window: the client shell over the scripted backend and
// the kit's fake chat, as the headless Clubhall suite has it, drawn by the software renderer.
class ClubhallPagesWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-clubhall-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        // Static state outlives a fixture, so it is cleared here as well as in TearDown; a test
        // then does not depend on the one before it.
        testsupport::ResetScreenSingletons();
        ResetShell();
        PlatformServicesInitializer::SetServices(remote);
        RegisterAllScreenTypes();
        RegisterClientTypes();
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"clubhall", Width, Height, true, true});
        // A borrowed pointer, taken before the engine options receive the platform.
        platform = p.get();
        EngineOptions o;
        o.platform = std::move(p);
        o.clock = std::make_unique<VirtualClock>(1.0 / 60);
        o.dataFolder = folder;
        o.resourceFolder = Data;
        o.assetsFolder = OUDIRO_ASSETS_DIR;
        engine = std::make_unique<Engine>(std::move(o));
        Preferences::ResetStaticState("clubhall-pages");
        // If a fatal check in SetUp fails, the test body is skipped but TearDown still runs, so
        // TearDown has to cope with a half-built fixture.
        ASSERT_TRUE(LocalizationManager::LoadTermTables(Data + "/localization"));

        cloud = std::make_shared<clienttest::ScriptedCloud>(backend);
        cloud->AddPlugin(std::make_shared<TrixEconomyPlugin>());
        cloud->CurrentAPIServerUrl = "http://backend.test/";
        cloud->ForceHttps = false;
        IShellFacades::Install(facades);
        ClubhallRole::AllRoles = std::make_shared<std::vector<ClubhallRole>>(RoleTable());
        // The answers are registered before the services start up, so that early requests find
        // them. The empty pages and lists stand for a player with nothing pending, no messages and
        // no Clubhalls on offer.
        backend->Route(HttpMethod::Get, "/clubhallrole/", 200, Page(RoleTable()));
        backend->Route(HttpMethod::Get, "/clubhall/pending-memberships/", 200, Page<ClubhallMember>({}));
        backend->Route(HttpMethod::Get, "/clubhall-messages/", 200, Page<ClubhallMessage>({}));
        backend->Route(HttpMethod::Get, "/clubhall/discover/", 200, "[]");
        backend->Route(HttpMethod::Get, "seasonleaderboard/top-score/clubhalls/", 200, "[]");
        cloud->scripted->userID = Me;
        cloud->scripted->userName = "layla";

        EngineObject& services = engine->GetScene().CreateObject("Services");
        root = &services.AddComponent<TrixServices>();
        // The services are assigned before StartUp, which runs with whatever is set at that
        // moment.
        root->CloudService = cloud;
        root->NetworkService = network;
        root->Facades = facades;
        root->StartUp();
        NetworkServiceUtility::AttachShellHooks(*network);
        EngineObject* client = engine->Templates().Instantiate("ui/client/Client.json");
        ASSERT_NE(client, nullptr);
        // Has to be set before the first frame; the test shows the main menu scene itself just
        // after it.
        client->FindChild("Views")->GetComponent<Loomwork::LoomworkEngine>()->skipStartingScene = true;
        engine->StepFrames(1);
        Views::ShowScene<MainMenuScene>();
        engine->StepFrames(2);
        // Comes after the id and name were written to the scripted account above.
        cloud->scripted->MakeAccount();
        auto constants = std::make_shared<Constants>();
        // This limit is the second number of the "4/30" checked on the details page.
        constants->clubhallPlayerLimit = 30;
        cloud->ExtrasService()->Constants().SetCachedObject(constants, false);
        cloud->UseClubhallService();
        // As in the headless fixture, the fake is installed before the chat service is set up.
        chat = testsupport::FakeClubhallChat::Install();
        cloud->UseChatService("chat.test", 1);
    }
    void TearDown() override {
        // The menu is null if the test did not open it. It is destroyed first and given two
        // frames, so that its views can go while the services and the engine are still there.
        if (menu) menu->Destroy();
        if (engine) engine->StepFrames(2);
        testsupport::FakeClubhallChat::Uninstall();
        LoadingOverlay::Install(nullptr);
        ClubhallRole::AllRoles = nullptr;
        ResetShell();
        // Resets after the shell's statics have let go of their objects and before the data folder
        // is deleted.
        engine.reset();
        PlatformServicesInitializer::SetServices(nullptr);
        testsupport::ResetScreenSingletons();
        Preferences::ResetStaticState();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // Used at both ends of a test, and touches only statics, so it can run before an engine
    // exists. The role table, the preferences and the screen singletons are not covered here;
    // SetUp and TearDown handle them separately.
    static void ResetShell() {
        Services::Reset();
        LoadingOverlay::Reset();
        StubPopup::Openings().clear();
        IShellFacades::Install(nullptr);
        IDebugPanel::Install(nullptr);
        NetworkServiceUtility::useThinClient = false;
        RecordConfigs::LevelConfig = nullptr;
        // The accessor returns a reference to the stored pointer, so assigning to the call clears
        // it.
        RawImageExtensions::HttpClient() = nullptr;
        ProfilePanel::AccountService() = nullptr;
    }

    ClubhallService& clubhalls() { return dynamic_cast<ClubhallService&>(*cloud->Clubhalls()); }

    // The tab menu with its Clubhall tab selected.
    ClubhallView& OpenClubhallTab() {
        // At 60 frames to the virtual second, the menu gets half a second before its bar is looked
        // up, and the tab a full second after it is selected.
        menu =
            engine->Templates().Instantiate("ui/tabmenu/TabMenuScene.json", &Views::currentScene()->Object());
        // Throws instead of using a gtest assertion, because fatal assertions work only in
        // functions that return void.
        if (!menu) throw std::runtime_error("no tab menu template");
        engine->StepFrames(30);
        MainMenuViewSelector* bar = MainMenuViewSelector::Find();
        if (!bar) throw std::runtime_error("no tab bar");
        auto* tab = bar->ShowAs<ClubhallView>(MainMenuViewSelector::Tab::Clubhall);
        if (!tab) throw std::runtime_error("no Clubhall tab");
        engine->StepFrames(60);
        return *tab;
    }
    // The top of the tab bar, in window pixels from the bottom.
    float BarTop() const { return menu->FindChild("BarArea")->Transform().WorldRect().yMax(); }

    Rgb At(Vector2 p) const {
        // Rounding can push a point on the edge out of the window: x 539.6 rounds to 540 and is
        // brought back to 539.
        const int x = std::clamp(static_cast<int>(std::lround(p.x)), 0, Width - 1);
        const int y = std::clamp(static_cast<int>(std::lround(p.y)), 0, Height - 1);
        const std::uint32_t px = platform->PixelAt(x, y);
        return {static_cast<int>((px >> 24) & 0xFF), static_cast<int>((px >> 16) & 0xFF),
                static_cast<int>((px >> 8) & 0xFF)};
    }
    void Shot(const std::string& name) const {
        platform->SaveScreenshot((std::filesystem::path(OUDIRO_SHOTS_DIR) / name).string());
    }

    // Made with the fixture object, so routes can be added and the cloud built on it as soon as
    // SetUp runs.
    std::shared_ptr<testsupport::FakeBackend> backend = std::make_shared<testsupport::FakeBackend>();
    std::shared_ptr<clienttest::ScriptedCloud> cloud;
    std::shared_ptr<testsupport::FakeNetworkService> network =
        std::make_shared<testsupport::FakeNetworkService>();
    std::shared_ptr<clienttest::RecordingFacades> facades = std::make_shared<clienttest::RecordingFacades>();
    std::shared_ptr<clienttest::ScriptedRemote> remote = std::make_shared<clienttest::ScriptedRemote>();
    std::shared_ptr<testsupport::FakeClubhallChat> chat;
    std::unique_ptr<Engine> engine;
    // This pointer and the two below do not own what they point to. The engine does, so they must
    // not be used after it is reset.
    SdlPlatform* platform = nullptr;
    TrixServices* root = nullptr;
    // Null until OpenClubhallTab has run; BarTop needs it set.
    EngineObject* menu = nullptr;
    std::filesystem::path folder;
};

// The player's Clubhall of four, the player its leader.
std::shared_ptr<Clubhall> Cedars() {
    // Builds new objects on each call, so the members the backend serves and the ones in the
    // current Clubhall are equal but separate. The role numbers are those of RoleTable: one
    // leader, one co-leader and two plain members.
    return MakeClubhall(7, "Cedars",
                        {Member(1, Me, "layla", 1, ClubhallMemberStatus::Accepted, 900),
                         Member(2, 52, "omar", 2, ClubhallMemberStatus::Accepted, 800),
                         Member(3, 53, "sara", 3, ClubhallMemberStatus::Accepted, 700),
                         Member(4, 54, "nour", 3, ClubhallMemberStatus::Accepted, 600)});
}

// A button's paint, not the bar's dark navy nor the felt.
bool Bright(Rgb p) {
    // Looks at the strongest channel rather than the sum, so a saturated button such as 0, 200, 0
    // passes, while a dark blue of 0, 0, 90 does not.
    return std::max({p.r, p.g, p.b}) > 150;
}

// Each page of the tab lies in the area above the tab bar: its bottom buttons whole and drawn
// in their own colours, the dashboard's two tab buttons above the page they switch.
TEST_F(ClubhallPagesWindowTest, EveryPageFitsAboveTheTabBar) {
    // No Clubhall is set yet, so the tab first shows the page for a player without one.
    ClubhallView& tab = OpenClubhallTab();
    const float barTop = BarTop();
    // An eighth of the window's 960 pixels is 120, with one pixel allowed for rounding.
    EXPECT_NEAR(barTop, Height / 8.0f, 1) << "the bar is 240 of the 1920 reference units";
    Shot("ClubhallNone.png");
    auto* none = dynamic_cast<NoClubhallView*>(tab.childView());
    ASSERT_NE(none, nullptr);
    const Rect create = none->createClubhallButton->Transform().WorldRect();
    // A rectangle's y is its lower edge, since heights count from the bottom.
    EXPECT_GT(create.y, barTop) << "the create button sits wholly above the bar";
    EXPECT_TRUE(Bright(At(create.Center())));

    // Registered before the Clubhall is set, because its page asks for the members.
    backend->Route(HttpMethod::Get, "/clubhall/7/members/", 200, Page(*Cedars()->members));
    // Set while the tab is open, so this also checks that the tab swaps its child view. The
    // earlier page pointer is not used from here on; the tab itself stays.
    clubhalls().SetCurrentClubhall(Cedars());
    engine->StepFrames(60);
    Shot("ClubhallDetails.png");
    auto* dashboard = dynamic_cast<ClubhallDashboardView*>(tab.childView());
    ASSERT_NE(dashboard, nullptr);
    auto* details = dynamic_cast<ClubhallDetailsView*>(dashboard->CurrentTab()->loadedTabView.Get());
    ASSERT_NE(details, nullptr);
    // Starts at the top of the window and sinks to the lowest lower edge among the tab buttons.
    // Content reaching above it would run under the tabs.
    float tabsBottom = Height;
    for (const auto& t : dashboard->tabs)
        tabsBottom = std::min(tabsBottom, t.tabButton->Transform().WorldRect().y);
    EXPECT_GE(tabsBottom, details->nameLabel->Transform().WorldRect().yMax())
        << "the name shows below the tabs";
    struct Case {
        const char* name;
        const EngineObject* button;
    };
    const Case buttons[] = {{"invite", &details->inviteButton->Object()},
                            {"leaderboard", &details->leaderboardButton->Object()},
                            {"leave", &details->leaveButton->Object()}};
    for (const Case& c : buttons) {
        SCOPED_TRACE(c.name);
        const Rect r = c.button->Transform().WorldRect();
        EXPECT_GT(r.y, barTop);
        EXPECT_GE(tabsBottom, r.yMax());
        EXPECT_TRUE(Bright(At(r.Center())));
        // The centre alone could stay visible with the lower part covered. For a button from 130
        // to 170 the probes are at 150 and 136, so something drawn up to 140 is caught by the
        // second one.
        EXPECT_TRUE(Bright(At({r.Center().x, r.y + 6}))) << "the lower edge is not under the bar";
    }
    // Four members from Cedars, and the limit of 30 cached in SetUp.
    EXPECT_EQ(details->memberCountLabel->GetText(), "4/30");

    auto* chatPage = dashboard->ShowTab<ChatView>();
    ASSERT_NE(chatPage, nullptr);
    engine->StepFrames(10);
    // The input field is the lowest part checked on the chat page, and the name label the highest,
    // so together they hold the page between bar and tabs.
    const Rect input = chatPage->messageInput->Transform().WorldRect();
    EXPECT_GT(input.y, barTop);
    EXPECT_GE(tabsBottom, chatPage->clubhallNameLabel->Transform().WorldRect().yMax());
}

// Back from the chat, the details page is drawn as it was, with nothing of the chat over it; and
// the other way round.
TEST_F(ClubhallPagesWindowTest, SwitchingThePagesShowsOnlyTheChosenOne) {
    backend->Route(HttpMethod::Get, "/clubhall/7/members/", 200, Page(*Cedars()->members));
    // Set before the tab is opened, so the tab comes up with the dashboard and not with the page
    // for a player without a Clubhall.
    clubhalls().SetCurrentClubhall(Cedars());
    ClubhallView& tab = OpenClubhallTab();
    auto* dashboard = dynamic_cast<ClubhallDashboardView*>(tab.childView());
    ASSERT_NE(dashboard, nullptr);
    auto* details = dynamic_cast<ClubhallDetailsView*>(dashboard->CurrentTab()->loadedTabView.Get());
    ASSERT_NE(details, nullptr);
    // Points across the members list and the empty part of the page under it.
    const Rect members = details->Object().FindChild("Members")->Transform().WorldRect();
    // Seven rows by three columns, 21 points, at eighths of the height and quarters of the width,
    // which keeps them off the list's edges. The same window points are used for both pages.
    std::vector<Vector2> points;
    for (int i = 1; i < 8; ++i)
        for (int k = 1; k < 4; ++k)
            points.push_back({members.x + members.width * k / 4, members.y + members.height * i / 8});
    // Reads the frame drawn last, so frames must be stepped between a page change and the next
    // sample.
    auto sample = [&] {
        std::vector<Rgb> out;
        for (Vector2 p : points) out.push_back(At(p));
        return out;
    };
    const std::vector<Rgb> before = sample();
    auto* chatPage = dashboard->ShowTab<ChatView>();
    ASSERT_NE(chatPage, nullptr);
    engine->StepFrames(10);
    // The page is switched off but kept, which is why its pointer can still be used here.
    EXPECT_FALSE(details->Object().ActiveInHierarchy());
    // Hides the fixture's fake chat of the same name for the rest of this test.
    const std::vector<Rgb> chat = sample();
    // One differing point among the 21 is enough here, whereas the equalities below need every
    // point to match exactly.
    EXPECT_NE(chat, before) << "the chat page is drawn instead";
    dashboard->ShowTab<ClubhallDetailsView>();
    engine->StepFrames(10);
    Shot("ClubhallDetailsAgain.png");
    EXPECT_FALSE(chatPage->Object().ActiveInHierarchy());
    EXPECT_EQ(sample(), before);
    // Going to the chat a second time shows that it too comes back as it was first drawn.
    dashboard->ShowTab<ChatView>();
    engine->StepFrames(10);
    EXPECT_EQ(sample(), chat);
}

// A badge is its emblem's picture whatever was drawn before: without a decal or an icon the
// shape's own colour shows through, and the same emblem gives the same pixels on every build
// of the page and in a panel that showed another badge before.
TEST_F(ClubhallPagesWindowTest, ABadgeIsDrawnFromItsEmblemAlone) {
    // MakeClubhall gives each Clubhall an emblem of its own, so changing the second one's below
    // leaves the first and third with equal default emblems.
    std::vector<Clubhall> offered;
    for (int id = 1; id <= 3; ++id) {
        auto c = MakeClubhall(id, "Club " + std::to_string(id));
        // Without a member list the count would be 0.
        c->storedMemberCount = 4;
        offered.push_back(*c);
    }
    *offered[1].emblem = ClubhallEmblem{2, 4, 1, 5, 3, 6};
    // Has to replace the empty answer before the tab opens, since that is when the list is
    // fetched. The answer is a bare array, as in the default route.
    backend->Route(HttpMethod::Get, "/clubhall/discover/", 200, Json(offered));
    ClubhallView& tab = OpenClubhallTab();
    // Finds the page anew on each call, because rebuilding it would leave an earlier pointer
    // stale. It takes every second pixel both ways, so a badge of 60 by 60 gives 900 samples.
    auto pixels = [&](int panel) {
        auto* page = dynamic_cast<NoClubhallView*>(tab.childView());
        const Rect r =
            page->joinClubhallsPanels[static_cast<std::size_t>(panel)]->badge->Transform().WorldRect();
        std::vector<Rgb> out;
        for (float y = r.y; y < r.yMax(); y += 2)
            for (float x = r.x; x < r.xMax(); x += 2) out.push_back(At({x, y}));
        return out;
    };
    engine->StepFrames(30);
    Shot("ClubhallBadges.png");
    auto* page = dynamic_cast<NoClubhallView*>(tab.childView());
    ASSERT_NE(page, nullptr);
    // The first panel shows a default emblem, the plain case that the colour check needs.
    const PlayerBadge& plain = *page->joinClubhallsPanels[0]->badge.Get();
    ASSERT_NE(plain._badgeConfig.Get(), nullptr);
    // Channels run from 0 to 1 and are scaled to 0 to 255 below.
    const Color red = plain._badgeConfig->colors[0];
    const Rgb centre = At(plain.shapeImage->Transform().WorldRect().Center());
    // The shape's shaded red, not a square of the decal's or the icon's colour over it.
    EXPECT_GT(centre.r, red.r * 255 - 40);
    // The margin of 40 leaves room for shading: a configured green of 0.2 is 51, so up to 90
    // passes, and a pale square over the shape would not.
    EXPECT_LT(centre.g, red.g * 255 + 40);
    EXPECT_LT(centre.b, red.b * 255 + 40);

    const auto first = pixels(0), second = pixels(1);
    // The third panel differs from the first in name and id but not in emblem, so neither may
    // influence the picture. Equal lists also mean equally many samples.
    EXPECT_EQ(pixels(2), first) << "two Clubhalls with one emblem";
    // Builds the page again, so the badges are drawn from scratch, and the results must match the
    // pixels taken before. The old page pointer is not used after this until it has been looked up
    // again.
    ClubhallView::ShowPrefab();
    engine->StepFrames(60);
    EXPECT_EQ(pixels(0), first);
    EXPECT_EQ(pixels(1), second);
    // The panel of the decorated badge shows the plain one next.
    page = dynamic_cast<NoClubhallView*>(tab.childView());
    // Equality with the first panel shows that nothing of the decorated badge is left once the
    // panel is given a plain emblem.
    page->joinClubhallsPanels[1]->Set(std::make_shared<Clubhall>(offered[0]));
    engine->StepFrames(2);
    EXPECT_EQ(pixels(1), first);
}

}  // namespace
}  // namespace oudiro::clubhalltest
