// oudiro-server: the headless game server.
//
//   oudiro-server -port 7979 -matchmaker
//
// Options: "-staging", "-shard", "-matchmaker", "-port N", "-hostname H", "-runId N",
// "-cloudLogs TYPE", "-heartbeat-only", "-ftapi-only", "-cloudversion V". The administrators'
// backend token comes from OUDIRO_ADMIN_TOKEN or from the owner-only file named by
// OUDIRO_ADMIN_TOKEN_FILE; a stand-in backend's address from OUDIRO_BACKEND_URL. The transports are
// encrypted: the TLS certificate and key from "-tlsCert FILE" and "-tlsKey FILE" (or
// OUDIRO_TLS_CERT_FILE and OUDIRO_TLS_KEY_FILE), the UDP secret key from "-udpSecretKey FILE" (or
// OUDIRO_UDP_SECRET_KEY_FILE); the key files must be owner-only. "-plainOnLoopback" (or
// OUDIRO_PLAIN_ON_LOOPBACK=1), for development only, runs both plain on 127.0.0.1. Configuration
// assets are read from data/server/ (or $OUDIRO_RESOURCES/server/). SIGINT or SIGTERM stops it.

#include <atomic>
#include <chrono>
#include <iostream>
#include <string>

#include <fmt/format.h>

#include "ai/AiControllerFactory.h"
#include "alltypes/AllTypes.h"
#include "appservices/FeltboxLogger.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "gameserver/FeltboxServerLauncher.h"
#include "gameserver/ServerSecrets.h"
#include "messaging/TransportSecurity.h"
#include "runtime/CommandLineParser.h"
#include "runtime/Routine.h"
#include "runtime/StopSignals.h"
#include "trixmatch/TrixServerLauncher.h"

int main(int argc, char** argv) {
    using namespace oudiro;
    CommandLineParser::SetProcessArgs(argc, argv);

    std::string error;
    auto token = ServerSecrets::ReadAdminToken(&error);
    if (!token) {
        std::cerr << "oudiro-server: " << error << "\n";
        return 1;
    }

    if (!TransportSecurity::Current().LoadServerCredentials(true, true, &error)) {
        std::cerr << "oudiro-server: " << error << "\n";
        return 1;
    }

    std::atomic<bool>& stopAsked = StopSignals::Install();

    Engine engine;
    RegisterAllTypes();
    auto echo = EngineLog::OnMessage().Add(
        [](const std::string& text, const std::string&, LogType) { std::cout << text << std::endl; });
    FeltboxServerLauncher launcher(*token);
    // The computer players of every match.
    AiControllerFactory computerPlayers;
    IControllerFactory::Set(&computerPlayers);
    TrixServerLauncher trix(launcher);
    trix.Install();
    if (!launcher.Start(&error)) {
        std::cerr << "oudiro-server: " << error << "\n";
        return 1;
    }
    // The stop is noticed on the main loop, between whole frames. Running matches end as failed
    // ones (log written, results posted, players told); the posts get a bounded time to finish.
    constexpr auto StopBudget = std::chrono::seconds(10);
    bool stopping = false;
    std::chrono::steady_clock::time_point stopDeadline;
    int exitCode = 0;
    auto watch = Routine::OnGlobalUpdate().Add([&] {
        if (launcher.Server() && launcher.Server()->InitializationFailed() && !stopping) {
            exitCode = 1;
            stopAsked = true;
        }
        if (!stopAsked) return;
        if (!stopping) {
            stopping = true;
            EngineLog::Log("Server stopping");
            // No new matchmaking while the ends are posted.
            FeltboxServer::isMaintenanceMode = true;
            const int ended = launcher.EndAllMatches("The server stopped during the match.");
            if (ended > 0) EngineLog::Log(fmt::format("Server stopping: {0} matches ended.", ended));
            stopDeadline = std::chrono::steady_clock::now() + StopBudget;
        }
        if (launcher.HasBackendWork() && std::chrono::steady_clock::now() < stopDeadline) return;
        if (launcher.HasBackendWork())
            EngineLog::Warning("Server stopping before the backend answered every request.");
        launcher.Shutdown();
        engine.Quit();
    });
    engine.Run();
    // A last few frames let the transports send the closes.
    for (int i = 0; i < 5; ++i) engine.Tick();
    FeltboxLogger::StopLogging(true);
    return exitCode;
}
