// The whole client on loopback: the stand-in backend and the real game server, the client's
// program composition on a headless engine, the player's taps injected at the screen's buttons.

#include <string>
#include <vector>

#include "../netclient/NetClientTestSupport.h"
#include "alltypes/AllTypes.h"
#include "client/ClientApplication.h"
#include "client/LoadingOverlay.h"
#include "client/MainMenuScene.h"
#include "client/PopupView.h"
#include "client/ShellFacades.h"
#include "client/ShellPopups.h"
#include "client/WelcomeViewV3.h"
#include "engine/HeadlessPlatform.h"
#include "engine/ScreenMetrics.h"
#include "support/ScreenTest.h"
#include "views/View.h"
#include "views/Views.h"
#include "visuals/TrixAtlasManager.h"

namespace oudiro::clienttest {
namespace {

using Loomwork::Views;

// Runs the client, the backend and the game server in one process, all moved on by the same
// frames. The base fixture supplies the session, the backend and the port; this class adds the
// application and the list of scenes it passed through.
class ClientLoopbackTest : public NetClientFixture {
protected:
    void SetUp() override {
        // The base must be set up first, since the session and the backend used below come from
        // it.
        NetClientFixture::SetUp();
        testsupport::ResetScreenSingletons();
        // Preferences are static. Without a reset, an automatic log-in stored by one test would
        // take the next one past the welcome page.
        Preferences::ResetStaticState("client-loopback");
        session.Platform().SetScreen(ScreenMetrics::Of(1080, 1920));
        StartServer();
    }
    void TearDown() override {
        // The application goes first because it was built on the session's engine, which the base
        // takes down at the end.
        app.reset();
        testsupport::ResetScreenSingletons();
        LoadingOverlay::Reset();
        NetClientFixture::TearDown();
    }
    // Called by each test rather than from SetUp, because the application reads the stored
    // preferences as it starts: a token or the automatic log-in has to be in place before this.
    void OpenClient() {
        ClientOptions options;
        options.backendUrl = backend->BaseUrl();
        // The port is known only once the server has started, so this relies on SetUp having run
        // StartServer.
        options.gameServer = HostAddress("127.0.0.1", port);
        options.udpConnectionKey = UdpKey;
        options.facades = std::make_shared<NullShellFacades>();
        // Records scene names in the order they come, which lets a test prove that a scene was
        // skipped.
        options.onScene = [this](const std::string& scene) { scenes.push_back(scene); };
        RegisterAllTypes();
        app = std::make_unique<ClientApplication>(session.engine, options);
    }
    // Taps the middle of the object's world rectangle: with x 100 and width 200 the tap lands at x
    // 200. The two frames after it let the tap be handled before the caller goes on.
    void TapOn(const EngineObject& object) {
        const Rect r = object.Transform().WorldRect();
        session.Platform().Tap({r.x + r.width / 2, r.y + r.height / 2});
        Frames(2);
    }
    template <class T>
    T* Page() const {
        // Null covers both a missing scene and a scene without such a view, so callers can poll
        // this from the first frame on.
        Loomwork::Scene* s = Views::currentScene();
        if (!s) return nullptr;
        for (Loomwork::View* v : s->ActiveSubViews())
            if (auto* t = dynamic_cast<T*>(v)) return t;
        return nullptr;
    }
    // Describes the open popups for a failed assertion's message, for instance " [LoginFailed:
    // some text]". Popups of other types appear as " [popup]".
    static std::string Popups() {
        std::string out;
        for (auto* p : Loomwork::View::popups())
            if (auto* v = dynamic_cast<PopupView*>(p))
                out += " [" + v->HeaderKey().value_or("") + ": " + v->MessageText() + "]";
            else
                out += " [popup]";
        return out;
    }
    bool InHub() const { return Views::IsCurrentSceneOfType<MainMenuScene>(); }

