// Three client programs side by side under one Xvfb display, with the stand-in backend, the game
// server and the Clubhall chat server programs: one player creates a public Clubhall with a badge,
// the two others join it from their no-Clubhall pages, they chat by typing, and the leader makes
// one member co-leader and kicks the other, whose Clubhall tab goes back to the no-Clubhall page.

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/LocalStack.h"

namespace oudiro {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testsupport::Pause;
using testsupport::XProcess;
using testsupport::XWindowHarness;

struct Reply {
    long status = 0;  // 0 when no answer came
    std::string body;
    Json json() const { return Json::parse(body, nullptr, false); }
};

Reply Call(const std::string& method, const std::string& url, const Json& body = nullptr,
           const std::string& token = "") {
    Reply reply;
    CURL* curl = curl_easy_init();
    if (!curl) return reply;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    if (!token.empty()) headers = curl_slist_append(headers, ("Authorization: token " + token).c_str());
    const std::string text = body.is_null() ? std::string() : body.dump();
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
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return reply;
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

// Runs xdotool to its end; its output.
std::string XDo(XWindowHarness& x, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    XProcess& p = x.Start(argv);
    x.WaitForExit(p, 10000);
    return p.Log();
}

// The visible window of a process.
std::optional<std::string> WindowOf(XWindowHarness& x, pid_t pid) {
    std::optional<std::string> id;
    XWindowHarness::Until(
        [&] {
            std::istringstream lines(XDo(x, {"search", "--onlyvisible", "--pid", std::to_string(pid)}));
            std::string first;
            if (std::getline(lines, first) && !first.empty() &&
                std::isdigit(static_cast<unsigned char>(first[0])))
                id = first;
            return id.has_value();
        },
        15000);
    return id;
}

class ClubhallXvfbTest : public ::testing::Test {
protected:
    void Shot(Player& p, const std::string& name) {
        const fs::path file = x.Folder() / (p.name + ".png");
        ASSERT_TRUE(x.Screenshot(*p.process, file)) << p.process->Log();
        fs::copy_file(file, fs::temp_directory_path() / ("oudiro-clubhall-" + name + ".png"),
                      fs::copy_options::overwrite_existing);
    }
    void Click(Player& p, int px, int py) { ASSERT_TRUE(x.Click(p.window, px, py)); }
    void TypeInto(Player& p, int px, int py, const std::string& text) {
        Click(p, px, py);
        Pause(150);
        ASSERT_TRUE(x.Type(p.window, text));
        Pause(150);
    }

    // Starts the player's client, moves its window to its place and registers by typing.
    void StartAndRegister(Player& p) {
        p.process =
            &x.Start(stack->ClientCommand(OUDIRO_CLIENT, x.Folder() / ("home-" + p.name),
                                          {"--menu", "tabs", "--chat", stack->ChatServer(), "--screenshot",
                                           (x.Folder() / (p.name + ".png")).string()}));
        ASSERT_TRUE(x.WaitForLog(*p.process, "scene Client.AuthenticationSceneV3", 30000))
            << p.process->Log();
        const auto id = WindowOf(x, p.process->pid);
        ASSERT_TRUE(id) << p.process->Log();
        p.window = *id;
        XDo(x, {"windowmove", p.window, std::to_string(p.left), "0"});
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

    // Gems for the Clubhall's price, given by the administrators and claimed by the player.
    std::string Token(Player& p, std::int64_t* id = nullptr) {
        const Reply login = Call("POST", stack->BackendUrl() + "api/account/api-token-auth/",
                                 {{"username", p.name}, {"password", "secret-pass-" + p.name}});
        EXPECT_EQ(login.status, 200) << login.body;
        if (login.status != 200) return {};
        if (id) *id = std::stoll(login.json()["id"].get<std::string>());
        return login.json()["token"];
    }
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

TEST_F(ClubhallXvfbTest, ThreePlayersCreateJoinChatPromoteAndKick) {
    ASSERT_TRUE(x.Ready()) << "Xvfb did not start";
    stack = std::make_unique<testsupport::LocalStack>(
        x, testsupport::StackPrograms{OUDIRO_BACKEND, OUDIRO_SERVER, OUDIRO_DATA_DIR});
    ASSERT_TRUE(stack->Ready()) << stack->Error();
    XProcess* chat = stack->StartChatServer(x, OUDIRO_CHAT_SERVER, x.Folder() / "chat");
    ASSERT_TRUE(chat) << stack->Error();

    Player leader{"nadia51", nullptr, "", 0};
    Player first{"omar52", nullptr, "", WindowWidth};
    Player second{"hala53", nullptr, "", 2 * WindowWidth};
    for (Player* p : {&leader, &first, &second}) {
        StartAndRegister(*p);
        if (HasFatalFailure()) return;
    }
    for (Player* p : {&leader, &first, &second})
        ASSERT_TRUE(x.WaitForLog(*p->process, "MenuScene", 30000)) << p->process->Log();
    for (Player* p : {&leader, &first, &second}) DismissAnnouncement(*p);
    Click(leader, 378, 900);  // the Clubhall tab
    GiveGems(leader, 100);
    Pause(1500);
    Shot(leader, "leader-tab");
    Click(leader, 270, 830);  // "Create" above the tab bar
    ASSERT_TRUE(x.WaitForLog(*leader.process, "popup CreateClubhallView")) << leader.process->Log();
    Pause(1000);
    Shot(leader, "leader-create");
    Click(leader, 270, 330);  // "Edit badge"
    ASSERT_TRUE(x.WaitForLog(*leader.process, "popup EditClubhallBadgePopup")) << leader.process->Log();
    Pause(1000);
    Shot(leader, "leader-badge");
    Click(leader, 395, 190);  // "Random"
    Pause(500);
    Shot(leader, "leader-badge-random");
    Click(leader, 270, 845);  // "Apply"
    Pause(1000);
    TypeInto(leader, 270, 395, "Palm Court");
    TypeInto(leader, 270, 490, "Evenings of Trix");
    Pause(500);
    Click(leader, 270, 645);  // "Accept join requests automatically"
    Pause(300);
    Shot(leader, "leader-create-filled");
    Click(leader, 270, 790);  // "Create a Clubhall"
    ASSERT_TRUE(x.WaitForLog(*leader.process, "oudiro: clubhall ", 15000)) << leader.process->Log();
    Pause(1500);
    Shot(leader, "leader-created");
    for (Player* p : {&first, &second}) {
        Click(*p, 378, 900);  // the Clubhall tab
        Pause(2000);
        Shot(*p, p->name + "-tab");
        Click(*p, 110, 520);  // "Join" on the first Clubhall to join
        ASSERT_TRUE(
            XWindowHarness::Until([&] { return Count(p->process->Log(), "popup PopupView") == 2; }, 10000))
            << p->process->Log();
        Pause(800);
        Click(*p, 185, 604);  // "Yes"
        ASSERT_TRUE(x.WaitForLog(*p->process, "oudiro: clubhall ", 15000)) << p->process->Log();
    }
    Pause(2000);
    for (Player* p : {&leader, &first, &second}) Shot(*p, p->name + "-joined");
    // The leader's member list knows only the leader: an auto-approved join tells the members
    // through a chat that is not reconnected yet. An invitation reloads it.
    const Reply invitee = Call(
        "POST", stack->BackendUrl() + "api/account/user/",
        {{"username", "yusuf54"}, {"password", "secret-pass-yusuf54"}, {"email", "yusuf54@example.org"}});
    ASSERT_EQ(invitee.status, 201) << invitee.body;
    Click(leader, 100, 830);  // "Invite" above the tab bar
    ASSERT_TRUE(x.WaitForLog(*leader.process, "popup ClubhallInviteView")) << leader.process->Log();
    Pause(1500);  // the field takes the focus and rises
    ASSERT_TRUE(x.Type(leader.window, "yusuf54"));
    Pause(300);
    Click(leader, 270, 510);  // "Invite"
    Pause(2000);

    // Members first (in no fixed order among themselves), the leader last.
    Click(leader, 270, 395);  // the first member
    ASSERT_TRUE(x.WaitForLog(*leader.process, "popup ClubhallMemberActionPickerPopup"))
        << leader.process->Log();
    Pause(1000);
    Shot(leader, "leader-picker");
    Click(leader, 270, 338);  // "Change role"
    ASSERT_TRUE(x.WaitForLog(*leader.process, "popup ChangeClubhallRolePopup")) << leader.process->Log();
    Pause(1500);
    Click(leader, 270, 320);  // "Co-leader"
    Pause(300);
    Click(leader, 385, 800);  // "Save"
    Pause(2000);              // saved, refilled and hidden
    Shot(leader, "leader-promoted");
    // Each change of Clubhall reconnects the chat, 30 s later.
    ASSERT_TRUE(x.WaitForLog(*chat, "3 peers online\tAuth\t0\tGen\t0\tClubhalls\t1", 60000)) << chat->Log();
    for (Player* p : {&leader, &first, &second}) Click(*p, 400, 44);  // "Chat"
    Pause(1000);
    const std::vector<std::pair<Player*, std::string>> lines = {
        {&leader, "marhaba"}, {&first, "ahlan wa sahlan"}, {&second, "salam"}};
    int id = 0;
    for (const auto& [p, text] : lines) {
        TypeInto(*p, 215, 810, text);
        Click(*p, 465, 810);  // "Send"
        ++id;
        for (Player* q : {&leader, &first, &second})
            ASSERT_TRUE(
                x.WaitForLog(*q->process, "oudiro: chat message " + std::to_string(id) + " from", 10000))
                << q->process->Log();
    }
    Pause(1000);
    for (Player* p : {&leader, &first, &second}) Shot(*p, p->name + "-chat");

    Click(leader, 140, 44);  // "Clubhall"
    Pause(2000);
    Shot(leader, "leader-details");
    const Reply members =
        Call("GET", stack->BackendUrl() + "api/trix/clubhall/1/members/", nullptr, Token(leader));
    std::cerr << members.body << "\n";
    Click(leader, 270, 395);  // the first member: the one left a member
    ASSERT_TRUE(XWindowHarness::Until(
        [&] { return Count(leader.process->Log(), "popup ClubhallMemberActionPickerPopup") == 2; }, 10000));
    Pause(1000);
    Shot(leader, "leader-picker2");
    Click(leader, 270, 452);  // "Remove"
    Pause(1500);
    Shot(leader, "leader-kick");
    std::cerr << leader.process->Log() << first.process->Log() << chat->Log();
}

}  // namespace
}  // namespace oudiro
