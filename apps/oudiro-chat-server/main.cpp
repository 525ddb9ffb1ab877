// oudiro-chat-server: the headless Clubhall chat server.
//
//   oudiro-chat-server -port 26020
//
// Options: "-port N" (UDP, 26020 by default), "-staging". A stand-in backend's address comes from
// OUDIRO_BACKEND_URL, the UDP connection key shared with the clients from OUDIRO_CHAT_UDP_KEY. The
// chat store is LocalChatDB in the data folder. The transport is encrypted with the UDP secret key
// of the owner-only file named by "-udpSecretKey FILE" (or OUDIRO_UDP_SECRET_KEY_FILE);
// "-plainOnLoopback" (or OUDIRO_PLAIN_ON_LOOPBACK=1), for development only, runs it plain on 127.0.0.1.
// SIGINT or SIGTERM stops it.

#include <atomic>
#include <iostream>
#include <string>

#include "alltypes/AllTypes.h"
#include "chat/ChatServerLauncher.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "messaging/TransportSecurity.h"
#include "runtime/CommandLineParser.h"
#include "runtime/Routine.h"
#include "runtime/StopSignals.h"

int main(int argc, char** argv) {
    using namespace oudiro;
    CommandLineParser::SetProcessArgs(argc, argv);

    std::string error;
    if (!TransportSecurity::Current().LoadServerCredentials(false, true, &error)) {
        std::cerr << "oudiro-chat-server: " << error << "\n";
        return 1;
    }

    std::atomic<bool>& stopAsked = StopSignals::Install();

    Engine engine;
    RegisterAllTypes();
    auto echo = EngineLog::OnMessage().Add(
        [](const std::string& text, const std::string&, LogType) { std::cout << text << std::endl; });
    ChatServerLauncher launcher;
    launcher.listenPort = CommandLineParser::TryGetArgument("-port", ChatServer::DefaultPort);
    launcher.useStaging = CommandLineParser::ArgumentExists("-staging");
    if (launcher.listenPort < 0 || launcher.listenPort > 65535 || !launcher.Start(&error)) {
        std::cerr << "oudiro-chat-server: " << (error.empty() ? "invalid port" : error) << "\n";
        return 1;
    }
    // The stop is noticed on the main loop, between whole frames.
    bool stopping = false;
    auto watch = Routine::OnGlobalUpdate().Add([&] {
        if (!stopAsked || stopping) return;
        stopping = true;
        EngineLog::Log("Chat server stopping");
        launcher.Shutdown();
        engine.Quit();
    });
    engine.Run();
    // A last few frames let the transport send the closes.
    for (int i = 0; i < 5; ++i) engine.Tick();
    return 0;
}