    std::unique_ptr<ClientApplication> app;
    std::vector<std::string> scenes;
};

TEST_F(ClientLoopbackTest, AGuestLogInByTapsReachesTheHub) {
    OpenClient();
    ASSERT_TRUE(FramesUntil([&] { return Page<WelcomeViewV3>() != nullptr; }));
    Frames(40);  // the page's transition in
    TapOn(Page<WelcomeViewV3>()->guestButton->Object());
    // On a timeout the message lists the scenes passed and the open popups, which usually tells
    // where the log-in stopped.
    ASSERT_TRUE(FramesUntil([&] { return InHub(); })) << ::testing::PrintToString(scenes) << Popups();
    EXPECT_FALSE(LoadingOverlay::IsShown());
    EXPECT_TRUE(app->Network().MatchmakerScope()->IsActive());
    EXPECT_TRUE(app->Cloud().Account()->currentAccount()->isGuest);
    // A guest is not logged in automatically next time.
    EXPECT_FALSE(Preferences::Instance().autoLogin);
    EXPECT_EQ(Preferences::Instance().lastUser, "");
    // Avatars and badges find their pictures through the client's atlas manager: without one
    // every avatar drew as a bare square.
    Sprite face;
    face.name = "avatars/avatar_01";
    // Pointers are compared: the lookup has to hand back this very sprite. A null result would
    // mean that no atlas manager answered.
    EXPECT_EQ(AtlasImageExtensions::ToAtlasSprite(&face, AtlasSource::MainMenu), &face);
}

TEST_F(ClientLoopbackTest, AStoredTokenSkipsTheLogInScene) {
    servertest::Player layla = NewPlayer("nadia");
    // The three values belong together: the flag asks for the automatic log-in, and the token and
    // the id say whose it is. All are written before the client opens.
    Preferences& p = Preferences::Instance();
    p.autoLogin = true;
    p.cloudToken = layla.token;
    p.lastUserID = layla.id;
    OpenClient();
    ASSERT_TRUE(FramesUntil([&] { return InHub(); })) << ::testing::PrintToString(scenes);
    // The exact list is the proof: a log-in scene between the splash and the menu would make it
    // three entries long.
    EXPECT_EQ(scenes, (std::vector<std::string>{"Client.SplashScene", "Menu.TrixMainMenuScene"}));
    EXPECT_EQ(app->Cloud().Account()->currentAccount()->userID, layla.id);
}

TEST_F(ClientLoopbackTest, AKilledServerBringsTheReconnectingPopupThenAReconnect) {
    servertest::Player omar = NewPlayer("samir");
    Preferences& p = Preferences::Instance();
    p.autoLogin = true;
    p.cloudToken = omar.token;
    p.lastUserID = omar.id;
    OpenClient();
    ASSERT_TRUE(FramesUntil([&] { return InHub(); }));
    Frames(30);
    const int oldPort = port;
    // Destroying the launcher takes the server away without the client logging out, so the client
    // has to notice the loss itself.
    launcher.reset();
    ASSERT_TRUE(FramesUntil([] { return Loomwork::View::IsPopupShown<ReconnectingPopup>(); }));
    // The server comes back on the same port; the client's keep-alive reconnects by itself.
    std::vector<std::string> args;
    // The client was given this port when it opened, so the new server must listen on the same one
    // or the reconnect can never succeed.
    port = oldPort;
    // The port reaches the server through these command line arguments, so they are set before the
    // launcher is built and started.
    CommandLineParser::customCommandLineArgs =
        std::vector<std::string>{"oudiro-server", "-port", std::to_string(port)};
    launcher = std::make_unique<FeltboxServerLauncher>(AdminToken, std::make_shared<CurlHttpClient>());
    // The hook may be empty. When it is set, it has to run before Start so that the restarted
    // server is configured too.
    if (configureLauncher) configureLauncher(*launcher);
    std::string error;
    ASSERT_TRUE(launcher->Start(&error)) << error;
    ASSERT_TRUE(FramesUntil([&] { return app->Network().MatchmakerScope()->IsActive(); }));
    ASSERT_TRUE(FramesUntil([] { return !Loomwork::View::IsPopupShown<ReconnectingPopup>(); }));
    // The reconnect has to leave the player where he was, without a way back through the log-in.
    EXPECT_TRUE(InHub());
}

}  // namespace
}  // namespace oudiro::clienttest

namespace oudiro::clienttest {
namespace {

TEST_F(ClientLoopbackTest, TheSameUserFromAServiceOnlyClientGivesAlreadyLoggedIn) {
    servertest::Player amal = NewPlayer("amal");
    Preferences& p = Preferences::Instance();
    p.autoLogin = true;
    p.cloudToken = amal.token;
    p.lastUserID = amal.id;
    OpenClient();
    ASSERT_TRUE(FramesUntil([&] { return InHub(); }));
    Frames(30);
    // A service-only client of the same user, outside the service registry.
    auto cloud = std::make_shared<TrixCloudService>(std::make_shared<CurlHttpClient>());
    cloud->OnEnableService();
    cloud->CurrentAPIServerUrl = backend->BaseUrl();
    cloud->ForceHttps = false;
    cloud->CurrentApp = CloudUrls::App::Trix;
    auto net = std::make_shared<TestNetworkService>();
    net->UdpConnectionKey = UdpKey;
    // This service is wired to its own cloud object by hand, so it shares no account or connection
    // state with the application's services.
    net->InitializeBare(cloud);
    net->OnEnableService();
    // The name and password have to match what NewPlayer registered, or the log-in assertion below
    // fails before the server is ever reached.
    auto login = cloud->AccountService()->LogIn("amal", "secret-pass-1", false, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return login->isFinished; }));
    ASSERT_TRUE(login->isSuccessful);
    // The second connection for one account is the trigger. The popup is then awaited in the
    // application, the client that was connected first.
    net->ConnectToMatchmaker(cloud->AccountService()->currentAccount(), HostAddress("127.0.0.1", port),
                             Version());
    ASSERT_TRUE(FramesUntil([&] {
        // The list is empty until the popup opens, and back() on an empty list is undefined, hence
        // the test for empty before the cast.
        auto* top = Loomwork::View::popups().empty()
                        ? nullptr
                        : dynamic_cast<PopupView*>(Loomwork::View::popups().back());
        return top && top->MessageKey() == "AlreadyLoggedInMsg";
    })) << Popups();
    auto* popup = dynamic_cast<PopupView*>(Loomwork::View::popups().back());
    EXPECT_EQ(popup->HeaderKey(), "Game");
    EXPECT_EQ(popup->ButtonCaptions(), (std::vector<std::string>{"Retry", "Log Out", "PlayOffline"}));
    // The second client is shut down by hand, since the fixture knows nothing of it and takes down
    // only its own application.
    net->OnDisableService();
    net->Dispose();
}

}  // namespace
}  // namespace oudiro::clienttest
