#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cloud/APIRequestProvider.h"
#include "cloud/account/TrixCloudService.h"
#include "engine/Event.h"
#include "gameserver/FeltboxServer.h"

namespace oudiro {

class Engine;
class EngineObject;

// The server's tuning from the backend: the matchmaker settings of the server constants, fetched
// at start and then every refreshDynamicSettingsEverySeconds (none below 10 s).
class FeltboxMatchmakerService {
public:
    MatchmakerConfig* matchmakerConfig = nullptr;
    std::int32_t refreshDynamicSettingsEverySeconds = 300;
    FeltboxServer::ServerStyle serverStyle = FeltboxServer::ServerStyle::Matchmaker;
    FeltboxServer* server = nullptr;

    void Initialize(FeltboxServer& server, ServerBackend& backend);
    void OnServerConstantsUpdated(const std::string& constantsText);

private:
    void Fetch(ServerBackend& backend);
    void ScheduleRefresh(ServerBackend& backend);
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

public:
    ~FeltboxMatchmakerService() { *alive = false; }
};

// Starts the game server: reads the configuration assets (data/server/*.json), signs the
// administrators' account into the game's cloud service (locally: nothing is sent), and makes the one
// FeltboxServer. The program composes it with an engine and runs the frame loop:
//
//   FeltboxServerLauncher launcher(adminToken);
//   if (!launcher.Start(&error)) ...;
//   engine.Run();
class FeltboxServerLauncher : public IFeltboxServer {
public:
    static constexpr const char* ServerConfigAsset = "server/ServerConfig.json";
    static constexpr const char* MatchmakerConfigAsset = "server/MatchmakerConfig.json";
    // The backend's base URL when it is not the configured staging or production one (a local
    // stand-in, for instance); a setting of the environment.
    static constexpr const char* BackendUrlVariable = "OUDIRO_BACKEND_URL";

    explicit FeltboxServerLauncher(std::string adminUserToken,
                                   std::shared_ptr<IHttpClient> httpClient = nullptr);
    ~FeltboxServerLauncher() override;

    FeltboxMatchmakerService matchmakerService;

    // The launcher's start-up, once. False with the reason when the configuration cannot be read
    // or the token is not usable; nothing is started then.
    bool Start(std::string* error);

    // The game's match scope, set before Start by the program that composes the game, which also
    // adds the plug-in that gives the cloud root its venue service (Cloud().AddPlugin): without
    // them the matchmaker holds no venue and opens no match.
    std::function<std::shared_ptr<IServerMatchScope>(FeltboxServerLauncher&)> matchScopeFactory;

    ServerConfig& GetServerConfig() override { return *serverConfig; }
    SharedConfig& GetSharedConfig() override { return *sharedConfig; }
    ServerBackend& CloudService() override { return *backend; }
    IServerVenueSource* ServerVenues() override { return venueSource.get(); }
    std::shared_ptr<IServerMatchScope> RegisterNewMatchScope() override;
    void UnregisterMatchScope(IServerMatchScope& match) override;
    MatchmakerSettings GlobalMatchmakerSettings() override;
    void FindProfile(std::int32_t userID, std::function<void(std::shared_ptr<Profile>)> onFinish) override;
    FeltboxServer* Server() { return server.get(); }
    APIRequestProvider& RequestProvider() { return *cloud; }
    TrixCloudService& Cloud() { return *cloud; }

    // The first step of a stop: every match still held ends as a failed one (EndMatchNow); the
    // number ended.
    int EndAllMatches(const std::string& reason);
    // Whether backend requests (the results just posted, for instance) are still under way.
    bool HasBackendWork() const;
    // Tells every player the server goes and drops what the backend still owes.
    void Shutdown();

private:
    void FetchConstantsAndUpdate();

    std::string adminUserToken;
    std::unique_ptr<TrixCloudService> cloud;
    std::unique_ptr<ServerBackend> backend;
    std::unique_ptr<IServerVenueSource> venueSource;
    std::unique_ptr<FeltboxServer> server;
    std::vector<std::weak_ptr<IServerMatchScope>> matches;
    ServerConfig* serverConfig = nullptr;
    SharedConfig* sharedConfig = nullptr;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace oudiro
