#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include <sqlite3.h>

#include "BackendTestClient.h"

namespace oudiro::localbackend::test {
namespace {

// A folder of its own under the temporary folder, removed at the end.
struct TempFolder {
    explicit TempFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("oudiro-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string File(const std::string& name) const { return (path / name).string(); }
    std::filesystem::path path;
};

// A raw TCP connection to the service from a chosen loopback address (127.0.0.0/8 is all ours).
int Connect(uint16_t port, const char* from) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SendText(int fd, const std::string& text) {
    return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

// Whether the service closed the connection within `ms` (end of stream or reset, not an answer).
bool ClosedWithin(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    char byte;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
}

constexpr const char* PartialRequest = "GET /api/trix/venue/.json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";

// Holds every password hash until opened, so a test sees what goes on while hashes run.
struct HashGate {
    std::mutex mutex;
    std::condition_variable changed;
    int waiting = 0;
    bool open = true;

    void Pass() {
        std::unique_lock lock(mutex);
        ++waiting;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(20), [&] { return open; });
        --waiting;
    }
    bool WaitForHeld(int count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return waiting >= count; });
    }
    void Set(bool value) {
        std::lock_guard lock(mutex);
        open = value;
        changed.notify_all();
    }
};

// Eight clients sending wrong passwords must not hold up anyone else: reads go on in parallel and
// writes wait only for the short database work, never for a hash.
TEST(LocalBackendHardening, RequestsGoOnWhileWrongPasswordsAreHashed) {
    TempFolder folder("backend-hash");
    HashGate gate;
    TestBackend b(folder.File("backend.sqlite"), 64 * 1024, [&](BackendOptions& o) {
        o.onPasswordHash = [&gate] { gate.Pass(); };
        o.failedLogInsPerAccount = 1000;
        o.failedLogInsPerAddress = 1000;
    });
    ASSERT_TRUE(b.started) << b.error;
    std::string token = b.NewPlayer("busybody");
    ASSERT_FALSE(b.NewPlayer("target").empty());

    gate.Set(false);
    std::vector<long> statuses(8, -1);
    std::vector<std::thread> guessers;
    for (int i = 0; i < 8; ++i) {
        guessers.emplace_back([&, i] {
            statuses[i] =
                b.Post("api/account/api-token-auth/.json",
                       {{"username", "target"}, {"password", "guess-" + std::to_string(i)}, {"app", "trix"}})
                    .status;
        });
    }
    // All eight are hashing; behind one lock nothing below would be answered until they finish.
    EXPECT_TRUE(gate.WaitForHeld(8));
    EXPECT_EQ(b.Get("api/trix/venue/.json", token).status, 200);
    EXPECT_EQ(b.Get("api/account/user/current/.json", token).status, 200);
    EXPECT_EQ(b.Post("api/account/user-device/.json", {{"did", "dev-1"}}, token).status, 201);
    gate.Set(true);
    for (auto& t : guessers) t.join();
    for (long status : statuses) EXPECT_EQ(status, 400);

    // Reads that write after all (a token's last use, a daily reward, a log-out) are served again
    // on the writer, and their writes hold.
    b.now += 120000;
    EXPECT_EQ(b.Get("api/account/user/current/.json", token).status, 200);
    EXPECT_EQ(b.Get("api/trix/claim-daily-reward/", token).json()["status"], "OK");
    EXPECT_EQ(b.Get("api/trix/claim-daily-reward/", token).json()["status"], "WAIT");
    EXPECT_EQ(b.Get("account/logout/", token).status, 200);
    EXPECT_EQ(b.Get("api/account/user/current/.json", token).status, 401);
}

// The devices of the user `did` names, as a second connection to the database file sees them: only
// what is committed.
int CommittedDevices(const std::string& file, const std::string& did) {
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM devices WHERE did = ?", -1, &st, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(st, 1, did.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) count = sqlite3_column_int(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return count;
}

// A keyed log-in lets the writer go while it hashes; a POST without a key that writes meanwhile
// must neither join the log-in's held changes (its write would wait, uncommitted, for the log-in's
// end) nor end them. Both answer, and each keeps what it wrote.
TEST(LocalBackendHardening, AWriteDuringAKeyedLogInsHashIsItsOwn) {
    TempFolder folder("backend-keyed-hash");
    const std::string file = folder.File("backend.sqlite");
    HashGate gate;
    TestBackend b(file, 64 * 1024, [&](BackendOptions& o) { o.onPasswordHash = [&gate] { gate.Pass(); }; });
    ASSERT_TRUE(b.started) << b.error;
    const std::string writer = b.NewPlayer("writer");
    ASSERT_FALSE(b.NewPlayer("keyed").empty());
    b.now += 3001;  // past the repeat window of the sign-ups' own log-ins
    const Json logIn = {{"username", "keyed"}, {"password", "secret-keyed"}, {"app", "trix"}};

    for (const bool writeKeyed : {false, true}) {
        SCOPED_TRACE(writeKeyed ? "a keyed write" : "a write without a key");
        const std::string n = writeKeyed ? "2" : "1", did = "during-hash-" + n;
        gate.Set(false);
        Reply keyed;
        std::thread held(
            [&] { keyed = b.PostKeyed("api/account/api-token-auth/.json", logIn, "", "log-in-" + n); });
        ASSERT_TRUE(gate.WaitForHeld(1));
        const Json device = {{"did", did}};
        const Reply wrote = writeKeyed
                                ? b.PostKeyed("api/account/user-device/.json", device, writer, "device-" + n)
                                : b.Post("api/account/user-device/.json", device, writer);
        EXPECT_EQ(wrote.status, 201);
        // Committed on its own while the log-in is still inside its hash.
        EXPECT_EQ(CommittedDevices(file, did), 1);
        gate.Set(true);
        held.join();

        ASSERT_EQ(keyed.status, 200) << keyed.body;
        const std::string token = keyed.json()["token"].get<std::string>();
        EXPECT_EQ(b.Get("api/account/user/current/.json", token).json()["username"], "keyed");
        // The log-in's answer was kept under its key with the log-in's own changes: a resend gets it.
        const Reply again = b.PostKeyed("api/account/api-token-auth/.json", logIn, "", "log-in-" + n);
        ASSERT_EQ(again.status, 200);
        EXPECT_EQ(again.json()["token"], token);
        // A later write is held by nobody.
        EXPECT_EQ(b.Post("api/account/user-device/.json", {{"did", "after-hash-" + n}}, writer).status, 201);
        EXPECT_EQ(CommittedDevices(file, "after-hash-" + n), 1);
        EXPECT_EQ(CommittedDevices(file, did), 1);
        b.now += 3001;
    }
}

TEST(LocalBackendHardening, FailedLogInsAreThrottledPerAccountAndPerAddress) {
    TestBackend b(":memory:", 64 * 1024, [](BackendOptions& o) {
        o.failedLogInsPerAccount = 3;
        o.failedLogInsPerAddress = 5;
        o.failedLogInWindowMs = 60000;
    });
    ASSERT_TRUE(b.started) << b.error;
    ASSERT_FALSE(b.NewPlayer("guarded").empty());
    ASSERT_FALSE(b.NewPlayer("neighbour").empty());
    b.now += 3001;  // past the repeat window of the sign-ups' own log-ins
    auto logIn = [&](const std::string& name, const std::string& password) {
        return b.Post("api/account/api-token-auth/.json",
                      {{"username", name}, {"password", password}, {"app", "trix"}});
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(logIn("guarded", "wrong").status, 400);
    // Past the account's limit even the right password waits for the window.
    Reply refused = logIn("GUARDED", "secret-guarded");
    EXPECT_EQ(refused.status, 429);
    EXPECT_TRUE(refused.json()["detail"].is_string()) << refused.body;
    // The address has five failures after two more on another account: everything from it waits.
    EXPECT_EQ(logIn("neighbour", "wrong").status, 400);
    EXPECT_EQ(logIn("neighbour", "wrong").status, 400);
    EXPECT_EQ(logIn("neighbour", "secret-neighbour").status, 429);
    b.now += 60001;
    EXPECT_EQ(logIn("guarded", "secret-guarded").status, 200);
    EXPECT_EQ(logIn("neighbour", "secret-neighbour").status, 200);
}

// Slow senders: a connection dribbling header bytes is closed once its request is late, however
// often a byte arrives.
TEST(LocalBackendHardening, SlowSendersAreClosedAtTheRequestDeadline) {
    TestBackend b(":memory:", 64 * 1024, [](BackendOptions& o) { o.requestTimeoutMs = 1000; });
    ASSERT_TRUE(b.started) << b.error;
    std::vector<int> slow;
    for (int i = 0; i < 4; ++i) {
        int fd = Connect(b.backend->Port(), "127.0.0.2");
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(SendText(fd, PartialRequest));
        slow.push_back(fd);
    }
    std::vector<bool> closed(slow.size(), false);
    size_t open = slow.size();
    // A byte every 100 ms per connection, for at most 10 s.
    for (int tick = 0; tick < 100 && open > 0; ++tick) {
        for (size_t i = 0; i < slow.size(); ++i) {
            if (closed[i]) continue;
            if (ClosedWithin(slow[i], 0) || !SendText(slow[i], "x")) {
                closed[i] = true;
                --open;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(open, 0u) << "slow connections still open after 10 s";
    for (int fd : slow) ::close(fd);
    EXPECT_EQ(b.Get("api/trix/constants/", AdminToken).status, 200);
}

// Everything the service sends on a connection until it closes it (within `ms`); nullopt when it
// is still open then.
std::optional<std::string> ReadUntilClosed(int fd, int ms) {
    std::string text;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        char buffer[1024];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0) return text;
        text.append(buffer, static_cast<size_t>(n));
    }
    return std::nullopt;
}

// One address holds at most its share; past it a connection gets a clear 429 and is closed.
TEST(LocalBackendHardening, ConnectionsAreCappedPerAddress) {
    TestBackend b(":memory:", 64 * 1024, [](BackendOptions& o) {
        o.maxConnections = 16;
        o.maxConnectionsPerAddress = 4;
        o.requestTimeoutMs = 5000;
    });
    ASSERT_TRUE(b.started) << b.error;
    std::vector<int> held;
    for (int i = 0; i < 4; ++i) {
        int fd = Connect(b.backend->Port(), "127.0.0.2");
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(SendText(fd, PartialRequest));
        held.push_back(fd);
    }
    int fifth = Connect(b.backend->Port(), "127.0.0.2");
    ASSERT_GE(fifth, 0);
    auto refused = ReadUntilClosed(fifth, 3000);
    ASSERT_TRUE(refused.has_value()) << "a fifth connection from one address stays open";
    EXPECT_EQ(refused->rfind("HTTP/1.1 429", 0), 0u) << *refused;
    EXPECT_NE(refused->find(R"({"detail":)"), std::string::npos) << *refused;
    ::close(fifth);
    // Another address is served at once.
    EXPECT_EQ(b.Get("api/trix/constants/", AdminToken).status, 200);
    for (int fd : held) ::close(fd);
}

// Past the total, connections wait for a free slot and are answered, never closed unanswered.
TEST(LocalBackendHardening, ConnectionsPastTheTotalWaitTheirTurn) {
    TestBackend b(":memory:", 64 * 1024, [](BackendOptions& o) {
        o.maxConnections = 8;
        o.maxConnectionsPerAddress = 64;
        o.requestTimeoutMs = 2000;
    });
    ASSERT_TRUE(b.started) << b.error;
    std::vector<int> held;
    for (int i = 0; i < 8; ++i) {
        int fd = Connect(b.backend->Port(), "127.0.0.2");
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(SendText(fd, PartialRequest));
        held.push_back(fd);
    }
    // All eight slots are taken by slow senders: these wait until the deadline frees them.
    std::vector<long> statuses(24, -1);
    std::vector<std::thread> clients;
    for (size_t i = 0; i < statuses.size(); ++i) {
        clients.emplace_back([&, i] { statuses[i] = b.Get("api/trix/constants/", AdminToken).status; });
    }
    for (auto& t : clients) t.join();
    for (size_t i = 0; i < statuses.size(); ++i) EXPECT_EQ(statuses[i], 200) << "client " << i;
    for (int fd : held) ::close(fd);
}

std::string IdQuery(int64_t id, size_t count) {
    std::string query;
    for (size_t i = 0; i < count; ++i) query += (i ? "&id=" : "id=") + std::to_string(id);
    return query;
}

TEST(LocalBackendHardening, ProfileSearchAnswersEveryListTheUrlAdmits) {
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    int64_t me = 0;
    std::string token = b.NewPlayer("searcher", &me);
    const std::string path = "api/v2/trix/trixprofile/.json?page_size=1000&page=1&";
    size_t most = (8192 - path.size() - 1) / (std::to_string(me).size() + 4);
    for (size_t count : {size_t(480), size_t(1000), most}) {
        Reply page = b.Get(path + IdQuery(me, count), token);
        ASSERT_EQ(page.status, 200) << count << " ids";
        EXPECT_EQ(page.json()["count"], count);
        EXPECT_EQ(page.json()["results"].size(), std::min<size_t>(count, 1000));
        EXPECT_EQ(page.json()["results"][0]["user"]["username"], "searcher");
    }
    Reply second = b.Get("api/v2/trix/trixprofile/.json?page_size=1000&page=2&" + IdQuery(me, most), token);
    ASSERT_EQ(second.status, 200);
    EXPECT_EQ(second.json()["results"].size(), most - 1000);
    Reply tooLong = b.Get(path + IdQuery(me, most + 10), token);
    EXPECT_EQ(tooLong.status, 414);
    EXPECT_TRUE(tooLong.json().is_object()) << tooLong.body;
}

TEST(LocalBackendHardening, DataFilesAreOwnerOnly) {
    TempFolder folder("backend-modes");
    mode_t saved = ::umask(022);
    {
        TestBackend b(folder.File("backend.sqlite"));
        ASSERT_TRUE(b.started) << b.error;
        ASSERT_FALSE(b.NewPlayer("private").empty());
        for (const char* name : {"backend.sqlite", "backend.sqlite-wal", "backend.sqlite-shm"}) {
            struct stat info {};
            ASSERT_EQ(::stat(folder.File(name).c_str(), &info), 0) << name;
            EXPECT_EQ(info.st_mode & 077, 0u) << name;
        }
    }
    ::umask(saved);
}

TEST(LocalBackendHardening, RecorderMasksEverySecretItKnows) {
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    std::string token = b.NewPlayer("recorded");
    b.backend->ClearRecordedRequests();
    struct Case {
        const char* what;
        std::string method, target, body, secret;
    };
    const std::vector<Case> cases = {
        {"malformed log-in", "POST", "api/account/api-token-auth/.json",
         R"({"username": "recorded", "password": "hunter2-a")", "hunter2-a"},
        {"form-encoded log-in", "POST", "api/account/api-token-auth/.json",
         "username=recorded&password=hunter2-b", "hunter2-b"},
        {"log-in with another key", "POST", "api/account/api-token-auth/.json",
         R"({"username": "recorded", "pass": "hunter2-c"})", "hunter2-c"},
        {"log-in as a bare list", "POST", "api/account/api-token-auth/.json", R"(["recorded", "hunter2-d"])",
         "hunter2-d"},
        {"form body elsewhere", "POST", "api/trix/trix-purchase/.json", "a=1&passwd=hunter2-e", "hunter2-e"},
        {"token in the query", "POST", "api/support/api/v2/uploads.json?filename=a.png&token=upload-secret-f",
         "x", "upload-secret-f"},
        {"push token", "POST", "api/account/user-device/.json",
         R"({"did": "d1", "d_token": "push-secret-g"})", "push-secret-g"},
        {"upload tokens of a comment", "POST", "api/support/api/v2/tickets.json",
         R"({"ticket": {"comment": {"body": "b", "uploads": ["upload-secret-h"]}}})", "upload-secret-h"},
    };
    for (const Case& c : cases) Call(c.method, b.Url(c.target), token, c.body);
    auto recorded = b.backend->RecordedRequests();
    ASSERT_EQ(recorded.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(recorded[i].body.find(cases[i].secret), std::string::npos)
            << cases[i].what << ": " << recorded[i].body;
        EXPECT_EQ(recorded[i].query.find(cases[i].secret), std::string::npos)
            << cases[i].what << ": " << recorded[i].query;
    }
    // What is not secret stays readable.
    EXPECT_NE(recorded[1].body.find("username=recorded"), std::string::npos);
    EXPECT_NE(recorded[5].query.find("filename=a.png"), std::string::npos);
}

TEST(LocalBackendHardening, SessionsEndOnPasswordChangeAndAfterIdleTime) {
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    int64_t id = 0;
    std::string first = b.NewPlayer("sessions", &id);
    auto logIn = [&](const std::string& password) {
        Reply r = b.Post("api/account/api-token-auth/.json",
                         {{"username", "sessions"}, {"password", password}, {"app", "trix"}});
        return r.status == 200 ? r.json()["token"].get<std::string>() : std::string();
    };
    b.now += 3001;  // past the repeat window of the sign-up's own log-in
    std::string second = logIn("secret-sessions");
    ASSERT_FALSE(second.empty());
    ASSERT_EQ(b.Send("PUT", "api/account/user/" + std::to_string(id) + "/set-password/.json",
                     {{"old_password", "secret-sessions"},
                      {"password", "renewed-1"},
                      {"confirm_password", "renewed-1"}},
                     first)
                  .status,
              200);
    EXPECT_EQ(b.Get("api/account/user/current/.json", first).status, 200) << "the changing session stays";
    EXPECT_EQ(b.Get("api/account/user/current/.json", second).status, 401) << "another session ends";

    // Thirty idle days end a token; using it keeps it alive.
    const int64_t day = 24 * 3600 * 1000LL;
    b.now += 20 * day;
    EXPECT_EQ(b.Get("api/account/user/current/.json", first).status, 200);
    b.now += 20 * day;
    EXPECT_EQ(b.Get("api/account/user/current/.json", first).status, 200);
    b.now += 30 * day + 1;
    EXPECT_EQ(b.Get("api/account/user/current/.json", first).status, 401);
    EXPECT_FALSE(logIn("renewed-1").empty());
}

TEST(LocalBackendHardening, ControlTakesTheTokenSchemeExactly) {
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    const std::string admin = AdminToken;
    for (const std::string& header : {"tokenX" + admin, "Bearer" + admin, "xxxxxx" + admin, "Basic " + admin,
                                      "token  " + admin, "token " + admin + " extra", admin}) {
        EXPECT_EQ(Call("GET", b.Url("_control/requests"), header, "", "").status, 403) << header;
    }
    EXPECT_EQ(Call("GET", b.Url("_control/requests"), admin, "", "token").status, 200);
    EXPECT_EQ(Call("GET", b.Url("_control/requests"), admin, "", "Token").status, 200);
}

TEST(LocalBackendHardening, UploadTokenIsBoundToItsPlayer) {
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    std::string owner = b.NewPlayer("uploader");
    std::string other = b.NewPlayer("borrower");
    Reply upload = Call("POST", b.Url("api/support/api/v2/uploads.json?filename=shot.png"), owner, "png");
    ASSERT_EQ(upload.status, 201);
    std::string token = upload.json()["upload"]["token"];
    auto ticket = [&](const std::string& who) {
        Json body{{"ticket", {{"subject", "s"}, {"comment", {{"body", "b"}, {"uploads", {token}}}}}}};
        return Call("POST", b.Url("api/support/api/v2/tickets.json"), who, body.dump()).status;
    };
    EXPECT_EQ(ticket(other), 422);
    EXPECT_EQ(Call("POST", b.Url("api/support/api/v2/uploads.json?filename=x.txt&token=" + token), other, "x")
                  .status,
              422);
    EXPECT_EQ(ticket(owner), 201);
}

TEST(LocalBackendHardening, IntegersFromTwoToTheSixtyThirdAreRefused) {
    TestBackend b;
    ASSERT_TRUE(b.started) << b.error;
    int64_t id = 0;
    b.NewPlayer("bigseed", &id);
    auto start = [&](const std::string& seed) {
        std::string body = R"({"user_ids": [)" + std::to_string(id) +
                           R"(], "venue": "/api/trix/venue/2/", "seed": )" + seed + "}";
        return Call("POST", b.Url("api/trix/start-game/.json"), AdminToken, body);
    };
    Reply wrapped = start("9223372036854775808");
    EXPECT_EQ(wrapped.status, 400) << wrapped.body;
    EXPECT_EQ(start("18446744073709551615").status, 400);
    EXPECT_EQ(start("9223372036854775807").status, 200);
    Reply avatar = Call("PATCH", b.Url("api/v2/trix/trixprofile/" + std::to_string(id) + "/.json"),
                        AdminToken, R"({"avatar": 9223372036854775809})");
    EXPECT_EQ(avatar.status, 400);
}

}  // namespace
}  // namespace oudiro::localbackend::test
