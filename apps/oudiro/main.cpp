// oudiro: the game client.
//
//   oudiro [--backend URL] [--server HOST:PORT] [--data DIR] [--home DIR] [--size WxH]
//          [--tls-ca FILE] [--udp-server-key HEX] [--udp-connection-key KEY]
//          [--online [--venue ID]] [--auto-play] [--tour DIR [--whole-games]] [--single-player]
//
// --backend is the REST backend (default http://127.0.0.1:8000/); --server replaces the game
// server's address the backend reports; --data is the resource folder (default "data"); --home
// the persistent data folder (default $OUDIRO_DATA_DIR or ~/.local/share/oudiro); --tls-ca and
// --udp-server-key say which game server to trust. --online matchmakes into the venue (default 1)
// each time the client is in the menus, as the load-test bots do, and the server's match opens
// the table; --auto-play lets the table answer for the player. --single-player opens a classic
// single-player table once the menu shows. --tour walks through the game
// unattended (a guest, the first deal of a single-player game, then of an online match in the
// venue, or whole games with --whole-games), leaves a PNG of each screen in DIR and quits. Each scene change
// is printed as "oudiro: scene <type>". Closing the window quits.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ClientTour.h"
#include "ai/AiControllerFactory.h"
#include "allscreens/AllScreenTypes.h"
#include "client/AppRatingHooks.h"
#include "client/ClientApplication.h"
#include "client/FeltboxDebugPreferences.h"
#include "client/FeltboxSceneUtility.h"
#include "engine/RealClock.h"
#include "engine/sdl/SdlPlatform.h"
#include "menu/TrixMainMenuScene.h"
#include "messaging/TransportSecurity.h"
#include "messaging/udp/UdpSecureChannel.h"
#include "store/ShellStoreEnvironment.h"
#include "tablescene/TrixGameScene.h"
#include "tabmenu/MainMenuViewSelector.h"

using namespace oudiro;

