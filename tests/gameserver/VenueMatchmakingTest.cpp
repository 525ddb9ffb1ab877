// The per-frame placement on the virtual clock, with fake match scopes.

#include <gtest/gtest.h>

#include "MatchmakingTestSupport.h"

namespace oudiro::mmtest {
namespace {

class VenueMatchmakingTest : public MatchmakingFixture {
protected:
    // A player waiting in venue `venueID` (its check answered), started now.
    TestPlayer& Waiting(std::int32_t id, std::int32_t venueID = 3, std::int32_t rank = 0) {
        TestPlayer& p = AddPlayer(id, rank);
        p.Send().StartMatchmaking(venueID);
        Frames(2);
        AnswerChecks();
        EXPECT_NE(std::find(p.Heard().begin(), p.Heard().end(), "Result Success"), p.Heard().end());
        return p;
    }
    RankedVenueMatchmaker& Kind(std::size_t index = 0) {
        return *Matchmaker().StandardVenueMatchmakers().at(index);
    }
    // Steps frames until a new match is made or `limit` seconds passed; the time it took.
    float SecondsUntilMatch(std::size_t matchesBefore, float limit = 20) {
        const float start = Now();
        while (server.made.size() == matchesBefore && Now() - start < limit) Frames(1);
        return Now() - start;
    }
};

TEST_F(VenueMatchmakingTest, ALonePlayerIsSentOnAtEightSeconds) {
    StartMatchmaker({{MakeVenue(3, 8)}, {}});
    TestPlayer& p = Waiting(1);
    const float started = Kind().Groups().at(0)->startMatchmakingTime;
    SecondsUntilMatch(0);
    ASSERT_EQ(server.made.size(), 1u);
    const float waited = Now() - started;
    EXPECT_GE(waited, 8.0f);
    EXPECT_LT(waited, 8.0f + 0.15f);
    Frames(2);
    EXPECT_EQ(p.Heard().back(), "MatchFound");
    FakeMatch& match = *server.made[0];
    ASSERT_EQ(match.seats.size(), 1u);
    EXPECT_EQ(match.seats[0].peer, p.peer);
    EXPECT_EQ(match.maxPlayersArgument, 0);
    EXPECT_EQ(statuses->GetPlayerStatus(1), PlayerOnlineStatus::InGame);
    EXPECT_FALSE(Matchmaker().HasMatchmakingState(p.peer));
    EXPECT_EQ(Kind().NumberOfPlayers, 1);
    EXPECT_EQ(statuses->OnlinePlayerCountArray()[0], 1);
}

TEST_F(VenueMatchmakingTest, EightWaitingOpenAMatchAtOnceAndTheRestWaitTheirTime) {
    StartMatchmaker({{MakeVenue(3, 8)}, {}});
    for (std::int32_t id = 1; id <= 7; ++id) Waiting(id, 3, id * 10);
    EXPECT_TRUE(server.made.empty());
    Waiting(8, 3, 80);
    // The eighth join: the longest waiter's group is filled to four and sent, long before 8 s.
    ASSERT_EQ(server.made.size(), 1u);
    EXPECT_EQ(server.made[0]->seats.size(), 4u);
    EXPECT_EQ(server.made[0]->seats[0].peer->profile->userID(), 1);
    EXPECT_EQ(Kind().TotalMatchmakingPlayers(), 4);
    // Ranked: sides balanced by rank score within the new match's group.
    std::vector<TeamPreference> sides;
    for (const auto& s : server.made[0]->seats) sides.push_back(s.team);
    EXPECT_EQ(std::count(sides.begin(), sides.end(), TeamPreference::Team1), 2);
    // The match is fresh with no room left: the other four wait until the longest has 8 s.
    SecondsUntilMatch(1);
    ASSERT_EQ(server.made.size(), 2u);
    EXPECT_EQ(server.made[1]->seats.size(), 4u);
    EXPECT_EQ(Kind().TotalMatchmakingPlayers(), 0);
}

TEST_F(VenueMatchmakingTest, AFreshMatchWithRoomIsFilledBeforeAnyNewMatch) {
    StartMatchmaker({{MakeVenue(3, 8)}, {}});
    Waiting(1);
    SecondsUntilMatch(0);
    ASSERT_EQ(server.made.size(), 1u);
    Waiting(2);
    Frames(1);
    EXPECT_EQ(server.made.size(), 1u);
    EXPECT_EQ(server.made[0]->seats.size(), 2u);

    // A started match takes nobody: the next player waits for a match of its own.
    server.made[0]->fresh = false;
    Waiting(3);
    Frames(5);
    EXPECT_EQ(server.made[0]->seats.size(), 2u);
    EXPECT_EQ(SecondsUntilMatch(1) > 7.0f, true);
    EXPECT_EQ(server.made.size(), 2u);
}

TEST_F(VenueMatchmakingTest, SettingsLimitWhoIsSentAndWhere) {
    // Kind 8: never fewer than 2 per new match. Kind 9 (its venue's own override): one per match.
    server.settings.minimumPlayersPerMatch = 2;
    StartMatchmaker(
        {{MakeVenue(3, 8), MakeVenue(4, 9, true, R"({"matchmakerSettings":{"maximumPlayersPerMatch":-1,
                     "minimumPlayersPerMatch":1}})")},
         {}});
    ASSERT_EQ(Matchmaker().StandardVenueMatchmakers().size(), 2u);
    EXPECT_EQ(Kind(1).matchmakerSettings->maximumPlayersPerMatch, -1);
    EXPECT_EQ(Kind(0).MaximumPlayersPerMatch(), 4);
    EXPECT_EQ(Kind(1).MaximumPlayersPerMatch(), 1);
    Waiting(1, 3);
    EXPECT_GT(SecondsUntilMatch(0, 30), 29.0f);
    EXPECT_TRUE(server.made.empty());

