/*
 * Runs TrixGameCore on a stepped driver and checks what happens when nobody answers: time-outs
 * move for absent people, computer seats act through a delayed action, and controllers that throw
 * are replaced by forced moves. The other tests cover who may sit where, which character a
 * computer seat gets and how matchmade groups are split over the teams. A test builds its
 * DriverSession first, then the game, and attaches its recorders before play starts so that no
 * event is missed. Peer opens internal state, such as the pending action.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

#include "TrixGameCoreTestKit.h"
#include "trix/catalogue/CharacterCatalog.h"
#include "trix/driver/TrixGameException.h"

namespace oudiro {
namespace {

using drivertest::DriverSession;
using drivertest::EventRecorder;
using drivertest::Peer;
using drivertest::Reports;

// A profile with fixed answers. Each one reports user ID 0, so these tests tell people apart by
// name, avatar and seat; a check that compared IDs would take them for the same person.
class Profile : public IUserProfile {
public:
    Profile(std::string name, int32_t avatar, std::optional<int32_t> rank = std::nullopt)
        : name_(std::move(name)), avatar_(avatar), rank_(rank) {}
    int32_t userID() const override { return 0; }
    std::string userName() const override { return name_; }
    std::string friendlyUserName() const override { return name_; }
    bool isGuest() const override { return false; }
    int32_t avatarID() const override { return avatar_; }
    std::optional<RankInfo> rankInfo() const override {
        if (!rank_) return std::nullopt;
        return RankInfo{*rank_};
    }

private:
    std::string name_;
    int32_t avatar_;
    std::optional<int32_t> rank_;
};

// The peer count comes from the preference list itself, so the two cannot disagree. An index
// outside the list throws std::out_of_range, a negative one too, because the cast to size_t turns
// it into a huge number.
struct Group : MatchmakerGroup {
    std::vector<TeamPreference> preferences;
    int32_t PeerCount() const override { return static_cast<int32_t>(preferences.size()); }
    TeamPreference GetTeamPreference(int32_t i) const override {
        return preferences.at(static_cast<size_t>(i));
    }
};

TEST(TrixGameCoreAutoPlayTest, FourAbsentPeopleFinishAGameAndEachTimesOutOnce) {
    DriverSession driver;
    TrixGameCore game(99, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    for (int s = 0; s < 4; ++s)
        game.ReserveSeatAtIndex(s, std::make_shared<Profile>("P" + std::to_string(s), s), PlayerType::Remote);
    game.EnableAutoplayTimeouts(3);
    game.SetAutoPlayEnabled(true);
    EventRecorder recorder(game, driver);
    Reports reports;
    reports.Attach(game);
    std::map<int, int> timeouts;
    ScopedSubscription t =
        game.OnPlayerWillEnterTimeout().Add([&](TrixPlayer* p) { ++timeouts[p->seatingIndex]; });
    game.StartGame();
    ASSERT_TRUE(driver.StepUntil([&] { return game.IsGameOver(); }, 3'000'000));
    EXPECT_TRUE(reports.messages.empty());
    // Comparing the whole map catches a seat that is missing from it as well as one that timed out
    // twice.
    EXPECT_EQ(timeouts, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
    // Cards and contracts are played for the people; once timed out, their computer player
    // declares for them at the round's start.
    EXPECT_EQ(recorder.Count("PlayerDidPlay"), recorder.Count("PlayerWillPlay"));
    // rfind with position 0 can only match at the very start, so it works as a prefix test. Plays
    // and contract choices must carry the Timeout source throughout; declarations are left out
    // because they may come from the computer player.
    for (const std::string& line : recorder.Names()) {
        if (line.rfind("PlayerDidPlay", 0) == 0 || line.rfind("PlayerDidSelectDomains", 0) == 0) {
            EXPECT_NE(line.find(" Timeout"), std::string::npos) << line;
        }
    }
    EXPECT_GT(recorder.Count("PlayerDidDeclare"), 0u);
    size_t declaredByComputer = 0;
    for (const std::string& line : recorder.Names())
        if (line.rfind("PlayerDidDeclare", 0) == 0 && line.find(" AI") != std::string::npos)
            ++declaredByComputer;
    EXPECT_GT(declaredByComputer, 0u);
}

TEST(TrixGameCoreAutoPlayTest, APersonsLastCardPlayedForHimIsNoTimeout) {
    DriverSession driver;
    TrixGameCore game(99, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    game.ReserveLocalSeatAtIndex(0, "P", 1);
    game.EnableAutoplayTimeouts(1);
    game.SetAutoPlayEnabled(true);
    game.playTimers().ZeroOutTimers();
    PlayerTimeoutTracker* tracker = Peer::autoplayTimeoutTracker(game);
    bool lastCardPlayed = false;
    bool timedOutAfterIt = true;
    ScopedSubscription willPlay = game.OnPlayerWillPlay().Add([&](TrixPlayer* p, const CardBundle&) {
        // Seat 0 has been played for all through the deal, so any time-out it already has is
        // cleared just before its last card. With a limit of 1, this single play would be enough
        // to time it out if it counted.
        if (p->seatingIndex == 0 && p->GetActualCardCount() == 1) tracker->ResetPlayer(0, 0);
    });
    ScopedSubscription didPlay = game.OnPlayerDidPlay().Add([&](TrixPlayer* p, const Card&, PlaySource) {
        // The card has left the hand by now, hence 0 here against 1 in the handler above. Only the
        // first such play is recorded.
        if (p->seatingIndex != 0 || p->GetActualCardCount() != 0 || lastCardPlayed) return;
        lastCardPlayed = true;
        timedOutAfterIt = tracker->IsPlayerTimedOut(0);
    });
    game.StartGame();
    ASSERT_TRUE(driver.StepUntil([&] { return lastCardPlayed; }, 1'000'000));
    EXPECT_FALSE(timedOutAfterIt);
}

TEST(TrixGameCoreAutoPlayTest, AnAbsentKingsTimeoutChoiceFollowsTheForcedComplexRule) {
    struct Case {
        // Both flags go into the options; trixLeft tells whether Trix is still among the remaining
        // contracts. Without complex contracts the choice is King alone. When complex ones are
        // forced, Trix still goes alone while it is left, and once it is gone the four others are
        // chosen together.
        bool complex, forceComplex, trixLeft;
        std::vector<Domains> expected;
    };
    const std::vector<Case> cases = {
        {false, false, true, {Domains::King}},
        {true, true, true, {Domains::Trix}},
        {true, true, false, {Domains::Diamonds, Domains::Eats, Domains::King, Domains::Queens}},
    };
    for (const Case& c : cases) {
        DriverSession driver;
        TrixOptions options;
        options.isComplexEnabled = c.complex;
        options.isForceComplexEnabled = c.forceComplex;
        TrixGameCore game(5, options, TrixPlayTimers(), AiSettings(), true);
        for (int s = 0; s < 4; ++s) game.ReserveLocalSeatAtIndex(s, "P", s);
        EventRecorder recorder(game, driver);
        game.StartGame();
        driver.StepUntil([&] { return game.State() == GameStates::DomainSelection; });
        if (!c.trixLeft) std::erase(game.Kingdom().remainingDomains, Domains::Trix);
        Peer::ForceSetDomains(game, false);
        EXPECT_EQ(game.Kingdom().currentDomains, c.expected);
        const auto names = recorder.Names();
        // The copy in names keeps both iterators in one vector. ASSERT_NE must come before chose
        // is dereferenced, because find_if returns end when no line matches.
        auto chose = std::find_if(names.begin(), names.end(),
                                  [](const std::string& n) { return n.rfind("PlayerDidSelect", 0) == 0; });
        ASSERT_NE(chose, names.end());
        EXPECT_NE(chose->find(" Timeout"), std::string::npos) << *chose;
    }
}

TEST(TrixGameCoreAutoPlayTest, TimeoutStepsArePausedTakenOverAndClearedBySeat) {
    DriverSession driver;
    TrixGameCore game(5, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    for (int s = 0; s < 4; ++s) game.ReserveLocalSeatAtIndex(s, "P", s);
    game.SetAutoPlayEnabled(true);
    game.StartGame();
    driver.StepUntil([&] { return game.State() == GameStates::DomainSelection; });
    TrixPlayer& king = *game.Kingdom().King;
    ASSERT_EQ(Peer::delayedAction(game).timerAction, DelayedAction::AutoPlaySelectDomains);
    // The due time is a point on the routine clock, so the current time is subtracted to get the
    // wait: 10 seconds with default timers.
    EXPECT_FLOAT_EQ(Peer::delayedAction(game).timerActionExectionTime - Routine::currentTime(), 10.0f);
    game.PauseGame();
    EXPECT_FALSE(Peer::delayedAction(game).isSet);
    game.TakeOverAIDelayedAction(king);
    EXPECT_EQ(Peer::delayedAction(game).timerAction, DelayedAction::AutoPlaySelectDomains);
    // Another seat's clearing leaves the king's time-out alone; the king's own clears it.
    Peer::ClearDelayedAutoPlayAction(game, *Peer::Rules(game).AsTrixPlayer(king.next()));
    EXPECT_TRUE(Peer::delayedAction(game).isSet);
    Peer::ClearDelayedAutoPlayAction(game, king);
    EXPECT_FALSE(Peer::delayedAction(game).isSet);
    // A pending step that is not a time-out survives a pause.
    Peer::SetDelayedAction(game, DelayedAction::EndGame, 5.0f);
    game.PauseGame();
    EXPECT_TRUE(Peer::delayedAction(game).isSet);
}

TEST(TrixGameCoreAutoPlayTest, SwitchingAIOnQueuesTheComputerKingsChoice) {
    DriverSession driver;
    // The last argument leaves AI off, and with no seat reserved the king is a computer player.
    // 300 steps pass with nothing queued, which shows that the switch, not the clock, holds the
    // choice back.
    TrixGameCore game(5, TrixOptions(), TrixPlayTimers(), AiSettings(), false);
    EventRecorder recorder(game, driver);
    game.StartGame();
    driver.StepUntil([&] { return game.State() == GameStates::DomainSelection; });
    driver.Step(300);
    EXPECT_FALSE(Peer::delayedAction(game).isSet);
    // The stage was entered long before, so turning AI on has to look at the current stage and
    // queue the choice itself.
    game.isAIEnabled(true);
    EXPECT_EQ(Peer::delayedAction(game).timerAction, DelayedAction::AISelectDomains);
    driver.Step(60);
    EXPECT_EQ(recorder.Count("PlayerDidSelectDomains"), 1u);
}

TEST(TrixGameCoreAutoPlayTest, SeatsAreReservedOnlyFromComputersAndReleasedToCharacters) {
    DriverSession driver;
    TrixGameCore game(5, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    EventRecorder recorder(game, driver);
    Reports reports;
    reports.Attach(game);
    CharacterCatalog catalog;
    catalog.AddCharacter(std::make_shared<FeltboxCharacter>("Character-Sami", 4));
    catalog.AddCharacter(std::make_shared<FeltboxCharacter>("Character-Lina", 7));

    game.ReleaseSeatAtIndex(2, catalog);  // a computer seat: nothing
    EXPECT_TRUE(recorder.lines.empty());
    game.ReserveSeatAtIndex(2, std::make_shared<Profile>("Huda", 7), PlayerType::Remote);
    EXPECT_EQ(game.players()[2]->name, "Huda");
    EXPECT_TRUE(game.players()[2]->isRemote());
    EXPECT_THROW(game.ReserveSeatAtIndex(2, std::make_shared<Profile>("Omar", 3), PlayerType::Local),
                 TrixGameException);
    EXPECT_THROW(game.ReserveLocalSeatAtIndex(2, "Omar", 3), TrixGameException);
    EXPECT_THROW(game.ReserveSeatAtIndex(1, std::make_shared<Profile>("Omar", 3), PlayerType::Computer),
                 TrixGameException);
    // Both refused attempts at seat 2 give this message, since ReserveLocalSeatAtIndex reserves
    // for a Local player too. Seat 1 is free, so its refusal comes from the Computer type alone.
    // None of the three raises an event, which is why the list still holds only Huda's sit-in.
    EXPECT_EQ(reports.Containing("Could not reserve seat 2 for Local player."), 2u);
    EXPECT_EQ(reports.Containing("Can not reserve seat for an AI player."), 1u);
    EXPECT_EQ(recorder.Names(), std::vector<std::string>{"PlayerDidSitIn 2"});

    game.ReleaseSeatAtIndex(2, catalog);
    EXPECT_TRUE(game.players()[2]->isAI());
    EXPECT_EQ(game.players()[2]->avatarID, 7);
    EXPECT_EQ(recorder.Names().back(), "PlayerDidSitOut 2");
    EXPECT_THROW(game.ReleaseSeatAtIndex(9, catalog), TrixGameException);
}

TEST(TrixGameCoreAutoPlayTest, ComputerCharactersNeverShareAnAvatar) {
    DriverSession driver;
    TrixGameCore game(12345, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    game.ReserveLocalSeatAtIndex(1, "Me", 3);
    CharacterCatalog catalog;
    // Five characters for three computer seats, and the person already has avatar 3. That leaves
    // 1, 2, 4 and 5, so a choice that ignored taken avatars could clash.
    for (int32_t id : {1, 2, 3, 4, 5})
        catalog.AddCharacter(std::make_shared<FeltboxCharacter>("Character-C" + std::to_string(id), id));
    EventRecorder recorder(game, driver);
    game.RandomizeComputerCharacters(catalog);
    std::set<int> avatars;
    for (const TrixPlayer* p : game.players()) avatars.insert(p->avatarID);
    EXPECT_EQ(avatars.size(), 4u);
    EXPECT_EQ(game.players()[1]->avatarID, 3);
    for (const TrixPlayer* p : game.players())
        if (p->isAI()) {
            // The displayed name is the character's name without its Character- prefix, so
            // Character-C4 with avatar 4 shows as C4. A mismatch would mean that name and avatar
            // came from different characters.
            EXPECT_EQ(p->name, "C" + std::to_string(p->avatarID));
        }
    EXPECT_EQ(recorder.Count("ComputerCharacterChanged"), 3u);
}

TEST(TrixGameCoreAutoPlayTest, TeamSeatsForMatchmadeGroups) {
    DriverSession driver;
    TrixGameCore game(5, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    // Equal people and rank sums: team 1 is preferred.
    EXPECT_EQ(game.FindTeamBalancingSeat(nullptr), 1);
    // Even seats form team 0 and odd seats team 1. With A at seat 1 the counts are 0 and 1, so the
    // next person goes to the smaller team and gets its first free seat, 0.
    game.ReserveSeatAtIndex(1, std::make_shared<Profile>("A", 1, 500), PlayerType::Remote);
    EXPECT_EQ(Peer::GetTeamPlayerCounts(game), (std::array<int32_t, 2>{0, 1}));
    EXPECT_EQ(game.FindTeamBalancingSeat(nullptr), 0);
    game.ReserveSeatAtIndex(0, std::make_shared<Profile>("B", 2, 300), PlayerType::Remote);
    EXPECT_EQ(Peer::GetTeamRankScoreSums(game), (std::array<int32_t, 2>{300, 500}));
    // Equal counts: the lower rank sum (team 0) gets the next person.
    EXPECT_EQ(game.FindTeamBalancingSeat(nullptr), 2);
    EXPECT_EQ(Peer::FindEmptySeatAtTeam(game, 1), 3);

    // Seats 2 (even) and 3 (odd) are free.
    Group pair;
    // Team1 stands for the even seats and Team2 for the odd ones. A peer without a preference is
    // counted with the even seats, so this pair would need two of them while only seat 2 is free.
    // One peer for each team fits seats 2 and 3.
    pair.preferences = {TeamPreference::None, TeamPreference::None};
    EXPECT_FALSE(game.CanFitMatchmadeGroup(pair));
    pair.preferences = {TeamPreference::Team1, TeamPreference::Team2};
    EXPECT_TRUE(game.CanFitMatchmadeGroup(pair));

    TrixGameCore empty(6, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    Group noPreference;
    noPreference.preferences = {TeamPreference::None, TeamPreference::Team1, TeamPreference::None};
    EXPECT_FALSE(empty.CanFitMatchmadeGroup(noPreference));  // two even seats, odd ones free
    // Two odd seats and one even seat are needed, within the two that a team has. The group before
    // needed three even ones.
    noPreference.preferences = {TeamPreference::Team2, TeamPreference::None, TeamPreference::Team2};
    EXPECT_TRUE(empty.CanFitMatchmadeGroup(noPreference));
}

// Computer players that fail at everything: the game still ends, every failure reported.
class FailingController : public StubController {
public:
    using StubController::StubController;
    // The three overrides throw different texts, so a report can be traced to the kind of move
    // that failed.
    std::optional<Card> GetCard(TrixGameCore*) override { throw std::runtime_error("card rules broken"); }
    DeclareParams GetDeclare(const TrixOptions&, TrixGameCore*) override {
        throw std::runtime_error("declare rules broken");
    }
    void GetDomain(DomainSelector&, const TrixOptions&) override {
        throw std::runtime_error("contract rules broken");
    }
};

class FailingFactory : public StubControllerFactory {
public:
    std::unique_ptr<Controller> CreateController(TrixPlayer& player, TrixGameCore* core, int32_t,
                                                 Round* round) override {
        return std::make_unique<FailingController>(&player, core, round);
    }
};

TEST(TrixGameCoreAutoPlayTest, FailingComputerPlayersFallBackToForcedMoves) {
    FailingFactory factory;
    DriverSession driver(factory);
    TrixGameCore game(5, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    game.playTimers().ZeroOutTimers();
    Reports reports;
    reports.Attach(game);
    EventRecorder recorder(game, driver);
    game.StartGame();
    ASSERT_TRUE(driver.StepUntil([&] { return game.IsGameOver(); }, 1'000'000));
    // Equal counts mean that a failed call leads to one report and one move made in its place: no
    // failure is swallowed, and no turn is skipped or retried.
    EXPECT_EQ(reports.Containing("AI Error: contract rules broken"),
              recorder.Count("PlayerDidSelectDomains"));
    EXPECT_EQ(reports.Containing("AI Error: declare rules broken"), recorder.Count("PlayerDidDeclare"));
    EXPECT_EQ(reports.Containing("AI Error: card rules broken"), recorder.Count("PlayerDidPlay"));
    EXPECT_EQ(reports.messages.size(), recorder.Count("PlayerDidSelectDomains") +
                                           recorder.Count("PlayerDidDeclare") +
                                           recorder.Count("PlayerDidPlay"));
}

}  // namespace
}  // namespace oudiro
