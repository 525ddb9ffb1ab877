#include <gtest/gtest.h>

#include "TrixMatchTestSupport.h"

namespace oudiro::matchtest {
namespace {

class TrixServerMatchTest : public TrixMatchFixture {
protected:
    // `people` people (seats chosen by the game), computer players at the other seats, started by
    // their votes.
    void StartMatchOf(std::int32_t people, std::shared_ptr<TrixVenue> v = MakeTrixVenue(3)) {
        MakeMatch(std::move(v));
        for (std::int32_t i = 0; i < people; ++i) Join(11 + i);
        for (auto& c : clients) SendBare(*c, "VoteStartMatch");
        ASSERT_TRUE(RunUntil([&] { return !match->IsGameFresh(); }, 2));
    }
    void StartTwoPlayerMatch(std::shared_ptr<TrixVenue> v = MakeTrixVenue(3)) {
        StartMatchOf(2, std::move(v));
    }
    TrixGameCore& Game() { return *match->Game(); }

    // Everything a forged request could change.
    std::string Snapshot() {
        SignalWriter w;
        Game().DetailedState().Serialize(w);
        std::string s(reinterpret_cast<const char*>(w.Written().data()), w.Written().size());
        for (TrixPlayer* p : Game().Players()) {
            for (const Card& c : p->CardsActuallyInHand()) s += std::to_string(c.ToShort()) + ",";
            s += p->declares ? "d" : "-";
        }
        s += std::to_string(static_cast<int>(Game().State()));
        s += Game().ActivePlayer() ? std::to_string(Game().ActivePlayer()->seatingIndex) : "none";
        for (auto& c : clients) s += "|" + std::to_string(Wire(c->peer).sent.size());
        return s;
    }
    SimClient* ClientAtSeat(std::int32_t seat) {
        for (auto& c : clients)
            if (c->seat == seat) return c.get();
        return nullptr;
    }
};

TEST_F(TrixServerMatchTest, NoClientEverReceivesAnotherSeatsHandOverWholeMatchesWithARejoin) {
    StartTwoPlayerMatch();
    SimClient& a = *clients[0];
    SimClient& b = *clients[1];
    // Half-way through the first deal one player drops out and comes back on a new connection.
    ASSERT_TRUE(RunUntil([&] { return Count(a, "PlayerDidPlayCard") >= 20; }, 300));
    server.Drop(b.peer);
    EXPECT_TRUE(cache.Has(12));
    Run(3);
    Rejoin(b, 12);
    EXPECT_EQ(Count(b, "RevertGame"), 1u);
    ASSERT_TRUE(RunUntil([&] { return a.gameEnded && b.gameEnded; }, 4000));
    Run(1);
    EXPECT_TRUE(destroyed);
    for (auto& c : clients) {
        EXPECT_TRUE(c->privacyFaults.empty()) << c->privacyFaults.front();
        EXPECT_GE(Count(*c, "StartDealing"), 16u);
        EXPECT_GE(Count(*c, "PlayerDidPlayCard"), 500u);
        for (const auto& [signal, cards] : c->cardLists) {
            EXPECT_TRUE(signal == "StartDealing" || signal == "LocalPlayerWillPlayCard" ||
                        signal == "RevertGame");
            EXPECT_LE(cards.size(), 13u);
        }
        EXPECT_NE(c->rewards.finishPlace, static_cast<FinishPlace>(0));
    }
    // One end post per person, and the match left its seats to the lobby.
    ASSERT_EQ(venues.ends.size(), 2u);
    EXPECT_NE(venues.ends[0].result.userID, venues.ends[1].result.userID);
    EXPECT_EQ(venues.starts.size(), 1u);
    EXPECT_EQ(server.lobby->Peers().size(), 2u);
    EXPECT_FALSE(match->MatchHasErrors());
}

// A return between two tricks (the last one scored, the next not yet led) or before the first trick
// of a deal counts the tricks and the rounds as those who stayed do.
TEST_F(TrixServerMatchTest, AReturnCountsTheTrickAndTheRoundInPlayAsThoseWhoStayed) {
    StartTwoPlayerMatch();
    SimClient& a = *clients[0];
    SimClient& b = *clients[1];
    const std::vector<std::pair<const char*, std::function<bool()>>> moments = {
        {"between two tricks",
         [&] {
             return Count(a, "GattaDidEnd") >= 2 && Game().State() == GameStates::Playing &&
                    !Game().ActivePlayer() && !Game().IsTrixGame();
         }},
        {"before the first trick", [&] { return Game().State() == GameStates::DomainSelection; }},
    };
    for (const auto& [moment, reached] : moments) {
        ASSERT_TRUE(RunUntil(reached, 600)) << moment;
        server.Drop(b.peer);
        Rejoin(b, 12);
        EXPECT_EQ(b.trickInPlay, a.trickInPlay) << moment;
        EXPECT_EQ(b.round, a.round) << moment;
    }
}

TEST_F(TrixServerMatchTest, ForgedMovesChangeNothingAndACardNotHeldIsPlayedAsTheForcedCard) {
    StartTwoPlayerMatch();
    for (auto& c : clients) c->answers = false;
    // Let the people choose and declare until one of them is to play.
    SimClient* active = nullptr;
    auto answerUntilPlay = [&] {
        for (auto& c : clients) {
            if (Game().State() == GameStates::DomainSelection && Game().Kingdom().King &&
                Game().Kingdom().King->seatingIndex == c->seat)
                SendSetDomains(*c, {Game().Kingdom().remainingDomains.front()});
            if (Game().State() == GameStates::Declaring && !Game().Players()[c->seat]->declares)
                SendDeclare(*c, c->seat, Declares::Nothing);
        }
        TrixPlayer* p = Game().ActivePlayer();
        active = p && !Game().IsProcessingBreakDiamonds() ? ClientAtSeat(p->seatingIndex) : nullptr;
        return active != nullptr && Game().IsMoveAcceptable(p->seatingIndex, TrixMoveKind::PlayCard);
    };
    ASSERT_TRUE(RunUntil(answerUntilPlay, 300));
    SimClient* idle = active == clients[0].get() ? clients[1].get() : clients[0].get();
    TrixPlayer* activeSeat = Game().Players()[active->seat];
    TrixPlayer* idleSeat = Game().Players()[idle->seat];
    const Card idleCard = idleSeat->CardsActuallyInHand().front();

    struct Case {
        const char* what;
        std::function<void()> send;
    };
    const std::vector<Case> refused = {
        {"a card from the seat that is not to play", [&] { SendPlayCard(*idle, idleCard); }},
        {"a contract choice while cards are played", [&] { SendSetDomains(*active, {Domains::Eats}); }},
        {"a declaration while cards are played",
         [&] { SendDeclare(*active, active->seat, Declares::Nothing); }},
        {"a declaration for another seat", [&] { SendDeclare(*active, idle->seat, Declares::Nothing); }},
        {"a declarer seat outside the table", [&] { SendDeclare(*active, 7, Declares::Nothing); }},
        {"a rejoin while not timed out", [&] { SendBare(*active, "RejoinAfterTimeout"); }},
        {"a vote after the start", [&] { SendBare(*active, "VoteStartMatch"); }},
        {"a signal id nobody receives", [&] { Send(*active, Request("NoSuchSignal")); }},
    };
    for (const Case& c : refused) {
        const std::string before = Snapshot();
        c.send();
        EXPECT_EQ(Snapshot(), before) << c.what;
    }
    EXPECT_FALSE(match->MatchHasErrors());

    // A stranger in the scope without a seat cannot play either.
    auto stranger = server.Connect(99);
    server.lobby->HandoverPeer(stranger, *match);
    {
        const std::string before = Snapshot();
        SimClient ghost;
        ghost.peer = stranger;
        SendPlayCard(ghost, activeSeat->CardsActuallyInHand().front());
        EXPECT_EQ(Snapshot(), before);
    }

    // A card the active seat does not hold: its forced card is played, nobody else's hand moves.
    const int idleCards = idleSeat->GetActualCardCount();
    const int activeCards = activeSeat->GetActualCardCount();
    const CardBundle playable = Game().PlayableCards(*activeSeat);
    const std::size_t signalsBefore = Count(*idle, "PlayerDidPlayCard");
    SendPlayCard(*active, idleCard);
    Pump();
    EXPECT_EQ(idleSeat->GetActualCardCount(), idleCards);
    EXPECT_FALSE(idleSeat->IsCardPlayed(idleCard));
    EXPECT_EQ(activeSeat->GetActualCardCount(), activeCards - 1);
    ASSERT_EQ(Count(*idle, "PlayerDidPlayCard"), signalsBefore + 1);
    Card forced;
    for (const Card& c : playable)
        if (activeSeat->IsCardPlayed(c)) forced = c;
    EXPECT_NE(std::find(playable.begin(), playable.end(), forced), playable.end());

    // The same card again (a double tap) changes nothing, even once the seat is to play again.
    const std::string before = Snapshot();
    SendPlayCard(*active, forced);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(TrixServerMatchTest, ADeclarationOfACardNotHeldIsRefusedAsAMatchError) {
    StartTwoPlayerMatch();
    for (auto& c : clients) c->answers = false;
    SimClient* declarer = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (auto& c : clients)
                if (Game().State() == GameStates::DomainSelection && Game().Kingdom().King &&
                    Game().Kingdom().King->seatingIndex == c->seat) {
                    // The king of hearts contract, so that declarations are open.
                    const auto& left = Game().Kingdom().remainingDomains;
                    SendSetDomains(*c, {std::find(left.begin(), left.end(), Domains::King) != left.end()
                                            ? Domains::King
                                            : left.front()});
                }
            if (Game().State() != GameStates::Declaring) return false;
            for (auto& c : clients)
                if (!Game().Players()[c->seat]->declares && !Game().Players()[c->seat]->haveK)
                    declarer = c.get();
            return declarer != nullptr;
        },
        600));
    const std::string before = Snapshot();
    SendDeclare(*declarer, declarer->seat, Declares::NormalK);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(match->MatchHasErrors());
}