namespace {
int Usage() {
    std::fprintf(stderr,
                 "usage: oudiro [--backend URL] [--server HOST:PORT] [--data DIR] [--home DIR] [--size WxH]\n"
                 "              [--tls-ca FILE] [--udp-server-key HEX] [--udp-connection-key KEY]\n"
                 "              [--online [--venue ID]] [--auto-play] [--tour DIR [--whole-games]]\n"
                 "              [--single-player]\n");
    return 2;
}

std::optional<HostAddress> ParseHost(const std::string& text) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    char* end = nullptr;
    const long port = std::strtol(text.c_str() + colon + 1, &end, 10);
    if (!end || *end || port <= 0 || port > 65535) return std::nullopt;
    return HostAddress(text.substr(0, colon), static_cast<std::int32_t>(port));
}
}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // a test reads the log as it comes
    ClientOptions client;
    std::string data = "data";
    std::string home;
    int width = 540, height = 960;
    bool online = false;
    std::string tourFolder;
    bool wholeGames = false;
    ClientTour* tour = nullptr;
    std::int32_t venueID = 1;
    bool singlePlayer = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--backend" && hasValue) {
            client.backendUrl = argv[++i];
            if (client.backendUrl.rfind("http://", 0) != 0 && client.backendUrl.rfind("https://", 0) != 0)
                return Usage();
            if (client.backendUrl.back() != '/') client.backendUrl += '/';
        } else if (a == "--server" && hasValue) {
            client.gameServer = ParseHost(argv[++i]);
            if (!client.gameServer) return Usage();
        } else if (a == "--data" && hasValue) {
            data = argv[++i];
        } else if (a == "--home" && hasValue) {
            home = argv[++i];
        } else if (a == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0 ||
                width > 8192 || height > 8192)
                return Usage();
        } else if (a == "--tls-ca" && hasValue) {
            TransportSecurity::Current().tlsCaFile = argv[++i];
        } else if (a == "--udp-server-key" && hasValue) {
            auto key = UdpKeyFromHex(argv[++i]);
            if (!key) return Usage();
            TransportSecurity::Current().udpServerKey = *key;
        } else if (a == "--udp-connection-key" && hasValue) {
            client.udpConnectionKey = argv[++i];
        } else if (a == "--online") {
            online = true;
        } else if (a == "--venue" && hasValue) {
            char* end = nullptr;
            const long v = std::strtol(argv[++i], &end, 10);
            if (!end || *end || v <= 0 || v > 1000000) return Usage();
            venueID = static_cast<std::int32_t>(v);
        } else if (a == "--tour" && hasValue) {
            tourFolder = argv[++i];
        } else if (a == "--whole-games") {
            wholeGames = true;
        } else if (a == "--auto-play") {
            FeltboxDebugPreferences::enableAutoPlay = true;
        } else if (a == "--single-player") {
            singlePlayer = true;
        } else {
            return Usage();
        }
    }
    SdlOptions so;
    so.title = "Oudiro";
    so.width = width;
    so.height = height;
    EngineOptions options;
    options.platform = std::make_unique<SdlPlatform>(so);
    options.clock = std::make_unique<RealClock>(60);
    options.resourceFolder = data;
    if (!home.empty()) options.dataFolder = home;
    Engine engine(std::move(options));
    client.termFolder = data + "/localization";
    bool openTable = false;
    client.onScene = [&](const std::string& scene) {
        std::printf("oudiro: scene %s\n", scene.c_str());
        if (tour) tour->OnScene(scene);
        if (singlePlayer && scene.find("MenuScene") != std::string::npos) {
            singlePlayer = false;
            openTable = true;
        }
    };
    AiControllerFactory computers;
    IControllerFactory::Set(&computers);
    try {
        // Every library's types, the screens above the shell among them, before it starts.
        RegisterAllScreenTypes();
        ClientApplication app(engine, client);
        // The store screens reach the shell's services through their seam.
        IStoreEnvironment::Install(std::make_shared<ShellStoreEnvironment>());
        // The menu's rating prompt after its first minutes.
        TrixMainMenuScene::TryShowRatingPopup() = [] {
            if (auto& tryShow = AppRatingHooks::TryShowPopup()) tryShow();
        };
        ShellStoreEnvironment::TabShopPage() = []() -> Loomwork::View* {
            auto* bar = MainMenuViewSelector::Find();
            return bar ? bar->ShowShopView() : nullptr;
        };
        // The server's matches open the table.
        TrixGameScene::ShowTableForMatches(*app.Network().MatchScope());
        ScopedSubscription matchmaking;
        if (online) {
            auto matchmaker = app.Network().MatchmakerScope();
            matchmaking = matchmaker->OnEnterScopeEvent.Add([matchmaker, venueID] {
                if (matchmaker->EnterScopeSceneAction == ClientMatchmakerScope::ScopeAction::AutoRejoinMatch)
                    return;
                std::printf("oudiro: matchmaking into venue %d\n", venueID);
                matchmaker->StartMatchmaking(venueID);
            });
        }
        std::unique_ptr<ClientTour> walk;
        if (!tourFolder.empty()) {
            walk = std::make_unique<ClientTour>(engine, app, tourFolder, venueID, wholeGames);
            tour = walk.get();
        }
        while (!engine.QuitRequested()) {
            engine.Tick();
            if (openTable) {
                openTable = false;
                auto& table = dynamic_cast<TrixGameScene&>(FeltboxSceneUtility::ShowGameScene());
                table.Initializer_Classic();
            }
        }
        IStoreEnvironment::Install(nullptr);
        ShellStoreEnvironment::TabShopPage() = nullptr;
        if (walk) {
            const int code = walk->ExitCode();
            tour = nullptr;
            return code;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "oudiro: %s\n", e.what());
        return 1;
    }
    return 0;
}
