// The real client program under Xvfb: a player registers by typing, reaches the menu hub, quits,
// and on the next start reaches the hub with the stored token.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/LocalStack.h"

namespace oudiro {
namespace {

namespace fs = std::filesystem;

using testsupport::HalfLayoutRow;

TEST(ClientXvfbTest, RegistrationTypedReachesTheHubAndARestartUsesTheStoredToken) {
    testsupport::XWindowHarness x(540, 960);
    ASSERT_TRUE(x.Ready()) << "Xvfb did not start";
    testsupport::LocalStack stack(x, {OUDIRO_BACKEND, OUDIRO_SERVER, OUDIRO_DATA_DIR});
    ASSERT_TRUE(stack.Ready()) << stack.Error();
    auto& server = stack.GameServer();
    const std::vector<std::string> client = stack.ClientCommand(OUDIRO_CLIENT, x.Folder() / "home");
    auto& first = x.Start(client);
    ASSERT_TRUE(x.WaitForLog(first, "scene Client.AuthenticationSceneV3")) << first.Log();
    const auto window = x.WaitForWindow("Oudiro");
    ASSERT_TRUE(window) << first.Log();
    testsupport::XWindowHarness::Until([] { return false; }, 1000);  // the welcome page's transition in

    ASSERT_TRUE(x.Click(*window, 270, HalfLayoutRow(-200)));  // "Create an account"
    testsupport::XWindowHarness::Until([] { return false; }, 1200);
    const std::vector<std::pair<int, std::string>> fields = {
        {400, "karim42"}, {260, "karim42@example.org"}, {120, "secret-pass-1"}, {-20, "secret-pass-1"}};
    for (const auto& [y, text] : fields) {
        ASSERT_TRUE(x.Click(*window, 270, HalfLayoutRow(y)));
        testsupport::XWindowHarness::Until([] { return false; }, 150);
        ASSERT_TRUE(x.Type(*window, text));
        testsupport::XWindowHarness::Until([] { return false; }, 150);
    }
    ASSERT_TRUE(x.Click(*window, 270, HalfLayoutRow(-200)));  // "Create an account"
    ASSERT_TRUE(x.WaitForLog(first, "scene Menu.TrixMainMenuScene", 30000)) << first.Log() << server.Log();
    ASSERT_TRUE(x.Key(*window, "Escape"));  // the back key at the bottom of the menu quits
    if (!testsupport::XWindowHarness::Until([&] { return !first.Running(); }, 3000)) {
        ASSERT_TRUE(x.Key(*window, "Escape"));
    }  // after answering the advert consent form
    EXPECT_EQ(x.WaitForExit(first), 0) << first.Log();

    auto& second = x.Start(client);
    ASSERT_TRUE(x.WaitForLog(second, "scene Menu.TrixMainMenuScene", 30000)) << second.Log();
    EXPECT_EQ(second.Log().find("scene Client.AuthenticationSceneV3"), std::string::npos) << second.Log();
    const auto again = x.WaitForWindow("Oudiro");
    ASSERT_TRUE(again);
    // The menu may first show the advert consent form, which the back key answers.
    ASSERT_TRUE(x.Key(*again, "Escape"));
    if (!testsupport::XWindowHarness::Until([&] { return !second.Running(); }, 3000)) {
        ASSERT_TRUE(x.Key(*again, "Escape"));
    }
    EXPECT_EQ(x.WaitForExit(second), 0) << second.Log();
}

}  // namespace
}  // namespace oudiro
