#pragma once

// The game server in this process on a port found free, started again on another when it could not
// listen there: it listens only after its backend fetches, and meanwhile another test's connection
// may take the port.
//
//   testsupport::ServerStart how{AdminToken};
//   how.configure = [&](FeltboxServerLauncher& l) { l.Cloud().AddPlugin(...); };
//   testsupport::StartServerOnFreePort(engine, launcher, port, how);

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LoopbackPorts.h"
#include "RealTimeFrames.h"
#include "cloud/CurlHttpClient.h"
#include "engine/Engine.h"
#include "gameserver/FeltboxServerLauncher.h"
#include "runtime/CommandLineParser.h"

namespace oudiro::testsupport {

struct ServerStart {
    std::string adminToken;
    // After the program name and "-port N".
    std::vector<std::string> args = {};
    // Runs on each new launcher before it starts; whatever it ties to the launcher is made again
    // there on every try.
    std::function<void(FeltboxServerLauncher&)> configure = nullptr;
    // False: returns right after the first start, listening or not.
    bool waitForListening = true;
    // A wait's early sign that it is in vain (as for FramesUntil).
    std::function<std::string()> stopWaiting = nullptr;
};

// Makes and starts `launcher` on a free port, stepping `engine` until it listens or fails, at most
// three tries; `port` is the one tried last. A failure is a fatal test failure.
inline void StartServerOnFreePort(Engine& engine, std::unique_ptr<FeltboxServerLauncher>& launcher, int& port,
                                  const ServerStart& how) {
    constexpr int Tries = 3;
    for (int attempt = 0; attempt < Tries; ++attempt) {
        launcher.reset();
        port = FreePort();
        std::vector<std::string> all{"oudiro-server", "-port", std::to_string(port)};
        all.insert(all.end(), how.args.begin(), how.args.end());
        CommandLineParser::customCommandLineArgs = all;
        launcher =
            std::make_unique<FeltboxServerLauncher>(how.adminToken, std::make_shared<CurlHttpClient>());
        if (how.configure) how.configure(*launcher);
        std::string error;
        ASSERT_TRUE(launcher->Start(&error)) << error;
        if (!how.waitForListening) return;
        ASSERT_TRUE(FramesUntil(
            engine,
            [&] { return launcher->Server()->IsInitialized() || launcher->Server()->InitializationFailed(); },
            LoopbackWaitMs, how.stopWaiting))
            << "the server on port " << port << " neither started nor failed";
        if (launcher->Server()->IsInitialized()) return;
    }
    FAIL() << "the server could not listen on a free port in " << Tries << " tries (the last: " << port
           << ")";
}

}  // namespace oudiro::testsupport
