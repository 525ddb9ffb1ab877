// Two client programs in the game's own menu under one Xvfb display, against the stand-in backend,
// the game server and two load-test bots: the leader opens a friendly venue from the venue list,
// invites a friend into the other team, the friend accepts the invitation popup, the leader finds
// a match and both reach the table.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "encoding/SignalWriter.h"
#include "support/BackendCall.h"
#include "support/LocalStack.h"
#include "support/MatchmakerFixtures.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/rules/TrixOptions.h"

namespace oudiro {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testsupport::HalfLayoutRow;
using testsupport::Pause;
using testsupport::XProcess;
using testsupport::XWindowHarness;

using testsupport::BackendCall;
using testsupport::HttpReply;

// Runs xdotool on the display to its end; its output.
std::string XDo(XWindowHarness& x, const std::vector<std::string>& args) {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), args.begin(), args.end());
    XProcess& p = x.Start(command);
    x.WaitForExit(p, 10000);
    return p.Log();
}

struct Player {
    std::string name;
    XProcess* client = nullptr;
    std::string window;
    fs::path shot;
};

void Shoot(XWindowHarness& x, Player& p, const std::string& name) {
    ASSERT_TRUE(x.Screenshot(*p.client, p.shot)) << p.client->Log();
    fs::copy_file(p.shot, fs::temp_directory_path() / ("oudiro-menu-" + p.name + "-" + name + ".png"),
                  fs::copy_options::overwrite_existing);
}

// Waits until two screenshots a moment apart are the same: the window's transitions are over.
std::optional<testsupport::Picture> Settled(XWindowHarness& x, Player& p) {
    std::optional<testsupport::Picture> last;
    XWindowHarness::Until(
        [&] {
            auto now = x.Screenshot(*p.client, p.shot);
            const bool same = now && last && now->rgba == last->rgba;
            last = std::move(now);
            if (!same) Pause(150);
            return same;
        },
        10000);
    return last;
}

// Clicks and waits until the window has changed and stands still again. A click the window
// shows nothing of (lost while it was busy) is tried again.
bool ClickAndSettle(XWindowHarness& x, Player& p, int cx, int cy) {
    const auto before = Settled(x, p);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!before || !x.Click(p.window, cx, cy)) return false;
        const bool changed = XWindowHarness::Until(
            [&] {
                const auto now = x.Screenshot(*p.client, p.shot);
                return now && now->rgba != before->rgba;
            },
            3000);
        if (changed) {
            Settled(x, p);
            return true;
        }
    }
    return false;
}

// Registers by typing on the welcome page, as a person does, and waits for the menu.
void Register(XWindowHarness& x, Player& p) {
    ASSERT_TRUE(x.WaitForLog(*p.client, "scene Client.AuthenticationSceneV3")) << p.client->Log();
    XDo(x, {"windowfocus", p.window});  // the keys go to this window, not the other one
    // The registration page has a light field where the welcome page has its dark background;
    // a click during the welcome page's transition is lost, so it is tried again.
    const auto registrationShown = [&] {
        const auto picture = Settled(x, p);
        const auto field = picture ? picture->At(100, HalfLayoutRow(120)) : testsupport::Picture::Pixel{};
        return field.r > 200 && field.g > 200 && field.b > 180;
    };
    for (int attempt = 0; attempt < 3 && !registrationShown(); ++attempt)
        ASSERT_TRUE(x.Click(p.window, 270, HalfLayoutRow(-200)));  // "Create an account"
    if (!registrationShown()) {
        Shoot(x, p, "welcome");
        FAIL() << p.name << ": the registration page did not open";
    }
    const std::vector<std::pair<int, std::string>> fields = {
        {400, p.name}, {260, p.name + "@example.org"}, {120, "secret-pass-5"}, {-20, "secret-pass-5"}};
    for (const auto& [y, text] : fields) {
        ASSERT_TRUE(x.Click(p.window, 270, HalfLayoutRow(y)));
        Pause(150);
        ASSERT_TRUE(x.Type(p.window, text));
        Pause(150);
    }
    ASSERT_TRUE(x.Click(p.window, 270, HalfLayoutRow(-200)));  // "Create an account"
    if (!x.WaitForLog(*p.client, "scene Menu.TrixMainMenuScene", 30000)) {
        Shoot(x, p, "registration");
        FAIL() << p.name << " did not reach the menu:\n" << p.client->Log();
    }
}

