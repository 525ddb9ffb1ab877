// Two client programs in the game's own menu under one Xvfb display, against the stand-in backend,
// the game server and two load-test bots: the leader opens a friendly venue from the venue list,
// invites a friend into the other team, the friend accepts the invitation popup, the leader finds
// a match and both reach the table.

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/LocalStack.h"

namespace oudiro {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testsupport::HalfLayoutRow;
using testsupport::Pause;
using testsupport::XProcess;
using testsupport::XWindowHarness;

struct Reply {
    long status = 0;  // 0 when no answer came
    Json json;
};

// One request to the stand-in backend, bounded by a time-out.
Reply Call(const std::string& method, const std::string& url, const std::string& token = "",
           const Json& body = nullptr) {
    Reply reply;
    CURL* curl = curl_easy_init();
    if (!curl) return reply;
    const std::string text = body.is_null() ? std::string() : body.dump();
    std::string answer;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    if (!token.empty()) headers = curl_slist_append(headers, ("Authorization: token " + token).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (!text.empty()) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, text.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(text.size()));
    }
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t n, void* out) {
            static_cast<std::string*>(out)->append(data, size * n);
            return size * n;
        });
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    reply.json = Json::parse(answer, nullptr, false);
    return reply;
}

// The shipped venues have no ranked classic venue for teams, so the venue list's classic panel
// leads nowhere in team mode. The test's data folder is the shipped one with such a venue added:
// everything else is linked to the original.
fs::path DataWithRankedClassicTeamVenue(const fs::path& folder) {
    const fs::path original = OUDIRO_DATA_DIR;
    const fs::path data = folder / "data";
    fs::create_directories(data / "backend");
    for (const auto& entry : fs::directory_iterator(original))
        if (entry.path().filename() != "backend")
            fs::create_directory_symlink(entry.path(), data / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(original / "backend"))
        if (entry.path().filename() != "venues.json")
            fs::create_symlink(entry.path(), data / "backend" / entry.path().filename());
    std::ifstream in(original / "backend" / "venues.json");
    Json venues = Json::parse(in);
    Json added = venues.at(0);  // the ranked classic one, for teams
    added["id"] = 4;
    added["name"] = "classic-teams-100";
    added["team_selection_enabled"] = true;
    venues.push_back(added);
    std::ofstream(data / "backend" / "venues.json") << venues.dump(2);
    return data;
}

// Runs xdotool on the display to its end; its output.
std::string XDo(XWindowHarness& x, const std::vector<std::string>& args) {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), args.begin(), args.end());
    XProcess& p = x.Start(command);
    x.WaitForExit(p, 10000);
    return p.Log();
}

// The visible windows of the client programs.
std::vector<std::string> ClientWindows(XWindowHarness& x) {
    std::istringstream lines(XDo(x, {"search", "--onlyvisible", "--name", "Oudiro"}));
    std::vector<std::string> ids;
    for (std::string id; std::getline(lines, id);)
        if (!id.empty()) ids.push_back(id);
    return ids;
}

struct Player {
    std::string name;
    XProcess* client = nullptr;
    std::string window;
    fs::path shot;
};

// Registers by typing on the welcome page, as a person does, and waits for the menu.
void Register(XWindowHarness& x, Player& p) {
    ASSERT_TRUE(x.WaitForLog(*p.client, "scene Client.AuthenticationSceneV3")) << p.client->Log();
    Pause(1000);                                               // the welcome page's transition in
    ASSERT_TRUE(x.Click(p.window, 270, HalfLayoutRow(-200)));  // "Create an account"
    Pause(1200);
    const std::vector<std::pair<int, std::string>> fields = {
        {400, p.name}, {260, p.name + "@example.org"}, {120, "secret-pass-5"}, {-20, "secret-pass-5"}};
    for (const auto& [y, text] : fields) {
        ASSERT_TRUE(x.Click(p.window, 270, HalfLayoutRow(y)));
        Pause(150);
        ASSERT_TRUE(x.Type(p.window, text));
        Pause(150);
    }
    ASSERT_TRUE(x.Click(p.window, 270, HalfLayoutRow(-200)));  // "Create an account"
    ASSERT_TRUE(x.WaitForLog(*p.client, "scene Menu.TrixMainMenuScene", 30000)) << p.client->Log();
}

void Shoot(XWindowHarness& x, Player& p, const std::string& name) {
    ASSERT_TRUE(x.Screenshot(*p.client, p.shot)) << p.client->Log();
    fs::copy_file(p.shot, fs::temp_directory_path() / ("oudiro-menu-" + p.name + "-" + name + ".png"),
                  fs::copy_options::overwrite_existing);
}

