// The real server with the stand-in backend and four players of ours over TCP on loopback:
// matchmaking starts and stops, invitations are delivered, accepted and declined, and an
// acceptance without an invitation changes nothing.

#include "../support/LogRecorder.h"
#include "MatchmakingTestSupport.h"
#include "ServerTestSupport.h"
#include "TrixVenuesServerFixture.h"

namespace oudiro::servertest {
namespace {

using Lines = std::vector<std::string>;

// A player's client with the matchmaker half of ours.
struct MatchmakingClient {
    MatchmakingClient(std::int32_t id, std::string token, std::string version) : id(id) {
        client.SetAdapter(std::make_unique<TcpClientAdapter>());
        auth = client.RegisterScope<TestAuthScope>(0);
        commands = client.RegisterScope<TestCommandScope>(3);
        matchmaker = client.RegisterScope<mmtest::PlayerClientScope>(1);
        auth->log = commands->log = &log;
        auth->onEnter = [this, id, token, version] { auth->SendToServer().Authenticate(id, token, version); };
    }
    ClientMatchmakerScopeSender& Send() { return matchmaker->SendToServer(); }
    Lines Take() { return std::exchange(matchmaker->heard, {}); }

    std::int32_t id;
    NetworkClient client;
    ClientLog log;
    std::shared_ptr<TestAuthScope> auth;
    std::shared_ptr<TestCommandScope> commands;
    std::shared_ptr<mmtest::PlayerClientScope> matchmaker;
};

class MatchmakingLoopbackTest : public TrixVenuesServerFixture {
protected:
    void SetUp() override {
        TrixVenuesServerFixture::SetUp();
        if (HasFatalFailure()) return;
        for (const char* name : {"amal", "bashir", "carim", "dalia"}) {
            Player p = NewPlayer(name);
            tokens.push_back(p.token);
            clients.push_back(std::make_unique<MatchmakingClient>(p.id, p.token, Version()));
            clients.back()->client.Connect("127.0.0.1", port);
        }
        ASSERT_TRUE(FramesUntil([&] {
            return std::all_of(clients.begin(), clients.end(),
                               [](const auto& c) { return c->matchmaker->IsActive(); });
        }));
    }
    MatchmakingClient& C(int i) { return *clients.at(static_cast<std::size_t>(i)); }
    bool Hears(int i, std::size_t n) {
        return FramesUntil([&] { return C(i).matchmaker->heard.size() >= n; }, 4000);
    }
    std::shared_ptr<FeltboxPeer> PeerOf(int i) {
        return FeltboxServer::Matchmaker()->FindPeerByUserID(C(i).id);
    }
    MultiVenueMatchmaker& Matchmaker() { return *FeltboxServer::Matchmaker()->matchmaker; }
    std::string Name(int i) { return PeerOf(i)->profile->friendlyUserName(); }