// A new player's menu first shows the advert consent form; "No, thanks" answers it.
void AnswerConsent(XWindowHarness& x, Player& p) {
    if (!x.WaitForLog(*p.client, "popup AdConsentForm", 5000)) return;
    Settled(x, p);
    ASSERT_TRUE(x.Click(p.window, 170, 690));
}

// Logs in through the backend's API (as a second session) and returns the token and user id.
std::pair<std::string, int> LogIn(const testsupport::LocalStack& stack, const std::string& name) {
    const HttpReply r = BackendCall("POST", stack.BackendUrl() + "api/account/api-token-auth/", "",
                                    {{"username", name}, {"password", "secret-pass-5"}});
    const Json answer = r.json();
    if (r.status != 200 || !answer.is_object()) return {};
    return {answer.value("token", ""), std::stoi(answer.value("id", "0"))};
}

// Load-test bots matchmaking into the friendly venue (the stack's own bots keep to the default
// one), reading the shared configuration from the data folder wherever the test runs.
XProcess& StartFriendlyBots(XWindowHarness& x, const testsupport::LocalStack& stack, int venue,
                            const fs::path& data) {
    const test::TestTransportKeys& keys = test::TestTransportKeys::Get();
    return x.Start(
        {OUDIRO_BOTS, "--backend", stack.BackendUrl(), "--server", stack.Server(), "--bots", "2", "--venue",
         std::to_string(venue), "--matches", "100", "--duration", "600", "--interval", "1", "--tls-ca",
         keys.certificate.certificateFile, "--udp-server-key", UdpKeyToHex(keys.udp.publicKey)},
        {"OUDIRO_BOT_PASSWORD=window-test-bots", "OUDIRO_RESOURCES=" + data.string()});
}

struct Game {
    std::string style;
    bool teams = false;
    int seat = -1;
    int computers = -1;
};

// The last "game" line of a client's log.
Game LastGame(const std::string& log) {
    static const std::regex line(R"(oudiro: game (\w+)( teams)? in seat (\d+), (\d+) computers)");
    Game last;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        last = {(*it)[1], (*it)[2].matched, std::stoi((*it)[3]), std::stoi((*it)[4])};
    return last;
}

// Single-player options of a complex game, as the single-player choice stores them.
std::vector<std::uint8_t> ComplexSinglePlayerOptions() {
    TrixOptions options;
    options.isComplexEnabled = true;
    options.isForceComplexEnabled = true;
    SignalWriter writer;
    options.Serialize(writer);
    return writer.Buffer();
}

