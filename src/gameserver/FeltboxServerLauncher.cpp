/*
 * Brings the game server up and keeps it supplied with backend data. Start loads the configuration
 * assets, points the cloud root at an endpoint, builds the backend and venue source, and only then
 * creates the server, which calls back into the launcher for all of them. Two self-renewing timers
 * then run: one refreshes the backend constants, the other the matchmaker settings. Their
 * callbacks hold a shared alive flag, cleared on destruction, so a late one does nothing. Matches
 * are owned through the server's scope registry; the launcher keeps weak references so that it can
 * end them at a stop.
 */
#include "gameserver/FeltboxServerLauncher.h"

#include <cstdlib>
#include <utility>

#include <nlohmann/json.hpp>

#include "cloud/CloudJson.h"
#include "cloud/CloudUrls.h"
#include "cloud/CurlHttpClient.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/assets/AssetCache.h"
#include "gameserver/ServerDefines.h"
#include "gameserver/ServerSecrets.h"
#include "gameserver/matchmaking/CloudVenueSource.h"
#include "runtime/CommandLineParser.h"
#include "runtime/Routine.h"

namespace oudiro {

namespace {
// Null covers both a path that did not load and a root without a T component; the message is the
// same for both. The caller does not own the result.
template <class T>
T* LoadAsset(Engine& engine, const char* path, std::string* error) {
    EngineObject* root = engine.Templates().Load(path);
    T* asset = root ? root->GetComponent<T>() : nullptr;
    if (!asset && error) *error = std::string("cannot read the configuration asset ") + path;
    return asset;
}

bool IsLoopbackHttp(const std::string& url) {
    return url.rfind("http://127.0.0.1:", 0) == 0 || url.rfind("http://localhost:", 0) == 0;
}
}  // namespace

void FeltboxMatchmakerService::Initialize(FeltboxServer& owner, ServerBackend& backend) {
    server = &owner;
    AssetCache::InitializeIfNull();
    if (matchmakerConfig) AssetCache::Global()->AddAsset(*matchmakerConfig);
    // The asset is already in the global cache here, so with dynamic settings off the matchmaker
    // still has its configured values.
    if (!matchmakerConfig || !matchmakerConfig->useDynamicSettings) return;
    Fetch(backend);
    // Too short an interval stops the refresh, not the fetch above: with 5, the settings are
    // fetched once and no timer is set.
    if (refreshDynamicSettingsEverySeconds < 10) {
        refreshDynamicSettingsEverySeconds = 0;
        return;
    }
    ScheduleRefresh(backend);
}

// Each delay fires once and arms the next. The flag is captured by shared pointer so that it can
// still be read after this service is gone; it must be tested before any member is touched.
void FeltboxMatchmakerService::ScheduleRefresh(ServerBackend& backend) {
    auto live = alive;
    ServerBackend* b = &backend;
    Routine::GlobalDelay(static_cast<float>(refreshDynamicSettingsEverySeconds), [this, live, b] {
        if (!*live) return;
        Fetch(*b);
        ScheduleRefresh(*b);
    });
}

void FeltboxMatchmakerService::Fetch(ServerBackend& backend) {
    auto live = alive;
    auto request =
        backend.provider.Get(CloudUrls::ServerConstants(backend.provider.CurrentApp), backend.AdminToken());
    // A failed response leaves the current settings in force until a later fetch succeeds.
    request->ContinueWith([this, live](const APIResponse& response) {
        if (*live && response.isSuccess) OnServerConstantsUpdated(response.ResponseText);
    });
}

void FeltboxMatchmakerService::OnServerConstantsUpdated(const std::string& constantsText) {
    if (!matchmakerConfig) return;
    auto body = BoundedJson::TryParse<nlohmann::json>(constantsText, CloudJsonUtility::MaxDepth);
    // A body that is not an object, or lacks an object under the key below, is ignored without a
    // log line and changes nothing.
    if (!body.is_object()) return;
    auto it = body.find("MATCHMAKER_SETTINGS");
    if (it == body.end() || !it->is_object()) return;
    try {
        matchmakerConfig->settings = it->get<MatchmakerSettings>();
        // A response may come before there is a matchmaker; the settings then wait in the
        // configuration, where GlobalMatchmakerSettings reads them.
        if (auto* scope = FeltboxServer::Matchmaker(); scope && scope->matchmaker)
            scope->matchmaker->ReloadMatchmakerSettings();
    } catch (const std::exception& e) {
        EngineLog::Error("Failed to update MatchmakerSettings.");
        EngineLog::Exception(e);
        // Settings that fail to convert fall back to the built-in defaults, not to the values in
        // force before.
        matchmakerConfig->settings = MatchmakerSettings{};
    }
}

FeltboxServerLauncher::FeltboxServerLauncher(std::string token, std::shared_ptr<IHttpClient> httpClient)
    : adminUserToken(std::move(token)),
      cloud(
          std::make_unique<TrixCloudService>(httpClient ? std::move(httpClient) : CurlHttpClient::Shared())) {
    cloud->apiOwner = APIOwner::Server;
    cloud->CurrentApp = CloudUrls::App::Trix;
}

// The flag goes first, so timers still queued in the engine find it false and leave the launcher
// alone.
FeltboxServerLauncher::~FeltboxServerLauncher() {
    *alive = false;
    if (cloud) cloud->CancelRequests(true, true);
    // The server reaches the venue source and the backend through this launcher, and CloudService
    // dereferences the backend, so it must be destroyed before both.
    server.reset();
    // It is bound to the root's venue service.
    venueSource.reset();
    backend.reset();
    if (cloud) cloud->OnDisableService();
}

bool FeltboxServerLauncher::Start(std::string* error) {
    // A repeated call after a successful start changes nothing and reports success.
    if (server) return true;
    if (!ServerSecrets::IsUsableToken(adminUserToken)) {
        if (error) *error = "the administrators' token is empty or the placeholder";
        return false;
    }
    Engine& engine = Engine::Current();
    // Must precede the loads, which look these types up as components.
    RegisterServerConfigTypes();
    serverConfig = LoadAsset<ServerConfig>(engine, ServerConfigAsset, error);
    if (!serverConfig) return false;
    sharedConfig = serverConfig->sharedConfig.Get();
    if (!sharedConfig) {
        if (error) *error = "the server configuration names no shared configuration";
        return false;
    }
    matchmakerService.matchmakerConfig = LoadAsset<MatchmakerConfig>(engine, MatchmakerConfigAsset, error);
    if (!matchmakerService.matchmakerConfig) return false;

    // 1. The endpoint; a backend URL from the environment replaces its address.
    // The root's services are made here and set its endpoint, so the override comes after.
    cloud->DefaultEndpoint(CommandLineParser::ArgumentExists("-staging") ? APIEndpoint::Staging
                                                                         : APIEndpoint::Production);
    cloud->OnEnableService();
    if (!cloud->AccountService() || !cloud->Extras()) {
        if (error) *error = "the cloud service could not start its services";
        return false;
    }
    // An unset or empty variable keeps the endpoint chosen above.
    if (const char* url = std::getenv(BackendUrlVariable); url && *url) {
        cloud->CurrentAPIServerUrl = url;
        if (!cloud->CurrentAPIServerUrl.ends_with("/")) cloud->CurrentAPIServerUrl += "/";
        // Plain HTTP is allowed only to a stand-in on this machine.
        cloud->ForceHttps = !IsLoopbackHttp(cloud->CurrentAPIServerUrl);
    }
    // 2. The configuration assets in the global cache.
    AssetCache::InitializeIfNull();
    AssetCache::Global()->AddAsset(*serverConfig);
    AssetCache::Global()->AddAsset(*sharedConfig);
    // 3.-5. Two retries; the administrators' account is the current one (nothing is sent).
    cloud->NumberOfRetries = 2;
    cloud->AccountService()->AuthenticateLocally(adminUserToken);
    backend = std::make_unique<ServerBackend>(*cloud, adminUserToken);
    // 6. The periodic refresh of the backend constants.
    auto live = alive;
    // The first refresh comes one full interval after the start, not at once.
    Routine::GlobalDelay(serverConfig->updateCloudObjectsEverySeconds, [this, live] {
        if (*live) FetchConstantsAndUpdate();
    });
    // Without a venue service the source stays null, and ServerVenues reports none.
    if (IVenueService* venues = cloud->Venues()) venueSource = std::make_unique<CloudVenueSource>(*venues);
    // 7. Static access for server code.
    ServerDefines::Initialize(*backend);
    // 8.-9. The server, then the matchmaker service.
    server =
        std::make_unique<FeltboxServer>(*this, matchmakerService.serverStyle, serverConfig->udpConnectionKey);
    matchmakerService.Initialize(*server, *backend);
    return true;
}

std::shared_ptr<IServerMatchScope> FeltboxServerLauncher::RegisterNewMatchScope() {
    if (!server || !matchScopeFactory) return nullptr;
    std::shared_ptr<IServerMatchScope> match = matchScopeFactory(*this);
    if (!match) return nullptr;
    // The registry keeps the match alive through its scope.
    server->RegisterScope(std::shared_ptr<IServerScopeOf<FeltboxPeer>>(match, &match->Scope()),
                          ScopeIdentifier(static_cast<std::uint8_t>(FeltboxScopeIdentifier::Match)));
    // Ended matches are dropped whenever a new one is added, which keeps the list from growing
    // with every match played.
    std::erase_if(matches, [](const auto& m) { return m.expired(); });
    matches.push_back(match);
    return match;
}

void FeltboxServerLauncher::UnregisterMatchScope(IServerMatchScope& match) {
    // unique_ptr::reset clears the pointer before deleting, so a match that unregisters while the
    // server is being destroyed finds null here and does nothing.
    if (server) server->UnregisterScope(match.Scope());
}

MatchmakerSettings FeltboxServerLauncher::GlobalMatchmakerSettings() {
    return matchmakerService.matchmakerConfig ? matchmakerService.matchmakerConfig->settings
                                              : MatchmakerSettings{};
}

void FeltboxServerLauncher::FindProfile(std::int32_t userID,
                                        std::function<void(std::shared_ptr<Profile>)> onFinish) {
    // The callback still runs, with null, so the caller is not left waiting.
    if (!cloud || !cloud->AccountService()) return onFinish(nullptr);
    cloud->AccountService()->FindProfile(userID, std::move(onFinish));
}

// Re-arms itself after each run, reading the interval anew.
void FeltboxServerLauncher::FetchConstantsAndUpdate() {
    backend->FetchConstantsThenCheckForUpdates();
    auto live = alive;
    Routine::GlobalDelay(serverConfig->updateCloudObjectsEverySeconds, [this, live] {
        if (*live) FetchConstantsAndUpdate();
    });
}

int FeltboxServerLauncher::EndAllMatches(const std::string& reason) {
    // Held while they end: a match's destruction unregisters it.
    std::vector<std::shared_ptr<IServerMatchScope>> held;
    // Emptying the list first means that a match ending cannot disturb this loop, and that a
    // second call does not end the same matches again. With three entries of which one has
    // expired, two are ended and 2 is returned.
    for (const auto& m : std::exchange(matches, {}))
        if (auto match = m.lock()) held.push_back(std::move(match));
    for (const auto& match : held) match->EndMatchNow(reason);
    return static_cast<int>(held.size());
}

bool FeltboxServerLauncher::HasBackendWork() const {
    return cloud && (cloud->PendingRequests() > 0 || cloud->OutgoingRequests() > 0);
}

// Cancelling drops results not yet sent, so a caller that wants them delivered ends the matches
// and waits for HasBackendWork to turn false before this. The server object remains, so Start will
// not build another.
void FeltboxServerLauncher::Shutdown() {
    if (server) server->Shutdown();
    if (cloud) cloud->CancelRequests(true, true);
}

}  // namespace oudiro