// A declaration the rules refuse (a super declaration of the held king aimed at nobody) or that is
// malformed on the wire (a card twice, more entries than cards, nothing beside a card) changes
// nothing: the seat may still declare and the round goes on. Only the first refusal of the round
// is logged.
TEST_F(TrixServerMatchTest, ARefusedOrMalformedDeclarationLeavesTheSeatFreeToDeclare) {
    // People at every seat: the first king of hearts contract always deals the king to one of them.
    // With computer players it may go to them in every such contract of the match (they choose
    // contracts by their hands), and the match would end with no declaration to test.
    StartMatchOf(4);
    SimClient* declarer = nullptr;
    for (auto& c : clients)
        c->declare = [&](SimClient& self) {
            const auto& domains = Game().Kingdom().currentDomains;
            const bool king = std::find(domains.begin(), domains.end(), Domains::King) != domains.end();
            if (!declarer && king && Game().Players()[self.seat]->haveK)
                declarer = &self;  // the test declares for it
            else
                SendDeclare(self, self.seat, Declares::Nothing);
        };
    ASSERT_TRUE(RunUntil([&] { return declarer != nullptr; }, 300));
    ASSERT_EQ(Game().State(), GameStates::Declaring);
    const std::int32_t seat = declarer->seat;
    const std::int32_t other = (seat + 1) % 4;
    using List = std::vector<std::pair<Declares, std::int32_t>>;
    const std::vector<std::pair<const char*, List>> refused = {
        {"a super declaration of the held king aimed at nobody", {{Declares::SuperK, -1}}},
        {"six copies of one declaration", List(6, {Declares::NormalK, -1})},
        {"the king twice", {{Declares::NormalK, -1}, {Declares::NormalK, -1}}},
        {"the king normally and super", {{Declares::NormalK, -1}, {Declares::SuperK, other}}},
        {"nothing beside the king", {{Declares::Nothing, -1}, {Declares::NormalK, -1}}},
    };
    auto logLines = [&] {
        const TrixMatchHistory log = TrixMatchHistory::FromBytes(match->History()->GetBytes());
        return std::count_if(log.matchEvents.begin(), log.matchEvents.end(),
                             [](const TrixMatchEvent& e) { return e.type == TrixMatchEventType::Log; });
    };
    std::ptrdiff_t afterFirst = -1;
    for (const auto& [what, list] : refused) {
        const std::string before = Snapshot();
        SendDeclares(*declarer, seat, list);
        EXPECT_EQ(Snapshot(), before) << what;
        EXPECT_FALSE(Game().Players()[seat]->declares.has_value()) << what;
        if (afterFirst < 0) afterFirst = logLines();
    }
    EXPECT_TRUE(match->MatchHasErrors());
    // Repeated refusals of the round add nothing to the log.
    SendDeclare(*declarer, seat, Declares::SuperK);
    EXPECT_EQ(logLines(), afterFirst);
    SendDeclare(*declarer, seat, Declares::NormalK);
    Pump();
    ASSERT_TRUE(Game().Players()[seat]->declares.has_value());
    EXPECT_TRUE(Game().KDeclared());
    ASSERT_TRUE(RunUntil([&] { return Game().State() != GameStates::Declaring; }, 30));
    EXPECT_EQ(logLines(), afterFirst);
}