// The advert consent form may come over the menu of a new player: its light panel with
// "No, thanks" on the left, grey, answers it.
void AnswerConsent(XWindowHarness& x, Player& p) {
    const auto picture = x.Screenshot(*p.client, p.shot);
    ASSERT_TRUE(picture) << p.client->Log();
    const auto panel = picture->At(270, 230), no = picture->At(100, 690);
    const bool light = panel.r > 220 && panel.g > 220 && panel.b > 200;
    const bool grey = std::abs(no.r - no.g) < 12 && std::abs(no.g - no.b) < 12 && no.r > 120 && no.r < 190;
    if (light && grey) {
        ASSERT_TRUE(x.Click(p.window, 170, 690));
    }
}

// Logs in through the backend's API (as a second session) and returns the token and user id.
std::pair<std::string, int> LogIn(const testsupport::LocalStack& stack, const std::string& name) {
    const Reply r = Call("POST", stack.BackendUrl() + "api/account/api-token-auth/", "",
                         {{"username", name}, {"password", "secret-pass-5"}});
    if (r.status != 200 || !r.json.is_object()) return {};
    return {r.json.value("token", ""), std::stoi(r.json.value("id", "0"))};
}

// Load-test bots matchmaking into the friendly venue (the stack's own bots keep to the default one).
XProcess& StartFriendlyBots(XWindowHarness& x, const testsupport::LocalStack& stack, int venue) {
    const test::TestTransportKeys& keys = test::TestTransportKeys::Get();
    return x.Start(
        {OUDIRO_BOTS, "--backend", stack.BackendUrl(), "--server", stack.Server(), "--bots", "2", "--venue",
         std::to_string(venue), "--matches", "100", "--duration", "600", "--interval", "30", "--tls-ca",
         keys.certificate.certificateFile, "--udp-server-key", UdpKeyToHex(keys.udp.publicKey)},
        {"OUDIRO_BOT_PASSWORD=window-test-bots"});
}

constexpr int FriendlyVenue = 3;

