#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "appservices/HostAddress.h"
#include "client/ShellFacades.h"
#include "client/TrixServices.h"
#include "cloud/IHttpClient.h"
#include "cloud/account/TrixCloudService.h"
#include "engine/Engine.h"

namespace oudiro {

// What a client needs to be told: where the backend is, optionally the game server's address in
// place of the one the backend reports, the transport's shared key, and the platform behind it.
// Which menu the client shows after log-in: the game's own menu, or the tab design with the
// Clubhall page or the season page on its fourth tab.
enum class MenuDesign : int32_t { Game = 0, Tabs = 1, TabsWithSeason = 2 };

struct ClientOptions {
    std::string backendUrl = "http://127.0.0.1:8000/";
    std::optional<HostAddress> gameServer;
    std::string udpConnectionKey = "oudiro-udp-local";
    // The backend's HTTP client: curl when not given.
    std::shared_ptr<IHttpClient> http;
    // The platform facades: the desktop's when not given.
    std::shared_ptr<IShellFacades> facades;
    // The folder of the term tables; none loaded when empty.
    std::string termFolder;
    // Told the type of each scene as it starts showing.
    std::function<void(const std::string&)> onScene;
    MenuDesign menuDesign = MenuDesign::Game;
};

// The tab design's scene template.
inline constexpr const char* TabMenuSceneTemplate = "ui/tabmenu/TabMenuScene.json";
// Makes the shell's menu scene the template's; whether the template is a scene that can stand
// for the menu scene (nothing changes otherwise).
bool UseMenuSceneTemplate(Engine& engine, EngineObject& shell, std::string_view templatePath);

// The client composed on an engine whose types the program has registered (RegisterAllTypes): the
// cloud root and network service, the
// platform facades and the loading overlay behind the shell, the service root started and the
// shell's root template, whose engine object shows the splash on the next frame.
//
//   Engine engine(std::move(engineOptions));
//   ClientApplication client(engine, options);
//   while (!engine.QuitRequested()) engine.Tick();
class ClientApplication {
public:
    ClientApplication(Engine& engine, ClientOptions options);
    ~ClientApplication();
    ClientApplication(const ClientApplication&) = delete;
    ClientApplication& operator=(const ClientApplication&) = delete;

    TrixCloudService& Cloud() const { return *cloud; }
    ClientNetworkService& Network() const { return *network; }
    TrixServices& Root() const { return *root; }
    EngineObject* Shell() const { return shell; }

private:
    ClientOptions options;
    std::shared_ptr<TrixCloudService> cloud;
    std::shared_ptr<ClientNetworkService> network;
    TrixServices* root = nullptr;
    EngineObject* shell = nullptr;
    ScopedSubscription sceneShown, hostOverride;
};

}  // namespace oudiro