// A person who timed out and then answers is back: the seat leaves its time-out, the table is told,
// and no kick follows.
TEST_F(TrixServerMatchTest, AnAcceptedMoveAfterATimeOutEndsItAndStopsTheKick) {
    TrixPlayTimers timers = QuickTimers();
    timers.autoSetDomain = timers.autoDeclare = timers.autoPlayTimer = 1;
    MakeMatch(MakeTrixVenue(3, 0, true), timers);
    SimClient& late = Join(21);
    late.answers = false;
    SimClient& watcher = Join(22);
    SendBare(late, "VoteStartMatch");
    SendBare(watcher, "VoteStartMatch");
    ASSERT_TRUE(RunUntil([&] { return Count(watcher, "PlayerEnteredTimeout") > 0; }, 120));
    late.answers = true;  // from now on it answers every request at once
    ASSERT_TRUE(RunUntil([&] { return Count(watcher, "PlayerExitedTimeout") > 0; }, 60));
    Run(60);
    EXPECT_FALSE(late.kicked);
    EXPECT_EQ(Count(watcher, "PlayerEnteredTimeout"), 1u);
    for (const auto& end : venues.ends) EXPECT_NE(end.result.finishPosition, FinishPlace::Abandoner);
}

// Experience rewards stop at the cap; a profile already past it gets nothing, never less.
TEST_F(TrixServerMatchTest, ExperienceRewardsStopAtTheCap) {
    maxExperience = 1110;  // user 11 has 1100, user 12 has 1200
    StartTwoPlayerMatch();
    ASSERT_TRUE(RunUntil([&] { return clients[0]->gameEnded && clients[1]->gameEnded; }, 4000));
    const std::int32_t full[] = {0, 30, 20, 10, 5};
    const TrixPlayerRewards& first = clients[0]->rewards;
    EXPECT_EQ(first.xpReward, std::min(10, full[static_cast<int>(first.finishPlace)]));
    EXPECT_EQ(clients[1]->rewards.xpReward, 0);
}

