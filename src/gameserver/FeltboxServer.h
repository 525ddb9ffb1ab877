#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appservices/HostAddress.h"
#include "engine/EngineRoutine.h"
#include "gameserver/FeltboxPeer.h"
#include "gameserver/IServerMatchScope.h"
#include "gameserver/ServerBackend.h"
#include "gameserver/ServerConfigs.h"
#include "gameserver/ServerDashboardScope.h"
#include "gameserver/ServerScopes.h"
#include "gameserver/matchmaking/ServerMatchmakerScope.h"
#include "messaging/CombinedNetworkServer.h"

namespace oudiro {

// What the server's scopes need of the launcher.
class IFeltboxServer {
public:
    virtual ~IFeltboxServer() = default;
    virtual ServerConfig& GetServerConfig() = 0;
    virtual SharedConfig& GetSharedConfig() = 0;
    // The backend as the server reaches it (the cloud service of the server).
    virtual ServerBackend& CloudService() = 0;

    // The venues players are matched in; none on a server that has none.
    virtual IServerVenueSource* ServerVenues() { return nullptr; }
    // A new match scope, registered with the network server; null when this server makes none.
    virtual std::shared_ptr<IServerMatchScope> RegisterNewMatchScope() { return nullptr; }
    virtual void UnregisterMatchScope(IServerMatchScope&) {}
    // What every venue matchmaker's settings start from.
    virtual MatchmakerSettings GlobalMatchmakerSettings() { return {}; }
    // A user's profile read with the administrators' token; null when it could not be read.
    virtual void FindProfile(std::int32_t, std::function<void(std::shared_ptr<Profile>)> onFinish) {
        onFinish(nullptr);
    }
};

// The game server: one TCP and one reliable-UDP server on one port sharing one table of scopes. Its
// process-wide state is reached through static accessors; one server exists per process.
//
//   FeltboxServer server(launcher, FeltboxServer::ServerStyle::Matchmaker);  // starts initialising
//   // ... frames run; it listens once the venues and the game-server list have been fetched.
class FeltboxServer : public CombinedNetworkServer<FeltboxPeer> {
public:
    enum class ServerStyle : std::int32_t { Matchmaker = 0, MatchServer = 1, CombinedMatchmaker = 2 };

    static constexpr int DefaultPort = 7979;
    static constexpr float HeartbeatSeconds = 20;
    static constexpr int HeartbeatsPerReport = 90;
    static constexpr std::int32_t HeartbeatUserID = 59;
    // A venue fetch that brought nothing is tried again after these pauses, doubling up to the last.
    static constexpr float FirstVenueRetrySeconds = 2;
    static constexpr float MaxVenueRetrySeconds = 60;
    // "-udp-hosts N": the reliable-UDP transport's hosts (threads) on the port.
    static constexpr int MaxUdpHosts = 64;

    // Reads the command line ("-shard", "-matchmaker", "-port", "-hostname", "-runId", ...) and starts
    // the initialisation routine; `sceneStyle` is the style when the command line names none.
    FeltboxServer(IFeltboxServer& server, ServerStyle sceneStyle, const std::string& udpConnectionKey);
    ~FeltboxServer() override;

    ServerStyle serverStyle;
    IFeltboxServer& server;

    static FeltboxServer* Master() { return master; }
    static ServerAuthScope* Authenticator();
    static ServerCommandScope* Commands();
    static ServerMatchmakerScope* Matchmaker();
    static ServerDashboardScope* Dashboard();
    // Where every player is, and which match keeps a place for whom (null without a server).
    static PlayerStatusCache* StatusCache();
    static MatchCache* RejoinCache();

    static inline bool isMaintenanceMode = false;
    static inline std::int32_t listenPort = DefaultPort;
    static inline std::optional<ServerEndpoint> MatchmakerEndpoint;
    static inline HostAddress RemoteMatchmakerHostAddress;
    static inline std::string LocalHostname = "127.0.0.1";
    static inline std::int32_t LocalRunID = -1;
    static inline bool IsMatchmaker = false;
    static inline bool IsMatchServer = false;
    static inline bool isRedirectEnabled = false;
    static inline std::optional<HostAddress> redirectAddress;
    // The rejoin records of every match of this process (none until the matchmaker sets one).
    static inline IMatchCache* matchCache = nullptr;

    // Every player who enters the matchmaker from now on is sent there (each change is logged).
    static void RedirectTraffic(const std::string& hostName, std::int32_t port);
    static void StopRedirection();

    // Starts the replay of the saved backend requests; the number of files found.
    int RunFileToAPIProcess();

    // Whether the routine has reached its end (listening, or one of the background modes).
    bool IsInitialized() const { return initialized; }
    // The routine stopped on a setting it cannot use (an unknown "-cloudLogs" type); nothing listens.
    bool InitializationFailed() const { return initializationFailed; }
    int heartbeatSuccesses() const { return successes; }
    int heartbeatFailures() const { return failures; }

    // Closes every connection (the clients see the server go) and stops listening for good.
    void Shutdown();

private:
    EngineRoutine InitializeServer(std::shared_ptr<bool> alive);
    EngineRoutine RunHeartbeat(std::shared_ptr<bool> alive);
    EngineRoutine ReplayFiles(std::vector<std::string> files, std::shared_ptr<bool> alive);
    // Until the first venue collection arrives; meanwhile the matchmaker knows no venue.
    EngineRoutine RetryVenueFetch(std::shared_ptr<bool> alive);

    static inline FeltboxServer* master = nullptr;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::shared_ptr<ServerAuthScope> authenticator;
    std::shared_ptr<ServerCommandScope> commands;
    std::shared_ptr<PlayerStatusCache> playerStatuses = std::make_shared<PlayerStatusCache>(1000);
    std::shared_ptr<MatchCache> rejoinRecords = std::make_shared<MatchCache>();
    std::shared_ptr<ServerMatchmakerScope> matchmaker;
    std::shared_ptr<ServerDashboardScope> dashboard;
    bool initialized = false;
    bool initializationFailed = false;
    int successes = 0;
    int failures = 0;
};

}  // namespace oudiro
