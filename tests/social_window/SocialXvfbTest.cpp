// Two real client programs side by side in one Xvfb display against the stand-in backend and the
// game server: one player finds the other on the menu's friends page by typing his name and asks
// him; the other sees the request on his menu, accepts it by a click in his own window, and each
// then lists the other as a friend, on screen and in the backend.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "clientplatform/AdConsentForm.h"
#include "engine/PlayerSettings.h"
#include "support/BackendCall.h"
#include "support/LocalStack.h"

namespace oudiro {
namespace {

namespace fs = std::filesystem;
using testsupport::HalfLayoutRow;
using testsupport::Pause;
using testsupport::XProcess;
using testsupport::XWindowHarness;

// The visible window of that program (the harness finds the first of any program only).
std::optional<std::string> WindowOf(XWindowHarness& x, const XProcess& p) {
    std::optional<std::string> id;
    XWindowHarness::Until(
        [&] {
            const auto ids =
                x.Windows({"--all", "--onlyvisible", "--pid", std::to_string(p.pid), "--name", "Oudiro"});
            if (!ids.empty()) id = ids.front();
            return id.has_value();
        },
        15000);
    return id;
}

// The menu's targets lines ("oudiro: menu targets ..."), in the order printed.
std::vector<std::string> MenuTargets(const std::string& log) {
    std::vector<std::string> out;
    const std::string mark = "oudiro: menu targets ";
    for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        const std::size_t from = at + mark.size(), end = log.find('\n', from);
        if (end == std::string::npos) break;  // not whole yet
        out.push_back(log.substr(from, end - from));
    }
    return out;
}

struct Point {
    int x = -1, y = -1;
};

// The point after `words` in a targets line ("friends add search 210,160 go ..." and "search").
std::optional<Point> PointAfter(const std::string& line, const std::string& words) {
    std::size_t at = line.find(words + " ");
    while (at != std::string::npos && at > 0 && line[at - 1] != ' ') at = line.find(words + " ", at + 1);
    if (at == std::string::npos) return std::nullopt;
    Point p;
    char comma = 0;
    std::istringstream in(line.substr(at + words.size() + 1));
    if (!(in >> p.x >> comma >> p.y) || comma != ',') return std::nullopt;
    return p;
}

// Each player drives his own client in his own window.
struct Player {
    std::string name;
    XProcess* client = nullptr;
    std::string window;
    fs::path shot;
};

// Waits for the player's latest menu targets line to hold `text` and then to stand still for a
// moment (a list's cells settle into place over a few frames); that line, or none on time-out.
std::optional<std::string> WaitForTargets(Player& p, const std::string& text, int limitMs = 20000) {
    std::string line;
    std::size_t count = 0;
    const bool found = XWindowHarness::Until(
        [&] {
            const std::vector<std::string> lines = MenuTargets(p.client->Log());
            if (lines.empty() || lines.back().find(text) == std::string::npos) return false;
            if (lines.size() != count || lines.back() != line) {
                count = lines.size();
                line = lines.back();
                Pause(300);
                return false;
            }
            return true;
        },
        limitMs);
    if (!found) return std::nullopt;
    return line;
}

using testsupport::BackendCall;
using testsupport::HttpReply;

// The friends the backend holds for the player, as "name status" each.
std::vector<std::string> BackendFriends(const std::string& backend, const std::string& name,
                                        const std::string& password) {
    const HttpReply login = BackendCall("POST", backend + "api/account/api-token-auth/", "",
                                        {{"username", name}, {"password", password}});
    const auto token = nlohmann::json::parse(login.body, nullptr, false);
    if (login.status != 200 || !token.contains("token")) return {"log-in failed: " + login.body};
    const HttpReply list =
        BackendCall("GET", backend + "api/v2/account/friend/", token["token"].get<std::string>());
    const auto page = nlohmann::json::parse(list.body, nullptr, false);
    if (list.status != 200 || !page.contains("results")) return {"list failed: " + list.body};
    std::vector<std::string> out;
    for (const auto& f : page["results"])
        out.push_back(f.value("username", "?") + " " + f.value("status", "?"));
    return out;
}

constexpr const char* Password = "secret-pass-5";

TEST(SocialXvfbTest, AFriendRequestSentInOneWindowIsAcceptedInTheOther) {
    // The two windows side by side.
    XWindowHarness x(1080, 960);
    ASSERT_TRUE(x.Ready()) << "Xvfb did not start";
    testsupport::LocalStack stack(x, {OUDIRO_BACKEND, OUDIRO_SERVER, OUDIRO_DATA_DIR});
    ASSERT_TRUE(stack.Ready()) << stack.Error();
    Player a{"amira31", nullptr, {}, {}}, b{"basim52", nullptr, {}, {}};
    int column = 0;
    for (Player* p : {&a, &b}) {
        // Players who answered the advert consent form before: it does not cover their menus.
        const fs::path home = x.Folder() / p->name;
        PlayerSettings settings(home / PlayerSettings::FileName);
        settings.SetInt(AdConsentForm::consentKey, 0);
        ASSERT_TRUE(settings.Save());
        p->shot = x.Folder() / (p->name + ".png");
        p->client = &x.Start(stack.ClientCommand(OUDIRO_CLIENT, home, {"--screenshot", p->shot.string()}),
                             {"OUDIRO_PRINT_TARGETS=1"});
        ASSERT_TRUE(x.WaitForLog(*p->client, "scene Client.AuthenticationSceneV3")) << p->client->Log();
        const auto window = WindowOf(x, *p->client);
        ASSERT_TRUE(window) << p->client->Log();
        p->window = *window;
        ASSERT_TRUE(x.MoveWindow(p->window, column, 0));
        column += 540;
    }
    Pause(1000);  // the welcome pages' transition in
    for (Player* p : {&a, &b}) {
        ASSERT_TRUE(x.Click(p->window, 270, HalfLayoutRow(-200)));  // "Create an account"
        Pause(1200);
        const std::vector<std::pair<int, std::string>> fields = {
            {400, p->name}, {260, p->name + "@example.org"}, {120, Password}, {-20, Password}};
        for (const auto& [y, text] : fields) {
            ASSERT_TRUE(x.Click(p->window, 270, HalfLayoutRow(y)));
            Pause(150);
            ASSERT_TRUE(x.Type(p->window, text));
            Pause(150);
        }
        ASSERT_TRUE(x.Click(p->window, 270, HalfLayoutRow(-200)));  // "Create an account"
    }
    std::optional<std::string> line;
    for (Player* p : {&a, &b}) {
        ASSERT_TRUE(x.WaitForLog(*p->client, "scene Menu.TrixMainMenuScene", 30000)) << p->client->Log();
        ASSERT_TRUE(line = WaitForTargets(*p, "buttons friends")) << p->client->Log();
        EXPECT_NE(line->find("badge 0"), std::string::npos) << *line;
    }
    // A click where the line says; false when it names no such target.
    const auto click = [&](Player& p, const std::string& line, const std::string& words) {
        const auto at = PointAfter(line, words);
        return at && x.Click(p.window, at->x, at->y);
    };

    // A finds B by name on the friends page and asks him.
    ASSERT_TRUE(line = WaitForTargets(a, "buttons friends")) << a.client->Log();
    ASSERT_TRUE(click(a, *line, "friends")) << *line;
    ASSERT_TRUE(line = WaitForTargets(a, "friends browse")) << a.client->Log();
    ASSERT_TRUE(click(a, *line, "add")) << *line;
    ASSERT_TRUE(line = WaitForTargets(a, "friends add search")) << a.client->Log();
    ASSERT_TRUE(click(a, *line, "search")) << *line;
    Pause(150);
    ASSERT_TRUE(x.Type(a.window, b.name));
    Pause(150);
    ASSERT_TRUE(click(a, *line, "go")) << *line;
    ASSERT_TRUE(line = WaitForTargets(a, "cell basim52 NotFriends add")) << a.client->Log();
    ASSERT_TRUE(click(a, *line, "cell basim52 NotFriends add")) << *line;
    ASSERT_TRUE(line = WaitForTargets(a, "popup")) << a.client->Log();
    ASSERT_TRUE(click(a, *line, "popup")) << *line;  // "Yes", the first in the row
    ASSERT_TRUE(line = WaitForTargets(a, "cell basim52 Waiting")) << a.client->Log();
    EXPECT_NE(line->find("friends browse"), std::string::npos) << *line;

    // B is told through the game server: his menu counts the request, his requests list shows it.
    ASSERT_TRUE(line = WaitForTargets(b, "badge 1", 30000)) << b.client->Log() << stack.GameServer().Log();
    ASSERT_TRUE(click(b, *line, "friends")) << *line;
    ASSERT_TRUE(line = WaitForTargets(b, "friends browse")) << b.client->Log();
    EXPECT_EQ(line->find("cell"), std::string::npos) << "no friend yet: " << *line;
    ASSERT_TRUE(click(b, *line, "requests")) << *line;
    ASSERT_TRUE(line = WaitForTargets(b, "cell amira31 Pending accept")) << b.client->Log();
    ASSERT_TRUE(click(b, *line, "cell amira31 Pending accept")) << *line;
    ASSERT_TRUE(line = WaitForTargets(b, "popup")) << b.client->Log();
    ASSERT_TRUE(click(b, *line, "popup")) << *line;  // "Yes"
    ASSERT_TRUE(line = WaitForTargets(b, "cell amira31 Accepted")) << b.client->Log();

    // A's page hears of the answer: his requests list empties, and his own list shows B.
    ASSERT_TRUE(XWindowHarness::Until(
        [&] {
            const auto lines = MenuTargets(a.client->Log());
            return !lines.empty() && lines.back().find("cell basim52 Waiting") == std::string::npos;
        },
        30000))
        << a.client->Log();
    ASSERT_TRUE(line = WaitForTargets(a, "friends browse")) << a.client->Log();
    EXPECT_EQ(line->find("cell"), std::string::npos) << "no request left: " << *line;
    ASSERT_TRUE(click(a, *line, "mine")) << *line;
    ASSERT_TRUE(line = WaitForTargets(a, "cell basim52 Accepted")) << a.client->Log();

    EXPECT_EQ(BackendFriends(stack.BackendUrl(), a.name, Password),
              std::vector<std::string>{"basim52 Accepted"});
    EXPECT_EQ(BackendFriends(stack.BackendUrl(), b.name, Password),
              std::vector<std::string>{"amira31 Accepted"});
    for (Player* p : {&a, &b}) {
        const auto picture = x.Screenshot(*p->client, p->shot);
        ASSERT_TRUE(picture) << p->client->Log();
        EXPECT_EQ(picture->width, 540);
        fs::copy_file(p->shot, fs::temp_directory_path() / ("oudiro-social-friends-" + p->name + ".png"),
                      fs::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace oudiro