TEST_F(TrixServerMatchTest, AnIdlePersonTimesOutThenIsKickedThirtyThreeSecondsLaterAndBookedAsAbandoner) {
    TrixPlayTimers timers = QuickTimers();
    timers.autoSetDomain = timers.autoDeclare = timers.autoPlayTimer = 1;
    MakeMatch(MakeTrixVenue(3, 0, true), timers);
    SimClient& idle = Join(21);
    idle.answers = false;
    SimClient& watcher = Join(22);
    SendBare(idle, "VoteStartMatch");
    SendBare(watcher, "VoteStartMatch");
    ASSERT_TRUE(RunUntil([&] { return Count(watcher, "PlayerEnteredTimeout") > 0; }, 120));
    const double timedOutAt = session.engine.GameTime();
    http->Script(FakeHttpClient::Reply(200, "{}"));
    ASSERT_TRUE(RunUntil([&] { return idle.kicked; }, 40));
    EXPECT_NEAR(session.engine.GameTime() - timedOutAt, 33, 0.2);
    EXPECT_EQ(std::count(server.lobby->Peers().begin(), server.lobby->Peers().end(), idle.peer), 1);
    ASSERT_EQ(venues.ends.size(), 1u);
    EXPECT_EQ(venues.ends[0].result.userID, 21);
    EXPECT_EQ(venues.ends[0].result.finishPosition, FinishPlace::Abandoner);
    ASSERT_TRUE(RunUntil([&] { return !outOfGame.empty(); }, 5));
    EXPECT_EQ(outOfGame[0].user, 21);
    EXPECT_EQ(Count(watcher, "SitOut"), 1u);
    EXPECT_FALSE(cache.Has(21));
    // The game goes on with the watcher and ends; the kicked player is never posted twice.
    ASSERT_TRUE(RunUntil([&] { return watcher.gameEnded; }, 4000));
    Run(1);
    ASSERT_EQ(venues.ends.size(), 2u);
    EXPECT_EQ(venues.ends[1].result.userID, 22);
}

