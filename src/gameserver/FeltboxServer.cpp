/*
 * Starts and runs the game server: it picks a role from the command line, loads what it needs from
 * the backend, registers the message scopes and then listens on TCP and UDP. The constructor only
 * sets state and starts InitializeServer, which does the rest over several frames. Two
 * command-line modes leave that path early, to send heartbeats or to replay saved requests, and do
 * not listen. Routines share the alive flag with the server and test it after each wait, because
 * the server may be destroyed in between. Static accessors reach the current server's scopes
 * through master.
 */
#include "gameserver/FeltboxServer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "appservices/FeltboxLogger.h"
#include "cloud/CloudJson.h"
#include "cloud/CloudUrls.h"
#include "cloud/IHttpClient.h"
#include "cloud/SavedAPIRequests.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "gameserver/matchmaking/ServerVenueSource.h"
#include "messaging/tcp/TcpNetworkServer.h"
#include "messaging/udp/UdpNetworkServer.h"
#include "runtime/CommandLineParser.h"
#include "runtime/ExceptionLogger.h"
#include "runtime/Routine.h"

namespace oudiro {

namespace {
// The position in the table is the enumerator's value, so the order matters. "responses" and "2"
// both give the value 2, while "5" or an unknown word gives nullopt.
std::optional<APIRequestProvider::LogType> ParseLogType(const std::string& text) {
    static const char* names[] = {"None", "OutgoingRequests", "Responses", "FailedResponses", "All"};
    for (int i = 0; i < 5; ++i) {
        std::string name = names[i];
        // Sizes are compared first because std::equal reads as many characters of the name as the
        // text has.
        if (text.size() == name.size() &&
            std::equal(text.begin(), text.end(), name.begin(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return static_cast<APIRequestProvider::LogType>(i);
    }
    if (auto n = CommandLineParser::ParseInt32(text); n && *n >= 0 && *n <= 4)
        return static_cast<APIRequestProvider::LogType>(*n);
    return std::nullopt;
}
}  // namespace

FeltboxServer::FeltboxServer(IFeltboxServer& launcher, ServerStyle sceneStyle,
                             const std::string& udpConnectionKey)
    : CombinedNetworkServer<FeltboxPeer>(std::make_unique<TcpNetworkServer<FeltboxPeer>>(),
                                         std::make_unique<UdpNetworkServer<FeltboxPeer>>(udpConnectionKey)),
      serverStyle(sceneStyle),
      server(launcher) {
    if (Engine* engine = Engine::TryCurrent()) engine->SetTargetFrameRate(60);
    // The newest server becomes the one the static accessors use, and redirect and role state
    // start afresh with it.
    master = this;
    matchCache = rejoinRecords.get();
    isMaintenanceMode = false;
    isRedirectEnabled = false;
    redirectAddress.reset();
    MatchmakerEndpoint.reset();
    IsMatchmaker = false;
    IsMatchServer = false;

    // The command line overrides the style the launcher passed, and -shard wins when both switches
    // are given.
    if (CommandLineParser::ArgumentExists("-shard"))
        serverStyle = ServerStyle::MatchServer;
    else if (CommandLineParser::ArgumentExists("-matchmaker"))
        serverStyle = ServerStyle::Matchmaker;
    listenPort = CommandLineParser::TryGetArgument("-port", DefaultPort);
    LocalHostname = CommandLineParser::TryGetArgument("-hostname", std::string("127.0.0.1"));
    LocalRunID = CommandLineParser::TryGetArgument("-runId", -1);
    // The routine gets its own share of the flag, so it can still read it once the server is gone.
    Routine::GlobalStartRoutine(InitializeServer(alive));
}

FeltboxServer::~FeltboxServer() {
    *alive = false;
    // A newer server may have taken over as master; its pointers must then stay as they are.
    if (master == this) {
        master = nullptr;
        if (matchCache == rejoinRecords.get()) matchCache = nullptr;
    }
}

// This and the accessors below give null without a master. The scopes are also null until
// InitializeServer registers them, and a server that is only a match server never gets a
// matchmaker scope, so callers must check.
ServerAuthScope* FeltboxServer::Authenticator() {
    return master ? master->authenticator.get() : nullptr;
}
ServerCommandScope* FeltboxServer::Commands() {
    return master ? master->commands.get() : nullptr;
}
ServerMatchmakerScope* FeltboxServer::Matchmaker() {
    return master ? master->matchmaker.get() : nullptr;
}
ServerDashboardScope* FeltboxServer::Dashboard() {
    return master ? master->dashboard.get() : nullptr;
}
PlayerStatusCache* FeltboxServer::StatusCache() {
    return master ? master->playerStatuses.get() : nullptr;
}
MatchCache* FeltboxServer::RejoinCache() {
    return master ? master->rejoinRecords.get() : nullptr;
}

void FeltboxServer::RedirectTraffic(const std::string& hostName, std::int32_t port) {
    isRedirectEnabled = true;
    redirectAddress = HostAddress(hostName, port);
    // The host name came over the network: the line shows it bounded and printable.
    std::string shown;
    // Only the log text is altered; redirectAddress keeps the name as given. A name of 300
    // characters shows its first 255, then "...".
    for (char c : hostName.substr(0, 255)) shown += (c >= 0x20 && c < 0x7F) ? c : '?';
    if (hostName.size() > 255) shown += "...";
    EngineLog::Log(fmt::format("Redirect enabled: players entering the matchmaker go to {}:{}", shown, port));
}

void FeltboxServer::StopRedirection() {
    // Read before the flag is cleared, as the log line depends on it.
    const bool wasEnabled = isRedirectEnabled;
    isRedirectEnabled = false;
    redirectAddress.reset();
    EngineLog::Log(wasEnabled ? "Redirect disabled." : "Redirect disabled (it was off).");
}

// The order matters: logging is set up before the first fetch, scopes exist before peers can
// connect, and the role is settled before listening. Each way out sets either initialized or
// initializationFailed, except when the server was destroyed during a wait.
EngineRoutine FeltboxServer::InitializeServer(std::shared_ptr<bool> live) {
    ServerBackend& cloud = server.CloudService();
    APIRequestProvider& layer = cloud.provider;
    std::string cloudLogs = CommandLineParser::TryGetArgument("-cloudLogs", std::string());
    if (!cloudLogs.empty()) {
        auto type = ParseLogType(cloudLogs);
        if (!type) {
            EngineLog::Error("Unknown log type for -cloudLogs: the server does not start.");
            initializationFailed = true;
            co_return;
        }
        layer.logType = *type;
    }
    std::string version = server.GetSharedConfig().versionControl.LatestVersionString();
    FeltboxLogger::StartLogging(CloudUrls::AppName(layer.CurrentApp), version, LocalRunID);
    ExceptionLogger::TrackExceptions(version);
    layer.KeepConnectionsAlive = true;
    HttpClientSettings::maxConnectionsPerHost = 64;

    // This mode and the next count as initialized without registering scopes or opening a port.
    if (CommandLineParser::ArgumentExists("-heartbeat-only")) {
        Routine::GlobalStartRoutine(RunHeartbeat(live));
        initialized = true;
        co_return;
    }
    if (CommandLineParser::ArgumentExists("-ftapi-only")) {
        RunFileToAPIProcess();
        initialized = true;
        co_return;
    }

    // A failed fetch ends the wait too: players are let in, and told that no venue exists, while
    // the fetch is tried again.
    if (IServerVenueSource* venues = server.ServerVenues()) {
        venues->Fetch();
        while (venues->IsFetching()) {
            co_await WaitForNextFrame{};
            // Tested before anything else after a wait, since members may no longer be touched
            // once the flag is false.
            if (!*live) co_return;
        }
        if (!venues->Current()) Routine::GlobalStartRoutine(RetryVenueFetch(live));
    }

    // Registered before StartListening, so that no peer connects to a server that lacks these
    // scopes.
    authenticator =
        RegisterScope(std::make_shared<ServerAuthScope>(server),
                      ScopeIdentifier(static_cast<std::uint8_t>(FeltboxScopeIdentifier::Authentication)));
    commands = RegisterScope(std::make_shared<ServerCommandScope>(cloud),
                             ScopeIdentifier(static_cast<std::uint8_t>(FeltboxScopeIdentifier::Commands)));
    dashboard = RegisterScope(std::make_shared<ServerDashboardScope>(server),
                              ScopeIdentifier(static_cast<std::uint8_t>(FeltboxScopeIdentifier::Dashboard)));

    cloud.FetchGameServers();
    // GetServerEndpoint below looks through the fetched entries, so the fetch must have ended
    // first.
    while (cloud.IsFetchingGameServers()) {
        co_await WaitForNextFrame{};
        if (!*live) co_return;
    }
    // The version to look up is the shared configuration's latest unless -cloudversion names
    // another.
    std::string cloudVersion = CommandLineParser::TryGetArgument("-cloudversion", version);
    MatchmakerEndpoint = cloud.GetServerEndpoint(true, cloudVersion);
    if (serverStyle == ServerStyle::MatchServer) {
        // Without an entry the match server still starts, but has no matchmaker address to give.
        if (MatchmakerEndpoint)
            RemoteMatchmakerHostAddress =
                HostAddress(MatchmakerEndpoint->ipAddress, MatchmakerEndpoint->port);
        else
            EngineLog::Error(
                "No game-server entry for this application: players cannot be sent to a matchmaker.");
    } else {
        // The other styles host the matchmaker themselves, so the address is this machine and the
        // port about to be opened.
        RemoteMatchmakerHostAddress = HostAddress("127.0.0.1", listenPort);
    }
    // CombinedMatchmaker passes this test and the one below, so it takes both roles.
    if (serverStyle == ServerStyle::Matchmaker || serverStyle == ServerStyle::CombinedMatchmaker) {
        IsMatchmaker = true;
        matchmaker =
            RegisterScope(std::make_shared<ServerMatchmakerScope>(server, playerStatuses, rejoinRecords),
                          ScopeIdentifier(static_cast<std::uint8_t>(FeltboxScopeIdentifier::Matchmaker)));
    }
    if (serverStyle == ServerStyle::MatchServer || serverStyle == ServerStyle::CombinedMatchmaker)
        IsMatchServer = true;
    // No wait follows: the server goes on to listen whether or not the constants have arrived.
    cloud.FetchConstants();

    // One reliable-UDP host unless told: its thread serves about 3,000 players, and each more host is a
    // thread that polls on its own, which a small server has no use for.
    static_cast<UdpNetworkServer<FeltboxPeer>&>(UdpServer()).transportHosts =
        static_cast<size_t>(std::clamp(CommandLineParser::TryGetArgument("-udp-hosts", 1), 1, MaxUdpHosts));
    // Each transport is also checked by itself, so a server with only one of the two listening
    // counts as failed. The number of UDP hosts is set just before, already clamped: -udp-hosts 0
    // gives 1.
    if (!StartListening(listenPort) || !TcpServer().IsListening() || !UdpServer().IsListening()) {
        // A server nobody can reach ends as failed rather than running on as if it served.
        EngineLog::Error(
            fmt::format("The server could not listen on port {} with both transports.", listenPort));
        initializationFailed = true;
        co_return;
    }
    EngineLog::Log(fmt::format("Server listening on port {}", listenPort));
    initialized = true;
}

EngineRoutine FeltboxServer::RunHeartbeat(std::shared_ptr<bool> live) {
    int beat = 0;
    for (;;) {
        server.CloudService().GetProfile(HeartbeatUserID, [this, live](bool success) {
            // The answer may come after the server is gone, so the flag is tested before the
            // counters are touched.
            if (!*live) return;
            if (success) {
                ++successes;
            } else {
                ++failures;
                EngineLog::Log("[Heartbeat] failed to reach cloud server");
            }
        });
        // Only the beat count restarts; the totals run on from the start. The request just sent
        // may be missing from the report, as its answer can still be under way.
        if (++beat >= HeartbeatsPerReport) {
            beat = 0;
            EngineLog::Log(fmt::format("[Heartbeat] {0} successful, {1} failed", successes, failures));
        }
        co_await WaitForSeconds{HeartbeatSeconds};
        if (!*live) co_return;
    }
}

EngineRoutine FeltboxServer::RetryVenueFetch(std::shared_ptr<bool> live) {
    IServerVenueSource* venues = server.ServerVenues();
    float pause = FirstVenueRetrySeconds;
    // The fetch made at startup is attempt 1, so a success after one pause is logged as attempt 2.
    int attempts = 1;
    while (venues && !venues->Current()) {
        EngineLog::Warning(fmt::format(
            "The venues could not be fetched (attempt {0}); matchmaking answers that no venue exists. "
            "Trying again in {1} s.",
            attempts, pause));
        co_await WaitForSeconds{pause};
        if (!*live) co_return;
        // The pause doubles up to the cap: with a first pause of 5 s and a cap of 60 s it would
        // run 5, 10, 20, 40, 60, 60.
        pause = std::min(pause * 2, MaxVenueRetrySeconds);
        ++attempts;
        venues->Fetch();
        while (venues->IsFetching()) {
            co_await WaitForNextFrame{};
            if (!*live) co_return;
        }
    }
    EngineLog::Log(fmt::format("The venues were fetched at attempt {0}.", attempts));
}

// Returns how many files were found, not how many were posted: the posting goes on in a routine
// after this returns.
int FeltboxServer::RunFileToAPIProcess() {
    namespace fs = std::filesystem;
    fs::path folder = BaseAPIRequest::GetSavedAPIRequestsDirectory(true);
    BaseAPIRequest::GetFailedAPIRequestsDirectory(true);
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty walk instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".api")
            files.push_back(entry.path().string());
    // Directory order is unspecified; sorting makes the files go out in name order.
    std::sort(files.begin(), files.end());
    // Counted before the list is moved into the routine.
    int found = static_cast<int>(files.size());
    Routine::GlobalStartRoutine(ReplayFiles(std::move(files), alive));
    return found;
}

// Starts one request per frame and does not wait for its answer. The list is taken by value
// because the routine outlives the call that started it. Skipped files stay where they are.
EngineRoutine FeltboxServer::ReplayFiles(std::vector<std::string> files, std::shared_ptr<bool> live) {
    namespace fs = std::filesystem;
    for (const std::string& path : files) {
        std::string name = fs::path(path).filename().string();
        if (name.empty()) {
            EngineLog::Log(fmt::format("Skipping file '{0}' because its name could not be read.", path));
            continue;
        }
        if (name.find('|') == std::string::npos) {
            EngineLog::Log(
                fmt::format("Skipping file '{0}' because its name is not in a parseable format.", path));
            continue;
        }
        // Only a relative "api/..." path decoded from the name is ever posted to.
        auto target = SavedAPIRequests::DecodeFileName(name);
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto body = BoundedJson::TryParse<nlohmann::json>(text.str(), CloudJsonUtility::MaxDepth);
        // Only a JSON object is posted; an array or a bare number is skipped, just like a name
        // that does not decode.
        if (!target || !body.is_object()) {
            EngineLog::Log(
                fmt::format("Skipping file '{0}' because its name is not in a parseable format.", path));
            continue;
        }
        auto request = server.CloudService().provider.Post(target->path, server.CloudService().AdminToken());
        if (!target->query.empty()) request->AddPostfix(target->query);
        request->SetObjectPayload(body);
        // Captures copies and no server pointer, so it can run after this routine and the server
        // are gone. Success deletes the file and failure moves it to the failed folder, so in
        // either case a later run does not post it again. The error codes keep the file calls from
        // throwing here.
        request->ContinueWithUntyped([path, name](const APIResponse& response) {
            std::error_code error;
            if (response.isSuccess) {
                fs::remove(path, error);
                EngineLog::Log("Successfully posted API from file " + name);
            } else {
                EngineLog::Log("Failed to post API from file " + name);
                fs::path failed = fs::path(BaseAPIRequest::GetFailedAPIRequestsDirectory(true)) / name;
                fs::rename(path, failed, error);
            }
        });
        co_await WaitForNextFrame{};
        if (!*live) co_return;
    }
}

// Requests are cancelled after the peers are disconnected, so any that a disconnect starts are
// covered too. The alive flag is left alone: running routines end only once the destructor clears
// it.
void FeltboxServer::Shutdown() {
    for (const PeerPtr& peer : Peers())
        if (peer && !peer->IsDestroyed()) peer->ForceDisconnect(true);
    server.CloudService().provider.CancelRequests(true, true);
}

}  // namespace oudiro
