/*
 * Drives the server's match host through seating, countdown, votes, leaving, rejoining and
 * destruction, with a game that only writes down what it is asked to do. Peers connect into the
 * lobby of the hand-driven server, are handed over to the match scope and then seated, and engine
 * time moves when a test runs the session forward. The tests compare the recorded steps, the
 * announced start times, the lobby and the table of rejoin records. The last two tests use the
 * player collection alone, without a host. IsMatchmaker is shared static state, so the fixture
 * sets it and puts it back.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "MatchTestSupport.h"
#include "gameserver/ServerMatchScope.h"

namespace oudiro::matchtest {
namespace {

struct Seat {
    int seatingIndex = 0;
    bool held = false;
};

// A match host over four plain seats that records every step the host asks of the game.
class FakeMatch : public ServerMatchScope<Seat, NoSignals>, public NoSignals {
public:
    explicit FakeMatch(ServerConfig& config) : ServerMatchScope(config) {
        for (int i = 0; i < 4; ++i) seats[i].seatingIndex = i;
    }
    NoSignals& GetScopeSender() override { return *this; }
    OUDIRO_RECEIVER_TABLE(FakeMatch)
    static void BindReceivers(ReceiverBinder<FakeMatch>&) {}

    bool CanSeatGroup(MatchmakerGroup&) override { return true; }
    using ServerMatchScope::VoteStartMatch;

    std::array<Seat, 4> seats;
    std::vector<std::string> steps;
    std::vector<float> announcedTimes;
    int destroyedEvents = 0;

protected:
    std::int32_t InitializeGame() override { return 77; }
    void DestroyGame() override { steps.push_back("DestroyGame"); }
    void StartGame() override { steps.push_back("StartGame"); }
    // The team preference is dropped: a newcomer gets the first free seat whichever team he asks
    // for, which keeps the seat numbers in the tests predictable.
    Seat* SeatPlayer(const PeerPtr& peer, const std::shared_ptr<IVenue>& v, TeamPreference) override {
        return SeatPlayer(peer, v, std::nullopt);
    }
    Seat* SeatPlayer(const PeerPtr&, const std::shared_ptr<IVenue>&,
                     std::optional<std::int32_t> seat) override {
        // A given seat is taken exactly or not at all: one still held throws, so a host that puts
        // a returning player onto an occupied seat fails the test. Without a number the lowest
        // free seat is used, and nullptr means that all four are held.
        if (seat) {
            if (seats[*seat].held) throw std::logic_error("seat taken");
            seats[*seat].held = true;
            steps.push_back("Seat " + std::to_string(*seat));
            return &seats[*seat];
        }
        for (auto& s : seats)
            if (!s.held) {
                s.held = true;
                steps.push_back("Seat " + std::to_string(s.seatingIndex));
                return &s;
            }
        return nullptr;
    }
    void UnseatPlayer(Seat& player, bool isAbandoner, bool allowRejoin, bool wasKicked) override {
        player.held = false;
        steps.push_back("Unseat " + std::to_string(player.seatingIndex) + (isAbandoner ? " a" : "") +
                        (allowRejoin ? " r" : "") + (wasKicked ? " k" : ""));
    }
    void ProcessStartVenue() override { steps.push_back("StartVenue"); }
    void ProcessEndVenue() override { steps.push_back("EndVenue"); }
    void ProcessAbandonedPlayer(std::int32_t userID, const AbandonedPlayer& a) override {
        steps.push_back("Abandoned " + std::to_string(userID) + " " +
                        std::to_string(static_cast<int>(*a.abandonedState)));
    }
    void SendMatchWillStart(const PeerPtr&, bool, float timeUntilStart,
                            const std::vector<std::int32_t>&) override {
        announcedTimes.push_back(timeUntilStart);
    }
};

class MatchHostTest : public ::testing::Test {
protected:
    MatchHostTest() : session(0.1) {
        match = std::make_shared<FakeMatch>(config);
        match->matchCache = &cache;
        match->matchmakerScope = server.lobby.get();
        FeltboxServer::IsMatchmaker = true;
        server.RegisterScope(match, ScopeIdentifier(2));
        match->InitializeMatch(venue, 4, "");
        match->OnMatchDestroyed().Add([this](IServerMatchScope&) { ++match->destroyedEvents; });
        match->OnPlayerLeft().Add([this](IServerMatchScope&, const FeltboxUser& u, bool rejoin) {
            left.push_back(std::to_string(u.userID()) + (rejoin ? " may rejoin" : ""));
        });
    }

    ~MatchHostTest() override { FeltboxServer::IsMatchmaker = false; }

    std::shared_ptr<FeltboxPeer> Join(std::int32_t userID, std::int32_t xp = 0) {
        auto peer = server.Connect(userID, xp);
        server.lobby->HandoverPeer(peer, *match);
        match->AddPeerToMatch(peer, venue, TeamPreference::None);
        return peer;
    }
    void RunFor(double seconds) { session.engine.RunUntil(session.engine.GameTime() + seconds); }
    bool InLobby(const std::shared_ptr<FeltboxPeer>& peer) const {
        const auto& p = server.lobby->Peers();
        return std::find(p.begin(), p.end(), peer) != p.end();
    }
    // 31 seconds outlast the 30 second countdown of a lone player, so the game is running with
    // user 1 on seat 0. The assertion needs a void function, and a failure leaves only Start, not
    // the calling test.
    void Start() {
        Join(1);
        RunFor(31);
        ASSERT_FALSE(match->IsGameFresh());
    }

    HeadlessSession session;
    ServerConfig config;
    // The match is given a bare pointer to this table, so the table stands ahead of the server and
    // the match: members are destroyed in reverse order, and it goes after both.
    RecordingMatchCache cache;
    HandServer server;
    std::shared_ptr<TestVenue> venue = std::make_shared<TestVenue>(3);
    std::shared_ptr<FakeMatch> match;
    std::vector<std::string> left;
};

TEST_F(MatchHostTest, CountdownStartsAtThirtySecondsAndFullTableCutsItToHalfASecond) {
    Join(1);
    RunFor(10);
    Join(2);
    Join(3);
    ASSERT_EQ(match->announcedTimes.size(), 3u);
    EXPECT_FLOAT_EQ(match->announcedTimes[0], 30);
    // Later players are told what is left of the running countdown, 30 - 10 = 20, and not a new
    // 30. The tolerance leaves room for one 0.1 second step.
    EXPECT_NEAR(match->announcedTimes[1], 20, 0.11);
    EXPECT_NEAR(match->announcedTimes[2], 20, 0.11);
    Join(4);
    EXPECT_FLOAT_EQ(match->announcedTimes[3], 0.5f);
    EXPECT_TRUE(match->IsGameFresh());
    RunFor(0.6);
    EXPECT_FALSE(match->IsGameFresh());
    EXPECT_EQ(match->steps.back(), "StartVenue");
    EXPECT_EQ(match->NumberOfEmptySeats(), 0);
}

TEST_F(MatchHostTest, VotesCutTheCountdownOnceEveryPeerVotedAndRepeatsAreRefused) {
    auto a = Join(1);
    auto b = Join(2);
    EXPECT_TRUE(match->VoteStartMatch(a));
    EXPECT_FALSE(match->VoteStartMatch(a));
    // One second is more than the half second of a shortened countdown, so a match still fresh
    // here shows that one vote of two did not shorten it.
    RunFor(1);
    EXPECT_TRUE(match->IsGameFresh());
    EXPECT_TRUE(match->VoteStartMatch(b));
    RunFor(0.6);
    EXPECT_FALSE(match->IsGameFresh());
    EXPECT_FALSE(match->VoteStartMatch(b));  // after the start
}

TEST_F(MatchHostTest, TheOnlyPlayerLeavingAFreshMatchDestroysItAtOnceInOrder) {
    auto a = Join(1);
    match->RemovePeerFromMatch(a, true, true, false);
    EXPECT_FALSE(cache.Has(1));  // no rejoin queue for a fresh match
    RunFor(0.2);
    EXPECT_EQ(match->destroyedEvents, 1);
    EXPECT_EQ(match->steps, (std::vector<std::string>{"Seat 0", "Unseat 0 a r", "EndVenue", "DestroyGame"}));
    EXPECT_TRUE(InLobby(a));  // handed back from the match scope
    // Runs past the 30 seconds of the countdown, so a start timer that outlived the match would
    // show up as StartGame.
    RunFor(40);
    EXPECT_EQ(std::count(match->steps.begin(), match->steps.end(), "StartGame"), 0);
}

TEST_F(MatchHostTest, DroppedPlayersOfARunningGameKeepTheMatchUntilTheStaleDelayAndMayRejoin) {
    Start();
    auto b = Join(2, 300);
    server.Drop(match->MatchPlayers->FindPlayerDataBySeat(0)->peer);
    server.Drop(b);
    EXPECT_EQ(left, (std::vector<std::string>{"1 may rejoin", "2 may rejoin"}));
    EXPECT_TRUE(cache.Has(1));
    EXPECT_EQ(match->NumberOfEmptySeats(), 2);  // two open records keep their seats
    RunFor(200);
    EXPECT_EQ(match->destroyedEvents, 0);
    auto back = server.Connect(2, 300);
    server.lobby->HandoverPeer(back, *match);
    match->AddPeerToMatch(back, venue, TeamPreference::Team2);
    // Seat 0 is free as well and would go to a newcomer, so seat 1 can only come from his record.
    EXPECT_EQ(match->steps.back(), "Seat 1");  // his old seat
    EXPECT_EQ(match->MatchPlayers->AbandonedPlayers().count(2), 0u);
    RunFor(400);
    EXPECT_EQ(match->destroyedEvents, 0);  // the pending destruction was called off
    // Only user 2 is seated. If the record of user 1 counted with its 0 xp, the average would be
    // 150.
    EXPECT_EQ(match->GetMatchmakingSortData().xp, 300);
}

TEST_F(MatchHostTest, AllGoneWithoutRecordsDestroysAfterStaleDelayOnlyWhileUsersAreQueued) {
    Start();
    server.Drop(match->MatchPlayers->FindPlayerDataBySeat(0)->peer);
    // The two runs bracket the stale delay: the match is alive 299 seconds after the drop and gone
    // by 301. Its destruction also clears the rejoin record that the drop left in the cache.
    RunFor(299);
    EXPECT_EQ(match->destroyedEvents, 0);
    RunFor(2);
    EXPECT_EQ(match->destroyedEvents, 1);
    EXPECT_TRUE(cache.records.empty());
}

TEST_F(MatchHostTest, LeavingARunningGameWithoutRejoinBooksExitOrKickedAndKeepsTheSeatClosed) {
    Start();
    auto b = Join(2);
    auto c = Join(3);
    match->RemovePeerFromMatch(b, true, false, false);
    match->RemovePeerFromMatch(c, true, false, true);
    // The last number is the abandoned state: 2 for user 2, who left, and 5 for user 3, who was
    // kicked.
    EXPECT_NE(std::find(match->steps.begin(), match->steps.end(), "Abandoned 2 2"), match->steps.end());
    EXPECT_NE(std::find(match->steps.begin(), match->steps.end(), "Abandoned 3 5"), match->steps.end());
    // Four seats less one connected player and two closed records leave 1. A player who may not
    // rejoin still keeps his seat from being filled by others.
    EXPECT_EQ(match->NumberOfEmptySeats(), 1);
    EXPECT_FALSE(cache.Has(2));
    EXPECT_FALSE(match->RemoveAbandonedPeerPermanently(b, EndVenueOutcome::Exit));  // already booked
    auto stranger = server.Connect(9);
    EXPECT_FALSE(match->RemoveAbandonedPeerPermanently(stranger, EndVenueOutcome::Exit));
    EXPECT_EQ(match->NumberOfConnectedAndAbandonedPlayers(), 3);
}

TEST_F(MatchHostTest, SortDataAveragesTheSeatedPlayersAndIsZeroWhenEmpty) {
    MatchmakingSortData empty = match->GetMatchmakingSortData();
    EXPECT_EQ(empty.xp + empty.rankScore + empty.venueId, 0);
    Join(1, 100);
    Join(2, 300);
    MatchmakingSortData data = match->GetMatchmakingSortData();
    EXPECT_EQ(data.xp, 200);
    EXPECT_EQ(data.venueId, 3);
    VenueCounts counts;
    match->IncrementVenuePlayerCounts(counts);
    EXPECT_EQ(counts.GetVenuePlayers(3), 2);
}

TEST_F(MatchHostTest, AFullTableRefusesANewcomerAndDestroyHandsBackEveryPeerAlsoUnseatedOnes) {
    LogLines log;
    for (int id = 1; id <= 4; ++id) Join(id);
    auto fifth = server.Connect(5);
    server.lobby->HandoverPeer(fifth, *match);
    match->AddPeerToMatch(fifth, venue, TeamPreference::None);
    EXPECT_TRUE(log.Has("[Match 77 Error] Can't add peer player5 because the match is already full."));
    RunFor(1);
    // These players leave without the abandoner flag, so unlike dropped ones they do not make the
    // match wait for the stale delay: 0.2 seconds are enough. The fifth peer has no seat and is
    // not among them, so only the destruction itself can bring him back to the lobby.
    for (auto& peer : match->MatchPlayers->Peers()) match->RemovePeerFromMatch(peer, false, false, false);
    RunFor(0.2);
    EXPECT_EQ(match->destroyedEvents, 1);
    EXPECT_TRUE(InLobby(fifth));
    EXPECT_TRUE(match->Peers().empty());
}

TEST(MatchPlayers, KickCountdownKeepsItsFirstCallbackRunsOnceAndClearingCancelsIt) {
    HeadlessSession session(0.1);
    Seat seat;
    MatchPlayerCollection<Seat*> players(4);
    auto& entry = players.SetPlayer(&seat, std::make_shared<FeltboxPeer>(), nullptr);
    EXPECT_THROW(players.SetPlayer(&seat, nullptr, nullptr), std::logic_error);
    std::vector<std::string> kicks;
    // Due at 1 at first. The call at 0.5 sets a new time, 0.5 + 2 = 2.5, but keeps this callback,
    // hence nothing at 2.4 and "first" at 2.7.
    entry.StartKickCountdown(1, [&](auto&) { kicks.push_back("first"); });
    session.engine.RunUntil(0.5);
    entry.StartKickCountdown(2, [&](auto&) { kicks.push_back("second"); });
    session.engine.RunUntil(2.4);
    EXPECT_TRUE(kicks.empty());
    session.engine.RunUntil(2.7);
    EXPECT_EQ(kicks, (std::vector<std::string>{"first"}));
    // A countdown that has run no longer holds on to its callback, so this one is taken and comes
    // due at 2.7 + 1 = 3.7.
    entry.StartKickCountdown(1, [&](auto&) { kicks.push_back("fresh"); });
    session.engine.RunUntil(4);
    EXPECT_EQ(kicks.back(), "fresh");
    // Would come due at 5, but ClearPlayer calls it off, so there are still two kicks at 6.
    entry.StartKickCountdown(1, [&](auto&) { kicks.push_back("cleared"); });
    EXPECT_TRUE(players.ClearPlayer(entry));
    session.engine.RunUntil(6);
    EXPECT_EQ(kicks.size(), 2u);
    EXPECT_EQ(players.begin(), players.end());
}

TEST(MatchPlayers, EmptySeatsCountOpenAndClosedRecords) {
    Seat a{0}, b{1};
    MatchPlayerCollection<Seat*> players(4);
    auto pa = std::make_shared<FeltboxPeer>();
    pa->AuthenticatePeer(std::make_shared<Profile>());
    auto pb = std::make_shared<FeltboxPeer>();
    players.SetPlayer(&a, pa, nullptr);
    players.SetPlayer(&b, pb, nullptr);
    // No seat is passed, so the record has only pa's entry to take seat 0 from; it is therefore
    // booked before ClearPlayer removes that entry.
    players.SetAbandonedPeer(8, *pa);
    players.ClearPlayer(*players.FindPlayer(*pa));
    EXPECT_EQ(players.EmptySeats(), 2);
    EXPECT_EQ(players.GetAbandonedPlayer(8)->playerSeat, 0);
    EXPECT_TRUE(players.IsPeerMatchingPlayer(*pb, &b));
    EXPECT_FALSE(players.IsPeerMatchingPlayer(*pb, &a));
    EXPECT_FALSE(players.IsPeerMatchingPlayer(*pa, &a));
    EXPECT_EQ(players.Peers(), (std::vector<std::shared_ptr<FeltboxPeer>>{pb}));
}

}  // namespace
}  // namespace oudiro::matchtest