TEST_F(TrixServerMatchTest, RejoinAfterTimeoutStopsTheKickAndGivesOneTimeOutOfGrace) {
    TrixPlayTimers timers = QuickTimers();
    timers.autoSetDomain = timers.autoDeclare = timers.autoPlayTimer = 1;
    MakeMatch(MakeTrixVenue(3), timers);
    SimClient& idle = Join(31);
    idle.answers = false;
    SendBare(idle, "VoteStartMatch");
    ASSERT_TRUE(RunUntil([&] { return Count(idle, "PlayerEnteredTimeout") > 0; }, 120));
    SendBare(idle, "RejoinAfterTimeout");
    Pump();
    EXPECT_EQ(Count(idle, "PlayerExitedTimeout"), 1u);
    SendBare(idle, "RejoinAfterTimeout");  // no longer timed out
    Pump();
    EXPECT_EQ(Count(idle, "PlayerExitedTimeout"), 1u);
    // The next missed turn is forgiven, the one after puts the seat in time-out again.
    ASSERT_TRUE(RunUntil([&] { return Count(idle, "PlayerEnteredTimeout") > 1; }, 200));
    Run(20);
    EXPECT_FALSE(idle.kicked);
}

// Only an abandoner whose result is closed is booked: one who could still have come back when the
// match ends is not posted at all.
TEST_F(TrixServerMatchTest, APlayerWhoCouldStillRejoinWhenTheMatchEndsIsNotPosted) {
    StartTwoPlayerMatch();
    SimClient& gone = *clients[1];
    Run(2);
    server.Drop(gone.peer);
    EXPECT_TRUE(venues.ends.empty());  // may still come back
    ASSERT_TRUE(RunUntil([&] { return clients[0]->gameEnded; }, 4000));
    Run(1);
    EXPECT_TRUE(destroyed);
    ASSERT_EQ(venues.ends.size(), 1u);
    EXPECT_EQ(venues.ends[0].result.userID, 11);
    EXPECT_NE(venues.ends[0].result.finishPosition, FinishPlace::Abandoner);
    EXPECT_TRUE(outOfGame.empty());
    EXPECT_FALSE(cache.Has(12));
}

TEST_F(TrixServerMatchTest, EachVenueGroupGetsOneStartPostAndPaysItsOwnFee) {
    MakeMatch(MakeTrixVenue(3, 100));
    auto other = MakeTrixVenue(4, 40);
    Join(41);
    Join(42, TeamPreference::None, other);
    Join(43);
    for (auto& c : clients) SendBare(*c, "VoteStartMatch");
    ASSERT_TRUE(RunUntil([&] { return !match->IsGameFresh(); }, 2));
    ASSERT_EQ(venues.starts.size(), 2u);
    EXPECT_EQ(venues.starts[0].venueID, 3);
    EXPECT_EQ(venues.starts[0].userIDs, (std::vector<std::int32_t>{41, 43}));
    EXPECT_EQ(venues.starts[1].venueID, 4);
    EXPECT_EQ(venues.starts[1].userIDs, (std::vector<std::int32_t>{42}));
    EXPECT_EQ(clients[0]->peer->profile->balance->coins, 900);
    EXPECT_EQ(clients[1]->peer->profile->balance->coins, 960);
    // Every one of them was told the start countdown and its own seat.
    for (auto& c : clients) {
        EXPECT_GE(c->seat, 0);
        EXPECT_EQ(Count(*c, "InitializeGame"), 1u);
    }
}

TEST_F(TrixServerMatchTest, LeavingARunningGameBooksTheLeaverWithoutAKickSignalAndTheLogHasNoErrors) {
    config.matchLogType = MatchLogType::None;
    StartTwoPlayerMatch();
    SimClient& leaver = *clients[0];
    Run(2);
    SendBare(leaver, "LeaveMatch");
    Pump();
    EXPECT_FALSE(leaver.kicked);
    ASSERT_EQ(venues.ends.size(), 1u);
    EXPECT_EQ(venues.ends[0].result.finishPosition, FinishPlace::Abandoner);
    EXPECT_EQ(Count(*clients[1], "SitOut"), 1u);
    EXPECT_EQ(match->NumberOfEmptySeats(), 2);
    const TrixMatchHistory log = TrixMatchHistory::FromBytes(match->History()->GetBytes());
    EXPECT_TRUE(std::any_of(log.matchEvents.begin(), log.matchEvents.end(), [](const TrixMatchEvent& e) {
        return e.type == TrixMatchEventType::UnseatPlayer;
    }));
    EXPECT_FALSE(match->MatchHasErrors());
}

}  // namespace
}  // namespace oudiro::matchtest
