/*
 * Drives the account screens end to end in an offscreen SDL window: input is pushed as SDL events,
 * engine frames are stepped, and results are read from view objects, drawn pixels and the
 * backend's own records. The fixture starts a backend, then a game server, and each test opens a
 * client against both, directly or through LogInAs. Pushed events do nothing until frames run, so
 * input is followed by StepFrames or by a FramesUntil wait. Much of the state is process-wide,
 * such as environment variables, preferences and screen singletons, so the fixture resets it
 * around each test.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "../gameserver/ServerTestSupport.h"
#include "../localbackend/BackendTestClient.h"
#include "account/AccountChangePopups.h"
#include "account/CustomerSupport.h"
#include "account/FeltboxAppRating.h"
#include "account/SettingsPopup.h"
#include "allscreens/AllScreenTypes.h"
#include "alltypes/AllTypes.h"
#include "appservices/LocalizationManager.h"
#include "appservices/Preferences.h"
#include "client/ClientApplication.h"
#include "client/ClientSettings.h"
#include "client/LoadingOverlay.h"
#include "client/MainMenuScene.h"
#include "client/PopupView.h"
#include "client/WelcomeViewV3.h"
#include "clientplatform/FeltboxDiag.h"
#include "clientplatform/GalleryService.h"
#include "cloud/ServiceRegistry.h"
#include "cloud/account/AccountService.h"
#include "cloud/social/ZendeskService.h"
#include "engine/VirtualClock.h"
#include "engine/sdl/SdlPlatform.h"
#include "gameserver/FeltboxServerLauncher.h"
#include "localbackend/LocalBackend.h"
#include "runtime/CommandLineParser.h"
#include "support/RealTimeFrames.h"
#include "support/ScreenTest.h"
#include "support/ServerOnFreePort.h"
#include "trixeconomy/TrixEconomyPlugin.h"
#include "views/Views.h"

// The offscreen drivers keep allocations of their own until the process ends; the screens' leaks
// are checked by the headless suites.
extern "C" const char* __lsan_default_options() {
    // The leak checker looks this function up by its C name when it starts, so it must keep C
    // linkage and stay outside the namespaces.
    return "detect_leaks=0";
}

namespace oudiro {
namespace {

constexpr int Width = 540;
constexpr int Height = 960;
using Loomwork::View;
using Loomwork::Views;
using servertest::AdminToken;
using servertest::DataDir;

// Takes a point with y counted upwards, as WorldRect gives it. Press and release are both queued
// at once; SDL_PushEvent copies the event, so one struct serves for both and the second push only
// needs a new type.
void Click(Vector2 at) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    // SDL counts y downwards from the top: with a height of 960, a point at y 900 becomes 60.
    e.button.y = Height - static_cast<int>(at.y);
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
}

// An SDL text event names no target field, so whichever field has the focus gets the text; Type
// clicks first for that reason.
void TypeText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds a fixed 32-byte buffer, so text beyond 31 bytes is cut. The zeroed struct
    // supplies the terminator. The longest text typed here, "The game stops after the deal", takes
    // 29 bytes.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
}

void DropFile(const std::string& path) {
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    // The receiver of a drop event frees the path with SDL_free, so it must come from SDL's own
    // allocator.
    e.drop.file = SDL_strdup(path.c_str());
    SDL_PushEvent(&e);
}

Vector2 CentreOf(const EngineObject& o) {
    return o.Transform().WorldRect().Center();
}

// How many pixels of the rectangle differ strongly from its first pixel.
int InkIn(SdlPlatform& p, const Rect& r) {
    // The reference colour is read two pixels in from the corner. The count only means "something
    // is drawn" if that spot shows background.
    const std::uint32_t base = p.PixelAt(static_cast<int>(r.x + 2), static_cast<int>(r.y + 2));
    int ink = 0;
    // Every second pixel is sampled in both directions, so the result is about a quarter of the
    // real count: a 40 by 20 rectangle gives at most 200. The threshold of 10 used by the tests
    // therefore stands for roughly 40 pixels.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); y += 2)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); x += 2) {
            const std::uint32_t px = p.PixelAt(x, y);
            int d = 0;
            // Adds up the differences of the three low bytes; the top byte is ignored.
            for (int s : {24, 16, 8}) d += std::abs(int((px >> s) & 0xFF) - int((base >> s) & 0xFF));
            // The sum ranges from 0 to 765. A shift of 40 in each channel gives 120 and does not
            // count, while 41 in each gives 123 and does.
            if (d > 120) ++ink;
        }
    return ink;
}

// Searches from the back of the popup list, so the last entry of the type wins, even with other
// popups after it. Gives null when none is open, which lets tests wait both for a popup to appear
// and for it to go.
template <class T>
T* OpenPopup() {
    auto open = View::popups();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (auto* p = dynamic_cast<T*>(*it)) return p;
    return nullptr;
}

// Unlike OpenPopup, this looks at the last entry alone: null means that the list is empty or that
// something other than a message is there. Conditions must test the pointer before reading its
// key.
PopupView* TopMessage() {
    auto open = View::popups();
    return open.empty() ? nullptr : dynamic_cast<PopupView*>(open.back());
}

// Each test gets its own temporary folder, backend and server. The client is left to the test,
// because LogInAs has to register the account before the welcome page is used.
class AccountWindowTest : public ::testing::Test {
protected:
    AccountWindowTest() {
        // SDL reads the driver variables when it initialises, so they are set before the platform
        // is made.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("OUDIRO_RESOURCES", DataDir().c_str(), 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-account-XXXXXX").string();
        // mkdtemp replaces the X characters in place, which is why the pattern is a writable
        // string and not a constant.
        folder = mkdtemp(pattern.data());
        testsupport::ResetScreenSingletons();
        Preferences::ResetStaticState("account-window");
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"account", Width, Height, true, true});
        // The raw pointer is taken before ownership moves into the engine options. It stays usable
        // only as long as the engine lives.
        platform = p.get();
        EngineOptions o;
        o.platform = std::move(p);
        // At a sixtieth of a second per frame, StepFrames(40) covers about two thirds of a second
        // of engine time.
        o.clock = std::make_unique<VirtualClock>(1.0 / 60);
        o.dataFolder = folder;
        o.resourceFolder = DataDir();
        o.assetsFolder = OUDIRO_ASSETS_DIR;
        engine = std::make_unique<Engine>(std::move(o));

        localbackend::BackendOptions options;
        options.fixturesDir = DataDir() + "/backend";
        options.adminToken = AdminToken;
        backend = std::make_unique<localbackend::LocalBackend>(options);
        std::string error;
        // The ASSERT macros return from the function and cannot be used in a constructor, so a
        // failed start is recorded and construction goes on.
        EXPECT_TRUE(backend->Start(&error)) << error;
        // Set once the backend has an address and before the server below is started.
        setenv(FeltboxServerLauncher::BackendUrlVariable, backend->BaseUrl().c_str(), 1);
        // Fills in launcher and port; OpenClient later hands that port to the client. The plugin
        // is added through the configure hook.
        testsupport::StartServerOnFreePort(
            *engine, launcher, port, {.adminToken = AdminToken, .configure = [](FeltboxServerLauncher& l) {
                                          l.Cloud().AddPlugin(std::make_shared<TrixEconomyPlugin>());
                                      }});
        ClientSettings::Instance().supportTicketUrl.clear();
    }
    // The client goes first and the engine last, since the client and the server were both set up
    // on that engine. Resetting them by hand, not leaving it to member destruction, lets the
    // process-wide resets and the removal of the folder come after they are gone. In a test that
    // never opened a client, app is null and its reset does nothing.
    ~AccountWindowTest() override {
        FeltboxDiag::CloseWriter();
        app.reset();
        launcher.reset();
        backend.reset();
        engine.reset();
        CommandLineParser::customCommandLineArgs.reset();
        unsetenv(FeltboxServerLauncher::BackendUrlVariable);
        testsupport::ResetScreenSingletons();
        LoadingOverlay::Reset();
        Preferences::ResetStaticState();
        ZendeskService::ClearCachedTickets();
        ClientSettings::Instance().supportTicketUrl.clear();
        std::filesystem::remove_all(folder);
    }
    // Needs the running backend and the port from the constructor. Both sets of types are
    // registered before the application is built.
    void OpenClient() {
        ClientOptions options;
        options.backendUrl = backend->BaseUrl();
        options.gameServer = HostAddress("127.0.0.1", port);
        options.udpConnectionKey = servertest::UdpKey;
        options.facades = std::make_shared<NullShellFacades>();
        options.termFolder = DataDir() + "/localization";
        RegisterAllTypes();
        RegisterAllScreenTypes();
        app = std::make_unique<ClientApplication>(*engine, options);
    }
    // Only reports whether the condition came true in the given time; the caller has to assert the
    // result.
    bool FramesUntil(const std::function<bool()>& done, int ms = testsupport::LoopbackWaitMs) {
        return testsupport::FramesUntil(*engine, done, ms);
    }
    // Null while there is no scene or the scene has no such view, so tests poll it after opening
    // the client.
    WelcomeViewV3* Welcome() const {
        Loomwork::Scene* s = Views::currentScene();
        if (!s) return nullptr;
        for (Loomwork::View* v : s->ActiveSubViews())
            if (auto* w = dynamic_cast<WelcomeViewV3*>(v)) return w;
        return nullptr;
    }
    void Type(const EngineObject& field, const char* text) {
        Click(CentreOf(field));
        // Lets the click be handled and the field take the focus before the text event is queued.
        engine->StepFrames(2);
        TypeText(text);
        engine->StepFrames(2);
    }
    // A registered player made on the stand-in and logged in by typing on the welcome page.
    void LogInAs(const std::string& name, const std::string& password) {
        auto made = localbackend::test::Call(
            "POST", backend->BaseUrl() + "api/account/user/.json", "",
            nlohmann::json{{"username", name}, {"password", password}, {"email", name + "@example.org"}}
                .dump());
        // ASSERT macros return from the enclosing function, so this helper has to stay void. A
        // failure leaves the helper only, not the test that called it.
        ASSERT_EQ(made.status, 201) << made.body;
        OpenClient();
        ASSERT_TRUE(FramesUntil([&] { return Welcome() != nullptr; }));
        // Clicks go to where a control is at that moment, so the page is given frames to settle
        // first.
        engine->StepFrames(40);
        WelcomeViewV3& page = *Welcome();
        Type(page.usernameInput->Object(), name.c_str());
        Type(page.passwordInput->Object(), password.c_str());
        Click(CentreOf(page.logInButton->Object()));
        ASSERT_TRUE(FramesUntil(
            [] { return Views::IsCurrentSceneOfType<MainMenuScene>() && !LoadingOverlay::IsShown(); }));
        engine->StepFrames(30);
    }
    // Writes a picture for people to look at; nothing compares it with a reference. The name is
    // the file name, so two shots with the same name overwrite each other.
    void Save(const std::string& name) {
        EXPECT_TRUE(platform->SaveScreenshot(std::string(OUDIRO_PNG_DIR) + "/" + name + ".png"));
    }

    std::filesystem::path folder;
    // Borrowed from the engine, which owns it.
    SdlPlatform* platform = nullptr;
    // Declared ahead of the backend, server and client, so default destruction would also end it
    // after them.
    std::unique_ptr<Engine> engine;
    std::unique_ptr<localbackend::LocalBackend> backend;
    std::unique_ptr<FeltboxServerLauncher> launcher;
    // Null until OpenClient runs.
    std::unique_ptr<ClientApplication> app;
    int port = 0;
};

// Measures the icon's place in English, switches the language through the popup's own button, then
// expects the same distance on the other side of the card.
TEST_F(AccountWindowTest, TheSettingsPopupInArabicIsMirrored) {
    LogInAs("samira", "secret-pass-1");
    SettingsPopup* popup = &View::ShowPopup<SettingsPopup>();
    engine->StepFrames(40);
    Save("SettingsPopup-English");
    // The rectangles are kept by value, because they are compared with the Arabic popup after this
    // one may be gone.
    const Rect englishIcon = popup->Object().FindChild("Effects")->FindChild("Icon")->Transform().WorldRect();
    const Rect card = popup->Object().Transform().WorldRect();
    EXPECT_LT(englishIcon.Center().x, card.Center().x) << "the icon leads on the left";
    EXPECT_GT(InkIn(*platform, englishIcon), 10) << "the icon is drawn";
    Text& language = *popup->languageButton->Object().FindChild("Label")->GetComponent<Text>();
    EXPECT_TRUE(language.isRightToLeftText)
        << "the Arabic name is laid out from the right in an English screen";

    // The language button: Arabic, the menu shown again; the popup opened anew reads from the right.
    Click(CentreOf(popup->languageButton->Object()));
    ASSERT_TRUE(FramesUntil([] { return LocalizationManager::CurrentLanguage() == "Arabic"; }));
    engine->StepFrames(90);
    // The language change may have ended the old popup, so the pointer is looked up afresh and the
    // popup is opened only if it is not there.
    popup = OpenPopup<SettingsPopup>();
    if (!popup) popup = &View::ShowPopup<SettingsPopup>();
    engine->StepFrames(40);
    Save("SettingsPopup-Arabic");
    const Rect arabicIcon = popup->Object().FindChild("Effects")->FindChild("Icon")->Transform().WorldRect();
    EXPECT_GT(arabicIcon.Center().x, card.Center().x) << "the icon leads on the right";
    // Checks a true mirror image, not just a change of side. With the card centred at 270 and the
    // English icon at 100, the Arabic icon must be at 440, give or take 2.
    EXPECT_NEAR(arabicIcon.Center().x - card.Center().x, card.Center().x - englishIcon.Center().x, 2);
    EXPECT_GT(InkIn(*platform, arabicIcon), 10) << "the mirrored icon is drawn";
    Text& label = *popup->Object().FindChild("Effects")->FindChild("Label")->GetComponent<Text>();
    // The expected text is looked up after the switch, so it is the Arabic one.
    EXPECT_EQ(label.GetText(), TranslateUtility::Translate("Settings_Effects"));
    EXPECT_GT(InkIn(*platform, label.Transform().WorldRect()), 10) << "the Arabic label is drawn";
}

// Opens each popup in turn over one logged-in menu, checks that its title is drawn, and tries the
// close button where there is one.
TEST_F(AccountWindowTest, TheOtherAccountPopupsAreDrawn) {
    LogInAs("dalia", "secret-pass-3");
    struct Shot {
        const char* name;
        std::function<Loomwork::Popup&()> open;
    };
    // A lambda without a stated return type would return the popup by value. std::ref keeps it a
    // reference, which then converts to the base popup.
    const std::vector<Shot> shots{
        {"ChangeUsernamePopup", [] { return std::ref(View::ShowPopup<ChangeUsernamePopup>()); }},
        {"ChangePasswordPopup", [] { return std::ref(View::ShowPopup<ChangePasswordPopup>()); }},
        {"DeleteAccountPopup", [] { return std::ref(View::ShowPopup<DeleteAccountPopup>()); }},
        {"BlockListPopup", [] { return std::ref(View::ShowPopup<BlockListPopup>()); }},
        {"VolumeSettingsPopup", [] { return std::ref(View::ShowPopup<VolumeSettingsPopup>()); }},
        {"RatingPopup", [] { return std::ref(View::ShowPopup<RatingPopup>()); }},
    };
    for (const Shot& shot : shots) {
        // Adds the popup's name to any failure inside the loop, as the checks are the same for all
        // of them.
        SCOPED_TRACE(shot.name);
        Loomwork::Popup& popup = shot.open();
        engine->StepFrames(40);
        Save(shot.name);
        EngineObject* title = popup.Object().FindChild("Title");
        ASSERT_NE(title, nullptr);
        EXPECT_GT(InkIn(*platform, title->Transform().WorldRect()), 10) << "the title is drawn";
        // The delete popup outlives a hide (its requests run while it is hidden); cancel ends it.
        if (auto* del = dynamic_cast<DeleteAccountPopup*>(&popup)) del->OnClose();
        if (EngineObject* close = popup.Object().FindChild("Close")) {
            // Closing may destroy the popup or only hide it. The weak reference lets the wait
            // accept either without touching a dead object.
            WeakRef<Loomwork::Popup> weak = MakeWeak(&popup);
            Click(CentreOf(*close));
            EXPECT_TRUE(FramesUntil([&] { return !weak.Get() || !weak->isVisible(); }, 3000))
                << "its close button";
        }
        // Clears whatever is still open, including a popup without a close button, so that it does
        // not show in the next picture.
        View::HideAllPopups();
        engine->StepFrames(40);
    }
}

// Follows one player through a new ticket, the reopened list and a second comment with a picture,
// then reads the comments back from the backend over HTTP.
TEST_F(AccountWindowTest, ATicketAndATypedCommentWithAPictureReachTheProxy) {
    LogInAs("karim", "secret-pass-2");
    // Done before the first ticket is sent, because the diagnostics log is expected as that
    // ticket's upload.
    FeltboxDiag::Initialize("1.0");
    auto gallery = std::make_shared<PlatformGalleryAdapter>();
    // The adapter has to be registered before the attach button is used further down.
    ServiceRegistry::RegisterService(std::make_shared<GalleryService>(gallery));

    auto* support =
        dynamic_cast<accountscreens::CustomerSupportPopup*>(&View::ShowPopup<CustomerSupportPopup>());
    ASSERT_NE(support, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return !support->loadingPanel->ActiveSelf(); }));
    engine->StepFrames(30);
    EXPECT_TRUE(support->noTicketsCell->ActiveSelf());
    Click(CentreOf(support->newTicketButton->Object()));
    ASSERT_TRUE(FramesUntil([] { return OpenPopup<TicketChatPopup>() != nullptr; }, 3000))
        << View::popups().size() << " "
        << support->newTicketButton->Object().Transform().WorldRect().Center().x << ","
        << support->newTicketButton->Object().Transform().WorldRect().Center().y;
    engine->StepFrames(30);
    // The chat belongs to the popup, so this pointer is fetched again once the popup has been
    // closed and reopened.
    TicketsChat* chat = OpenPopup<TicketChatPopup>()->ticketsChat.Get();
    Type(chat->chatInput->Object(), "The game stops after the deal");
    EXPECT_FALSE(chat->sendButton->InteractionDisabled());
    Click(CentreOf(chat->sendButton->Object()));
    ASSERT_TRUE(FramesUntil([] { return TopMessage() && TopMessage()->MessageKey() == "TicketSubmitted"; }));
    engine->StepFrames(30);
    Click(CentreOf(TopMessage()->FindButton("OK")->buttonObject()->Object()));
    ASSERT_TRUE(FramesUntil([] { return OpenPopup<TicketChatPopup>() == nullptr; }));

    // The list was held: the new ticket shows after it is fetched anew.
    support->Hide();
    engine->StepFrames(30);
    ZendeskService::ClearCachedTickets();
    support = dynamic_cast<accountscreens::CustomerSupportPopup*>(&View::ShowPopup<CustomerSupportPopup>());
    ASSERT_TRUE(FramesUntil([&] { return support->ticketsList->Cells().size() == 1; }));
    engine->StepFrames(30);
    Save("CustomerSupportPopup");
    // Copied out of the cell, since its id is needed for the request at the end, long after the
    // list was on screen.
    const Ticket ticket = support->ticketsList->Cells()[0]->ticket();
    Click(CentreOf(support->ticketsList->Cells()[0]->Object()));
    ASSERT_TRUE(FramesUntil([] { return OpenPopup<TicketChatPopup>() != nullptr; }));
    chat = OpenPopup<TicketChatPopup>()->ticketsChat.Get();
    // One bubble is the first comment; the loading panel must be gone too before anything is
    // clicked.
    ASSERT_TRUE(
        FramesUntil([&] { return chat->Bubbles().size() == 1 && !chat->loadingPanel->ActiveSelf(); }));

    // A picture dropped on the window after the attach button, then a typed comment.
    Click(CentreOf(chat->imageAttach->Object()));
    // The click must be handled before the drop event arrives, so that the chat is already
    // expecting a picture.
    engine->StepFrames(2);
    DropFile(std::string(OUDIRO_ASSETS_DIR) + "/avatars/avatar_03.png");
    // Sending is held back until the picture is attached; otherwise the comment could leave
    // without it.
    ASSERT_TRUE(FramesUntil([&] { return chat->currentAttachedImage.has_value(); }));
    Type(chat->chatInput->Object(), "Here is the screen");
    Click(CentreOf(chat->sendButton->Object()));
    ASSERT_TRUE(FramesUntil([&] { return chat->Bubbles().size() == 2 && !LoadingOverlay::IsShown(); }));
    engine->StepFrames(30);
    Save("TicketChat");
    TicketChatBubble& sent = *chat->Bubbles()[1];
    EXPECT_EQ(sent.message->GetText().find("Here is the screen") != std::string::npos, true);
    EXPECT_GT(InkIn(*platform, sent.message->Transform().WorldRect()), 10) << "the comment is drawn";
    EXPECT_TRUE(sent.attachmentImage->Object().ActiveSelf());
    EXPECT_EQ(chat->chatInput->GetText(), "");

    // The proxy holds both comments with their uploads.
    const std::string token = app->Cloud().Account()->AuthToken();
    auto comments = localbackend::test::Call(
        "GET",
        backend->BaseUrl() + "api/support/api/v2/tickets/" + std::to_string(ticket.Id) + "/comments.json",
        token);
    ASSERT_EQ(comments.status, 200) << comments.body;
    auto list = comments.json()["comments"];
    // Stops here unless there are exactly two, because the checks below index both entries.
    ASSERT_EQ(list.size(), 2u) << comments.body;
    EXPECT_EQ(list[0]["body"], "The game stops after the deal");
    EXPECT_EQ(list[0]["uploads"].size(), 1u) << "the diagnostics log";
    EXPECT_EQ(list[1]["body"], "Here is the screen");
    // The second file joins the first upload's token: one token names both.
    EXPECT_EQ(list[1]["uploads"].size(), 1u) << comments.body;
}

// Checks that a ticket can be sent from the welcome page, with the device identifier standing in
// for an account and no authorization header on any support request.
TEST_F(AccountWindowTest, WithNobodyLoggedInATicketReachesTheProxyAsTheDevice) {
    OpenClient();
    ASSERT_TRUE(FramesUntil([&] { return Welcome() != nullptr; }));
    engine->StepFrames(40);
    FeltboxDiag::Initialize("1.0");
    // Drops the requests made while the client was opening, so the loop below sees only later
    // ones.
    backend->ClearRecordedRequests();
    auto* support =
        dynamic_cast<accountscreens::CustomerSupportPopup*>(&View::ShowPopup<CustomerSupportPopup>());
    ASSERT_NE(support, nullptr);
    engine->StepFrames(30);
    support->OnClickNewTicket();
    ASSERT_TRUE(FramesUntil([] { return OpenPopup<TicketChatPopup>() != nullptr; }, 3000));
    engine->StepFrames(30);
    TicketsChat* chat = OpenPopup<TicketChatPopup>()->ticketsChat.Get();
    Type(chat->chatInput->Object(), "I cannot log in at all");
    Click(CentreOf(chat->sendButton->Object()));
    ASSERT_TRUE(FramesUntil([] { return TopMessage() && TopMessage()->MessageKey() == "TicketSubmitted"; }));

    const std::string device = engine->DeviceUniqueIdentifier();
    bool created = false;
    for (const auto& r : backend->RecordedRequests()) {
        // rfind with position 0 can match only at the start, so this skips paths that do not begin
        // with the support prefix.
        if (r.path.rfind("api/support/", 0) != 0) continue;
        // Applies to all support requests, not just the one that creates the ticket.
        for (const auto& [name, value] : r.headers) EXPECT_NE(name, "Authorization") << r.path;
        if (r.method != "POST" || r.path != "api/support/api/v2/tickets") continue;
        created = true;
        const auto body = nlohmann::json::parse(r.body, nullptr, false);
        // The requester is the device identifier joined to the guest domain with an @ sign.
        EXPECT_EQ(body["ticket"]["requester"]["email"], device + "@" + ZendeskService::GuestEmailDomain);
    }
    // Without this the test would pass if no ticket request had been recorded, as the loop would
    // have checked nothing.
    EXPECT_TRUE(created);
}

// The user id is the thread through this test: it must be the same as a guest, after the upgrade
// and after a new log-in, which shows that the account was converted and not replaced.
TEST_F(AccountWindowTest, AGuestUpgradesAndLogsInAgainWithTheNewPassword) {
    OpenClient();
    ASSERT_TRUE(FramesUntil([&] { return Welcome() != nullptr; }));
    engine->StepFrames(40);
    Click(CentreOf(Welcome()->guestButton->Object()));
    ASSERT_TRUE(FramesUntil(
        [] { return Views::IsCurrentSceneOfType<MainMenuScene>() && !LoadingOverlay::IsShown(); }));
    auto* account = dynamic_cast<AccountService*>(app->Cloud().Account());
    ASSERT_TRUE(account->currentAccount()->isGuest);
    // Copied now, since the current account is read again after each change.
    const std::int32_t guestID = account->currentAccount()->userID;

    auto* upgrade =
        dynamic_cast<accountscreens::UpgradeAccountPopup*>(&View::ShowPopup<UpgradeAccountPopup>());
    ASSERT_NE(upgrade, nullptr);
    engine->StepFrames(40);
    Click(CentreOf(upgrade->upgradeButton->Object()));
    // The first button leads to the form and a separate one confirms it; the frames between let
    // the fields settle before they are typed into.
    engine->StepFrames(20);
    Type(upgrade->usernameInput->Object(), "hala.new");
    Type(upgrade->emailInput->Object(), "hala@example.org");
    Type(upgrade->password1Input->Object(), "fresh-pass-9");
    Type(upgrade->password2Input->Object(), "fresh-pass-9");
    // One asterisk per character: "fresh-pass-9" has 12.
    EXPECT_EQ(upgrade->password1Input->DisplayText(), "************");
    Save("UpgradeAccountPopup");
    WeakRef<accountscreens::UpgradeAccountPopup> weak = MakeWeak(upgrade);
    Click(CentreOf(upgrade->confirmUpgradeButton->Object()));
    ASSERT_TRUE(
        FramesUntil([&] { return (!weak.Get() || !weak->isVisible()) && !LoadingOverlay::IsShown(); }));
    EXPECT_FALSE(account->currentAccount()->isGuest);
    EXPECT_EQ(account->currentAccount()->userID, guestID);
    EXPECT_EQ(Preferences::Instance().lastUserID, guestID);

    // A fresh log-in with the new name and password.
    bool done = false, ok = false;
    // Logging out first makes the next log-in rest on the typed name and password, not on the
    // guest's session.
    account->LogOut(false);
    account->LogIn("hala.new", "fresh-pass-9", false, nullptr)
        ->ContinueWith([&](const std::shared_ptr<AccountTask>& t) {
            done = true;
            ok = t->isSuccessful;
        });
    ASSERT_TRUE(FramesUntil([&] { return done; }));
    EXPECT_TRUE(ok);
    EXPECT_EQ(account->currentAccount()->userID, guestID);
}

}  // namespace
}  // namespace oudiro
