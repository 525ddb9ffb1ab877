// The real client program's table under Xvfb against the stand-in backend, the game server and
// three load-test bots: a player registers by typing, matchmakes and plays (the table answers for
// the player); killed in the middle of the match, the client started again takes the server's
// rejoin offer back to its seat and its hand. A guest plays the first deal of a single-player table
// by clicks alone.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/LocalStack.h"

namespace oudiro {
namespace {

namespace fs = std::filesystem;
using testsupport::XWindowHarness;

using testsupport::HalfLayoutRow;

struct OwnTurn {
    int seat = -1;
    int held = -1;
    int shown = -1;
    std::string deal;  // the king's seat and its contracts
};

// The last "own turn" line of a client's log.
OwnTurn LastOwnTurn(const std::string& log) {
    static const std::regex line(
        R"(oudiro: own turn in seat (\d+): (\d+) cards held, (\d+) shown; king in seat (-?\d+), contracts (\S+))");
    OwnTurn last;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        last = {std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]),
                (*it)[4].str() + " " + (*it)[5].str()};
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
    testsupport::LocalStack stack(x, {OUDIRO_BACKEND, OUDIRO_SERVER, OUDIRO_DATA_DIR});
    ASSERT_TRUE(stack.Ready()) << stack.Error();
    auto& bots = stack.StartBots(x, OUDIRO_BOTS, 3);
    const std::vector<std::string> client = stack.ClientCommand(
        OUDIRO_CLIENT, x.Folder() / "home",
        {"--online", "--auto-play", "--screenshot", (x.Folder() / "rejoined.png").string()});
    auto& first = x.Start(client);
    ASSERT_TRUE(x.WaitForLog(first, "scene Client.AuthenticationSceneV3")) << first.Log();
    const auto window = x.WaitForWindow("Oudiro");
    ASSERT_TRUE(window) << first.Log();
    XWindowHarness::Until([] { return false; }, 1000);        // the welcome page's transition in
    ASSERT_TRUE(x.Click(*window, 270, HalfLayoutRow(-200)));  // "Create an account"
    XWindowHarness::Until([] { return false; }, 1200);
    const std::vector<std::pair<int, std::string>> fields = {
        {400, "layla77"}, {260, "layla77@example.org"}, {120, "secret-pass-7"}, {-20, "secret-pass-7"}};
    for (const auto& [y, text] : fields) {
        ASSERT_TRUE(x.Click(*window, 270, HalfLayoutRow(y)));
        XWindowHarness::Until([] { return false; }, 150);
        ASSERT_TRUE(x.Type(*window, text));
        XWindowHarness::Until([] { return false; }, 150);
    }
    ASSERT_TRUE(x.Click(*window, 270, HalfLayoutRow(-200)));  // "Create an account"
    ASSERT_TRUE(x.WaitForLog(first, "scene Menu.TrixMainMenuScene", 30000)) << first.Log();
    // The advert consent form may cover the menu; the back key answers it, the match comes anyway.
    ASSERT_TRUE(x.WaitForLog(first, "scene Client.TrixGameScene", 90000)) << first.Log() << bots.Log();
    ASSERT_TRUE(x.WaitForLog(first, ", 0 computers", 10000)) << "beside the three bots\n" << first.Log();
    // A few of the own cards played, then the program is killed.
    ASSERT_TRUE(
        XWindowHarness::Until([&] { return Count(first.Log(), "oudiro: own card played") >= 3; }, 120000))
        << first.Log();
    const OwnTurn before = LastOwnTurn(first.Log());
    ASSERT_GE(before.seat, 0) << first.Log();
    ASSERT_EQ(kill(first.pid, SIGKILL), 0);
    XWindowHarness::Until([&] { return !first.Running(); }, 5000);

