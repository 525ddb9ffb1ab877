// trix-bots: automatic players for load tests of the game server.
//
//   OUDIRO_BOT_PASSWORD=... trix-bots --backend http://127.0.0.1:8000/ --server 127.0.0.1:7777 --bots 8
//   --matches 2
//
// Each bot signs in (registering its account on first use), enters the matchmaker, matchmakes into
// the venue, votes to start, plays the simplest legal choice and leaves when the match ends, until
// it has played --matches matches. Options: --bots N (8), --matches M (1), --venue V (1),
// --prefix P ("bot"), --version V ("3.00"), --client-version V (the shared configuration's latest),
// --duration S (600, then it stops), --interval S (10: a progress line and the figures),
// --no-autofind, --transport tcp|udp (tcp; one address may hold 32 connections of either),
// --sign-ins N (8: sign-ins at once; a failed one is tried again after 1, 2, 4 ... 30 s, 8 attempts),
// --udp-key K, --allow-remote (servers off this machine), --allow-production. The
// transports are encrypted: --tls-ca FILE or --tls-pin HEX (the server's TLS trust) and
// --udp-server-key HEX (its UDP public key) unless the build pins them; --plain-on-loopback (for
// development) connects plain to a server on this machine.
// "-botindex K" takes the bots' names from the K-th block of eight. The bots' password comes from
// OUDIRO_BOT_PASSWORD only. The last line of standard output is the figures as one JSON object;
// the exit status is 1 when a bot stalled or did not finish its matches.

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "alltypes/AllTypes.h"
#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "gameserver/ServerConfigs.h"
#include "messaging/TransportSecurity.h"
#include "messaging/udp/UdpTransportManager.h"
#include "runtime/CommandLineParser.h"
#include "runtime/Routine.h"
#include "trixbots/TrixBots.h"

namespace {

bool ParseHost(const std::string& text, oudiro::HostAddress& out) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    try {
        out = oudiro::HostAddress(text.substr(0, colon), std::stoi(text.substr(colon + 1)));
    } catch (const std::exception&) {
        return false;
    }
    return out.port > 0 && out.port < 65536;
}

std::string HostOfUrl(const std::string& url) {
    std::string rest = url;
    if (auto at = rest.find("://"); at != std::string::npos) rest = rest.substr(at + 3);
    rest = rest.substr(0, rest.find('/'));
    if (!rest.empty() && rest.front() == '[') return rest.substr(1, rest.find(']') - 1);
    return rest.substr(0, rest.rfind(':'));
}

}  // namespace