void WriteFile(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr int FriendlyVenue = 3;  // the shipped friendly venue: classic, in teams, free

TEST(MenuXvfbTest, AFriendInvitedIntoTheOtherTeamReachesTheTableWithTheLeader) {
    XWindowHarness x(1090, 960);
    ASSERT_TRUE(x.Ready()) << "Xvfb did not start";
    const fs::path data = OUDIRO_DATA_DIR;
    // The bots queue first; the match waits for the leader's group however slowly it comes.
    testsupport::LocalStack stack(
        x, {OUDIRO_BACKEND, OUDIRO_SERVER, data.string(),
            testsupport::PatientMatchmakerFixtures(data.string(), x.Folder() / "backend-fixtures")});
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
    AnswerConsent(x, a);
    b.client = &x.Start(command(b));
    const auto second = x.WaitForWindow("Oudiro", 15000, {a.window});
    ASSERT_TRUE(second) << b.client->Log();
    b.window = *second;
    ASSERT_TRUE(x.MoveWindow(b.window, 550, 0));
    Register(x, b);
    if (HasFatalFailure()) return;
    AnswerConsent(x, b);

    // Friends through the backend; the leader's client reads its friends when its menu starts,
    // so it starts again (on its stored token). Its single-player options, complex, are on the
    // device by then.
    const auto [tokenA, idA] = LogIn(stack, a.name);
    const auto [tokenB, idB] = LogIn(stack, b.name);
    ASSERT_FALSE(tokenA.empty());
    ASSERT_FALSE(tokenB.empty());
    const HttpReply asked =
        BackendCall("POST", stack.BackendUrl() + "api/v2/account/friend/", tokenA, {{"friend", idB}});
    ASSERT_EQ(asked.status, 201) << asked.json().dump();
    const HttpReply accepted = BackendCall("PATCH",
                                           stack.BackendUrl() + "api/v2/account/friend/" +
                                               std::to_string(asked.json().value("id", 0)) + "/accept/",
                                           tokenB);
    ASSERT_EQ(accepted.status / 100, 2) << accepted.json().dump();
    ASSERT_TRUE(x.Key(a.window, "Escape"));  // the back key at the bottom of the menu quits
    if (!XWindowHarness::Until([&] { return !a.client->Running(); }, 3000)) {
        ASSERT_TRUE(x.Key(a.window, "Escape"));  // after a late advert consent form
    }
    ASSERT_EQ(x.WaitForExit(*a.client), 0) << a.client->Log();
    const fs::path singleOptions = x.Folder() / ("home-" + a.name) / TrixGameCore::OptionsFileName;
    const std::vector<std::uint8_t> complexOptions = ComplexSinglePlayerOptions();
    WriteFile(singleOptions, complexOptions);
    a.client = &x.Start(command(a));
    ASSERT_TRUE(x.WaitForLog(*a.client, "scene Menu.TrixMainMenuScene", 30000)) << a.client->Log();
    const auto restarted = x.WaitForWindow("Oudiro", 15000, {b.window});  // the old one is gone
    ASSERT_TRUE(restarted) << a.client->Log();
    a.window = *restarted;
    ASSERT_TRUE(x.MoveWindow(a.window, 0, 0));
    Settled(x, a);  // the menu's transition in
    // The consent form was answered before; should it come again, it is answered again.
    if (a.client->Log().find("popup AdConsentForm") != std::string::npos) AnswerConsent(x, a);
    Shoot(x, a, "menu");
    Shoot(x, b, "menu");

    // The leader: multiplayer, teams, the classic panel, the friendly side, seat 1 (the other team).
    ASSERT_TRUE(ClickAndSettle(x, a, 270, HalfLayoutRow(-570)));  // multiplayer
    // The first visit's explanation of teams; once it is gone the switch turns to solo.
    ASSERT_TRUE(ClickAndSettle(x, a, 270, 640));
    Pause(600);                                   // past the switch's half-second guard
    ASSERT_TRUE(ClickAndSettle(x, a, 270, 205));  // back to teams
    ASSERT_TRUE(ClickAndSettle(x, a, 148, 368));  // classic
    ASSERT_TRUE(x.WaitForLog(*a.client, "popup TrixVenueDetailView")) << a.client->Log();
    ASSERT_TRUE(ClickAndSettle(x, a, 350, 322));  // friendly
    ASSERT_TRUE(ClickAndSettle(x, a, 215, 605));  // seat 1
    ASSERT_TRUE(x.WaitForLog(*a.client, "popup LegacyInviteSelectorPopup")) << a.client->Log();
    Shoot(x, a, "selector");
    ASSERT_TRUE(ClickAndSettle(x, a, 430, 253));  // the friend's invite button
    ASSERT_TRUE(x.WaitForLog(*b.client, "popup TrixMatchInvitePopup")) << b.client->Log();
    Settled(x, b);
    Shoot(x, a, "invited");
    Shoot(x, b, "invitation");
    ASSERT_TRUE(ClickAndSettle(x, b, 370, 670));  // accept
    ASSERT_TRUE(x.WaitForLog(*b.client, "popup TrixVenueDetailView")) << b.client->Log();
    // The bots queue first, so the match the leader's group is sent to takes them along.
    auto& bots = StartFriendlyBots(x, stack, FriendlyVenue, data);
    ASSERT_TRUE(x.WaitForLog(bots, "2 bots: 2 Matchmaking", 30000)) << bots.Log();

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
    ASSERT_TRUE(XWindowHarness::Until([&] { return LastGame(a.client->Log()).seat >= 0; }, 60000))
        << a.client->Log();
    ASSERT_TRUE(XWindowHarness::Until([&] { return LastGame(b.client->Log()).seat >= 0; }, 60000))
        << b.client->Log();
    const Game gameA = LastGame(a.client->Log()), gameB = LastGame(b.client->Log());
    for (const Game& g : {gameA, gameB}) {
        EXPECT_EQ(g.style, "Classic");
        EXPECT_TRUE(g.teams);
        EXPECT_EQ(g.computers, 0) << "the two bots sit at the table";
    }
    EXPECT_NE(gameA.seat % 2, gameB.seat % 2)
        << "the friend plays on the other team: seats " << gameA.seat << ", " << gameB.seat;
    // The single-player options on the device play no part in the match, and the match leaves them.
    EXPECT_EQ(ReadFile(singleOptions), complexOptions);
    EXPECT_FALSE(fs::exists(x.Folder() / ("home-" + b.name) / TrixGameCore::OptionsFileName));
    Pause(1500);
    Shoot(x, a, "table");
    Shoot(x, b, "table");
}

}  // namespace
}  // namespace oudiro