    std::vector<std::unique_ptr<MatchmakingClient>> clients;
    std::vector<std::string> tokens;
};

TEST_F(MatchmakingLoopbackTest, StartThenStopAndAStopDuringThePendingCheck) {
    C(0).Send().StartMatchmaking(3);
    ASSERT_TRUE(Hears(0, 1));
    EXPECT_EQ(C(0).Take(), (Lines{"Result Success"}));
    EXPECT_TRUE(Matchmaker().IsPeerMatchmaking(PeerOf(0)));
    EXPECT_EQ(FeltboxServer::StatusCache()->GetPlayerStatus(C(0).id), PlayerOnlineStatus::InMatchmaker);
    C(0).Send().StopMatchmaking();
    ASSERT_TRUE(Hears(0, 1));
    EXPECT_EQ(C(0).Take(), (Lines{"Result Canceled"}));

    // Stopped in the same frame as the start: the check is still on its way to the backend.
    C(1).Send().StartMatchmaking(3);
    C(1).Send().StopMatchmaking();
    ASSERT_TRUE(Hears(1, 1));
    Frames(100);
    EXPECT_EQ(C(1).Take(), (Lines{"Result Canceled"}));
    EXPECT_FALSE(Matchmaker().HasMatchmakingState(PeerOf(1)));

    // A new player is below the level of the complex venue.
    C(2).Send().StartMatchmaking(2);
    ASSERT_TRUE(Hears(2, 1));
    EXPECT_EQ(C(2).Take(), (Lines{"Result VenueValidationFailed"}));
}

TEST_F(MatchmakingLoopbackTest, InviteAcceptRejectAndAnUninvitedAcceptRefused) {
    C(0).Send().InvitePlayer(C(1).id, 3, TeamPreference::Team2);
    ASSERT_TRUE(Hears(0, 1));
    ASSERT_TRUE(Hears(1, 1));
    EXPECT_EQ(C(0).Take(), (Lines{"InviteResult " + std::to_string(C(1).id) + " 0"}));
    EXPECT_EQ(C(1).Take(),
              (Lines{"Invite from " + Name(0) + " " + std::to_string(C(0).id) + " venue 3 side 2"}));

    C(2).Send().AcceptMatchInvite(C(0).id, TeamPreference::Team2);
    Frames(60);
    EXPECT_TRUE(C(2).Take().empty());
    EXPECT_TRUE(C(0).Take().empty());
    EXPECT_FALSE(Matchmaker().HasMatchmakingState(PeerOf(2)));

    C(1).Send().AcceptMatchInvite(C(0).id, TeamPreference::Team2);
    ASSERT_TRUE(Hears(0, 1));
    ASSERT_TRUE(Hears(1, 1));
    EXPECT_EQ(C(0).Take(), (Lines{"Joined " + std::to_string(C(1).id) + " side 2"}));
    EXPECT_EQ(C(1).Take(), (Lines{"Joined " + std::to_string(C(0).id) + " side 1"}));
    EXPECT_EQ(Matchmaker().GetMatchmakingState(PeerOf(0))->currentGroup->PeerCount(), 2);
    EXPECT_EQ(Matchmaker().GetMatchmakingState(PeerOf(1)), Matchmaker().GetMatchmakingState(PeerOf(0)));

    C(0).Send().InvitePlayer(C(3).id, 3, TeamPreference::Team1);
    ASSERT_TRUE(Hears(3, 1));
    // The inviter's own answer may come after the invitee's: wait for it before the next step.
    ASSERT_TRUE(Hears(0, 1));
    C(3).Take();
    EXPECT_EQ(C(0).Take(), (Lines{"InviteResult " + std::to_string(C(3).id) + " 0"}));
    C(3).Send().RejectMatchInvite(C(0).id);
    ASSERT_TRUE(Hears(0, 1));
    EXPECT_EQ(C(0).Take(), (Lines{"Declined by " + Name(3)}));

    // A changed profile is read again; the card follows it and the player stays authenticated.
    auto before = PeerOf(0)->profile;
    C(0).Send().PlayerProfileChanged();
    ASSERT_TRUE(FramesUntil([&] { return PeerOf(0)->profile != before; }, 4000));
    EXPECT_TRUE(PeerOf(0)->IsAuthenticated());
    EXPECT_EQ(PeerOf(0)->user()->userID(), C(0).id);
    EXPECT_TRUE(C(0).Take().empty());

    // The group starts together: both members hear the one answer.
    C(1).Send().StartMatchmaking(3);
    ASSERT_TRUE(Hears(0, 1));
    ASSERT_TRUE(Hears(1, 1));
    EXPECT_EQ(C(0).Take(), (Lines{"Result Success"}));
    EXPECT_EQ(C(1).Take(), (Lines{"Result Success"}));
}

// Venues 1 and 4 are ranked: invitations are off there. The refusal leaves no group behind, the
// invitee hears nothing, and a group formed in the friendly venue stays as it was.
TEST_F(MatchmakingLoopbackTest, AnInvitationToAVenueWithoutInvitationsIsRefusedAndChangesNothing) {
    for (int venue : {1, 4}) {
        C(0).Send().InvitePlayer(C(1).id, venue, TeamPreference::Team2);
        ASSERT_TRUE(Hears(0, 1)) << venue;
        Frames(30);
        EXPECT_EQ(C(0).Take(), (Lines{"Result VenueDoesNotExist"})) << venue;
        EXPECT_TRUE(C(1).Take().empty()) << venue;
        EXPECT_FALSE(Matchmaker().HasMatchmakingState(PeerOf(0))) << venue;
    }

    C(0).Send().InvitePlayer(C(1).id, 3, TeamPreference::Team2);
    ASSERT_TRUE(Hears(0, 1));
    ASSERT_TRUE(Hears(1, 1));
    C(0).Take();
    C(1).Take();
    const auto group = Matchmaker().GetMatchmakingState(PeerOf(0));
    ASSERT_NE(group, nullptr);
    C(0).Send().InvitePlayer(C(2).id, 4, TeamPreference::Team1);
    ASSERT_TRUE(Hears(0, 1));
    Frames(30);
    EXPECT_EQ(C(0).Take(), (Lines{"Result VenueDoesNotExist"}));
    EXPECT_TRUE(C(2).Take().empty());
    EXPECT_EQ(Matchmaker().GetMatchmakingState(PeerOf(0)), group);
    EXPECT_EQ(group->currentGroup->PeerCount(), 1);
    // The refused one was never an invitation: accepting it is ignored; the friendly one still stands.
    C(2).Send().AcceptMatchInvite(C(0).id, TeamPreference::Team1);
    Frames(60);
    EXPECT_FALSE(Matchmaker().HasMatchmakingState(PeerOf(2)));
    C(1).Send().AcceptMatchInvite(C(0).id, TeamPreference::Team2);
    ASSERT_TRUE(Hears(0, 1));
    EXPECT_EQ(C(0).Take(), (Lines{"Joined " + std::to_string(C(1).id) + " side 2"}));
    EXPECT_EQ(group->currentGroup->PeerCount(), 2);
}

// Friend events reach only the sender's friends on the backend: its list is read with its own token.
TEST_F(MatchmakingLoopbackTest, FriendEventsReachAFriendAndNotAStranger) {
    const std::string friendsUrl = backend->BaseUrl() + "api/v2/account/friend/";
    Reply asked = Call("POST", friendsUrl, tokens[0], Json{{"friend", C(1).id}}.dump());
    ASSERT_EQ(asked.status, 201) << asked.body;
    const std::string id = std::to_string(asked.json()["id"].get<std::int64_t>());
    ASSERT_EQ(Call("PATCH", friendsUrl + id + "/accept/", tokens[1]).status, 200);
    // A request not yet accepted makes no friend, but its notice reaches the player asked.
    ASSERT_EQ(Call("POST", friendsUrl, tokens[0], Json{{"friend", C(3).id}}.dump()).status, 201);

    C(0).Send().NotifyFeltboxEvent(FeltboxEvent::FriendSentGift, C(1).id);
    C(0).Send().NotifyFeltboxEvent(FeltboxEvent::FriendStatusChanged, C(2).id);
    C(0).Send().NotifyFeltboxEvent(FeltboxEvent::FriendStatusChanged, C(3).id);
    ASSERT_TRUE(Hears(1, 1));
    Frames(60);
    EXPECT_EQ(C(1).Take(), (Lines{"Event 1 from " + std::to_string(C(0).id)}));
    EXPECT_TRUE(C(2).Take().empty());
    EXPECT_EQ(C(3).Take(), (Lines{"Event 0 from " + std::to_string(C(0).id)}));
    // The two made above and the server's reads, one for each event or burst of them.
    EXPECT_GE(RequestsTo("api/v2/account/friend/"), 3);
    EXPECT_LE(RequestsTo("api/v2/account/friend/"), 5);

    // A block ends the friendship: the blocked sender reaches the blocker no more.
    const std::string sender = backend->BaseUrl() + "api/account/user/" + std::to_string(C(0).id) + "/";
    Reply blocked = Call("POST", backend->BaseUrl() + "api/account/blacklist/", tokens[1],
                         Json{{"block", sender}}.dump());
    ASSERT_EQ(blocked.status, 201) << blocked.body;
    C(0).Send().NotifyFeltboxEvent(FeltboxEvent::FriendSentGift, C(1).id);
    const int reads = RequestsTo("api/v2/account/friend/");
    ASSERT_TRUE(FramesUntil([&] { return RequestsTo("api/v2/account/friend/") > reads; }));
    Frames(60);
    EXPECT_TRUE(C(1).Take().empty());
}

// A server started before its backend listens lets players in and answers that no venue exists,
// and fetches the venues again, each pause longer, until the first collection arrives.
TEST_F(ServerFixture, AVenueFetchThatFoundNoBackendIsTriedAgainUntilTheVenuesArrive) {
    // Held until the backend starts on it: the seconds of refused fetches before are long enough
    // for another test to take a port merely found free.
    testsupport::ReservedPort reserved;
    const int backendPort = reserved.Port();
    backend.reset();
    const std::string url = "http://127.0.0.1:" + std::to_string(backendPort) + "/";
    setenv(FeltboxServerLauncher::BackendUrlVariable, url.c_str(), 1);
    configureLauncher = [](FeltboxServerLauncher& l) {
        l.Cloud().AddPlugin(std::make_shared<TrixEconomyPlugin>());
    };
    testsupport::LogRecorder log;
    StartServer();
    const auto venueHeld = [] {
        auto* scope = FeltboxServer::Matchmaker();
        return scope && scope->matchmaker && scope->matchmaker->GetVenueMatchmaker(3, nullptr);
    };
    ASSERT_TRUE(FramesUntil(
        [&] { return log.HasPrefix("The venues could not be fetched (attempt 2); matchmaking answers"); }));
    EXPECT_FALSE(venueHeld());

    localbackend::BackendOptions options;
    options.fixturesDir = DataDir() + "/backend";
    options.adminToken = AdminToken;
    options.port = static_cast<std::uint16_t>(backendPort);
    backend = std::make_unique<localbackend::LocalBackend>(options);
    std::string error;
    reserved.Release();
    ASSERT_TRUE(backend->Start(&error)) << error;
    ASSERT_TRUE(FramesUntil(venueHeld));
    EXPECT_TRUE(log.HasPrefix("The venues were fetched at attempt "));
}

}  // namespace
}  // namespace oudiro::servertest
