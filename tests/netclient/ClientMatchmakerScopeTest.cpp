/*
 * Checks the client side of matchmaking from both directions, with a scripted server scope on the
 * far end of an in-memory connection and a local HTTP backend for account, venues and friends.
 * Calls made on the client scope end up as lines in the matchmaker's request list, while signals
 * sent with ToClient() come back as lines in the fixture's event list. Messages move as the engine
 * is stepped, so a test sends, steps frames, then compares the lines. SetUp signs in and builds
 * both ends without connecting them; a test calls ConnectAndEnter() before it uses ToClient().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../localbackend/BackendTestClient.h"
#include "../support/RealTimeFrames.h"
#include "PlainMatchScope.h"
#include "appservices/Preferences.h"
#include "cloud/CloudUrls.h"
#include "cloud/CurlHttpClient.h"
#include "cloud/ServiceRegistry.h"
#include "cloud/account/TrixCloudService.h"
#include "cloud/economy/EconomyAccountAdapter.h"
#include "cloud/economy/VenueService.h"
#include "cloud/social/FriendService.h"
#include "cloud/social/ISocialAccount.h"
#include "engine/HeadlessSession.h"
#include "localbackend/LocalBackend.h"
#include "messaging/memory/MemoryClientAdapter.h"
#include "messaging/memory/MemoryNetworkServer.h"
#include "netclient/FeltboxNetworkService.h"
#include "trixeconomy/TrixVenue.h"

namespace oudiro::clienttest {
namespace {

using Lines = std::vector<std::string>;
using localbackend::test::Call;
using localbackend::test::Json;

constexpr const char* AdminToken = "matchmaker-scope-test-administrators-token";

// The server's half, scripted by the test: it records what the client asks.
class ScriptedMatchmaker : public ServerMatchmakerScope_Abstract {
public:
    // Holds the calls in order of arrival and is not cleared during a test, so an expectation
    // lists everything received since SetUp.
    Lines requests;

protected:
    void RejoinMatch() override { requests.push_back("RejoinMatch"); }
    void AbandonMatch() override { requests.push_back("AbandonMatch"); }
    // The one override that records its argument, so a test can tell which venue was asked for;
    // the others leave only their name.
    void StartMatchmaking(std::int32_t venueID) override {
        requests.push_back("StartMatchmaking " + std::to_string(venueID));
    }
    void StopMatchmaking() override { requests.push_back("StopMatchmaking"); }
    void GetOnlinePlayerCount() override { requests.push_back("GetOnlinePlayerCount"); }
    void GetPlayerStatuses(std::vector<std::int32_t>) override { requests.push_back("GetPlayerStatuses"); }
    void InvitePlayer(std::int32_t, std::int32_t, TeamPreference) override {
        requests.push_back("InvitePlayer");
    }
    void UninvitePlayer(std::int32_t) override { requests.push_back("UninvitePlayer"); }
    void AcceptMatchInvite(std::int32_t, TeamPreference) override { requests.push_back("AcceptMatchInvite"); }
    void RejectMatchInvite(std::int32_t) override { requests.push_back("RejectMatchInvite"); }
    void OnLeaveMatchGroup() override { requests.push_back("OnLeaveMatchGroup"); }
    void PlayerProfileChanged() override { requests.push_back("PlayerProfileChanged"); }
    void NotifyFeltboxEvent(FeltboxEvent, std::int32_t) override { requests.push_back("NotifyFeltboxEvent"); }
};

// The venues and the friend list of the signed-in player, over the game's root.
class SocialAccountOf : public ISocialAccount {
public:
    // Keeps a reference only, so the account service must outlive this adapter.
    explicit SocialAccountOf(IAccountService& a) : account(a) {}
    bool IsLoggedIn() const override { return account.isLoggedIn(); }
    std::string Token() const override { return account.AuthToken(); }
    // The pointer is borrowed: ownership stays with the account side, and the caller must not
    // delete it.
    const Account* CurrentAccount() const override { return account.currentAccount().get(); }
    const Profile* CurrentProfile() const override { return account.currentProfile().get(); }
    void RefreshProfile() override { account.RefreshProfile(); }

private:
    IAccountService& account;
};
class VenuesAndFriends : public ICloudServicePlugin {
public:
    // Both adapters have to exist before the services, because each service constructor is given a
    // dereferenced adapter.
    void InitializeServices(TrixCloudService& root, CloudServiceSlots& slots) override {
        economyAccount = std::make_unique<EconomyAccountAdapter>(*root.AccountService());
        socialAccount = std::make_unique<SocialAccountOf>(*root.AccountService());
        slots.venues =
            std::make_shared<VenueService<TrixVenue>>(root.requestProvider(), *economyAccount, false);
        slots.friends = std::make_shared<FriendService>(root.requestProvider(), *socialAccount);
    }
    // The adapters belong to the plugin, while the services built over them are handed to the
    // slots.
    std::unique_ptr<EconomyAccountAdapter> economyAccount;
    std::unique_ptr<SocialAccountOf> socialAccount;
};

// A signed-in client whose network service reaches a scripted matchmaker over the in-memory
// transport; the matchmaker is the server's default scope, so connecting enters it.
class ClientMatchmakerScopeTest : public ::testing::Test {
protected:
    // Shared by the server's StartListening and the client's HostAddress, so both ends name the
    // same port.
    static constexpr int Port = 7001;

    // The order matters: the backend must run before its BaseUrl can be used, the account must be
    // created before the login, and the scope pointer must be set before Follow() subscribes to
    // it.
    void SetUp() override {
        Preferences::ResetStaticState("matchmaker-scope-test");
        localbackend::BackendOptions options;
        options.fixturesDir = std::string(OUDIRO_TEST_DIR) + "/../../data/backend";
        options.adminToken = AdminToken;
        backend = std::make_unique<localbackend::LocalBackend>(options);
        std::string error;
        ASSERT_TRUE(backend->Start(&error)) << error;

        cloud = std::make_shared<TrixCloudService>(std::make_shared<CurlHttpClient>());
        cloud->AddPlugin(std::make_shared<VenuesAndFriends>());
        cloud->OnEnableService();
        cloud->CurrentAPIServerUrl = backend->BaseUrl();
        cloud->ForceHttps = false;
        cloud->CurrentApp = CloudUrls::App::Trix;
        Call("POST", backend->BaseUrl() + "api/account/user/.json", "",
             Json{{"username", "mira"}, {"password", "secret-pass-1"}, {"email", "mira@example.org"}}.dump());
        auto login = cloud->AccountService()->LogIn("mira", "secret-pass-1", false, nullptr);
        // The login finishes while the engine is pumped. With no callback passed, polling
        // isFinished is how the end is noticed, and isSuccessful is read only after that.
        ASSERT_TRUE(Until([&] { return login->isFinished; }));
        ASSERT_TRUE(login->isSuccessful);

        server = std::make_unique<MemoryNetworkServer<FeltboxPeer>>(network);
        matchmaker = server->RegisterScope<ScriptedMatchmaker>(1);
        ASSERT_TRUE(server->StartListening(Port));
        net = std::make_shared<TypedFeltboxNetworkService<PlainMatchScope>>();
        net->SetAdapter(std::make_unique<MemoryClientAdapter>(network));
        net->InitializeAsService(cloud);
        scope = net->MatchmakerScope();
        // Subscribing before any connection means the first entry is recorded too, so tests that
        // don't care about "enter" call Take() right after ConnectAndEnter().
        Follow();
    }
    void TearDown() override {
        // The handlers capture the fixture and write to its event list, so they are dropped before
        // the service is disposed.
        subs.clear();
        net->Dispose();
        // The registry and the preferences are static state that would otherwise carry over into
        // the next test in the same process.
        ServiceRegistry::Reset();
        Preferences::ResetStaticState();
    }

    // Pumps the engine until the condition holds and returns false if the limit runs out first. It
    // suits waits with no fixed number of frames, such as an answer from the HTTP backend;
    // Frames() serves for in-memory messages.
    bool Until(const std::function<bool()>& done) {
        return testsupport::PumpUntil(session.engine, done, 3000);
    }
    void Frames(int n = 5) { session.engine.StepFrames(n); }
    // Returns void because ASSERT_TRUE can only be used in a void function.
    void ConnectAndEnter() {
        net->ConnectToMatchmaker(cloud->AccountService()->currentAccount(), HostAddress("localhost", Port),
                                 "1.0");
        ASSERT_TRUE(Until([&] { return scope->IsActive(); }));
    }
    // A test has a single client, so the first peer is the right one. There must be a connected
    // peer by then.
    ServerMatchmakerScope_Abstract::ISender& ToClient() {
        return matchmaker->SendToPeer(server->Peers().at(0));
    }
    // Hands over the lines and leaves the list empty, so each comparison covers just what arrived
    // since the previous Take().
    Lines Take() { return std::exchange(events, {}); }

    // Every event as a line, with the state the handler sees.
    void Follow() {
        auto& s = *scope;
        // The object returned by Add is kept in subs, which holds the subscription for as long as
        // the test needs it.
        subs.emplace_back(s.OnEnterScopeEvent.Add([this] { events.push_back("enter"); }));
        subs.emplace_back(s.OnMatchmakingRequestSent.Add([this] { events.push_back("request sent"); }));
        // Reads the flag inside the handler, not after it: "result 0 matchmaking" shows that the
        // flag was already set when the event was raised.
        subs.emplace_back(s.OnMatchmakingResultReceived.Add([this](MatchmakingResult r) {
            events.push_back("result " + std::to_string(static_cast<int>(r)) +
                             (scope->isMatchmaking ? " matchmaking" : " idle"));
        }));
        subs.emplace_back(
            s.OnMatchFound.Add([this](const std::string& code) { events.push_back("found " + code); }));
        subs.emplace_back(
            s.OnMatchInviteReceived.Add([this](const std::string& name, std::int32_t id, std::int32_t avatar,
                                               std::int32_t exp, std::int32_t venue, TeamPreference team) {
                events.push_back("invite " + name + " " + std::to_string(id) + " " + std::to_string(avatar) +
                                 " " + std::to_string(exp) + " " + std::to_string(venue) + " " +
                                 std::to_string(static_cast<int>(team)));
            }));
        subs.emplace_back(s.OnMatchInviteResultReceived.Add([this](std::int32_t id, InviteResult r) {
            events.push_back("invite result " + std::to_string(id) + " " +
                             std::to_string(static_cast<int>(r)));
        }));
        subs.emplace_back(s.OnMatchInviteDeclinedReceived.Add(
            [this](const std::string& who) { events.push_back("declined " + who); }));
        subs.emplace_back(s.OnPlayerJoinedGroup.Add([this](const FeltboxUser& u, TeamPreference t) {
            events.push_back("joined " + u.userName() + " " + std::to_string(static_cast<int>(t)));
        }));
        subs.emplace_back(s.OnPlayerLeftGroup.Add(
            [this](const FeltboxUser& u) { events.push_back("left " + u.userName()); }));
        // Writes the size of the argument, then that of the scope's own field. Equal numbers, as
        // in "counts 3 3", show that the field is filled before the event.
        subs.emplace_back(s.OnOnlinePlayerCountReceived.Add([this](const std::vector<std::int32_t>& c) {
            events.push_back("counts " + std::to_string(c.size()) + " " +
                             std::to_string(scope->OnlinePlayerCounts.size()));
        }));
        // Looks up player 5 in the argument and in the scope's stored copy. The id must match the
        // one a test overrides.
        subs.emplace_back(s.OnPlayerStatusesReceived.Add([this](const PlayerStatusCollection& c) {
            events.push_back(
                "statuses " + std::to_string(static_cast<int>(c.GetPlayerStatus(5))) + " " +
                std::to_string(static_cast<int>(scope->lastPlayerStatusesReceived().GetPlayerStatus(5))));
        }));
        subs.emplace_back(
            s.OnOutOfGameRewardsReceived.Add([this](std::int32_t c, std::int32_t x, std::int32_t r) {
                events.push_back("rewards " + std::to_string(c) + " " + std::to_string(x) + " " +
                                 std::to_string(r));
            }));
        subs.emplace_back(s.OnFeltboxEventReceived.Add(
            [this](FeltboxEvent ev) { events.push_back("event " + std::to_string(static_cast<int>(ev))); }));
        // The venue pointer is null when the offered id has no venue, which gives the line "rejoin
        // null".
        subs.emplace_back(s.OnMatchRejoinAvailable.Add([this](const IVenue* v) {
            events.push_back("rejoin " + (v ? std::to_string(v->id()) : std::string("null")));
        }));
        subs.emplace_back(s.OnMatchRejoinFailed.Add([this] { events.push_back("rejoin failed"); }));
        subs.emplace_back(s.OnMaintenanceModeEntered.Add([this] { events.push_back("maintenance"); }));
    }

    // Members are destroyed in reverse order, so the engine session, declared first, outlives
    // everything that runs on it.
    HeadlessSession session{0.01};
    std::unique_ptr<localbackend::LocalBackend> backend;
    std::shared_ptr<TrixCloudService> cloud;
    // Declared ahead of the server and the client service because both are built over it and must
    // be gone before it is.
    MemoryNetwork network;
    std::unique_ptr<MemoryNetworkServer<FeltboxPeer>> server;
    std::shared_ptr<ScriptedMatchmaker> matchmaker;
    std::shared_ptr<TypedFeltboxNetworkService<PlainMatchScope>> net;
    std::shared_ptr<ClientMatchmakerScope> scope;
    Lines events;
    std::vector<ScopedSubscription> subs;
};

TEST_F(ClientMatchmakerScopeTest, EveryResultSetsTheMatchmakingFlagBeforeItsEvent) {
    ConnectAndEnter();
    Take();
    // Results 0 and 1 leave the flag set and 2 to 9 leave it clear. Counting upwards makes 2 the
    // step where a set flag has to fall: "result 1 matchmaking" is followed by "result 2 idle".
    for (int r = 0; r <= 9; ++r) {
        ToClient().OnMatchmakingResult(static_cast<MatchmakingResult>(r));
        // Stepping inside the loop delivers one result at a time, so Take() must return exactly
        // one line.
        Frames();
        EXPECT_EQ(Take(), Lines{"result " + std::to_string(r) + (r <= 1 ? " matchmaking" : " idle")});
    }
    // Entering the scope again clears the flag; a later result sets it anew.
    ToClient().OnMatchmakingResult(MatchmakingResult::Success);
    // The result has to arrive before the peer is moved; otherwise the flag might never have been
    // true and the check for false would prove nothing.
    Frames();
    // Removing the peer from the scope does not disconnect it, so at(0) still finds it for AddPeer
    // on the next line.
    matchmaker->RemovePeer(server->Peers().at(0), true);
    matchmaker->AddPeer(server->Peers().at(0), true);
    Frames();
    EXPECT_TRUE(scope->IsActive());
    EXPECT_FALSE(scope->isMatchmaking);
    ToClient().OnMatchmakingResult(MatchmakingResult::AlreadyMatchmaking);
    Frames();
    EXPECT_TRUE(scope->isMatchmaking);
}

TEST_F(ClientMatchmakerScopeTest, AStartWhileOutsideTheScopeKeepsTheVenueAndSendsOnlyOnceEntered) {
    // Not connected yet: the venue is remembered, but no "request sent" event is raised.
    scope->StartMatchmaking(3);
    EXPECT_EQ(scope->LastMatchmakingVenueID, 3);
    EXPECT_TRUE(Take().empty());
    ConnectAndEnter();
    // Entering does not replay the earlier start; the request goes out only when it is asked for
    // again.
    EXPECT_TRUE(matchmaker->requests.empty());
    // Takes no venue and uses the remembered one, hence "StartMatchmaking 3" on the server.
    scope->StartRematchmaking();
    Frames();
    // "enter" is still in the list because nothing was taken after connecting.
    EXPECT_EQ(Take(), (Lines{"enter", "request sent"}));
    EXPECT_EQ(matchmaker->requests, Lines{"StartMatchmaking 3"});
    ToClient().MatchFound("");
    Frames();
    EXPECT_EQ(Take(), Lines{"found "});

    // Set to something other than the main menu so that the change made by the calls below can be
    // seen.
    scope->EnterScopeSceneAction = ClientMatchmakerScope::ScopeAction::AutoRejoinMatch;
    scope->StopMatchmaking();
    // Reaches the server under another name, as PlayerProfileChanged.
    scope->NotifyAvatarChanged();
    Frames();
    EXPECT_EQ(scope->EnterScopeSceneAction, ClientMatchmakerScope::ScopeAction::ShowMainMenuScene);
    EXPECT_EQ(matchmaker->requests, (Lines{"StartMatchmaking 3", "StopMatchmaking", "PlayerProfileChanged"}));
}

TEST_F(ClientMatchmakerScopeTest, ARejoinOfferIsTakenAtOnceWhenAskedForElseReportedWithItsVenue) {
    ConnectAndEnter();
    Take();
    // With this action set, the client answers the offer itself by sending RejoinMatch and raises
    // no event.
    scope->EnterScopeSceneAction = ClientMatchmakerScope::ScopeAction::AutoRejoinMatch;
    ToClient().MatchRejoinAvailable(2);
    Frames();
    EXPECT_EQ(matchmaker->requests, Lines{"RejoinMatch"});
    EXPECT_TRUE(Take().empty());

    scope->EnterScopeSceneAction = ClientMatchmakerScope::ScopeAction::ShowMainMenuScene;
    ToClient().MatchRejoinAvailable(2);
    // The first reported offer needs the venue collection from the backend, so the wait has no
    // fixed frame count.
    ASSERT_TRUE(Until([&] { return !events.empty(); }));
    EXPECT_EQ(Take(), Lines{"rejoin 2"});
    ToClient().MatchRejoinAvailable(99);  // the collection is held now: answered at once
    Frames();
    EXPECT_EQ(Take(), Lines{"rejoin null"});
    // Still a single entry: the two reported offers were not accepted on the player's behalf.
    EXPECT_EQ(matchmaker->requests, Lines{"RejoinMatch"});
}

TEST_F(ClientMatchmakerScopeTest, EachServerSignalRaisesItsEventWithItsValues) {
    ConnectAndEnter();
    Take();
    // Signing in has already caused backend traffic, which must be cleared for the final check on
    // an empty list to mean anything.
    backend->ClearRecordedRequests();
    FeltboxUser user;
    user.userName("salma");
    PlayerStatusCollection statuses;
    statuses.OverridePlayerStatus(5, PlayerOnlineStatus::InGame);
    // The signals are sent back to back and delivered together, so the expected list also fixes
    // their order. The value 70000 does not fit in 16 bits and the -20 further down is negative,
    // so a narrowed or unsigned field would show up.
    ToClient().OnMatchInvite("omar", 12, 70000, 340, 3, TeamPreference::Team2);
    ToClient().OnMatchInviteResult(12, InviteResult::PlayerInGame);
    ToClient().OnMatchInviteDeclined("omar");
    ToClient().PlayerJoinedGroup(user, TeamPreference::Team1);
    ToClient().PlayerLeftGroup(user);
    ToClient().OnlinePlayerCountReceived({4, 5, 6});
    ToClient().OnPlayerStatuses(statuses);
    ToClient().OutOfGameRewardsReceived(100, -20, 3);
    ToClient().FeltboxEventReceived(FeltboxEvent::FriendSentGift, 12);
    ToClient().FeltboxEventReceived(FeltboxEvent::CancelMatchInvite, 12);
    ToClient().MatchRejoinFailed();
    ToClient().EnterMaintenanceMode();
    Frames();
    EXPECT_EQ(Take(), (Lines{"invite omar 12 70000 340 3 2", "invite result 12 2", "declined omar",
                             "joined salma 1", "left salma", "counts 3 3", "statuses 2 2",
                             "rewards 100 -20 3", "event 1", "event 2", "rejoin failed", "maintenance"}));
    EXPECT_EQ(scope->OnlinePlayerCounts, (std::vector<std::int32_t>{4, 5, 6}));
    // An absent request can't be waited for, so extra frames give a mistaken friend list fetch
    // time to appear.
    Frames(50);
    EXPECT_TRUE(backend->RecordedRequests().empty());  // the friend list is left alone
}

TEST_F(ClientMatchmakerScopeTest, AChangedFriendshipRefetchesTheFriendList) {
    ConnectAndEnter();
    backend->ClearRecordedRequests();
    ToClient().FeltboxEventReceived(FeltboxEvent::FriendStatusChanged, 12);
    Frames();
    // Only the last line is compared because "enter" is still at the front of the list.
    EXPECT_EQ(events.back(), "event 0");
    ASSERT_TRUE(Until([&] { return !backend->RecordedRequests().empty(); }));
    // One signal must cause exactly one fetch, not several.
    EXPECT_EQ(backend->RecordedRequests().size(), 1u);
}

TEST_F(ClientMatchmakerScopeTest, LeavingWithNoSceneActionTurnsItIntoTheMainMenu) {
    ConnectAndEnter();
    // None is the value that leaving replaces; the second half of the test shows that
    // AutoRejoinMatch survives the same step.
    scope->EnterScopeSceneAction = ClientMatchmakerScope::ScopeAction::None;
    matchmaker->RemovePeer(server->Peers().at(0), true);
    Frames();
    EXPECT_FALSE(scope->IsActive());
    EXPECT_EQ(scope->EnterScopeSceneAction, ClientMatchmakerScope::ScopeAction::ShowMainMenuScene);
    scope->EnterScopeSceneAction = ClientMatchmakerScope::ScopeAction::AutoRejoinMatch;
    matchmaker->AddPeer(server->Peers().at(0), true);
    // Lets the client process the entry before it is removed again, so that a second, separate
    // leave takes place.
    Frames();
    matchmaker->RemovePeer(server->Peers().at(0), true);
    Frames();
    EXPECT_EQ(scope->EnterScopeSceneAction, ClientMatchmakerScope::ScopeAction::AutoRejoinMatch);
}

}  // namespace
}  // namespace oudiro::clienttest
