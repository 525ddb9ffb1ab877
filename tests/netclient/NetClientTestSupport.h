/*
 * Sets up the client side of the network tests on top of the server fixture. NetClientFixture
 * installs a scripted settings service, and its helpers create a client, log it in and connect it
 * as separate steps. Each client listens to its own network service and turns events into
 * counters, which tests compare after running frames. NetClientFixture's set-up does not start the
 * server, so a test can still adjust the launcher hook or pass arguments before calling
 * StartServer.
 */
#pragma once

// Headless game clients of ours against the real game server and the stand-in backend: each player
// has its own cloud service root (signed in with a password over loopback) and network service.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../gameserver/ServerTestSupport.h"
#include "../support/TestTransportKeys.h"
#include "PlainMatchScope.h"
#include "appservices/BuiltInRemoteConfigService.h"
#include "appservices/IRemoteConfigService.h"
#include "appservices/PlatformServicesInitializer.h"
#include "appservices/Preferences.h"
#include "cloud/CloudUrls.h"
#include "cloud/ServiceRegistry.h"
#include "cloud/account/TrixCloudService.h"
#include "netclient/FeltboxNetworkService.h"
#include "trixeconomy/TrixEconomyPlugin.h"
#include "trixeconomy/TrixVenue.h"

namespace oudiro::clienttest {

using namespace servertest;

// Remote settings whose values a test writes.
class ScriptedRemoteConfig : public IRemoteConfigService {
public:
    // Read afresh on every GetValue call, so a test can change a setting mid-run without another
    // fetch.
    std::map<std::string, nlohmann::json> values;

    std::shared_ptr<Task<bool>> InitializeAsync(const std::string&) override {
        // The task is finished before it is returned, so a caller waiting on it needs no frames to
        // pass.
        auto t = Task<bool>::Create();
        t->FinishWithSuccess(true);
        return t;
    }
    bool IsSignedIn() const override { return true; }
    std::shared_ptr<Task<bool>> SignInAnonymouslyAsync() override { return InitializeAsync(""); }
    void SetCustomUserId(const std::string&) override {}
    std::shared_ptr<Task<ConfigRequestStatus>> FetchConfigsAsync(const UserAttributes&,
                                                                 const AppAttributes&) override {
        auto t = Task<ConfigRequestStatus>::Create();
        t->FinishWithSuccess(ConfigRequestStatus::Success);
        return t;
    }
    std::optional<nlohmann::json> GetValue(const std::string& key) const override {
        auto it = values.find(key);
        // A key the test never wrote gives no value at all, which differs from a stored JSON null.
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    Event<ConfigRequestStatus>& FetchCompleted() override { return fetchCompleted; }

private:
    Event<ConfigRequestStatus> fetchCompleted;
};

using TestNetworkService = TypedFeltboxNetworkService<PlainMatchScope>;

// One player's application: its cloud root and its network service with what the tests count.
struct HeadlessClient {
    explicit HeadlessClient(const std::string& backendUrl) {
        cloud = std::make_shared<TrixCloudService>(std::make_shared<CurlHttpClient>());
        cloud->OnEnableService();
        cloud->CurrentAPIServerUrl = backendUrl;
        cloud->ForceHttps = false;
        cloud->CurrentApp = CloudUrls::App::Trix;
        net = std::make_shared<TestNetworkService>();
        net->UdpConnectionKey = UdpKey;
        net->InitializeAsService(cloud);
        // These handlers capture this, so a client must keep its address for as long as it is
        // subscribed.
        subs.emplace_back(net->OnConnected.Add([this] { ++connects; }));
        subs.emplace_back(net->OnStateChanged.Add([this](NetworkState s) {
            if (s == NetworkState::Connecting) ++connectAttempts;
        }));
        subs.emplace_back(net->OnDisconnected.Add([this](std::uint8_t r) { reasons.push_back(r); }));
        subs.emplace_back(net->MatchmakerScope()->OnEnterScopeEvent.Add([this] { ++matchmakerEntries; }));
    }
    ~HeadlessClient() {
        // Dispose runs before the members are destroyed, so the handlers are removed first;
        // otherwise events raised during disposal would still change the counters.
        subs.clear();
        net->Dispose();
    }

    std::shared_ptr<TrixCloudService> cloud;
    std::shared_ptr<TestNetworkService> net;
    int connects = 0;
    // Counts entries into the Connecting state, successful or not: a connect followed by one
    // reconnect gives 2.
    int connectAttempts = 0;
    int matchmakerEntries = 0;
    // One entry per disconnect, oldest first; a test that loops over several drops clears it
    // between rounds.
    std::vector<std::uint8_t> reasons;
    std::vector<ScopedSubscription> subs;
};

class NetClientFixture : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        Preferences::ResetStaticState("netclient-test");
        remote = std::make_shared<ScriptedRemoteConfig>();
        PlatformServicesInitializer::SetServices(remote);
        // The server's matchmaker reads the stand-in's Trix venues, as the server program does.
        configureLauncher = [](FeltboxServerLauncher& l) {
            l.Cloud().AddPlugin(std::make_shared<TrixEconomyPlugin>());
        };
    }
    void TearDown() override {
        // Clients go first, because their destructors dispose network services while the registry
        // and settings are still in place.
        clients.clear();
        ServiceRegistry::Reset();
        PlatformServicesInitializer::SetServices(std::make_shared<BuiltInRemoteConfigService>());
        Preferences::ResetStaticState();
    }

    // A new player of the backend, signed in on a client of its own.
    HeadlessClient& SignedInClient(const std::string& name) {
        Player p = NewPlayer(name);
        players[name] = p;
        // Held by pointer, so the returned reference survives later additions to the vector.
        clients.push_back(std::make_unique<HeadlessClient>(backend->BaseUrl()));
        HeadlessClient& c = *clients.back();
        LogIn(c, name);
        return c;
    }
    // A failed assertion leaves only this function: SignedInClient still returns its client, and
    // the test carries on.
    void LogIn(HeadlessClient& c, const std::string& name) {
        auto task = c.cloud->AccountService()->LogIn(name, "secret-pass-1", false, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return task->isFinished; }));
        ASSERT_TRUE(task->isSuccessful) << name;
    }
    // Only starts the connection; the caller must run frames until the scope it needs is active.
    // An empty version means the current one, while "0.1" is sent as given.
    void Connect(HeadlessClient& c, std::string version = {}) {
        c.net->ConnectToMatchmaker(c.cloud->AccountService()->currentAccount(),
                                   HostAddress("127.0.0.1", port), version.empty() ? Version() : version);
    }
    // The server's peer of a user in the matchmaker scope.
    std::shared_ptr<FeltboxPeer> MatchmakerPeerOf(std::int32_t userID) {
        for (const auto& p : FeltboxServer::Matchmaker()->Peers())
            if (p->profile && p->profile->userID() == userID) return p;
        return nullptr;
    }

    std::shared_ptr<ScriptedRemoteConfig> remote;
    // Keyed by player name. Indexing with an unknown name inserts a default Player instead of
    // failing.
    std::map<std::string, Player> players;
    std::vector<std::unique_ptr<HeadlessClient>> clients;
};

}  // namespace oudiro::clienttest
