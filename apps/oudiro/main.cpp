// oudiro: the game client.
//
//   oudiro [--backend URL] [--server HOST:PORT] [--data DIR] [--home DIR] [--size WxH]
//          [--tls-ca FILE] [--udp-server-key HEX] [--udp-connection-key KEY]
//
// --backend is the REST backend (default http://127.0.0.1:8000/); --server replaces the game
// server's address the backend reports; --data is the resource folder (default "data"); --home
// the persistent data folder (default $OUDIRO_DATA_DIR or ~/.local/share/oudiro); --tls-ca and
// --udp-server-key say which game server to trust. Each scene change is printed as
// "oudiro: scene <type>". Closing the window quits.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ai/AiControllerFactory.h"
#include "allscreens/AllScreenTypes.h"
#include "client/ClientApplication.h"
#include "engine/RealClock.h"
#include "engine/sdl/SdlPlatform.h"
#include "messaging/TransportSecurity.h"
#include "messaging/udp/UdpSecureChannel.h"
#include "store/ShellStoreEnvironment.h"

using namespace oudiro;

namespace {
int Usage() {
    std::fprintf(stderr,
                 "usage: oudiro [--backend URL] [--server HOST:PORT] [--data DIR] [--home DIR] [--size WxH]\n"
                 "              [--tls-ca FILE] [--udp-server-key HEX] [--udp-connection-key KEY]\n");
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
    client.onScene = [](const std::string& scene) { std::printf("oudiro: scene %s\n", scene.c_str()); };
    AiControllerFactory computers;
    IControllerFactory::Set(&computers);
    try {
        // Every library's types, the screens above the shell among them, before it starts.
        RegisterAllScreenTypes();
        ClientApplication app(engine, client);
        // The store screens reach the shell's services through their seam.
        IStoreEnvironment::Install(std::make_shared<ShellStoreEnvironment>());
        while (!engine.QuitRequested()) engine.Tick();
        IStoreEnvironment::Install(nullptr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "oudiro: %s\n", e.what());
        return 1;
    }
    return 0;
}