    Waiting(2, 4);
    Waiting(3, 4);
    SecondsUntilMatch(0);
    ASSERT_EQ(server.made.size(), 1u);
    EXPECT_EQ(server.made[0]->seats.size(), 1u);
    Frames(1);
    // The second kind-9 player does not go into the first match (its cap is 1), but into its own.
    SecondsUntilMatch(1);
    ASSERT_EQ(server.made.size(), 2u);
    EXPECT_EQ(server.made[1]->seats.size(), 1u);
}

TEST_F(VenueMatchmakingTest, VenuesOfOneKindShareAMatchmakerAndEachPlayerKeepsItsVenue) {
    auto cheap = MakeVenue(3, 8);
    auto dear = MakeVenue(5, 8);
    StartMatchmaker({{cheap, MakeVenue(7, 2, false), dear}, {MakeVenue(11, 8)}});
    ASSERT_EQ(Matchmaker().StandardVenueMatchmakers().size(), 2u);
    EXPECT_EQ(Kind(0).UniqueMatchmakingID(), 2);  // ascending by kind
    EXPECT_EQ(Kind(1).Venues.size(), 2u);
    ASSERT_EQ(Matchmaker().SpecialVenueMatchmakers().size(), 1u);
    std::shared_ptr<IServerVenue> found;
    EXPECT_EQ(Matchmaker().GetVenueMatchmaker(11, &found), Matchmaker().SpecialVenueMatchmakers()[0].get());
    EXPECT_EQ(Matchmaker().GetVenueMatchmaker(42, &found), nullptr);

    Waiting(1, 3);
    Waiting(2, 5);
    SecondsUntilMatch(0);
    ASSERT_EQ(server.made.size(), 1u);
    Frames(1);
    ASSERT_EQ(server.made[0]->seats.size(), 2u);
    EXPECT_EQ(server.made[0]->venue, cheap);  // the kind's main venue
    EXPECT_EQ(server.made[0]->seats[0].venue, cheap);
    EXPECT_EQ(server.made[0]->seats[1].venue, dear);
}

TEST_F(VenueMatchmakingTest, AWaitingPlayerWhoLeavesTakesItsGroupOutWithoutAWord) {
    StartMatchmaker({{MakeVenue(3, 8)}, {}});
    TestPlayer& a = Waiting(1);
    EXPECT_EQ(Kind().TotalMatchmakingGroups(), 1);
    a.client->Disconnect();
    Frames(3);
    EXPECT_EQ(Kind().TotalMatchmakingGroups(), 0);
    EXPECT_EQ(Matchmaker().PeerStateCount(), 0u);
    EXPECT_EQ(statuses->GetPlayerStatus(1), PlayerOnlineStatus::Offline);
}

TEST_F(VenueMatchmakingTest, AReloadCarriesWaitingGroupsAndMatchesOverByKind) {
    StartMatchmaker({{MakeVenue(3, 8), MakeVenue(4, 9)}, {}});
    Waiting(1, 3);
    SecondsUntilMatch(0);
    ASSERT_EQ(server.made.size(), 1u);
    server.made[0]->fresh = false;
    TestPlayer& b = Waiting(2, 3);
    TestPlayer& c = Waiting(3, 4);
    const float bStart = Kind(0).Groups().at(0)->startMatchmakingTime;

    // Kind 9 is gone, kind 8 comes back with a new venue object of the same id.
    auto reloaded = MakeVenue(3, 8);
    server.venues.Load({{reloaded}, {}});
    Frames(2);
    ASSERT_EQ(Matchmaker().StandardVenueMatchmakers().size(), 1u);
    ASSERT_EQ(Kind(0).TotalMatchmakingGroups(), 1);
    EXPECT_EQ(Kind(0).Groups()[0]->startMatchmakingTime, bStart);
    EXPECT_EQ(Kind(0).Groups()[0]->GetPeerObject(0), reloaded);
    EXPECT_EQ(Kind(0).NumberOfMatches(), 1);
    EXPECT_EQ(Kind(0).NumberOfPlayers, 1);
    EXPECT_TRUE(Matchmaker().IsPeerMatchmaking(b.peer));
    EXPECT_FALSE(Matchmaker().HasMatchmakingState(c.peer));
    EXPECT_EQ(c.Heard().back(), "Result VenueDoesNotExist");

    // The carried-over group is still placed, in its own time.
    SecondsUntilMatch(1);
    ASSERT_EQ(server.made.size(), 2u);
    EXPECT_EQ(server.made[1]->seats.at(0).peer, b.peer);
    EXPECT_EQ(server.made[1]->seats.at(0).venue, reloaded);
    // The carried-over match is still followed: its destruction unregisters it.
    server.made[0]->Destroy();
    Frames(2);
    EXPECT_EQ(Kind(0).NumberOfMatches(), 1);
    EXPECT_EQ(server.unregistered, 1);
}

}  // namespace
}  // namespace oudiro::mmtest
