#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "ServerTestSupport.h"

namespace oudiro::servertest {
namespace {

namespace fs = std::filesystem;

// A child process with extra environment; killed at the end if still running.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& env) {
        pid = fork();
        if (pid == 0) {
            for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> argv;
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Child() {
        if (pid > 0 && !exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // The exit status within the limit, or -1.
    int WaitExit(int limitMs) {
        for (int i = 0; i < limitMs / 10; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    pid_t pid = -1;
    bool exited = false;
};

// Both programs as the play script starts them: a client of ours logs in over TCP, and SIGTERM
// stops the server cleanly, telling the client.
TEST(ServerProcess, TheProgramsServeALogInAndTheServerStopsOnSigterm) {
    HeadlessSession session(1.0 / 60.0);
    fs::path work = session.dataFolder / "process";
    fs::create_directories(work);
    int backendPort = FreePort();
    int serverPort = FreePort();
    std::string token = "process-test-administrators-token";
    Child backend({OUDIRO_BACKEND_BIN, "--port", std::to_string(backendPort), "--db",
                   ":memory:", "--fixtures", DataDir() + "/backend"},
                  {"OUDIRO_BACKEND_ADMIN_TOKEN=" + token});
    std::string base = "http://127.0.0.1:" + std::to_string(backendPort) + "/";
    Reply made;
    // Budgets bound a failure only: the programs may start slowly on a loaded machine.
    for (int i = 0; i < 1500 && made.status != 201; ++i) {
        made = Call(
            "POST", base + "api/account/user/.json", "",
            Json{{"username", "dana"}, {"password", "secret-pass-1"}, {"email", "d@example.org"}}.dump());
        if (made.status != 201) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(made.status, 201) << made.body;
    Reply login = Call("POST", base + "api/account/api-token-auth/.json", "",
                       Json{{"username", "dana"}, {"password", "secret-pass-1"}}.dump());
    ASSERT_EQ(login.status, 200);

    const auto& keys = test::TestTransportKeys::Get();
    std::vector<std::string> serverEnv{"OUDIRO_ADMIN_TOKEN=" + token,
                                       "OUDIRO_BACKEND_URL=" + base,
                                       "OUDIRO_DATA_DIR=" + work.string(),
                                       "OUDIRO_RESOURCES=" + DataDir(),
                                       "OUDIRO_TLS_CERT_FILE=" + keys.certificate.certificateFile,
                                       "OUDIRO_UDP_SECRET_KEY_FILE=" + keys.udpSecretFile};
    // A key file others may read: the server does not start.
    {
        test::TestKeyFolder folder;
        std::string leaky = folder.Write("server.key", "not read", 0644);
        auto env = serverEnv;
        env.push_back("OUDIRO_TLS_KEY_FILE=" + leaky);
        Child refused({OUDIRO_SERVER_BIN, "-port", std::to_string(serverPort)}, env);
        EXPECT_EQ(refused.WaitExit(5000), 1);
    }
    serverEnv.push_back("OUDIRO_TLS_KEY_FILE=" + keys.certificate.keyFile);
    Child server({OUDIRO_SERVER_BIN, "-port", std::to_string(serverPort)}, serverEnv);
    auto id = static_cast<std::int32_t>(made.json()["id"].get<std::int64_t>());
    std::unique_ptr<TestClient> c;
    auto until = [&](const std::function<bool()>& done, int ms) {
        return testsupport::PumpUntil(session.engine, done, ms);
    };
    // The server listens once it has read the backend; connect until a connection holds.
    bool in = false;
    for (int attempt = 0; attempt < 200 && !in; ++attempt) {
        c = std::make_unique<TestClient>(false, id, login.json()["token"], "1.0");
        c->client.Connect("127.0.0.1", serverPort);
        in = until([&] { return c->matchmaker->IsActive(); }, 250);
    }
    ASSERT_TRUE(in);
    // A second server on the port in use cannot listen: it ends as failed instead of running on.
    {
        Child taken({OUDIRO_SERVER_BIN, "-port", std::to_string(serverPort)}, serverEnv);
        EXPECT_EQ(taken.WaitExit(30000), 1);
    }
    kill(server.pid, SIGTERM);
    // It gives the backend up to 10 s to answer what the stop posts.
    EXPECT_EQ(server.WaitExit(40000), 0);
    EXPECT_TRUE(until([&] { return !c->reasons.empty(); }, 30000));
    EXPECT_FALSE(fs::is_empty(work / "ServerLogs"));
}

}  // namespace
}  // namespace oudiro::servertest
