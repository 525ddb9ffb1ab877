#pragma once

// A stand-in backend and a game server in one headless engine, on free loopback ports, and game
// clients of ours that speak the authentication and command protocols.

#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../localbackend/BackendTestClient.h"
#include "../support/LoopbackPorts.h"
#include "../support/RealTimeFrames.h"
#include "../support/ServerOnFreePort.h"
#include "../support/TestTransportKeys.h"
#include "cloud/CurlHttpClient.h"
#include "engine/EngineLog.h"
#include "engine/HeadlessSession.h"
#include "gameserver/AuthProtocol.h"
#include "gameserver/FeltboxServerLauncher.h"
#include "messaging/NetworkClient.h"
#include "messaging/tcp/TcpClientAdapter.h"
#include "messaging/udp/UdpClientAdapter.h"
#include "runtime/CommandLineParser.h"

namespace oudiro::servertest {

using localbackend::test::Call;
using localbackend::test::Json;
using localbackend::test::Reply;

inline const std::string AdminToken = "server-test-administrators-token";
inline const std::string UdpKey = "oudiro-udp-local";  // data/server/ServerConfig.json

inline std::string DataDir() {
    return std::string(OUDIRO_TEST_DIR) + "/../../data";
}

using testsupport::FreePort;

// The order of what one client sees, as texts.
struct ClientLog {
    std::vector<std::string> events;
};

class TestAuthScope : public ClientAuthScope_Abstract {
public:
    ClientLog* log = nullptr;
    std::int64_t serverTime = 0;
    std::function<void()> onEnter;

protected:
    void OnEnterScope() override {
        ClientAuthScope_Abstract::OnEnterScope();
        log->events.push_back("enter auth");
        if (onEnter) onEnter();
    }
    void OnExitScope() override {
        ClientAuthScope_Abstract::OnExitScope();
        log->events.push_back("exit auth");
    }
    void SetServerTime(std::int64_t time) override {
        serverTime = time;
        log->events.push_back("SetServerTime");
    }
    void OnAuthenticationFailed(std::string reason) override { log->events.push_back("failed " + reason); }
};

class TestCommandScope : public ClientCommandScope_Abstract {
public:
    ClientLog* log = nullptr;
    std::vector<std::int32_t> hashes;

protected:
    void OnEnterScope() override {
        ClientCommandScope_Abstract::OnEnterScope();
        log->events.push_back("enter command");
    }
    void OnVerifyConstantsHash(std::int32_t hash) override {
        hashes.push_back(hash);
        log->events.push_back("VerifyConstantsHash");
    }
};

class NoSignalsClient : public IScopeSender {};
class TestMatchmakerScope : public ClientScope<NoSignalsClient>, public NoSignalsClient {
public:
    ClientLog* log = nullptr;
    NoSignalsClient& GetScopeSender() override { return *this; }
    OUDIRO_RECEIVER_TABLE(TestMatchmakerScope)
    static void BindReceivers(ReceiverBinder<TestMatchmakerScope>&) {}

protected:
    void OnEnterScope() override {
        ClientScope<NoSignalsClient>::OnEnterScope();
        log->events.push_back("enter matchmaker");
    }
};

// A player's client: connects over one transport and, on entering the authentication scope, sends
// the given id, token and version.
struct TestClient {
    TestClient(bool overUdp, std::int32_t id, std::string token, std::string version) {
        if (overUdp)
            client.SetAdapter(std::make_unique<UdpClientAdapter>(UdpKey));
        else
            client.SetAdapter(std::make_unique<TcpClientAdapter>());
        auth = client.RegisterScope<TestAuthScope>(0);
        commands = client.RegisterScope<TestCommandScope>(3);
        matchmaker = client.RegisterScope<TestMatchmakerScope>(1);
        auth->log = commands->log = matchmaker->log = &log;
        auth->onEnter = [this, id, token, version] { auth->SendToServer().Authenticate(id, token, version); };
        disconnectSub = client.OnDisconnected.Add([this](std::uint8_t reason) { reasons.push_back(reason); });
    }
    NetworkClient client;
    ClientLog log;
    std::shared_ptr<TestAuthScope> auth;
    std::shared_ptr<TestCommandScope> commands;
    std::shared_ptr<TestMatchmakerScope> matchmaker;
    std::vector<std::uint8_t> reasons;
    ScopedSubscription disconnectSub;
};

struct Player {
    std::int32_t id = 0;
    std::string token;
};

// The backend on a free port, then the server (started with `args` after the program name) once
// the backend answers. Frames are stepped on a virtual clock, one real millisecond apart.
class ServerFixture : public ::testing::Test {
protected:
    ServerFixture() : resources(SetResources()), session(1.0 / 60.0) {}
    ~ServerFixture() override {
        launcher.reset();
        CommandLineParser::customCommandLineArgs.reset();
        unsetenv(FeltboxServerLauncher::BackendUrlVariable);
    }

