// Two clients of the tab design side by side under one Xvfb display, against the stand-in backend,
// the game server and two load-test bots: the players are made friends through the backend; the
// leader opens a friendly lobby from the venues page and invites the other through the invite
// selector; the invitee accepts in the invitation popup; both lobbies show the join; find match
// takes both to the table.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/BackendCall.h"
#include "support/LocalStack.h"

namespace oudiro {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testsupport::Picture;
using testsupport::XProcess;
using testsupport::XWindowHarness;

using testsupport::HttpReply;

using testsupport::BackendCall;

struct Player {
    std::string name;
    std::string password;
    std::int64_t id = 0;
    std::string token;
};

// An account registered and logged in through the backend, its announcements already read so that
// no announcement popup covers the play tab.
testing::AssertionResult NewPlayer(const std::string& backend, Player& p) {
    const HttpReply made = BackendCall("POST", backend + "api/account/user/.json", "",
                                       {{"username", p.name},
                                        {"password", p.password},
                                        {"email", p.name + "@example.org"},
                                        {"app", "trix"}});
    if (made.status != 201)
        return testing::AssertionFailure() << "register " << p.name << ": " << made.status;
    const HttpReply login = BackendCall("POST", backend + "api/account/api-token-auth/.json", "",
                                        {{"username", p.name}, {"password", p.password}, {"app", "trix"}});
    if (login.status != 200)
        return testing::AssertionFailure() << "log in " << p.name << ": " << login.status;
    p.id = made.json().value("id", std::int64_t{0});
    p.token = login.json().value("token", std::string());
    const HttpReply list = BackendCall("GET", backend + "api/discussion/announcement/.json", p.token);
    const Json page = list.json();
    if (list.status != 200 || !page.contains("results"))
        return testing::AssertionFailure() << "announcements: " << list.status;
    for (const Json& a : page["results"])
        if (BackendCall("GET", a.value("url", std::string()), p.token).status != 200)
            return testing::AssertionFailure() << "reading announcement " << a.dump();
    return testing::AssertionSuccess();
}

testing::AssertionResult MakeFriends(const std::string& backend, const Player& from, const Player& to) {
    const HttpReply asked =
        BackendCall("POST", backend + "api/v2/account/friend/.json", from.token, {{"friend", to.id}});
    if (asked.status != 201) return testing::AssertionFailure() << "friend request: " << asked.status;
    const std::string id = std::to_string(asked.json().value("id", std::int64_t{0}));
    const HttpReply accepted = BackendCall("PATCH", backend + "api/v2/account/friend/" + id + "/accept/.json",
                                           to.token, Json::object());
    if (accepted.status != 200 || accepted.json().value("status", std::string()) != "Accepted")
        return testing::AssertionFailure() << "friend accept: " << accepted.status;
    return testing::AssertionSuccess();
}

// Load-test bots matchmaking into one venue; the bots read the shared configuration from the data
// folder.
XProcess& StartBots(XWindowHarness& x, const testsupport::LocalStack& stack, int count, int venue) {
    const test::TestTransportKeys& keys = test::TestTransportKeys::Get();
    return x.Start(
        {OUDIRO_BOTS, "--backend", stack.BackendUrl(), "--server", stack.Server(), "--bots",
         std::to_string(count), "--venue", std::to_string(venue), "--matches", "100", "--duration", "600",
         "--interval", "1", "--tls-ca", keys.certificate.certificateFile, "--udp-server-key",
         UdpKeyToHex(keys.udp.publicKey)},
        {"OUDIRO_BOT_PASSWORD=window-test-bots", std::string("OUDIRO_RESOURCES=") + OUDIRO_DATA_DIR});
}

// One client in its half of the screen, with its own screenshot file.
struct Client {
    XProcess* process = nullptr;
    std::string window;
    fs::path shot;
    std::optional<Picture> Look(XWindowHarness& x) const { return x.Screenshot(*process, shot); }
};

bool Gold(Picture::Pixel p) {
    return p.r > 110 && p.b < 70 && p.r > p.b + 60;
}
bool Navy(Picture::Pixel p) {
    return p.r < 50 && p.g < 50 && p.b < 60;
}
bool Green(Picture::Pixel p) {
    return p.g > 130 && p.g > p.r + 50 && p.g > p.b + 40;
}

// A lobby's first own-team slot shows a player (not its invite button) and no waiting spinner.
bool FirstSlotJoined(const Picture& pic) {
    if (!Navy(pic.At(150, 540)) || !Navy(pic.At(120, 524))) return false;
    for (int y = 512; y <= 536; y += 2)
        for (int x = 200; x <= 224; x += 2)
            if (Gold(pic.At(x, y))) return false;
    return true;
}

// The own hand at the bottom of the table: a row across it mostly light card faces.
bool HandDealt(const Picture& pic) {
    int light = 0;
    for (int x = 0; x < pic.width; ++x) {
        const Picture::Pixel p = pic.At(x, 820);
        light += p.r > 200 && p.g > 200 && p.b > 200;
    }
    return light > 100;
}

TEST(TabMenuLobbyXvfbTest, AFriendInvitedFromTheLobbyJoinsAndFindMatchTakesBothToTheTable) {
    XWindowHarness x(1080, 960);
    ASSERT_TRUE(x.Ready()) << "Xvfb did not start";
    testsupport::LocalStack stack(x, {OUDIRO_BACKEND, OUDIRO_SERVER, OUDIRO_DATA_DIR});
    ASSERT_TRUE(stack.Ready()) << stack.Error();
    constexpr int FriendlyVenue = 3;  // the fixtures' invite-enabled venue, four seats, free

    Player leader{"nadia", "secret-nadia-1", 0, ""}, invitee{"tarek61", "secret-tarek-1", 0, ""};
    ASSERT_TRUE(NewPlayer(stack.BackendUrl(), leader));
    ASSERT_TRUE(NewPlayer(stack.BackendUrl(), invitee));
    ASSERT_TRUE(MakeFriends(stack.BackendUrl(), leader, invitee));

    // The leader on the left half, the invitee on the right.
    std::vector<std::string> windows;
    Client a, b;
    for (auto [c, home, left] : {std::tuple{&a, "leader", 0}, std::tuple{&b, "invitee", 540}}) {
        c->shot = x.Folder() / (std::string(home) + ".png");
        c->process = &x.Start(stack.ClientCommand(OUDIRO_CLIENT, x.Folder() / home,
                                                  {"--menu", "tabs", "--screenshot", c->shot.string()}));
        ASSERT_TRUE(x.WaitForLog(*c->process, "scene Client.AuthenticationSceneV3")) << c->process->Log();
        const auto window = x.WaitForWindow("Oudiro", 15000, windows);
        ASSERT_TRUE(window) << c->process->Log();
        c->window = *window;
        windows.push_back(*window);
        ASSERT_TRUE(x.MoveWindow(c->window, left, 0));
    }
    testsupport::Pause(1000);  // the welcome pages' transition in
    for (auto [c, p] : {std::pair{&a, &leader}, std::pair{&b, &invitee}}) {
        ASSERT_TRUE(x.Click(c->window, 270, 290));  // user name
        testsupport::Pause(150);
        ASSERT_TRUE(x.Type(c->window, p->name));
        ASSERT_TRUE(x.Click(c->window, 270, 360));  // password
        testsupport::Pause(150);
        ASSERT_TRUE(x.Type(c->window, p->password));
        ASSERT_TRUE(x.Click(c->window, 270, 440));  // "Log in"
    }
    for (Client* c : {&a, &b})
        ASSERT_TRUE(x.WaitForLog(*c->process, "scene Client.HubMenuScene", 30000)) << c->process->Log();

    // The client's last screenshot kept as oudiro-tabmenu-<leader|invitee>-<name>.png.
    const auto keep = [&](const Client& c, const std::string& name) {
        std::error_code ec;
        fs::copy_file(
            c.shot,
            fs::temp_directory_path() / ("oudiro-tabmenu-" + c.shot.stem().string() + "-" + name + ".png"),
            fs::copy_options::overwrite_existing, ec);
    };
    // Polls the client's screenshots until `seen` holds; `nudge` (a click) again every 3 s without it.
    const auto lookUntil = [&](const Client& c, const std::function<bool(const Picture&)>& seen,
                               const std::function<void()>& nudge, int limitMs) {
        auto last = std::chrono::steady_clock::now();
        if (nudge) nudge();
        const bool done = XWindowHarness::Until(
            [&] {
                const auto pic = c.Look(x);
                if (pic && seen(*pic)) return true;
                if (nudge && std::chrono::steady_clock::now() - last > std::chrono::seconds(3)) {
                    nudge();
                    last = std::chrono::steady_clock::now();
                }
                return false;
            },
            limitMs);
        // What the window showed instead, for whoever reads the failure.
        if (!done) keep(c, "unseen");
        return done;
    };

    // The play tab's "Play with friends" opens the friendly venues page; its venue's play button
    // opens the lobby.
    testsupport::Pause(1500);  // the tab bar's start slide
    ASSERT_TRUE(lookUntil(
        a, [](const Picture& p) { return Green(p.At(424, 469)); }, [&] { x.Click(a.window, 270, 670); },
        15000))
        << a.process->Log();
    testsupport::Pause(500);
    ASSERT_TRUE(x.Click(a.window, 424, 469));
    ASSERT_TRUE(x.WaitForLog(*a.process, "popup TabFriendlyMatchPopup")) << a.process->Log();

    // The first own-team slot's invite button opens the invite selector; the friend's row invites.
    testsupport::Pause(800);
    ASSERT_TRUE(x.Click(a.window, 150, 524));
    ASSERT_TRUE(x.WaitForLog(*a.process, "popup InviteSelectorPopup")) << a.process->Log();
    ASSERT_TRUE(lookUntil(
        a, [](const Picture& p) { return Gold(p.At(390, 287)); }, nullptr, 10000))
        << "no friend listed\n"
        << a.process->Log();
    testsupport::Pause(300);
    keep(a, "selector");
    ASSERT_TRUE(x.Click(a.window, 430, 287));

    // The invitation popup's accept opens the same lobby as a member.
    ASSERT_TRUE(x.WaitForLog(*b.process, "popup MatchInvitePopup")) << b.process->Log();
    testsupport::Pause(800);
    ASSERT_TRUE(b.Look(x));
    keep(b, "invitation");
    ASSERT_TRUE(x.Click(b.window, 375, 655));  // "Accept"
    ASSERT_TRUE(x.WaitForLog(*b.process, "popup TabFriendlyMatchPopup")) << b.process->Log();

    // Both lobbies show the other player in the first own-team slot, joined.
    ASSERT_TRUE(lookUntil(a, FirstSlotJoined, nullptr, 15000)) << a.process->Log();
    keep(a, "lobby");
    ASSERT_TRUE(lookUntil(b, FirstSlotJoined, nullptr, 15000)) << b.process->Log();
    keep(b, "lobby");

    // Find match while the two bots wait in the venue (before the server's wait of 8 s sends them
    // to a match of their own): both clients reach the table.
    XProcess& bots = StartBots(x, stack, 2, FriendlyVenue);
    ASSERT_TRUE(
        XWindowHarness::Until([&] { return bots.Log().find("2 Matchmaking") != std::string::npos; }, 30000))
        << bots.Log();
    ASSERT_TRUE(x.Click(a.window, 270, 670));  // "Find match"
    const auto found = std::chrono::steady_clock::now();
    for (Client* c : {&a, &b})
        ASSERT_TRUE(x.WaitForLog(*c->process, "scene Client.TrixGameScene", 45000))
            << c->process->Log() << bots.Log();
    // A match deals before its 30 s countdown ends only once every seat is taken: a hand dealt that
    // soon in both windows means the bots sit with the two friends, the only other players here.
    for (Client* c : {&a, &b}) {
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - found);
        ASSERT_TRUE(lookUntil(*c, HandDealt, nullptr, 25000 - static_cast<int>(spent.count())))
            << c->process->Log() << bots.Log();
        keep(*c, "table");
    }
}

}  // namespace
}  // namespace oudiro
