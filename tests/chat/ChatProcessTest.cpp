/*
 * Runs the chat server binary as a child process and plays one player's client against it. The
 * child is seen from outside: through its redirected log, its exit status and the folder it leaves
 * behind. The test waits for the listening line before it connects, and for the status line before
 * it sends the signal.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <asio.hpp>
#include <filesystem>
#include <fstream>

#include "ChatTestSupport.h"

namespace oudiro::chattest {
namespace {

namespace fs = std::filesystem;

int FreeUdpPort() {
    // Port 0 lets the system pick a free port; the socket closes on return, which frees it for the
    // child to bind.
    asio::io_context io;
    asio::ip::udp::socket socket(io, asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return socket.local_endpoint().port();
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program as an operator starts it: a player's chat client is served, the log carries the
// status line, and SIGTERM stops it cleanly.
TEST(ChatServerProcess, TheProgramServesAPlayerLogsItsStatusAndStopsOnSigterm) {
    HeadlessSession session(1.0 / 60.0);
    TestBackend backend;
    ASSERT_TRUE(backend.started) << backend.error;
    int64_t id = 0;
    Player player;
    player.token = backend.NewPlayer("process", &id);
    player.id = static_cast<int32_t>(id);
    const int port = FreeUdpPort();
    const fs::path work = session.dataFolder / "chat-process";
    fs::create_directories(work);
    const fs::path log = work / "out.log";

    pid_t pid = fork();
    if (pid == 0) {
        // Set after the fork, so the test's own environment stays as it was.
        setenv("OUDIRO_BACKEND_URL", backend.backend->BaseUrl().c_str(), 1);
        setenv("OUDIRO_DATA_DIR", work.c_str(), 1);
        setenv("OUDIRO_UDP_SECRET_KEY_FILE", test::TestTransportKeys::Get().udpSecretFile.c_str(), 1);
        // Descriptor 1 survives the exec, so the program's standard output lands in the log that
        // the parent polls.
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        execl(OUDIRO_CHAT_SERVER_BIN, OUDIRO_CHAT_SERVER_BIN, "-port", std::to_string(port).c_str(),
              static_cast<char*>(nullptr));
        // Reached when execl fails; _exit skips the exit handlers copied from the test process.
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    auto until = [&](const std::function<bool()>& done) {
        // A failure bound only: the program may start slowly on a loaded machine.
        return testsupport::PumpUntil(session.engine, done, 60000);
    };
    ASSERT_TRUE(until([&] { return ReadText(log).find("listening on UDP port") != std::string::npos; }));

    ChatUser user(backend.backend->BaseUrl(), player, port);
    user.service->SetConnected(true);
    EXPECT_TRUE(until([&] { return user.InGeneral(); }));
    EXPECT_TRUE(
        until([&] { return ReadText(log).find("1 peers online\tAuth\t0\tGen\t1") != std::string::npos; }));

    kill(pid, SIGTERM);
    int status = -1;
    // Up to 3000 polls of 10 ms, about 30 seconds. On a timeout status stays -1, which WIFEXITED
    // does not take for an exit.
    for (int i = 0; i < 3000 && waitpid(pid, &status, WNOHANG) != pid; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(WIFEXITED(status)) << ReadText(log);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(ReadText(log).find("Chat server stopping"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(work / "LocalChatDB"));
}

}  // namespace
}  // namespace oudiro::chattest