int main(int argc, char** argv) {
    using namespace oudiro;
    CommandLineParser::SetProcessArgs(argc, argv);
    auto number = [&](const std::string& name, double fallback) {
        try {
            return std::stod(CommandLineParser::TryGetArgument(name, std::to_string(fallback)));
        } catch (const std::exception&) {
            return -1.0;
        }
    };

    BotSettings settings;
    const char* password = std::getenv("OUDIRO_BOT_PASSWORD");
    if (!password || !*password) {
        std::cerr << "trix-bots: set the bots' password in OUDIRO_BOT_PASSWORD\n";
        return 2;
    }
    settings.password = password;
    settings.backendUrl = CommandLineParser::TryGetArgument("--backend", "http://127.0.0.1:8000/");
    if (!settings.backendUrl.empty() && settings.backendUrl.back() != '/') settings.backendUrl += '/';
    HostAddress server;
    if (!ParseHost(CommandLineParser::TryGetArgument("--server", "127.0.0.1:7777"), server)) {
        std::cerr << "trix-bots: --server takes host:port\n";
        return 2;
    }
    settings.server = server;
    const bool allowRemote = CommandLineParser::ArgumentExists("--allow-remote");
    if (!allowRemote &&
        (!IsLoopbackHost(server.hostName) || !IsLoopbackHost(HostOfUrl(settings.backendUrl)))) {
        std::cerr << "trix-bots: the server and the backend must be on this machine (loopback) unless "
                     "--allow-remote\n";
        return 2;
    }
    settings.botNamePrefix = CommandLineParser::TryGetArgument("--prefix", "bot");
    settings.version = CommandLineParser::TryGetArgument("--version", "3.00");
    settings.udpConnectionKey = CommandLineParser::TryGetArgument("--udp-key", "");
    // How the bots trust the server (encrypted transports; the build's pins unless given).
    TransportSecurity& security = TransportSecurity::Current();
    if (std::string ca = CommandLineParser::TryGetArgument("--tls-ca", ""); !ca.empty())
        security.tlsCaFile = ca;
    if (std::string pin = CommandLineParser::TryGetArgument("--tls-pin", ""); !pin.empty())
        security.tlsPinnedKey = pin;
    if (std::string key = CommandLineParser::TryGetArgument("--udp-server-key", ""); !key.empty()) {
        security.udpServerKey = UdpKeyFromHex(key);
        if (!security.udpServerKey) {
            std::cerr << "trix-bots: --udp-server-key takes 64 hex digits\n";
            return 2;
        }
    }
    security.plainOnLoopback = CommandLineParser::ArgumentExists("--plain-on-loopback");
    const std::string transport = CommandLineParser::TryGetArgument("--transport", "tcp");
    if (!UseTransport(transport)) {
        std::cerr << "trix-bots: --transport takes tcp or udp\n";
        return 2;
    }
    settings.autoFindGame = !CommandLineParser::ArgumentExists("--no-autofind");
    const int bots = static_cast<int>(number("--bots", 8));
    const int matches = static_cast<int>(number("--matches", 1));
    const double duration = number("--duration", 600);
    const double interval = number("--interval", 10);
    settings.venueID = static_cast<std::int32_t>(number("--venue", 1));
    const int signIns = static_cast<int>(number("--sign-ins", settings.maxSignInsInFlight));
    if (bots < 1 || bots > 10000 || matches < 0 || duration <= 0 || interval <= 0 || signIns < 1 ||
        signIns > 256) {
        std::cerr << "trix-bots: --bots 1..10000, --matches >= 0, --duration and --interval > 0, "
                     "--sign-ins 1..256\n";
        return 2;
    }
    settings.maxSignInsInFlight = signIns;
    // The bots' UDP transports share a thread for every 256 bots, up to 8, instead of one each.
    UdpTransportManager::ShareClientThreads(static_cast<size_t>(std::clamp((bots + 255) / 256, 1, 8)));

    Engine engine;
    RegisterAllTypes();
    settings.clientVersion = CommandLineParser::TryGetArgument("--client-version", "");
    if (settings.clientVersion.empty()) {
        EngineObject* root = engine.Templates().Load("server/SharedConfig.json");
        auto* shared = root ? root->GetComponent<SharedConfig>() : nullptr;
        if (!shared) {
            std::cerr << "trix-bots: cannot read the shared configuration server/SharedConfig.json\n";
            return 2;
        }
        settings.clientVersion = shared->versionControl.LatestVersionString();
    }

    TrixBots fleet(settings);
    fleet.AddNewBots(bots);
    if (!CommandLineParser::ArgumentExists("--allow-production"))
        for (const auto& bot : fleet.liveBots)
            if (bot->cloud->CurrentEndpoint() == APIEndpoint::Production) {
                std::cerr
                    << "trix-bots: the backend is the production one; pass --allow-production to use it\n";
                return 2;
            }

    double nextReport = interval;
    auto tick = Routine::OnGlobalUpdate().Add([&] {
        fleet.Update();
        const double now = engine.GameTime();
        const bool done = fleet.Finished(matches);
        if (now >= nextReport) {
            nextReport += interval;
            std::cout << "[" << static_cast<int>(now) << " s] " << fleet.ProgressLine() << std::endl;
        }
        if (done || now >= duration || fleet.figures.stalls > 0) engine.Quit();
    });
    engine.Run();
    const bool finished = matches == 0 || fleet.Finished(matches);
    std::cout << fleet.ProgressLine() << std::endl;
    std::cout << fleet.FiguresJson() << std::endl;
    fleet.liveBots.clear();
    return finished && fleet.figures.stalls == 0 ? 0 : 1;
}