    auto& second = x.Start(client);
    ASSERT_TRUE(x.WaitForLog(second, "oudiro: rejoining the match", 60000)) << second.Log();
    ASSERT_TRUE(x.WaitForLog(second, "scene Client.TrixGameScene", 60000)) << second.Log();
    ASSERT_TRUE(XWindowHarness::Until([&] { return LastOwnTurn(second.Log()).seat >= 0; }, 60000))
        << second.Log();
    const OwnTurn after = LastOwnTurn(second.Log());
    EXPECT_EQ(after.seat, before.seat) << "the same seat\n" << second.Log() << stack.GameServer().Log();
    EXPECT_EQ(Count(second.Log(), "oudiro: matchmaking into venue"), 0) << second.Log();
    EXPECT_GT(after.held, 0);
    // A deal can end while the client is away (the King contract ends with the king of hearts, and
    // the seat plays by itself after one time-out); then the rejoined hand is a later deal's.
    if (after.deal == before.deal) {
        EXPECT_LT(after.held, 13) << "the hand played on, not a new deal\n" << second.Log();
        EXPECT_LE(after.held, before.held) << "no card came back";
    }
    EXPECT_EQ(after.held, after.shown) << "the rejoined hand shows every card the match holds";
    testsupport::Pause(3000);  // the rejoined hand laid out, for the picture
    ASSERT_TRUE(x.Screenshot(second, x.Folder() / "rejoined.png"));
    fs::copy_file(x.Folder() / "rejoined.png", fs::temp_directory_path() / "oudiro-table-rejoined.png",
                  fs::copy_options::overwrite_existing);
}

// The table's targets lines ("oudiro: targets ..."), in the order printed.
std::vector<std::string> Targets(const std::string& log) {
    std::vector<std::string> out;
    const std::string mark = "oudiro: targets ";
    for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        const std::size_t from = at + mark.size(), end = log.find('\n', from);
        if (end == std::string::npos) break;  // not whole yet
        out.push_back(log.substr(from, end - from));
    }
    return out;
}

struct Point {
    int x = 0, y = 0;
};

// The points of a targets line after the word, up to the next word ("cards 10,20 30,40 pile ...").
std::vector<Point> PointsAfter(const std::string& line, const std::string& word) {
    std::istringstream in(line);
    std::vector<Point> points;
    bool inside = false;
    for (std::string token; in >> token;) {
        Point p;
        char comma = 0;
        std::istringstream t(token);
        const bool isPoint = static_cast<bool>(t >> p.x >> comma >> p.y) && comma == ',';
        if (!isPoint) {
            if (inside) break;
            inside = token == word;
        } else if (inside) {
            points.push_back(p);
        }
    }
    return points;
}

int HandSize(const std::string& line) {
    static const std::regex hand(R"(^hand (\d+) )");
    std::smatch m;
    return std::regex_search(line, m, hand) ? std::stoi(m[1]) : -1;
}

