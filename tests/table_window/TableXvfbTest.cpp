// The real client program's table under Xvfb against the stand-in backend, the game server and
// three load-test bots: a player registers by typing, matchmakes and plays (the table answers for
// the player); killed in the middle of the match, the client started again rejoins its seat with
// its hand.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "messaging/udp/UdpSecureChannel.h"
#include "support/LoopbackPorts.h"
#include "support/TestTransportKeys.h"
#include "support/XWindowHarness.h"

namespace oudiro {
namespace {

namespace fs = std::filesystem;
using testsupport::XWindowHarness;

// The window is 540 x 960, half the layout's 1080 x 1920: a control at layout offset (0, y) from
// the centre sits at window row 480 - y / 2.
int Row(int layoutY) {
    return 480 - layoutY / 2;
}

struct OwnTurn {
    int seat = -1;
    int held = -1;
    int shown = -1;
};

// The last "own turn" line of a client's log.
OwnTurn LastOwnTurn(const std::string& log) {
    static const std::regex line(R"(oudiro: own turn in seat (\d+): (\d+) cards held, (\d+) shown)");
    OwnTurn last;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        last = {std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3])};
    return last;
}

int Count(const std::string& log, const std::string& text) {
    int n = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
}

TEST(TableXvfbTest, AClientKilledMidMatchRejoinsItsSeatWithItsHand) {
    XWindowHarness x(540, 960);
    ASSERT_TRUE(x.Ready()) << "Xvfb did not start";
    const test::TestTransportKeys& keys = test::TestTransportKeys::Get();
    const std::string adminToken = "table-window-test-administrators-token";
    const int backendPort = testsupport::FreePort();
    const std::string backendUrl = "http://127.0.0.1:" + std::to_string(backendPort) + "/";
    auto& backend = x.Start({OUDIRO_BACKEND, "--port", std::to_string(backendPort), "--db",
                             ":memory:", "--fixtures", std::string(OUDIRO_DATA_DIR) + "/backend"},
                            {"OUDIRO_BACKEND_ADMIN_TOKEN=" + adminToken});
    ASSERT_TRUE(x.WaitForLog(backend, "listening")) << backend.Log();
    const int serverPort = testsupport::FreePort();
    const std::string server = "127.0.0.1:" + std::to_string(serverPort);
    auto& gameServer = x.Start(
        {OUDIRO_SERVER, "-port", std::to_string(serverPort), "-tlsCert", keys.certificate.certificateFile,
         "-tlsKey", keys.certificate.keyFile, "-udpSecretKey", keys.udpSecretFile},
        {"OUDIRO_ADMIN_TOKEN=" + adminToken, "OUDIRO_BACKEND_URL=" + backendUrl,
         "OUDIRO_RESOURCES=" + std::string(OUDIRO_DATA_DIR)});
    ASSERT_TRUE(x.WaitForLog(gameServer, "Server listening", 30000)) << gameServer.Log();
    auto& bots =
        x.Start({OUDIRO_BOTS, "--backend", backendUrl, "--server", server, "--bots", "3", "--matches", "100",
                 "--duration", "600", "--interval", "30", "--tls-ca", keys.certificate.certificateFile,
                 "--udp-server-key", UdpKeyToHex(keys.udp.publicKey)},
                {"OUDIRO_BOT_PASSWORD=table-window-bots"});

    const fs::path home = x.Folder() / "home";
    fs::create_directories(home);
    const std::vector<std::string> client = {OUDIRO_CLIENT,
                                             "--backend",
                                             backendUrl,
                                             "--server",
                                             server,
                                             "--data",
                                             OUDIRO_DATA_DIR,
                                             "--home",
                                             home.string(),
                                             "--tls-ca",
                                             keys.certificate.certificateFile,
                                             "--udp-server-key",
                                             UdpKeyToHex(keys.udp.publicKey),
                                             "--online",
                                             "--auto-play",
                                             "--screenshot",
                                             (x.Folder() / "rejoined.png").string()};
    auto& first = x.Start(client);
    ASSERT_TRUE(x.WaitForLog(first, "scene Client.AuthenticationSceneV3")) << first.Log();
    const auto window = x.WaitForWindow("Oudiro");
    ASSERT_TRUE(window) << first.Log();
    XWindowHarness::Until([] { return false; }, 1000);  // the welcome page's transition in
    ASSERT_TRUE(x.Click(*window, 270, Row(-200)));      // "Create an account"
    XWindowHarness::Until([] { return false; }, 1200);
    const std::vector<std::pair<int, std::string>> fields = {
        {400, "layla77"}, {260, "layla77@example.org"}, {120, "secret-pass-7"}, {-20, "secret-pass-7"}};
    for (const auto& [y, text] : fields) {
        ASSERT_TRUE(x.Click(*window, 270, Row(y)));
        XWindowHarness::Until([] { return false; }, 150);
        ASSERT_TRUE(x.Type(*window, text));
        XWindowHarness::Until([] { return false; }, 150);
    }
    ASSERT_TRUE(x.Click(*window, 270, Row(-200)));  // "Create an account"
    ASSERT_TRUE(x.WaitForLog(first, "scene Menu.TrixMainMenuScene", 30000)) << first.Log();
    // The advert consent form may cover the menu; the back key answers it, the match comes anyway.
    ASSERT_TRUE(x.WaitForLog(first, "scene Client.TrixGameScene", 90000)) << first.Log() << bots.Log();
    // A few of the own cards played, then the program is killed.
    ASSERT_TRUE(
        XWindowHarness::Until([&] { return Count(first.Log(), "oudiro: own card played") >= 3; }, 120000))
        << first.Log();
    const OwnTurn before = LastOwnTurn(first.Log());
    ASSERT_GE(before.seat, 0) << first.Log();
    ASSERT_EQ(kill(first.pid, SIGKILL), 0);
    XWindowHarness::Until([&] { return !first.Running(); }, 5000);

    auto& second = x.Start(client);
    ASSERT_TRUE(x.WaitForLog(second, "scene Client.TrixGameScene", 60000)) << second.Log();
    ASSERT_TRUE(XWindowHarness::Until([&] { return LastOwnTurn(second.Log()).seat >= 0; }, 60000))
        << second.Log();
    const OwnTurn after = LastOwnTurn(second.Log());
    EXPECT_EQ(after.seat, before.seat) << "the same seat";
    EXPECT_GT(after.held, 0);
    EXPECT_EQ(after.held, after.shown) << "the rejoined hand shows every card the match holds";
    ASSERT_TRUE(x.Screenshot(second, x.Folder() / "rejoined.png"));
    fs::copy_file(x.Folder() / "rejoined.png", fs::temp_directory_path() / "oudiro-table-rejoined.png",
                  fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace oudiro
