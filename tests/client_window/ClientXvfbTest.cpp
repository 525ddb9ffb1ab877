// The real client program under Xvfb: a player registers by typing, reaches the menu hub, quits,
// and on the next start reaches the hub with the stored token.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "messaging/udp/UdpSecureChannel.h"
#include "support/LoopbackPorts.h"
#include "support/TestTransportKeys.h"
#include "support/XWindowHarness.h"

namespace oudiro {
namespace {

namespace fs = std::filesystem;

// The window is 540 x 960, half the layout's 1080 x 1920: a control at layout offset (0, y) from
// the centre sits at window row 480 - y / 2.
int Row(int layoutY) {
    return 480 - layoutY / 2;
}

TEST(ClientXvfbTest, RegistrationTypedReachesTheHubAndARestartUsesTheStoredToken) {
    testsupport::XWindowHarness x(540, 960);
    ASSERT_TRUE(x.Ready()) << "Xvfb did not start";
    const test::TestTransportKeys& keys = test::TestTransportKeys::Get();
    const std::string adminToken = "client-window-test-administrators-token";
    const int backendPort = testsupport::FreePort();
    const std::string backendUrl = "http://127.0.0.1:" + std::to_string(backendPort) + "/";
    auto& backend = x.Start({OUDIRO_BACKEND, "--port", std::to_string(backendPort), "--db",
                             ":memory:", "--fixtures", std::string(OUDIRO_DATA_DIR) + "/backend"},
                            {"OUDIRO_BACKEND_ADMIN_TOKEN=" + adminToken});
    ASSERT_TRUE(x.WaitForLog(backend, "listening")) << backend.Log();
    const int serverPort = testsupport::FreePort();
    auto& server = x.Start(
        {OUDIRO_SERVER, "-port", std::to_string(serverPort), "-tlsCert", keys.certificate.certificateFile,
         "-tlsKey", keys.certificate.keyFile, "-udpSecretKey", keys.udpSecretFile},
        {"OUDIRO_ADMIN_TOKEN=" + adminToken, "OUDIRO_BACKEND_URL=" + backendUrl,
         "OUDIRO_RESOURCES=" + std::string(OUDIRO_DATA_DIR)});
    ASSERT_TRUE(x.WaitForLog(server, "Server listening", 30000)) << server.Log();

    const fs::path home = x.Folder() / "home";
    fs::create_directories(home);
    const std::vector<std::string> client = {OUDIRO_CLIENT,
                                             "--backend",
                                             backendUrl,
                                             "--server",
                                             "127.0.0.1:" + std::to_string(serverPort),
                                             "--data",
                                             OUDIRO_DATA_DIR,
                                             "--home",
                                             home.string(),
                                             "--tls-ca",
                                             keys.certificate.certificateFile,
                                             "--udp-server-key",
                                             UdpKeyToHex(keys.udp.publicKey)};
    auto& first = x.Start(client);
    ASSERT_TRUE(x.WaitForLog(first, "scene Client.AuthenticationSceneV3")) << first.Log();
    const auto window = x.WaitForWindow("Oudiro");
    ASSERT_TRUE(window) << first.Log();
    testsupport::XWindowHarness::Until([] { return false; }, 1000);  // the welcome page's transition in

    ASSERT_TRUE(x.Click(*window, 270, Row(-200)));  // "Create an account"
    testsupport::XWindowHarness::Until([] { return false; }, 1200);
    const std::vector<std::pair<int, std::string>> fields = {
        {400, "karim42"}, {260, "karim42@example.org"}, {120, "secret-pass-1"}, {-20, "secret-pass-1"}};
    for (const auto& [y, text] : fields) {
        ASSERT_TRUE(x.Click(*window, 270, Row(y)));
        testsupport::XWindowHarness::Until([] { return false; }, 150);
        ASSERT_TRUE(x.Type(*window, text));
        testsupport::XWindowHarness::Until([] { return false; }, 150);
    }
    ASSERT_TRUE(x.Click(*window, 270, Row(-200)));  // "Create an account"
    ASSERT_TRUE(x.WaitForLog(first, "scene Menu.TrixMainMenuScene", 30000)) << first.Log() << server.Log();
    ASSERT_TRUE(x.Key(*window, "Escape"));  // the back key at the bottom of the menu quits
    if (!testsupport::XWindowHarness::Until([&] { return !first.Running(); }, 3000))
        ASSERT_TRUE(x.Key(*window, "Escape"));  // after answering the advert consent form
    EXPECT_EQ(x.WaitForExit(first), 0) << first.Log();

    auto& second = x.Start(client);
    ASSERT_TRUE(x.WaitForLog(second, "scene Menu.TrixMainMenuScene", 30000)) << second.Log();
    EXPECT_EQ(second.Log().find("AuthenticationSceneV3"), std::string::npos) << second.Log();
    const auto again = x.WaitForWindow("Oudiro");
    ASSERT_TRUE(again);
    // The menu may first show the advert consent form, which the back key answers.
    ASSERT_TRUE(x.Key(*again, "Escape"));
    if (!testsupport::XWindowHarness::Until([&] { return !second.Running(); }, 3000))
        ASSERT_TRUE(x.Key(*again, "Escape"));
    EXPECT_EQ(x.WaitForExit(second), 0) << second.Log();
}

}  // namespace
}  // namespace oudiro
