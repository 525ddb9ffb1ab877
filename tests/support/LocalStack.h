#pragma once

// The local game stack for end-to-end tests under Xvfb: the stand-in backend and the game server
// programs on free loopback ports (optionally load-test bots), and the client program's command
// line against them. Everything is started on a harness, which stops it.
//
//   LocalStack stack(x, {OUDIRO_BACKEND, OUDIRO_SERVER, OUDIRO_DATA_DIR});
//   ASSERT_TRUE(stack.Ready()) << stack.Error();
//   auto& client = x.Start(stack.ClientCommand(OUDIRO_CLIENT, home, {"--online"}));

#include <filesystem>
#include <string>
#include <vector>

#include "messaging/udp/UdpSecureChannel.h"
#include "support/LoopbackPorts.h"
#include "support/TestTransportKeys.h"
#include "support/XWindowHarness.h"

namespace oudiro::testsupport {

struct StackPrograms {
    std::string backend;        // oudiro-backend
    std::string server;         // oudiro-server
    std::string data;           // the data folder
    std::string fixtures = {};  // the backend's fixtures; empty: the data folder's
};

class LocalStack {
public:
    LocalStack(XWindowHarness& x, StackPrograms programs,
               std::string adminToken = "window-test-administrators-token")
        : programs_(std::move(programs)), adminToken_(std::move(adminToken)) {
        const test::TestTransportKeys& keys = test::TestTransportKeys::Get();
        const int backendPort = FreePort();
        backendUrl_ = "http://127.0.0.1:" + std::to_string(backendPort) + "/";
        backend_ = &x.Start(
            {programs_.backend, "--port", std::to_string(backendPort), "--db", ":memory:", "--fixtures",
             programs_.fixtures.empty() ? programs_.data + "/backend" : programs_.fixtures},
            {"OUDIRO_BACKEND_ADMIN_TOKEN=" + adminToken_});
        if (!x.WaitForLog(*backend_, "listening")) {
            error_ = "the backend did not start:\n" + backend_->Log();
            return;
        }
        // A port found free can be taken before the server binds it (by any program's ephemeral
        // sockets): a server that could not listen is started again on another.
        for (int attempt = 0; attempt < 3 && !ready_; ++attempt) {
            const int serverPort = FreePort();
            server_ = "127.0.0.1:" + std::to_string(serverPort);
            gameServer_ = &x.Start({programs_.server, "-port", std::to_string(serverPort), "-tlsCert",
                                    keys.certificate.certificateFile, "-tlsKey", keys.certificate.keyFile,
                                    "-udpSecretKey", keys.udpSecretFile},
                                   {"OUDIRO_ADMIN_TOKEN=" + adminToken_, "OUDIRO_BACKEND_URL=" + backendUrl_,
                                    "OUDIRO_RESOURCES=" + programs_.data});
            ready_ = x.WaitForLog(*gameServer_, "Server listening", 30000);
            if (!ready_ && gameServer_->Running()) break;  // up but silent: not a port taken
        }
        if (!ready_) error_ = "the game server did not start:\n" + gameServer_->Log();
    }

    bool Ready() const { return ready_; }
    const std::string& Error() const { return error_; }
    const std::string& BackendUrl() const { return backendUrl_; }
    const std::string& Server() const { return server_; }  // "127.0.0.1:port"
    const std::string& AdminToken() const { return adminToken_; }
    XProcess& Backend() { return *backend_; }
    XProcess& GameServer() { return *gameServer_; }

    // Load-test bots (trix-bots) that keep matchmaking against the stack's server.
    XProcess& StartBots(XWindowHarness& x, const std::string& botsProgram, int count,
                        const std::string& password = "window-test-bots") const {
        const test::TestTransportKeys& keys = test::TestTransportKeys::Get();
        return x.Start(
            {botsProgram, "--backend", backendUrl_, "--server", server_, "--bots", std::to_string(count),
             "--matches", "100", "--duration", "600", "--interval", "30", "--tls-ca",
             keys.certificate.certificateFile, "--udp-server-key", UdpKeyToHex(keys.udp.publicKey)},
            {"OUDIRO_BOT_PASSWORD=" + password, "OUDIRO_RESOURCES=" + programs_.data});
    }

    // The Clubhall chat server program (oudiro-chat-server) against the stack's backend, on a free
    // UDP port, its chat store under `folder`; nullptr (with Error()) when it did not start. The
    // client reaches it with {"--chat", ChatServer()}.
    XProcess* StartChatServer(XWindowHarness& x, const std::string& chatProgram,
                              const std::filesystem::path& folder) {
        const test::TestTransportKeys& keys = test::TestTransportKeys::Get();
        std::filesystem::create_directories(folder);
        const int port = FreePort();
        chatServer_ = "127.0.0.1:" + std::to_string(port);
        XProcess& chat = x.Start({chatProgram, "-port", std::to_string(port)},
                                 {"OUDIRO_BACKEND_URL=" + backendUrl_, "OUDIRO_DATA_DIR=" + folder.string(),
                                  "OUDIRO_UDP_SECRET_KEY_FILE=" + keys.udpSecretFile});
        if (!x.WaitForLog(chat, "listening on UDP port", 30000)) {
            error_ = "the chat server did not start:\n" + chat.Log();
            return nullptr;
        }
        return &chat;
    }
    const std::string& ChatServer() const { return chatServer_; }  // "127.0.0.1:port"

    // The client program's command line against the stack, with its own home folder.
    std::vector<std::string> ClientCommand(const std::string& clientProgram,
                                           const std::filesystem::path& home,
                                           const std::vector<std::string>& extra = {}) const {
        const test::TestTransportKeys& keys = test::TestTransportKeys::Get();
        std::filesystem::create_directories(home);
        std::vector<std::string> command = {clientProgram,
                                            "--backend",
                                            backendUrl_,
                                            "--server",
                                            server_,
                                            "--data",
                                            programs_.data,
                                            "--home",
                                            home.string(),
                                            "--tls-ca",
                                            keys.certificate.certificateFile,
                                            "--udp-server-key",
                                            UdpKeyToHex(keys.udp.publicKey)};
        command.insert(command.end(), extra.begin(), extra.end());
        return command;
    }

private:
    StackPrograms programs_;
    std::string adminToken_;
    std::string backendUrl_;
    std::string server_;
    std::string chatServer_;
    XProcess* backend_ = nullptr;
    XProcess* gameServer_ = nullptr;
    bool ready_ = false;
    std::string error_;
};

// The window is 540 x 960, half the layout's 1080 x 1920: a control at layout offset (0, y) from
// the centre sits at window row 480 - y / 2.
inline int HalfLayoutRow(int layoutY) {
    return 480 - layoutY / 2;
}

// Waits that only let a window's animation run; nothing to poll for.
inline void Pause(int ms) {
    XWindowHarness::Until([] { return false; }, ms);
}

}  // namespace oudiro::testsupport
