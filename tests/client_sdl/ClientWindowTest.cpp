/*
 * Runs the client in an offscreen SDL window and plays the user with real SDL events, then reads
 * pixels back to see that text and popups were drawn. The fixture builds the engine, the backend,
 * the game server and finally the client, each needing something from the one before, and takes
 * them down in the opposite order. Input is only queued by the helpers, so frames must be stepped
 * after each click or typed text before its effect can be checked. The pages are found through the
 * current scene, and expected texts and colours are compared with what they show.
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
#include "../support/TestTransportKeys.h"
#include "allscreens/AllScreenTypes.h"
#include "alltypes/AllTypes.h"
#include "appservices/LocalizationManager.h"
#include "appservices/Preferences.h"
#include "client/ClientApplication.h"
#include "client/LoadingOverlay.h"
#include "client/MainMenuScene.h"
#include "client/PopupView.h"
#include "client/WelcomeViewV3.h"
#include "engine/VirtualClock.h"
#include "engine/sdl/SdlPlatform.h"
#include "gameserver/FeltboxServerLauncher.h"
#include "localbackend/LocalBackend.h"
#include "runtime/CommandLineParser.h"
#include "runtime/TranslateUtility.h"
#include "support/RealTimeFrames.h"
#include "support/ScreenTest.h"
#include "support/ServerOnFreePort.h"
#include "trixeconomy/TrixEconomyPlugin.h"
#include "views/Views.h"

// The offscreen drivers keep allocations of their own until the process ends; the client's leaks
// are checked by the headless suites.
extern "C" const char* __lsan_default_options() {
    // The leak sanitizer looks this function up by its exact C name at start, so neither the name
    // nor the linkage may change. The setting holds for the whole process.
    return "detect_leaks=0";
}

namespace oudiro {
namespace {

constexpr int Width = 540;
constexpr int Height = 960;
using Loomwork::Views;
using servertest::AdminToken;
using servertest::DataDir;

void Push(SDL_Event& e) {
    // SDL copies the event into its queue, so the caller may change and push the same object
    // again.
    SDL_PushEvent(&e);
}

// A press and release at a point of the canvas (y up), as the window's mouse brings them.
void Click(Vector2 at) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    // SDL counts y downwards from the top while the canvas counts upwards, so a canvas y of 100
    // becomes 860 in a window 960 high.
    e.button.y = Height - static_cast<int>(at.y);
    Push(e);
    // Only the type changes; the release keeps the button and the position of the press, so both
    // fall on the same object.
    e.type = SDL_MOUSEBUTTONUP;
    Push(e);
}

void TypeText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // SDL2's text field holds 32 bytes. At most 31 are copied, and the zeroed event supplies the
    // terminator; a longer text is cut without notice.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    Push(e);
}

Vector2 CentreOf(const EngineObject& o) {
    return o.Transform().WorldRect().Center();
}

// How many pixels of the rectangle differ strongly from its first pixel (text drawn on a plain fill).
int InkIn(SdlPlatform& p, const Rect& r) {
    // The reference is taken two pixels inside the corner and must hit the plain fill. If it hit a
    // glyph, the background would be counted as ink.
    const std::uint32_t base = p.PixelAt(static_cast<int>(r.x + 2), static_cast<int>(r.y + 2));
    int ink = 0;
    // Steps of two in both directions visit about a quarter of the pixels, so the thresholds in
    // the tests refer to this sample and not to the full area.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); y += 2)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); x += 2) {
            const std::uint32_t px = p.PixelAt(x, y);
            int d = 0;
            // Sums the differences of the three colour channels in the upper bytes; the lowest
            // byte is left out. White against a grey of 200 gives 3 x 55 = 165 and counts, while
            // 40 per channel gives exactly 120 and does not.
            for (int s : {24, 16, 8}) d += std::abs(int((px >> s) & 0xFF) - int((base >> s) & 0xFF));
            if (d > 120) ++ink;
        }
    return ink;
}

// The client in an offscreen window on a virtual clock, with the stand-in backend and the game
// server on loopback driven by the same frames.
class ClientWindowTest : public ::testing::Test {
protected:
    ClientWindowTest() {
        // SDL picks its drivers when it is initialised, so the variables must be set before the
        // platform is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("OUDIRO_RESOURCES", DataDir().c_str(), 1);
        std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-client-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer it is given, which is why the pattern is
        // a writable string.
        folder = mkdtemp(pattern.data());
        testsupport::ResetScreenSingletons();
        Preferences::ResetStaticState("client-window");
        auto p = std::make_unique<SdlPlatform>(SdlOptions{"client", Width, Height, true, true});
        // The raw pointer is taken before ownership moves to the engine. It is valid only as long
        // as the engine lives.
        platform = p.get();
        EngineOptions o;
        o.platform = std::move(p);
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
        EXPECT_TRUE(backend->Start(&error)) << error;
        // The server learns the backend's address from the environment, so the backend must
        // already be running with its final address here.
        setenv(FeltboxServerLauncher::BackendUrlVariable, backend->BaseUrl().c_str(), 1);
        // Fills in both the launcher and the port. OpenClient passes the port on to the client, so
        // it cannot be called any earlier.
        testsupport::StartServerOnFreePort(
            *engine, launcher, port, {.adminToken = AdminToken, .configure = [](FeltboxServerLauncher& l) {
                                          l.Cloud().AddPlugin(std::make_shared<TrixEconomyPlugin>());
                                      }});
    }
    ~ClientWindowTest() override {
        // The client goes before the servers it talks to, and the engine last, because the others
        // run on it. The folder is removed once nothing can write to it any more.
        app.reset();
        launcher.reset();
        backend.reset();
        engine.reset();
        CommandLineParser::customCommandLineArgs.reset();
        unsetenv(FeltboxServerLauncher::BackendUrlVariable);
        testsupport::ResetScreenSingletons();
        LoadingOverlay::Reset();
        Preferences::ResetStaticState();
        std::filesystem::remove_all(folder);
    }
    void OpenClient() {
        ClientOptions options;
        options.backendUrl = backend->BaseUrl();
        options.gameServer = HostAddress("127.0.0.1", port);
        options.udpConnectionKey = servertest::UdpKey;
        options.facades = std::make_shared<NullShellFacades>();
        options.termFolder = DataDir() + "/localization";
        // The types are registered before the application is built, since its screens are created
        // from them.
        RegisterAllScreenTypes();
        app = std::make_unique<ClientApplication>(*engine, options);
    }
    bool FramesUntil(const std::function<bool()>& done, int ms = testsupport::LoopbackWaitMs) {
        return testsupport::FramesUntil(*engine, done, ms);
    }
    WelcomeViewV3* Welcome() const {
        Loomwork::Scene* s = Views::currentScene();
        if (!s) return nullptr;
        for (Loomwork::View* v : s->ActiveSubViews())
            if (auto* w = dynamic_cast<WelcomeViewV3*>(v)) return w;
        return nullptr;
    }
    void NewPlayer(const std::string& name, const std::string& password) {
        auto made = localbackend::test::Call(
            "POST", backend->BaseUrl() + "api/account/user/.json", "",
            nlohmann::json{{"username", name}, {"password", password}, {"email", name + "@example.org"}}
                .dump());
        // A failed ASSERT leaves only this helper. The test itself runs on and fails again later
        // at the log-in.
        ASSERT_EQ(made.status, 201) << made.body;
    }

    std::filesystem::path folder;
    SdlPlatform* platform = nullptr;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<localbackend::LocalBackend> backend;
    std::unique_ptr<FeltboxServerLauncher> launcher;
    std::unique_ptr<ClientApplication> app;
    int port = 0;
};

TEST_F(ClientWindowTest, TheWelcomePageInEnglishAndArabic) {
    OpenClient();
    ASSERT_TRUE(FramesUntil([&] { return Welcome() != nullptr; }));
    // The page is still moving in when it is first found, so frames are run before positions and
    // pixels are used.
    engine->StepFrames(40);
    EngineObject& title = *Welcome()->Object().FindChild("Title");
    Text& label = *title.GetComponent<Text>();
    EXPECT_EQ(label.GetText(), "Welcome to Oudiro");
    EXPECT_FALSE(label.isRightToLeftText);
    EXPECT_GT(InkIn(*platform, title.Transform().WorldRect()), 20) << "the title is drawn";
    // The language button switches the page to Arabic, behind the scene fade.
    Click(CentreOf(*Views::currentScene()->Object().FindChild("LanguageButton")));
    engine->StepFrames(60);
    ASSERT_EQ(LocalizationManager::CurrentLanguage(), "Arabic");
    // The expected text comes from the language now in force. The next check is needed too, since
    // a lookup that still gave the English text would satisfy this one.
    EXPECT_EQ(label.GetText(), TranslateUtility::Translate("Login/Welcome"));
    EXPECT_NE(label.GetText(), "Welcome to Oudiro");
    EXPECT_GT(InkIn(*platform, title.Transform().WorldRect()), 20) << "the Arabic title is drawn";
}

TEST_F(ClientWindowTest, TypedNameAndPasswordAndAClickReachTheHub) {
    NewPlayer("nadia", "secret-pass-1");
    OpenClient();
    ASSERT_TRUE(FramesUntil([&] { return Welcome() != nullptr; }));
    engine->StepFrames(40);
    WelcomeViewV3& page = *Welcome();
    // A wrong password first: the failure's popup is drawn.
    Click(CentreOf(page.usernameInput->Object()));
    // The click must be handled and the field focused before the text arrives, because typed text
    // carries no target of its own.
    engine->StepFrames(2);
    TypeText("nadia");
    engine->StepFrames(2);
    Click(CentreOf(page.passwordInput->Object()));
    engine->StepFrames(2);
    TypeText("wrong-pass-1");
    engine->StepFrames(2);
    // One star stands for each typed character: "wrong-pass-1" has 12. This also shows that the
    // whole text reached the password field.
    EXPECT_EQ(page.passwordInput->DisplayText(), "************");
    ASSERT_TRUE(page.logInButton->interactable);
    Click(CentreOf(page.logInButton->Object()));
    ASSERT_TRUE(FramesUntil([] {
        auto open = Loomwork::View::popups();
        // The overlay has to be gone as well, since the next step clicks on the popup and samples
        // its pixels.
        return !open.empty() && dynamic_cast<PopupView*>(open.back()) && !LoadingOverlay::IsShown();
    }));
    engine->StepFrames(40);
    auto* popup = dynamic_cast<PopupView*>(Loomwork::View::popups().back());
    EXPECT_EQ(popup->HeaderKey(), "LoginFailed");
    const Rect card = popup->Object().Transform().WorldRect();
    // Inside the card's framed panel, clear of its border and texts: the light fill.
    const std::uint32_t fill = platform->PixelAt(static_cast<int>(card.x + card.width * 0.15f),
                                                 static_cast<int>(card.y + card.height * 0.5f));
    // Each channel is tested separately, so a strongly coloured or dark pixel fails even if its
    // other channels are bright.
    for (int shift : {24, 16, 8}) EXPECT_GT(int((fill >> shift) & 0xFF), 190) << "the popup's card is drawn";
    EXPECT_GT(InkIn(*platform, popup->header->Transform().WorldRect()), 10) << "its header is drawn";
    Click(CentreOf(popup->FindButton("OK")->buttonObject()->Object()));
    engine->StepFrames(40);
    // The right password.
    page.passwordInput->SetText("");
    Click(CentreOf(page.passwordInput->Object()));
    engine->StepFrames(2);
    TypeText("secret-pass-1");
    engine->StepFrames(2);
    Click(CentreOf(page.logInButton->Object()));
    ASSERT_TRUE(FramesUntil([] { return Views::IsCurrentSceneOfType<MainMenuScene>(); }));
    EXPECT_EQ(app->Cloud().Account()->currentAccount()->userName, "nadia");
    // A registered log-in stores the name and turns the automatic log-in on, so the next start can
    // skip the welcome page.
    EXPECT_EQ(Preferences::Instance().lastUser, "nadia");
    EXPECT_TRUE(Preferences::Instance().autoLogin);
}

}  // namespace
}  // namespace oudiro