    static bool SetResources() {
        setenv("OUDIRO_RESOURCES", DataDir().c_str(), 1);
        return true;
    }

    void StartBackend() {
        localbackend::BackendOptions options;
        options.fixturesDir = fixturesDir;
        options.adminToken = AdminToken;
        backend = std::make_unique<localbackend::LocalBackend>(options);
        std::string error;
        ASSERT_TRUE(backend->Start(&error)) << error;
        setenv(FeltboxServerLauncher::BackendUrlVariable, backend->BaseUrl().c_str(), 1);
    }

    void StartServer(std::vector<std::string> args = {}, bool waitForListening = true) {
        testsupport::StartServerOnFreePort(session.engine, launcher, port,
                                           {.adminToken = AdminToken,
                                            .args = std::move(args),
                                            .configure = configureLauncher,
                                            .waitForListening = waitForListening,
                                            .stopWaiting = stopWaiting});
    }

    void SetUp() override { StartBackend(); }

    // A wait on the loopback server; it stops early, as a failure, once stopWaiting names a reason.
    bool FramesUntil(const std::function<bool()>& done, int limitMs = testsupport::LoopbackWaitMs) {
        return testsupport::FramesUntil(session.engine, done, limitMs, stopWaiting);
    }
    void Frames(int n) { testsupport::Frames(session.engine, n); }

    // A registered player of the backend with its token.
    Player NewPlayer(const std::string& name) {
        std::string base = backend->BaseUrl();
        Reply made = Call(
            "POST", base + "api/account/user/.json", "",
            Json{{"username", name}, {"password", "secret-pass-1"}, {"email", name + "@example.org"}}.dump());
        EXPECT_EQ(made.status, 201) << made.body;
        Reply login = Call("POST", base + "api/account/api-token-auth/.json", "",
                           Json{{"username", name}, {"password", "secret-pass-1"}}.dump());
        EXPECT_EQ(login.status, 200) << login.body;
        Player p;
        p.id = static_cast<std::int32_t>(made.json()["id"].get<std::int64_t>());
        p.token = login.json()["token"];
        return p;
    }

    std::string Version() const { return launcher->GetSharedConfig().versionControl.LatestVersionString(); }

    int RequestsTo(const std::string& path) const {
        int n = 0;
        for (const auto& r : backend->RecordedRequests())
            if (r.path == path) ++n;
        return n;
    }

    // A test's early sign that a wait is in vain (a client of its own disconnected); empty: none.
    std::function<std::string()> stopWaiting;
    bool resources;
    // The stand-in's fixtures; a test that needs others sets it before SetUp.
    std::string fixturesDir = DataDir() + "/backend";
    HeadlessSession session;
    std::unique_ptr<localbackend::LocalBackend> backend;
    std::unique_ptr<FeltboxServerLauncher> launcher;
    // Runs on the launcher before it starts (the game's venues, for instance).
    std::function<void(FeltboxServerLauncher&)> configureLauncher;
    int port = 0;
};

}  // namespace oudiro::servertest
