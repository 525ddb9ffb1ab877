// The matchmaker scope's answers: venue checks, stop, invitations against the server's record of
// them, relayed events, statuses, rejoin and abandon, and players a match fails to seat.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "MatchmakingTestSupport.h"

namespace oudiro::mmtest {
namespace {

using Lines = std::vector<std::string>;

// A friend-list page as the backend sends it: user id and friendship status.
std::string FriendPage(const std::vector<std::pair<std::int32_t, std::string>>& friends) {
    nlohmann::json results = nlohmann::json::array();
    for (const auto& [id, status] : friends)
        results.push_back({{"friend", "http://127.0.0.1/api/account/user/" + std::to_string(id) + "/"},
                           {"user", "player" + std::to_string(id)},
                           {"status", status}});
    return nlohmann::json{
        {"count", friends.size()}, {"next", nullptr}, {"previous", nullptr}, {"results", results}}
        .dump();
}

class MatchmakerScopeTest : public MatchmakingFixture {
protected:
    void SetUp() override { StartMatchmaker({{MakeVenue(3, 8, false), MakeVenue(4, 9)}, {}}); }
    // What each player heard since the last call.
    Lines Take(TestPlayer& p) { return std::exchange(p.Heard(), {}); }
    std::size_t GroupSize(TestPlayer& p) {
        auto state = Matchmaker().GetMatchmakingState(p.peer);
        return state ? static_cast<std::size_t>(state->currentGroup->PeerCount()) : 0;
    }
};

TEST_F(MatchmakerScopeTest, AStopDuringAPendingCheckIsCanceledAndTheCheckNeverAnswers) {
    TestPlayer& a = AddPlayer(1);
    EXPECT_EQ(statuses->GetPlayerStatus(1), PlayerOnlineStatus::InMatchmaker);
    a.Send().StopMatchmaking();  // nothing to stop: no answer
    Frames();
    a.Send().StartMatchmaking(3);
    Frames();
    ASSERT_EQ(server.venues.checks, 1);
    EXPECT_EQ(server.venues.checkedIds, (std::vector<std::int32_t>{1}));
    a.Send().StopMatchmaking();
    Frames();
    EXPECT_EQ(Take(a), (Lines{"Result Canceled"}));
    AnswerChecks();
    Frames(5);
    EXPECT_TRUE(Take(a).empty());
    EXPECT_FALSE(Matchmaker().HasMatchmakingState(a.peer));

    // Started for real, then stopped: removed from the waiting list with Canceled.
    a.Send().StartMatchmaking(3);
    Frames();
    AnswerChecks();
    EXPECT_EQ(Take(a), (Lines{"Result Success"}));
    EXPECT_TRUE(Matchmaker().IsPeerMatchmaking(a.peer));
    a.Send().StartMatchmaking(3);  // already waiting: nothing
    Frames();
    EXPECT_TRUE(Take(a).empty());
    a.Send().StopMatchmaking();
    Frames();
    EXPECT_EQ(Take(a), (Lines{"Result Canceled"}));
    EXPECT_EQ(Matchmaker().StandardVenueMatchmakers()[0]->TotalMatchmakingGroups(), 0);
}

TEST_F(MatchmakerScopeTest, VenueChecksAndStartsAnswerByTheTable) {
    TestPlayer& a = AddPlayer(1);
    struct Case {
        std::string body;
        int status;
        std::string heard;
    };
    for (const Case& c : {Case{R"({"status":"OK","failed_users":[1]})", 200, "Result VenueValidationFailed"},
                          Case{R"({"detail":"down"})", 500, "Result ConnectionError"},
                          Case{"not json", 200, "Result ConnectionError"}}) {
        a.Send().StartMatchmaking(3);
        Frames();
        AnswerChecks(c.body, c.status);
        EXPECT_EQ(Take(a), (Lines{c.heard})) << c.body;
        EXPECT_FALSE(Matchmaker().HasMatchmakingState(a.peer));
    }
    a.Send().StartMatchmaking(77);
    Frames();
    EXPECT_EQ(Take(a), (Lines{"Result VenueDoesNotExist"}));

    FeltboxServer::isMaintenanceMode = true;
    a.Send().StartMatchmaking(3);
    Frames();
    EXPECT_EQ(Take(a), (Lines{"Result MaintenanceMode"}));
    TestPlayer& b = AddPlayer(2);
    EXPECT_EQ(Take(b), (Lines{"Maintenance"}));
    EXPECT_EQ(statuses->GetPlayerStatus(2), PlayerOnlineStatus::Offline);
}

TEST_F(MatchmakerScopeTest, InvitationsWorkOnlyAgainstTheServersOwnRecord) {
    TestPlayer& inviter = AddPlayer(1);
    TestPlayer& invitee = AddPlayer(2);
    TestPlayer& stranger = AddPlayer(3);
    TestPlayer& other = AddPlayer(4);

    // Nobody invited the stranger: its acceptance and rejection change nothing and get no answer.
    inviter.Send().InvitePlayer(2, 3, TeamPreference::Team2);
    Frames();
    AnswerChecks();  // the inviter's own check
    AnswerChecks();  // the invitee's check
    EXPECT_EQ(Take(inviter), (Lines{"InviteResult 2 0"}));
    EXPECT_EQ(Take(invitee), (Lines{"Invite from P1 1 venue 3 side 2"}));
    EXPECT_EQ(server.venues.checkedIds, (std::vector<std::int32_t>{1, 2}));
    stranger.Send().AcceptMatchInvite(1, TeamPreference::Team2);
    stranger.Send().RejectMatchInvite(1);
    Frames();
    EXPECT_TRUE(Take(stranger).empty());
    EXPECT_TRUE(Take(inviter).empty());
    EXPECT_EQ(GroupSize(inviter), 1u);
    EXPECT_FALSE(Matchmaker().HasMatchmakingState(stranger.peer));

    // The invitee accepts: each side hears the other, sides relative to the receiver's own.
    invitee.Send().AcceptMatchInvite(1, TeamPreference::Team2);
    Frames();
    EXPECT_EQ(Take(inviter), (Lines{"Joined 2 side 2"}));
    EXPECT_EQ(Take(invitee), (Lines{"Joined 1 side 1"}));
    EXPECT_EQ(GroupSize(inviter), 2u);
    invitee.Send().AcceptMatchInvite(1, TeamPreference::Team2);  // the invitation is used up
    Frames();
    EXPECT_TRUE(Take(invitee).empty());

    // A second invitation reuses the group: only the invitee is checked. Rejected once only.
    inviter.Send().InvitePlayer(3, 3, TeamPreference::Team1);
    Frames();
    AnswerChecks();
    EXPECT_EQ(server.venues.checkedIds.back(), 3);
    EXPECT_EQ(server.venues.checks, 3);
    EXPECT_EQ(Take(inviter), (Lines{"InviteResult 3 0"}));
    EXPECT_EQ(Take(stranger), (Lines{"Invite from P1 1 venue 3 side 1"}));
    stranger.Send().RejectMatchInvite(1);
    stranger.Send().RejectMatchInvite(1);
    Frames();
    EXPECT_EQ(Take(inviter), (Lines{"Declined by P3"}));

    // Withdrawing reaches only a player with a pending invitation from the sender.
    inviter.Send().UninvitePlayer(4);
    Frames();
    EXPECT_TRUE(Take(other).empty());
    inviter.Send().InvitePlayer(4, 3, TeamPreference::None);
    Frames();
    AnswerChecks();
    Take(inviter);
    Take(other);
    inviter.Send().UninvitePlayer(4);
    inviter.Send().UninvitePlayer(4);
    Frames();
    EXPECT_EQ(Take(other), (Lines{"Event 2 from 1"}));
    other.Send().AcceptMatchInvite(1, TeamPreference::None);
    Frames();
    EXPECT_EQ(GroupSize(inviter), 2u);

    // A side already held by half the places: TeamIsFull before any check.
    const int checks = server.venues.checks;
    inviter.Send().InvitePlayer(4, 3, TeamPreference::Team2);
    inviter.Send().InvitePlayer(4, 3, TeamPreference::Team1);
    Frames();
    EXPECT_EQ(server.venues.checks, checks + 2);
    inviter.Send().InvitePlayer(4, 4, TeamPreference::None);  // a venue of another kind
    Frames();
    EXPECT_EQ(Take(inviter), (Lines{"Result VenueDoesNotExist"}));

    // Starting from the group answers every member; again while waiting: nothing at all.
    invitee.Send().StartMatchmaking(3);
    Frames();
    EXPECT_EQ(Take(inviter), (Lines{"Result Success"}));
    EXPECT_EQ(Take(invitee), (Lines{"Result Success"}));
    inviter.Send().StartMatchmaking(3);
    Frames();
    EXPECT_TRUE(Take(inviter).empty());
    EXPECT_TRUE(Take(invitee).empty());
}

TEST_F(MatchmakerScopeTest, AGroupStartsOnlyInItsOwnKindAndALoneLeftoverIsDissolved) {
    TestPlayer& a = AddPlayer(1);
    TestPlayer& b = AddPlayer(2);
    a.Send().InvitePlayer(2, 3, TeamPreference::Team2);
    Frames();
    AnswerChecks();
    AnswerChecks();
    b.Send().AcceptMatchInvite(1, TeamPreference::Team2);
    Frames();
    Take(a);
    Take(b);
    a.Send().StartMatchmaking(4);  // kind 9, the group is of kind 8
    Frames();
    EXPECT_EQ(Take(a), (Lines{"Result VenueDoesNotExist"}));
    EXPECT_EQ(Take(b), (Lines{"Result VenueDoesNotExist"}));
    for (const auto& vm : Matchmaker().GetAllMatchmakers()) EXPECT_EQ(vm->TotalMatchmakingGroups(), 0);

    b.Send().OnLeaveMatchGroup();
    Frames();
    EXPECT_EQ(Take(a), (Lines{"Left 2"}));
    EXPECT_TRUE(Take(b).empty());
    EXPECT_FALSE(Matchmaker().HasMatchmakingState(a.peer));
    EXPECT_FALSE(Matchmaker().HasMatchmakingState(b.peer));
}

TEST_F(MatchmakerScopeTest, AnInviteeWhoStartsMatchmakingMeanwhileIsReportedInGame) {
    TestPlayer& a = AddPlayer(1);
    TestPlayer& b = AddPlayer(2);
    a.Send().InvitePlayer(2, 3, TeamPreference::Team2);
    Frames();
    AnswerChecks();  // the inviter's; the invitee's now waits
    b.Send().StartMatchmaking(3);
    Frames();
    ASSERT_EQ(http->sent.size(), 3u);
    // The invitee's own start completes first, then the check for the invitation.
    http->Answer(http->sent[2].id, FakeHttpClient::Reply(200, OkCheck));
    Frames(3);
    http->Answer(http->sent[1].id, FakeHttpClient::Reply(200, OkCheck));
    Frames(3);
    EXPECT_EQ(Take(a), (Lines{"InviteResult 2 2"}));
    EXPECT_EQ(Take(b), (Lines{"Result Success"}));
}

TEST_F(MatchmakerScopeTest, EventsAreRelayedToOnlineTargetsWithinTheirBudget) {
    TestPlayer& a = AddPlayer(1);
    TestPlayer& b = AddPlayer(2);
    a.peer->cloudToken = "token-of-1";
    a.Send().NotifyFeltboxEvent(FeltboxEvent::FriendSentGift, 2);
    a.Send().NotifyFeltboxEvent(FeltboxEvent::FriendStatusChanged, 99);  // offline
    a.Send().NotifyFeltboxEvent(FeltboxEvent::CancelMatchInvite, 2);     // no invitation
    a.Send().NotifyFeltboxEvent(static_cast<FeltboxEvent>(7), 2);
    Frames();
    AnswerChecks(FriendPage({{2, "Accepted"}}));  // the sender's friend list
    Frames();
    EXPECT_EQ(Take(b), (Lines{"Event 1 from 1"}));
    for (int i = 0; i < 15; ++i) a.Send().NotifyFeltboxEvent(FeltboxEvent::FriendStatusChanged, 2);
    Frames(3);
    AnswerChecks(FriendPage({{2, "Accepted"}}));
    EXPECT_EQ(Take(b).size(), 7u);  // ten per window, three of them used above
    Frames(100);
    a.Send().NotifyFeltboxEvent(FeltboxEvent::FriendStatusChanged, 2);
    Frames();
    AnswerChecks(FriendPage({{2, "Accepted"}}));
    EXPECT_EQ(Take(b).size(), 1u);
}

// The sender's own friend list, read with its own token after each event arrived, says whom the
// event may reach: a gift only an accepted friend (a removed one at once no more, a new one at
// once); a change of friendship anyone the sender has a relation with (a request asked or waiting)
// or had one with at the read before (the removal itself); never a stranger. The relays waiting
// for a read are capped.
TEST_F(MatchmakerScopeTest, FriendEventsReachOnlyPlayersOnTheSendersOwnList) {
    TestPlayer& a = AddPlayer(1);
    TestPlayer& b = AddPlayer(2);
    TestPlayer& c = AddPlayer(3);
    TestPlayer& d = AddPlayer(4);
    a.peer->cloudToken = "token-of-1";
    const auto friendReads = [&] {
        std::vector<std::string> auths;
        for (const auto& s : http->sent)
            if (s.request.url.find("api/v2/account/friend/") != std::string::npos)
                for (const auto& [name, value] : s.request.headers)
                    if (name == "Authorization") auths.push_back(value);
        return auths;
    };
    a.Send().NotifyFeltboxEvent(FeltboxEvent::FriendSentGift, 2);
    for (int i = 0; i < 5; ++i) a.Send().NotifyFeltboxEvent(FeltboxEvent::FriendStatusChanged, 3);
    Frames();
    ASSERT_EQ(friendReads(), (std::vector<std::string>{"token token-of-1"}));
    AnswerChecks(FriendPage({{2, "Accepted"}, {3, "Pending"}}));
    Frames();
    EXPECT_EQ(Take(b), (Lines{"Event 1 from 1"}));
    EXPECT_EQ(Take(c), Lines(5, "Event 0 from 1")) << "the other side of a request hears of it";

    // b is no friend any more and c now is: a gift follows the list as it stands, the removal's
    // notice still reaches b, a stranger hears nothing.
    a.Send().NotifyFeltboxEvent(FeltboxEvent::FriendStatusChanged, 2);
    a.Send().NotifyFeltboxEvent(FeltboxEvent::FriendSentGift, 3);
    a.Send().NotifyFeltboxEvent(FeltboxEvent::FriendSentGift, 2);
    a.Send().NotifyFeltboxEvent(FeltboxEvent::FriendStatusChanged, 4);
    Frames();
    ASSERT_EQ(friendReads().size(), 2u);
    AnswerChecks(FriendPage({{3, "Accepted"}}));
    Frames();
    EXPECT_EQ(Take(b), (Lines{"Event 0 from 1"}));
    EXPECT_EQ(Take(c), (Lines{"Event 1 from 1"}));
    EXPECT_TRUE(Take(d).empty());

    // An event that comes while a read is under way waits for the read after it.
    Frames(110);  // a new window of the sender's relay budget
    a.Send().NotifyFeltboxEvent(FeltboxEvent::FriendSentGift, 3);
    Frames();
    ASSERT_EQ(friendReads().size(), 3u);
    a.Send().NotifyFeltboxEvent(FeltboxEvent::FriendSentGift, 2);
    Frames();
    AnswerChecks(FriendPage({{3, "Accepted"}}));
    Frames();
    EXPECT_EQ(Take(c), (Lines{"Event 1 from 1"}));
    ASSERT_EQ(friendReads().size(), 4u);
    AnswerChecks(FriendPage({{2, "Accepted"}, {3, "Accepted"}}));
    Frames();
    EXPECT_EQ(Take(b), (Lines{"Event 1 from 1"}));

    // A failed read keeps the list held before.
    Frames(110);
    a.Send().NotifyFeltboxEvent(FeltboxEvent::FriendSentGift, 4);
    a.Send().NotifyFeltboxEvent(FeltboxEvent::FriendSentGift, 3);
    Frames();
    ASSERT_EQ(friendReads().size(), 5u);
    AnswerChecks("{}", 500);
    Frames();
    EXPECT_TRUE(Take(d).empty());
    EXPECT_EQ(Take(c), (Lines{"Event 1 from 1"}));

    // A peer without a proved token of its own reaches nobody and asks nothing.
    d.Send().NotifyFeltboxEvent(FeltboxEvent::FriendSentGift, 2);
    Frames();
    EXPECT_TRUE(Take(b).empty());
    EXPECT_EQ(friendReads().size(), 5u);
}

TEST_F(MatchmakerScopeTest, StatusesAndCounts) {
    TestPlayer& a = AddPlayer(1);
    AddPlayer(2);
    statuses->SetPlayerStatus(500, PlayerOnlineStatus::InGame);
    std::vector<std::int32_t> asked{2, 9, 2};
    for (std::int32_t i = 0; i < 250; ++i) asked.push_back(1000 + i);
    asked.push_back(500);  // beyond the cap: not looked at
    a.Send().GetPlayerStatuses(asked);
    a.Send().GetPlayerStatuses({});
    a.Send().GetOnlinePlayerCount();
    Frames();
    EXPECT_EQ(Take(a), (Lines{"Statuses 2:1", "Statuses", "Counts 0 0 0 0 0 0 0 0"}));
}

TEST_F(MatchmakerScopeTest, RejoinWithinTheWindowAndNotAfterIt) {
    TestPlayer& a = AddPlayer(1);
    a.Send().StartMatchmaking(4);
    Frames();
    AnswerChecks();
    for (int i = 0; i < 200 && server.made.empty(); ++i) Frames(1);
    ASSERT_EQ(server.made.size(), 1u);
    FakeMatch& match = *server.made[0];
    ASSERT_EQ(match.seats.size(), 1u);
    EXPECT_EQ(statuses->OnlinePlayerCountArray()[1], 1);
    Take(a);

    // The game runs; the player leaves with leave to come back and is handed back here.
    match.fresh = false;
    match.RemovePeerFromMatch(a.peer, true, true, false);
    match.HandoverPeer(a.peer, *matchmakerScope);
    Frames();
    EXPECT_EQ(Take(a), (Lines{"RejoinAvailable 4"}));
    EXPECT_EQ(statuses->GetPlayerStatus(1), PlayerOnlineStatus::InMatchmaker);
    a.Send().RejoinMatch();
    Frames();
    ASSERT_EQ(match.seats.size(), 1u);
    EXPECT_EQ(statuses->GetPlayerStatus(1), PlayerOnlineStatus::InGame);
    EXPECT_TRUE(Take(a).empty());

    // Gave up: the seat's result is closed as a refused rejoin and the record goes.
    match.RemovePeerFromMatch(a.peer, true, true, false);
    match.HandoverPeer(a.peer, *matchmakerScope);
    Frames();
    Take(a);
    a.Send().AbandonMatch();
    Frames();
    EXPECT_EQ(match.closedOutcome, EndVenueOutcome::RejectRejoin);
    MatchJoinParameters record;
    EXPECT_FALSE(rejoins->TryGetQueuedUser(1, record));

    // After the window (the match destroyed), nothing is offered and a rejoin does nothing.
    rejoins->QueueUser(match, 1, match.venue);
    match.Destroy();
    matchmakerScope->HandoverPeer(a.peer, *lobby);
    lobby->HandoverPeer(a.peer, *matchmakerScope);
    Frames();
    EXPECT_TRUE(Take(a).empty());
    a.Send().RejoinMatch();
    Frames();
    EXPECT_TRUE(Take(a).empty());
    EXPECT_EQ(statuses->GetPlayerStatus(1), PlayerOnlineStatus::InMatchmaker);
}

TEST_F(MatchmakerScopeTest, APeerTheMatchFailsToSeatComesBackToStartAgain) {
    for (bool throws : {true, false}) {
        server.onMatch = [throws](FakeMatch& m) {
            m.throwOnSeating = throws;
            m.refuseSeating = !throws;
        };
        TestPlayer& a = AddPlayer(throws ? 1 : 2);
        a.Send().StartMatchmaking(4);
        Frames();
        AnswerChecks();
        for (int i = 0; i < 200 && a.Heard().size() < 3; ++i) Frames(1);
        EXPECT_EQ(Take(a), (Lines{"Result Success", "MatchFound", "Result UnknownError"}));
        EXPECT_EQ(statuses->GetPlayerStatus(a.id), PlayerOnlineStatus::InMatchmaker);
        EXPECT_FALSE(Matchmaker().HasMatchmakingState(a.peer));
        EXPECT_TRUE(server.made.back()->Peers().empty());
    }
    // No match can be made at all: the same answer.
    for (auto& m : server.made) m->Destroy();
    Frames();
    server.refuseMatches = true;
    TestPlayer& c = AddPlayer(3);
    c.Send().StartMatchmaking(4);
    Frames();
    AnswerChecks();
    Frames(100);
    EXPECT_EQ(Take(c), (Lines{"Result Success", "Result UnknownError"}));
}

TEST(MatchCacheTest, ARecordIsOnlyEverRemovedForTheMatchItNames) {
    HeadlessSession session;
    FakeMatch a, b;
    MatchCache cache;
    auto venue = MakeVenue(3, 8);
    cache.QueueUser(a, 1, venue);
    cache.QueueUser(a, 2, venue);
    cache.QueueUser(a, 1, venue);
    EXPECT_EQ(cache.MatchQueues().at(&a), (std::vector<std::int32_t>{1, 2}));
    cache.QueueUser(b, 1, venue);  // seated in b: a keeps no place for it
    EXPECT_EQ(cache.MatchQueues().at(&a), (std::vector<std::int32_t>{2}));
    cache.UnqueueUser(a, 1);
    cache.ClearMatchQueue(a);
    MatchJoinParameters record;
    ASSERT_TRUE(cache.TryGetQueuedUser(1, record));
    EXPECT_EQ(record.Match, &b);
    EXPECT_FALSE(cache.TryGetQueuedUser(2, record));
    EXPECT_FALSE(cache.MatchContainsAnyQueuedUsers(a));
    EXPECT_TRUE(cache.MatchContainsAnyQueuedUsers(b));
    cache.UnqueueUser(b, 1);
    EXPECT_FALSE(cache.TryGetQueuedUser(1, record));
    EXPECT_FALSE(cache.MatchContainsAnyQueuedUsers(b));
    cache.ClearMatchQueue(b);
    cache.UnqueueUser(b, 5);  // absent: nothing
}

}  // namespace
}  // namespace oudiro::mmtest