TEST(MenuXvfbTest, AFriendInvitedIntoTheOtherTeamReachesTheTableWithTheLeader) {
    XWindowHarness x(1090, 960);
    ASSERT_TRUE(x.Ready()) << "Xvfb did not start";
    const fs::path data = DataWithRankedClassicTeamVenue(x.Folder());
    testsupport::LocalStack stack(x, {OUDIRO_BACKEND, OUDIRO_SERVER, data.string()});
    ASSERT_TRUE(stack.Ready()) << stack.Error();

    Player a{"leader55", nullptr, {}, x.Folder() / "a.png"};
    Player b{"friend55", nullptr, {}, x.Folder() / "b.png"};
    const auto command = [&](const Player& p) {
        return stack.ClientCommand(OUDIRO_CLIENT, x.Folder() / ("home-" + p.name),
                                   {"--screenshot", p.shot.string()});
    };
    // The leader's window on the left, the friend's on the right.
    a.client = &x.Start(command(a));
    const auto first = x.WaitForWindow("Oudiro");
    ASSERT_TRUE(first) << a.client->Log();
    a.window = *first;
    Register(x, a);
    if (HasFatalFailure()) return;
    b.client = &x.Start(command(b));
    ASSERT_TRUE(XWindowHarness::Until(
        [&] {
            for (const std::string& id : ClientWindows(x))
                if (id != a.window) b.window = id;
            return !b.window.empty();
        },
        15000))
        << b.client->Log();
    XDo(x, {"windowmove", b.window, "550", "0"});
    Register(x, b);
    if (HasFatalFailure()) return;

    // Friends through the backend; the leader's client reads its friends when its menu starts,
    // so it starts again (on its stored token).
    const auto [tokenA, idA] = LogIn(stack, a.name);
    const auto [tokenB, idB] = LogIn(stack, b.name);
    ASSERT_FALSE(tokenA.empty());
    ASSERT_FALSE(tokenB.empty());
    const Reply asked =
        Call("POST", stack.BackendUrl() + "api/v2/account/friend/", tokenA, {{"friend", idB}});
    ASSERT_EQ(asked.status, 201) << asked.json.dump();
    const Reply accepted = Call("PATCH",
                                stack.BackendUrl() + "api/v2/account/friend/" +
                                    std::to_string(asked.json.value("id", 0)) + "/accept/",
                                tokenB);
    ASSERT_EQ(accepted.status / 100, 2) << accepted.json.dump();
    AnswerConsent(x, a);
    ASSERT_TRUE(x.Key(a.window, "Escape"));  // the back key at the bottom of the menu quits
    if (!XWindowHarness::Until([&] { return !a.client->Running(); }, 3000)) {
        ASSERT_TRUE(x.Key(a.window, "Escape"));  // after answering the advert consent form
    }
    ASSERT_EQ(x.WaitForExit(*a.client), 0) << a.client->Log();
    a.client = &x.Start(command(a));
    ASSERT_TRUE(x.WaitForLog(*a.client, "scene Menu.TrixMainMenuScene", 30000)) << a.client->Log();
    const auto again = x.WaitForWindow("Oudiro");  // the first visible one: the other is further right
    ASSERT_TRUE(again);
    a.window.clear();
    ASSERT_TRUE(XWindowHarness::Until(
        [&] {
            for (const std::string& id : ClientWindows(x))
                if (id != b.window) a.window = id;
            return !a.window.empty();
        },
        15000));
    XDo(x, {"windowmove", a.window, "0", "0"});
    Pause(2000);
    AnswerConsent(x, a);
    AnswerConsent(x, b);
    Pause(800);
    Shoot(x, a, "menu");
    Shoot(x, b, "menu");

    // The leader: multiplayer, teams, the classic panel, the friendly side, seat 1 (the other team).
    ASSERT_TRUE(x.Click(a.window, 270, HalfLayoutRow(-570)));  // multiplayer
    Pause(1500);
    ASSERT_TRUE(x.Click(a.window, 270, 640));  // the first visit's explanation of teams turns to solo
    Pause(1200);
    ASSERT_TRUE(x.Click(a.window, 270, 205));  // back to teams
    Pause(1500);
    ASSERT_TRUE(x.Click(a.window, 148, 368));  // classic
    ASSERT_TRUE(x.WaitForLog(*a.client, "popup TrixVenueDetailView")) << a.client->Log();
    Pause(1000);
    ASSERT_TRUE(x.Click(a.window, 350, 322));  // friendly
    Pause(1000);
    ASSERT_TRUE(x.Click(a.window, 215, 605));  // seat 1
    ASSERT_TRUE(x.WaitForLog(*a.client, "popup LegacyInviteSelectorPopup")) << a.client->Log();
    Pause(1500);
    Shoot(x, a, "selector");
    ASSERT_TRUE(x.Click(a.window, 430, 253));  // the friend's invite button
    ASSERT_TRUE(x.WaitForLog(*b.client, "popup TrixMatchInvitePopup")) << b.client->Log();
    Pause(1200);
    Shoot(x, a, "invited");
    Shoot(x, b, "invitation");
    ASSERT_TRUE(x.Click(b.window, 370, 670));  // accept
    ASSERT_TRUE(x.WaitForLog(*b.client, "popup TrixVenueDetailView")) << b.client->Log();
    auto& bots = StartFriendlyBots(x, stack, FriendlyVenue);

    // Find match is taken once the friend has joined the leader's group.
    ASSERT_TRUE(XWindowHarness::Until(
        [&] {
            x.Click(a.window, 345, 795);  // find match
            return x.WaitForLog(*a.client, "popup MatchmakingPopup", 1000);
        },
        20000))
        << a.client->Log() << b.client->Log();
    Shoot(x, a, "matchmaking");
    for (Player* p : {&a, &b})
        ASSERT_TRUE(x.WaitForLog(*p->client, "scene Client.TrixGameScene", 60000))
            << p->name << ":\n"
            << p->client->Log() << bots.Log();
    // The game the match plays is the friendly venue's: classic, in teams, the two on either team.
    const auto game = [](const std::string& log) {
        static const std::regex line(R"(oudiro: game (\w+)( teams)? in seat (\d+))");
        std::smatch m;
        return std::regex_search(log, m, line) ? std::make_tuple(m[1].str(), m[2].matched, std::stoi(m[3]))
                                               : std::make_tuple(std::string(), false, -1);
    };
    ASSERT_TRUE(XWindowHarness::Until([&] { return std::get<2>(game(a.client->Log())) >= 0; }, 60000))
        << a.client->Log();
    ASSERT_TRUE(XWindowHarness::Until([&] { return std::get<2>(game(b.client->Log())) >= 0; }, 60000))
        << b.client->Log();
    const auto [styleA, teamsA, seatA] = game(a.client->Log());
    const auto [styleB, teamsB, seatB] = game(b.client->Log());
    EXPECT_EQ(styleA, "Classic");
    EXPECT_EQ(styleB, "Classic");
    EXPECT_TRUE(teamsA && teamsB);
    EXPECT_NE(seatA % 2, seatB % 2) << "the friend plays on the other team: seats " << seatA << ", " << seatB;
    Pause(1500);
    Shoot(x, a, "table");
    Shoot(x, b, "table");
}

}  // namespace
}  // namespace oudiro
