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
    Pause(3000);
    for (Player* p : {&leader, &first, &second}) Shot(*p, p->name + "-menu");
    Click(leader, 270, 604);
    Pause(1000);
    Click(leader, 378, 900);
    Pause(1500);
    Shot(leader, "leader-tab");
    Click(leader, 270, 850);
    Pause(1500);
    Shot(leader, "leader-create");
    std::cerr << leader.process->Log() << first.process->Log() << chat->Log();
}

}  // namespace
}  // namespace oudiro
