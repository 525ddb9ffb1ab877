// Three client programs side by side under one Xvfb display, with the stand-in backend, the game
// server and the Clubhall chat server programs: one player creates a public Clubhall with a badge,
// the two others join it from their no-Clubhall pages, they chat by typing, and the leader makes
// one member co-leader and kicks the other, whose Clubhall tab goes back to the no-Clubhall page.
// The co-leader's client is killed and started again: signed in with its stored token, it is back
// in its Clubhall and its chat, with the message sent while it was away.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/BackendCall.h"
#include "support/LocalStack.h"

namespace oudiro {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testsupport::Pause;
using testsupport::XProcess;
using testsupport::XWindowHarness;

using Reply = testsupport::HttpReply;

Reply Call(const std::string& method, const std::string& url, const Json& body = nullptr,
           const std::string& token = "") {
    return testsupport::BackendCall(method, url, token, body);
}

int Count(const std::string& log, const std::string& text) {
    int n = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
}

// One client program with its window, placed at `left` on the wide screen.
struct Player {
    std::string name;
    XProcess* process = nullptr;
    std::string window;
    int left = 0;
};

constexpr int WindowWidth = 540;
constexpr int WindowHeight = 960;

// The visible window of a process.
std::optional<std::string> WindowOf(XWindowHarness& x, pid_t pid) {
    std::optional<std::string> id;
    XWindowHarness::Until(
        [&] {
            const auto ids = x.Windows({"--onlyvisible", "--pid", std::to_string(pid)});
            if (!ids.empty()) id = ids.front();
            return id.has_value();
        },
        15000);
    return id;
}

// The ids of the Clubhall chat messages a client received, in the order it printed them.
std::vector<int> ChatIDs(const std::string& log) {
    static const std::regex line(R"(oudiro: chat message (\d+) from)");
    std::vector<int> ids;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        ids.push_back(std::stoi((*it)[1]));
    return ids;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The mean difference per channel of two pictures of the same size over rows [from, to).
double MeanDifference(const testsupport::Picture& a, const testsupport::Picture& b, int from, int to) {
    if (a.width != b.width || a.height != b.height || from >= to) return 255;
    double sum = 0;
    for (int y = from; y < to; ++y)
        for (int x = 0; x < a.width; ++x) {
            const auto p = a.At(x, y), q = b.At(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return sum / (3.0 * a.width * (to - from));
}

// The stand-in backend's co-leader role.
constexpr int CoLeaderRole = 2;

class ClubhallXvfbTest : public ::testing::Test {
protected:
    // A screenshot of the player's window, also kept in the temporary folder for a person to look at.
    std::optional<testsupport::Picture> Shot(Player& p, const std::string& name) {
        const fs::path file = x.Folder() / (p.name + ".png");
        auto picture = x.Screenshot(*p.process, file);
        EXPECT_TRUE(picture) << p.process->Log();
        std::error_code ec;
        if (picture)
            fs::copy_file(file, fs::temp_directory_path() / ("oudiro-clubhall-" + name + ".png"),
                          fs::copy_options::overwrite_existing, ec);
        return picture;
    }
    void Click(Player& p, int px, int py) { ASSERT_TRUE(x.Click(p.window, px, py)); }
    // Clicks and waits until a popup of that type shows once more.
    void ClickForPopup(Player& p, int px, int py, const std::string& type) {
        const std::string line = "oudiro: popup " + type + "\n";
        const int before = Count(p.process->Log(), line);
        Click(p, px, py);
        ASSERT_TRUE(XWindowHarness::Until([&] { return Count(p.process->Log(), line) > before; }, 10000))
            << type << "\n"
            << p.process->Log();
    }
    void TypeInto(Player& p, int px, int py, const std::string& text) {
        Click(p, px, py);
        Pause(150);
        ASSERT_TRUE(x.Type(p.window, text));
        Pause(150);
    }

    // Starts the player's client (with its home folder, so a second start signs in with the token
    // the first stored) and moves its window to its place once the scene shows.
    void Start(Player& p, const std::string& scene) {
        p.process =
            &x.Start(stack->ClientCommand(OUDIRO_CLIENT, x.Folder() / ("home-" + p.name),
                                          {"--menu", "tabs", "--chat", stack->ChatServer(), "--screenshot",
                                           (x.Folder() / (p.name + ".png")).string()}));
        ASSERT_TRUE(x.WaitForLog(*p.process, "scene " + scene, 30000)) << p.process->Log();
        const auto id = WindowOf(x, p.process->pid);
        ASSERT_TRUE(id) << p.process->Log();
        p.window = *id;
        ASSERT_TRUE(x.MoveWindow(p.window, p.left, 0));
    }

    // Starts the player's client and registers by typing.
    void StartAndRegister(Player& p) {
        ASSERT_NO_FATAL_FAILURE(Start(p, "Client.AuthenticationSceneV3"));
        Pause(1000);                                      // the welcome page's transition in
        Click(p, 270, testsupport::HalfLayoutRow(-200));  // "Create an account"
        Pause(1200);
        const std::vector<std::pair<int, std::string>> fields = {{400, p.name},
                                                                 {260, p.name + "@example.org"},
                                                                 {120, "secret-pass-" + p.name},
                                                                 {-20, "secret-pass-" + p.name}};
        for (const auto& [y, text] : fields) TypeInto(p, 270, testsupport::HalfLayoutRow(y), text);
        Click(p, 270, testsupport::HalfLayoutRow(-200));  // "Create an account"
    }

    // Past the announcement the menu shows after a registration, when it comes.
    void DismissAnnouncement(Player& p) {
        if (x.WaitForLog(*p.process, "popup PopupView", 8000)) {
            Pause(800);
            Click(p, 270, 604);  // "OK"
            Pause(800);
        }
    }

    // A token of the player's own, from a log-in of the test's.
    std::string Token(Player& p, std::int64_t* id = nullptr) {
        const Reply login = Call("POST", stack->BackendUrl() + "api/account/api-token-auth/",
                                 {{"username", p.name}, {"password", "secret-pass-" + p.name}});
        EXPECT_EQ(login.status, 200) << login.body;
        if (login.status != 200) return {};
        if (id) *id = std::stoll(login.json()["id"].get<std::string>());
        return login.json()["token"];
    }
    // Gems for the Clubhall's price, given by the administrators and claimed by the player.
    void GiveGems(Player& p, int gems) {
        const std::string url = stack->BackendUrl();
        std::int64_t id = 0;
        const std::string token = Token(p, &id);
        ASSERT_FALSE(token.empty());
        const Reply gift =
            Call("POST", url + "api/inbox/message/",
                 {{"to_user", id}, {"type_name", "GemGift"}, {"message_json", {{"gems", gems}}}},
                 stack->AdminToken());
        ASSERT_EQ(gift.status, 201) << gift.body;
        const Reply inbox = Call("GET", url + "api/inbox/message/", nullptr, token);
        ASSERT_EQ(inbox.status, 200) << inbox.body;
        const std::string claim = inbox.json()["results"][0]["message_actions"]["claim"];
        const Reply claimed = Call("PATCH", url + claim.substr(1), {{"message_id", 0}}, token);
        ASSERT_EQ(claimed.status, 200) << claimed.body;
    }

    XWindowHarness x{3 * WindowWidth, WindowHeight};
    std::unique_ptr<testsupport::LocalStack> stack;
};

TEST_F(ClubhallXvfbTest, ThreePlayersCreateJoinChatAndTheLeaderPromotesOneAndKicksTheOther) {
    ASSERT_TRUE(x.Ready()) << "Xvfb did not start";
    stack = std::make_unique<testsupport::LocalStack>(
        x, testsupport::StackPrograms{OUDIRO_BACKEND, OUDIRO_SERVER, OUDIRO_DATA_DIR});
    ASSERT_TRUE(stack->Ready()) << stack->Error();
    XProcess* chat = stack->StartChatServer(x, OUDIRO_CHAT_SERVER, x.Folder() / "chat");
    ASSERT_TRUE(chat) << stack->Error();

    Player leader{"nadia51", nullptr, "", 0};
    Player omar{"omar52", nullptr, "", WindowWidth};
    Player hala{"hala53", nullptr, "", 2 * WindowWidth};
    const std::vector<Player*> all = {&leader, &omar, &hala};
    for (Player* p : all) ASSERT_NO_FATAL_FAILURE(StartAndRegister(*p));
    for (Player* p : all)
        ASSERT_TRUE(x.WaitForLog(*p->process, "scene Client.HubMenuScene", 30000)) << p->process->Log();
    for (Player* p : all) DismissAnnouncement(*p);

    // The leader creates a public Clubhall that takes join requests at once, with a random badge.
    ASSERT_NO_FATAL_FAILURE(GiveGems(leader, 100));
    Click(leader, 378, 900);  // the Clubhall tab
    Pause(1500);
    ASSERT_NO_FATAL_FAILURE(ClickForPopup(leader, 270, 780, "CreateClubhallView"));  // "Create"
    Pause(1000);
    ASSERT_NO_FATAL_FAILURE(ClickForPopup(leader, 270, 330, "EditClubhallBadgePopup"));  // "Edit badge"
    Pause(1000);
    Click(leader, 395, 190);  // "Random"
    Pause(500);
    Click(leader, 270, 845);  // "Apply"
    Pause(1000);
    TypeInto(leader, 270, 395, "Palm Court");
    TypeInto(leader, 270, 490, "Evenings of Trix");
    Click(leader, 270, 645);  // "Accept join requests automatically"
    Pause(300);
    Click(leader, 270, 790);  // "Create a Clubhall"
    ASSERT_TRUE(x.WaitForLog(*leader.process, "oudiro: clubhall 1\n")) << leader.process->Log();

    // The two others join it from their no-Clubhall pages, opened now, which list it.
    std::optional<testsupport::Picture> noClubhall;
    for (Player* p : {&omar, &hala}) {
        Click(*p, 378, 900);  // the Clubhall tab
        Pause(2000);
        if (p == &hala) noClubhall = Shot(*p, "no-clubhall-before");
        // "Join" on the first Clubhall to join asks first.
        ASSERT_NO_FATAL_FAILURE(ClickForPopup(*p, 110, 520, "PopupView"));
        Pause(800);
        Click(*p, 185, 604);  // "Yes"
        ASSERT_TRUE(x.WaitForLog(*p->process, "oudiro: clubhall 1\n")) << p->process->Log();
    }

    // The leader's member list holds only the leader: an auto-approved join tells the members
    // through a chat that reconnects only later. An invitation reloads the list.
    const Reply invitee = Call(
        "POST", stack->BackendUrl() + "api/account/user/",
        {{"username", "yusuf54"}, {"password", "secret-pass-yusuf54"}, {"email", "yusuf54@example.org"}});
    ASSERT_EQ(invitee.status, 201) << invitee.body;
    Pause(1000);
    ASSERT_NO_FATAL_FAILURE(ClickForPopup(leader, 100, 797, "ClubhallInviteView"));  // "Invite"
    Pause(1500);  // the field takes the focus and rises
    ASSERT_TRUE(x.Type(leader.window, "yusuf54"));
    Pause(300);
    Click(leader, 270, 510);  // "Invite"
    Pause(2000);

    // Members come first (in no fixed order between the two), the leader and the invited last.
    // The first becomes co-leader; the rows keep their places.
    ASSERT_NO_FATAL_FAILURE(ClickForPopup(leader, 270, 380, "ClubhallMemberActionPickerPopup"));
    Pause(1000);
    ASSERT_NO_FATAL_FAILURE(ClickForPopup(leader, 270, 323, "ChangeClubhallRolePopup"));  // "Change role"
    Pause(1500);
    Click(leader, 270, 320);  // "Co-leader"
    Pause(300);
    Click(leader, 385, 800);  // "Save"
    Player* promoted = nullptr;
    Player* kicked = nullptr;
    const std::string leaderToken = Token(leader);
    ASSERT_TRUE(XWindowHarness::Until(
        [&] {
            const Json members =
                Call("GET", stack->BackendUrl() + "api/trix/clubhall/1/members/", nullptr, leaderToken)
                    .json();
            if (!members.is_object()) return false;
            for (const Json& m : members.value("results", Json::array()))
                if (m.value("role_id", 0) == CoLeaderRole)
                    promoted = m.value("username", "") == omar.name ? &omar : &hala;
            return promoted != nullptr;
        },
        10000));
    kicked = promoted == &omar ? &hala : &omar;
    Pause(1500);  // the role popup refills and hides
    const auto dashboard = Shot(*promoted, "dashboard-before-restart");

    // Each change of Clubhall reconnects the chat 30 s later; then the three are in its chat.
    ASSERT_TRUE(x.WaitForLog(*chat, "3 peers online\tAuth\t0\tGen\t0\tClubhalls\t1", 60000)) << chat->Log();

    // The two members chat from their chat pages; every window receives both, in order.
    for (Player* p : {&omar, &hala}) Click(*p, 400, 32);  // "Chat"
    Pause(1000);
    const std::vector<std::pair<Player*, std::string>> lines = {{&omar, "ahlan wa sahlan"}, {&hala, "salam"}};
    int id = 0;
    for (const auto& [p, text] : lines) {
        TypeInto(*p, 215, 797, text);
        Click(*p, 465, 797);  // "Send"
        ++id;
        for (Player* q : all)
            ASSERT_TRUE(x.WaitForLog(*q->process, "oudiro: chat message " + std::to_string(id) + " from"))
                << q->name << "\n"
                << q->process->Log();
    }
    Pause(500);
    Shot(*kicked, "chat-before-kick");

    // The leader removes the member left a member; the removed player's tab goes back to the
    // no-Clubhall page.
    // The second member's row.
    ASSERT_NO_FATAL_FAILURE(ClickForPopup(leader, 270, 456, "ClubhallMemberActionPickerPopup"));
    Pause(1000);
    ASSERT_NO_FATAL_FAILURE(ClickForPopup(leader, 270, 512, "PopupView"));  // "Remove" asks first
    Pause(800);
    Click(leader, 185, 604);  // "Yes"
    ASSERT_TRUE(x.WaitForLog(*kicked->process, "oudiro: clubhall none")) << kicked->process->Log();
    Pause(2000);
    const auto after = Shot(*kicked, "no-clubhall-after-kick");
    ASSERT_TRUE(after && noClubhall);
    // The page's title band and its "Create" button, as before the join.
    EXPECT_LT(MeanDifference(*noClubhall, *after, 0, 40), 4.0);
    EXPECT_LT(MeanDifference(*noClubhall, *after, 770, 790), 4.0);
    EXPECT_EQ(promoted->process->Log().find("oudiro: clubhall none"), std::string::npos);

    // The co-leader's client is killed; the leader writes while it is away.
    const std::string beforeRestart = promoted->process->Log();
    ASSERT_EQ(kill(promoted->process->pid, SIGKILL), 0);
    XWindowHarness::Until([&] { return !promoted->process->Running(); }, 5000);
    Click(leader, 400, 32);  // "Chat"
    Pause(1000);
    TypeInto(leader, 215, 797, "marhaba");
    Click(leader, 465, 797);  // "Send"
    ASSERT_TRUE(x.WaitForLog(*leader.process, "oudiro: chat message 3 from")) << leader.process->Log();

    // Started again, it signs in with its stored token and is back in its Clubhall: the tab shows
    // the Clubhall, not the no-Clubhall page, and its chat brings the message it missed.
    ASSERT_NO_FATAL_FAILURE(Start(*promoted, "Client.HubMenuScene"));
    ASSERT_TRUE(x.WaitForLog(*promoted->process, "oudiro: clubhall 1\n")) << promoted->process->Log();
    Pause(1000);
    Click(*promoted, 378, 900);  // the Clubhall tab
    Pause(2000);
    const auto restarted = Shot(*promoted, "restarted-clubhall");
    ASSERT_TRUE(restarted && dashboard);
    // The Clubhall and Chat buttons over the page, as before the restart.
    EXPECT_LT(MeanDifference(*dashboard, *restarted, 0, 40), 4.0);
    EXPECT_GT(MeanDifference(*noClubhall, *restarted, 0, 40), 10.0);
    Click(*promoted, 400, 32);  // "Chat"
    ASSERT_TRUE(x.WaitForLog(*promoted->process, "oudiro: chat message 3 from")) << promoted->process->Log();

    // It writes; the leader and it receive that, once each.
    Pause(1000);
    TypeInto(*promoted, 215, 797, "raje3t");
    Click(*promoted, 465, 797);  // "Send"
    for (Player* q : {&leader, promoted})
        ASSERT_TRUE(x.WaitForLog(*q->process, "oudiro: chat message 4 from")) << q->process->Log();
    Pause(500);
    Shot(leader, "leader-chat");
    Shot(*promoted, "co-leader-chat");

    // Every window saw the ids in order, each once, the restarted one too: the chat store holds
    // the four texts.
    EXPECT_EQ(ChatIDs(beforeRestart), (std::vector<int>{1, 2}));
    for (Player* q : all) {
        const std::vector<int> ids = ChatIDs(q->process->Log());
        EXPECT_EQ(ids, (q == kicked ? std::vector<int>{1, 2} : std::vector<int>{1, 2, 3, 4})) << q->name;
    }
    const Json stored =
        Json::parse(ReadText(x.Folder() / "chat" / "LocalChatDB" / "Chat-1.chat"), nullptr, false);
    std::vector<std::pair<int, std::string>> texts;
    for (const Json& m : stored.is_array() ? stored : Json::array())
        if (m.is_object() && m.value("messageText", Json()).is_string())
            texts.emplace_back(m.value("id", 0), m["messageText"]);
    EXPECT_EQ(texts, (std::vector<std::pair<int, std::string>>{
                         {1, "ahlan wa sahlan"}, {2, "salam"}, {3, "marhaba"}, {4, "raje3t"}}));
}

}  // namespace
}  // namespace oudiro