TEST(TableXvfbTest, AGuestPlaysTheFirstSinglePlayerDealByClicks) {
    XWindowHarness x(540, 960);
    ASSERT_TRUE(x.Ready()) << "Xvfb did not start";
    // The guest signs in through the game server too.
    testsupport::LocalStack stack(x, {OUDIRO_BACKEND, OUDIRO_SERVER, OUDIRO_DATA_DIR});
    ASSERT_TRUE(stack.Ready()) << stack.Error();
    const fs::path shot = x.Folder() / "deal.png";
    auto& client = x.Start(stack.ClientCommand(OUDIRO_CLIENT, x.Folder() / "home",
                                               {"--single-player", "--screenshot", shot.string()}),
                           {"OUDIRO_PRINT_TARGETS=1"});
    ASSERT_TRUE(x.WaitForLog(client, "scene Client.AuthenticationSceneV3")) << client.Log();
    const auto window = x.WaitForWindow("Oudiro");
    ASSERT_TRUE(window) << client.Log();
    const auto pause = [](int ms) { XWindowHarness::Until([] { return false; }, ms); };
    pause(1000);                                              // the welcome page's transition in
    ASSERT_TRUE(x.Click(*window, 270, HalfLayoutRow(-350)));  // the guest button
    ASSERT_TRUE(x.WaitForLog(client, "scene Client.TrixGameScene", 60000)) << client.Log();
    // The advert consent form may come over the table: its light panel with "No, thanks" on the
    // left, grey, answers it.
    const auto answerConsent = [&] {
        const auto picture = x.Screenshot(client, shot);
        if (!picture) return;
        const auto panel = picture->At(270, 230), no = picture->At(100, 690);
        const bool light = panel.r > 220 && panel.g > 220 && panel.b > 200;
        const bool grey =
            std::abs(no.r - no.g) < 12 && std::abs(no.g - no.b) < 12 && no.r > 120 && no.r < 190;
        if (light && grey) x.Click(*window, 170, 690);
    };
    pause(2500);
    answerConsent();

    // Each new choice of the table is taken by clicks where it says; a click that did not take is
    // tried again when nothing changed for a while.
    int contracts = 0, declarations = 0, plays = 0;
    std::size_t seen = 0;
    int lastHand = -1, tries = 0;
    bool roundOver = false, midDealShot = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(150);
    for (int step = 0; step < 300 && !roundOver && std::chrono::steady_clock::now() < giveUp; ++step) {
        const bool changed = XWindowHarness::Until(
            [&] { return Targets(client.Log()).size() > seen || !client.Running(); }, 6000);
        ASSERT_TRUE(client.Running()) << client.Log();
        if (!changed) answerConsent();
        // The hand slides into place after each card: act once the lines have stood still.
        for (int still = 0; still < 20; ++still) {
            const std::size_t before = Targets(client.Log()).size();
            pause(300);
            if (Targets(client.Log()).size() == before) break;
        }
        const std::vector<std::string> lines = Targets(client.Log());
        if (lines.empty()) continue;
        const std::string& line = lines.back();
        seen = lines.size();
        if (line == "none") {
            continue;  // the computers' turns
        } else if (line == "round over") {
            roundOver = true;
        } else if (line.rfind("contract ", 0) == 0) {
            const auto contract = PointsAfter(line, "contract"), confirm = PointsAfter(line, "confirm");
            ASSERT_EQ(contract.size(), 1u) << line;
            ASSERT_EQ(confirm.size(), 1u) << line;
            ASSERT_TRUE(x.Click(*window, contract[0].x, contract[0].y));
            pause(300);
            ASSERT_TRUE(x.Click(*window, confirm[0].x, confirm[0].y));
            contracts += changed;
        } else if (line.rfind("declare ", 0) == 0) {
            const auto declare = PointsAfter(line, "declare");
            ASSERT_EQ(declare.size(), 1u) << line;
            ASSERT_TRUE(x.Click(*window, declare[0].x, declare[0].y));  // "Nothing" as it stands
            declarations += changed;
        } else if (const int hand = HandSize(line); hand > 0) {
            // A hand of the same size seen again is the card raised by the first click; only a
            // hand still unchanged after the wait is clicked again.
            if (changed && hand == lastHand) continue;
            tries = hand == lastHand ? tries + 1 : 0;
            if (hand != lastHand) ++plays;
            lastHand = hand;
            const auto cards = PointsAfter(line, "cards"), pile = PointsAfter(line, "pile");
            ASSERT_FALSE(cards.empty()) << line;
            ASSERT_EQ(pile.size(), 1u) << line;
            // Another playable card on each try: a second click on the same one would lower it.
            const Point card = cards[static_cast<std::size_t>(tries) % cards.size()];
            ASSERT_TRUE(x.Click(*window, card.x, card.y));  // selects the card
            pause(300);
            ASSERT_TRUE(x.Click(*window, pile[0].x, pile[0].y));  // plays it
            if (plays == 4 && !midDealShot) {
                midDealShot = true;
                pause(500);
                ASSERT_TRUE(x.Screenshot(client, shot)) << client.Log();
                fs::copy_file(shot, fs::temp_directory_path() / "oudiro-table-deal-by-clicks.png",
                              fs::copy_options::overwrite_existing);
            }
        }
    }
    if (!roundOver && x.Screenshot(client, shot))
        fs::copy_file(shot, fs::temp_directory_path() / "oudiro-table-deal-not-over.png",
                      fs::copy_options::overwrite_existing);
    ASSERT_TRUE(roundOver) << "the deal did not end: " << plays << " plays\n" << client.Log();
    EXPECT_GE(plays, 2) << "the own cards went by clicks";
    std::printf("deal by clicks: %d contracts, %d declarations, %d own turns\n", contracts, declarations,
                plays);
    ASSERT_TRUE(x.Screenshot(client, shot)) << client.Log();
    fs::copy_file(shot, fs::temp_directory_path() / "oudiro-table-deal-over.png",
                  fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace oudiro
