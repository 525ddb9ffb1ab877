/*
 * Drives the Trix game core on a virtual clock and checks the events it raises, the length of its
 * pauses, the moves it refuses and the failures it reports. Three fixtures set the scene:
 * IdleTable seats four people and stops in the contract choice so a test can make each move by
 * hand, ComputerGame lets stub players run through a game with zeroed timers, and HearingFactory
 * supplies players that log the cards they hear. Tests usually step until a state is reached, act,
 * then compare recorder lines, rules state and reports. Many rely on a fixed seed, since the deal
 * and so the whole course of a game follow from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

#include "TrixGameCoreTestKit.h"
#include "engine/EngineLog.h"
#include "trix/driver/IRoundFactory.h"
#include "trix/driver/TrixGameException.h"

namespace oudiro {
namespace {

using drivertest::DriverSession;
using drivertest::EventRecorder;
using drivertest::Peer;
using drivertest::Reports;
using drivertest::TestTable;

// The golden file belongs to this value, so a new seed needs a rewritten file. The other tests
// using it only need the same seed in each run they compare.
constexpr int32_t GoldenSeed = 20240611;

// A file that cannot be opened gives an empty list and no error, so the caller has to check for
// emptiness.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One whole game of four stub computer players from a fixed seed, on the 60 fps virtual clock with
// the default pauses: every event, the frame it happened in and the deal index, as committed in
// the golden file. Set OUDIRO_UPDATE_GOLDEN=1 to rewrite it after a deliberate change.
TEST(TrixGameCoreTest, GoldenTraceOfAWholeGame) {
    // The session comes first because it installs the factory the game takes its computer players
    // from.
    DriverSession driver;
    TrixGameCore game(GoldenSeed, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    EventRecorder recorder(game, driver);
    game.StartGame();
    ASSERT_TRUE(driver.StepUntil([&] { return game.IsGameOver(); }));

    const std::string path = std::string(OUDIRO_TEST_DIR) + "/TrixGameCoreGoldenTrace.txt";
    // Being set is enough, even to an empty value. After rewriting, the test goes on and compares
    // the run with the file it has just written.
    if (std::getenv("OUDIRO_UPDATE_GOLDEN") != nullptr) {
        // The stream closes at the end of this block, which flushes it before the same path is
        // opened for reading.
        std::ofstream out(path);
        for (const std::string& line : recorder.lines) out << line << '\n';
    }
    const std::vector<std::string> golden = ReadLines(path);
    ASSERT_FALSE(golden.empty()) << "missing " << path;
    // Walks the common part first so that a failure points at the earliest differing line, counted
    // from 1 as an editor does. The size check afterwards catches a run that merely stops early or
    // goes on longer.
    for (size_t i = 0; i < std::min(golden.size(), recorder.lines.size()); ++i)
        ASSERT_EQ(recorder.lines[i], golden[i]) << "first difference at line " << i + 1;
    EXPECT_EQ(recorder.lines.size(), golden.size());
    EXPECT_EQ(recorder.Count("GameDidEnd"), 1u);
    // Deals count from 0, so 19 is the twentieth: four kingdoms of five contracts, which the stub
    // king chooses one at a time. Voided deals do not advance the index.
    EXPECT_EQ(game.CurrentGameIndex(), 19);
}

// The same game, whether the people's moves come from a table that defers them, from one that
// answers inside the events (re-entering the driver), or from the computer players, ends with
// the same score sheets: all three make the same choices.
TEST(TrixGameCoreTest, DeferredAndReentrantTablesPlayTheSameGameAsComputers) {
    // The first seats go to people and the rest stay with the computer, so 2 gives a mixed table.
    auto play = [](int people, TestTable::Timing timing) {
        DriverSession driver;
        TrixGameCore game(GoldenSeed, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
        for (int s = 0; s < people; ++s) game.ReserveLocalSeatAtIndex(s, "P" + std::to_string(s), s);
        // Created even with no people seated; it then ignores each event because all seats are
        // computer seats.
        TestTable table(game, timing);
        Reports reports;
        reports.Attach(game);
        game.StartGame();
        EXPECT_TRUE(driver.StepUntil([&] { return game.IsGameOver(); }));
        // The streamed text is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(reports.messages.empty()) << reports.messages.front();
        std::vector<std::vector<int32_t>> sheets;
        // Copied out because the game and its players die when the lambda returns.
        for (const TrixPlayer* p : game.players()) sheets.push_back(p->scores.scores);
        return sheets;
    };
    // Score sheets are compared rather than recorded lines: deferring a move may shift the frame
    // it lands in, but must not change the cards or the points.
    const auto computers = play(0, TestTable::Timing::Deferred);
    EXPECT_EQ(play(4, TestTable::Timing::Deferred), computers);
    EXPECT_EQ(play(4, TestTable::Timing::Immediate), computers);
    EXPECT_EQ(play(2, TestTable::Timing::Immediate), computers);
}

TEST(TrixGameCoreTest, AGameThatNeverStartsStaysInert) {
    DriverSession driver;
    TrixGameCore game(7, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    EventRecorder recorder(game, driver);
    // Ten seconds, five times the pause after a deal, so a step armed by the constructor would
    // have shown itself.
    driver.Step(600);
    EXPECT_TRUE(recorder.lines.empty());
    EXPECT_TRUE(game.isFreshGame());
    EXPECT_EQ(game.State(), GameStates::Idle);
    // Construction has already taken the rules from New to Idle, so the previous state, not the
    // current one, tells an untouched game.
    EXPECT_EQ(Peer::Rules(game).previusGameState(), GameStates::New);
    EXPECT_EQ(game.CurrentGameIndex(), -1);
    EXPECT_FALSE(Peer::delayedAction(game).isSet);
    for (const TrixPlayer* p : game.players()) {
        EXPECT_TRUE(p->cards.empty());
        EXPECT_TRUE(p->isAI());
    }
    // Four computer seats whose score sheets the snapshot shares.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(&game.DetailedState().playerStates[i].scores(), &game.players()[i]->scores);
    // Compares addresses, not values: the snapshot has to refer to the game's own options, so a
    // copy with equal contents would fail.
    EXPECT_EQ(&game.DetailedState().gameOptions(), &game.Options());
    // The snapshot names no king before the contract choice opens.
    EXPECT_EQ(game.DetailedState().kingPlayerIndex, -1);
}

TEST(TrixGameCoreTest, StartGameRunsOnceAndDealsAfterItsPause) {
    DriverSession driver;
    TrixGameCore game(7, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    EventRecorder recorder(game, driver);
    game.StartGame();
    // A second start must do nothing. Had it run, its events would appear twice and the exact list
    // below would not match.
    game.StartGame();
    EXPECT_FALSE(game.isFreshGame());
    EXPECT_EQ(recorder.Names(),
              (std::vector<std::string>{
                  "GameWillStart", "StartDealing dealer " + drivertest::Seat(Peer::Rules(game).AsTrixPlayer(
                                                                Peer::Rules(game).playerDealer))}));
    // The deal itself happens inside StartGame; only the step to the contract choice waits for the
    // clock.
    EXPECT_EQ(Peer::delayedAction(game).timerAction, DelayedAction::StartNextStage);
    // delayAfterDealing is 2 s: the contract choice opens in the 120th frame from here.
    driver.Step(119);
    EXPECT_EQ(game.State(), GameStates::Idle);
    driver.Step(1);
    EXPECT_EQ(game.State(), GameStates::DomainSelection);
    // The snapshot's king is filled in by the time the choice is open.
    EXPECT_EQ(game.DetailedState().kingPlayerIndex, game.Kingdom().King->seatingIndex);
}

// People everywhere, nobody acting: the driver waits in the contract choice with nothing armed.
struct IdleTable {
    // Order of members matters: the session must exist before the game is constructed and be
    // destroyed after it.
    DriverSession driver;
    TrixGameCore game;
    Reports reports;
    explicit IdleTable(const TrixOptions& options = TrixOptions(), int32_t seed = 7)
        : game(seed, options, TrixPlayTimers(), AiSettings(), true) {
        // All four seats are taken before the start, so no computer player ever makes a move on
        // its own.
        for (int s = 0; s < 4; ++s) game.ReserveLocalSeatAtIndex(s, "P", s);
        reports.Attach(game);
        game.StartGame();
        // Leaves the game in DomainSelection with Idle as the previous state. Tests build on
        // exactly this pair.
        driver.StepUntil([&] { return game.State() == GameStates::DomainSelection; });
    }
    void Choose(std::vector<Domains> domains) {
        // Starts from the selector the rules offer and replaces only the selection. It is not
        // checked here, so a test can pass an empty or refused choice and see what the driver
        // does.
        DomainSelector selector = Peer::Rules(game).GetDomainSelector();
        selector.selectedDomains = std::move(domains);
        game.SetDomains(selector, PlaySource::LocalPlayer);
    }
};

TEST(TrixGameCoreTest, TheSecondDelayedActionReplacesTheFirst) {
    IdleTable t;
    EventRecorder recorder(t.game, t.driver);
    ASSERT_FALSE(Peer::delayedAction(t.game).isSet);
    Peer::SetDelayedAction(t.game, DelayedAction::StartNewHand, 0.5f);
    Peer::SetDelayedAction(t.game, DelayedAction::EndGame, 1.0f);
    // Two seconds, past both due times, so the half-second step would have run by now had it
    // survived.
    t.driver.Step(120);
    EXPECT_EQ(recorder.Count("NewRoundWillStart"), 0u);
    EXPECT_EQ(recorder.Count("GameDidEnd"), 1u);
    EXPECT_TRUE(t.game.IsGameOver());
}

TEST(TrixGameCoreTest, ADelayOfZeroRunsAtTheNextFrameNotInsideTheCall) {
    IdleTable t;
    EventRecorder recorder(t.game, t.driver);
    Peer::SetDelayedAction(t.game, DelayedAction::EndGame, 0.0f);
    // Checked between arming and stepping: code that arms a step with no delay can still finish
    // its own work before the game changes.
    EXPECT_FALSE(t.game.IsGameOver());
    t.driver.Step();
    EXPECT_TRUE(t.game.IsGameOver());
}

TEST(TrixGameCoreTest, StartNextStageFromIdleFailsAndChangesNothing) {
    IdleTable t;
    // The next stage is picked from the previous state. Here that is Idle, which leads nowhere,
    // and the message names the previous state first and the current one second.
    ASSERT_EQ(Peer::Rules(t.game).previusGameState(), GameStates::Idle);
    try {
        Peer::StartNextStage(t.game);
        FAIL() << "no failure";
    } catch (const TrixGameException& e) {
        EXPECT_STREQ(e.what(), "Invalid state Idle current DomainSelection");
    }
    // One report only, because the call came directly from the test. The same kind of failure
    // inside a delayed step is reported a second time by its guard.
    EXPECT_EQ(t.reports.messages, std::vector<std::string>{"Invalid state Idle current DomainSelection"});
    EXPECT_EQ(t.game.State(), GameStates::DomainSelection);
}

// A stage start the rules refuse arms nothing; it is reported, not dropped (here the declaring
// round, which the rules open only from Idle).
TEST(TrixGameCoreTest, ARefusedStageStartIsReported) {
    IdleTable t;
    t.Choose({Domains::Eats});
    // The pending step is the one meant to open the declaring round.
    ASSERT_EQ(Peer::delayedAction(t.game).timerAction, DelayedAction::StartNextStage);
    // Moves the rules under the pending step. The first call leaves DomainSelection behind as the
    // state the second one records as previous, so the step still aims at the declaring round; the
    // current state Working then makes the rules refuse it.
    Peer::Rules(t.game).SetGameState(GameStates::DomainSelection);
    Peer::Rules(t.game).SetGameState(GameStates::Working);
    // Three seconds, well past the one-second pause for a single contract.
    t.driver.Step(180);
    // Reported when thrown, and again by the guard of the delayed step.
    EXPECT_EQ(t.reports.Containing("Could not start the next stage. Reason: StageInvalid"), 2u);
    // Together with the count above this shows that nothing else was reported.
    EXPECT_EQ(t.reports.messages.size(), 2u);
    EXPECT_EQ(t.game.State(), GameStates::Working);
    // The step is used up even though it failed, so it is not tried again on each later frame.
    EXPECT_FALSE(Peer::delayedAction(t.game).isSet);
}

TEST(TrixGameCoreTest, ChoosingOpensTheDeclaringRoundAfterItsPausePerContract) {
    IdleTable t;
    EventRecorder recorder(t.game, t.driver);
    t.Choose({Domains::Eats, Domains::Diamonds});
    // The choice is applied at once and the game rests in Idle until the pause is over.
    EXPECT_EQ(t.game.State(), GameStates::Idle);
    EXPECT_EQ(t.game.DetailedState().currentDomains,
              (std::vector<Domains>{Domains::Eats, Domains::Diamonds}));
    // delayDeclaringPerDomain (1 s) per contract: two seconds.
    t.driver.Step(119);
    // Checked one frame early, so a pause counted once instead of per contract would fail here: it
    // would have ended at frame 60.
    EXPECT_EQ(recorder.Count("PlayersWillDeclare"), 0u);
    t.driver.Step(1);
    EXPECT_EQ(recorder.Count("PlayersWillDeclare"), 1u);
    EXPECT_EQ(t.game.State(), GameStates::Declaring);
}

TEST(TrixGameCoreTest, RefusedMovesReportTheirFixedTexts) {
    IdleTable t;
    EventRecorder recorder(t.game, t.driver);
    EXPECT_THROW(t.Choose({}), TrixGameException);
    EXPECT_EQ(t.reports.Containing("Could not set domains because InvalidDomainSelection"), 1u);
    // The refused choice raised no event. The valid choice that follows, in the same stage, shows
    // that the refusal did not spoil it.
    EXPECT_TRUE(recorder.lines.empty());

    t.Choose({Domains::Eats});
    t.driver.StepUntil([&] { return t.game.State() == GameStates::Declaring; });
    TrixPlayer* seat = t.game.players()[1];
    t.game.Declare(DeclareParams(seat, t.game.Kingdom().currentDomains), PlaySource::LocalPlayer);
    // Taken after the first declaration so that the refused second one can be shown to add no
    // record.
    const auto declared = t.game.DetailedState().declares.size();
    EXPECT_THROW(
        t.game.Declare(DeclareParams(seat, t.game.Kingdom().currentDomains), PlaySource::LocalPlayer),
        TrixGameException);
    EXPECT_EQ(t.reports.Containing("Failed to declare in state Declaring. Reason: DeclaredPreviusly"), 1u);
    EXPECT_EQ(t.game.DetailedState().declares.size(), declared);
    // Two calls were made but only the accepted one raised the event.
    EXPECT_EQ(recorder.Count("PlayerDidDeclare"), 1u);

    // Outside the playing stage.
    EXPECT_THROW(t.game.PlayCard(seat->cards.front(), PlaySource::LocalPlayer), TrixGameException);
    // The game is still declaring, because three seats have not answered, so any card is refused
    // for the stage and not for the card.
    EXPECT_EQ(t.reports.Containing("Failed to play. Reason: StageInvalid"), 1u);
}

TEST(TrixGameCoreTest, AnUnplayableCardIsReplacedByTheFirstPlayableOne) {
    IdleTable t;
    t.Choose({Domains::Eats});
    t.driver.StepUntil([&] { return t.game.State() == GameStates::Declaring; });
    for (TrixPlayer* p : t.game.players())
        t.game.Declare(DeclareParams(p, t.game.Kingdom().currentDomains), PlaySource::LocalPlayer);
    // No frame is stepped after the fourth declaration: it opens the playing stage within its own
    // call.
    ASSERT_EQ(t.game.State(), GameStates::FirstPlay);
    // Built only now so that the first recorded event belongs to the card played below.
    EventRecorder recorder(t.game, t.driver);
    TrixPlayer* active = t.game.ActivePlayer();
    TrixPlayer* other =
        active->next() == nullptr ? nullptr : Peer::Rules(t.game).AsTrixPlayer(active->next());
    // Noted before the move, since it is the card the driver is expected to fall back on.
    const Card first = t.game.PlayableCards(*active).front();
    // A card of another seat, "played" by that seat: the active seat plays its first playable card.
    t.game.PlayCard(other->cards.front(), PlaySource::LocalPlayer);
    // The replacement is reported once and not thrown, unlike a move made in the wrong stage.
    EXPECT_EQ(t.reports.messages.size(), 1u);
    EXPECT_EQ(
        t.reports.Containing("The selected card (" + other->cards.front().ToString() +
                             ") wasn't playable - fixing to a playable card (" + first.ToString() + ")."),
        1u);
    ASSERT_FALSE(recorder.lines.empty());
    // The play is credited to the active seat, not to the owner of the card that was passed in,
    // and keeps the source given by the caller.
    EXPECT_EQ(recorder.Names().front(),
              "PlayerDidPlay " + drivertest::Seat(active) + " " + first.ToString() + " Local");
    EXPECT_TRUE(active->IsCardPlayed(first));
    // The turn has passed on exactly once: the neighbour is active, and the hand of 13 is down to
    // 12.
    EXPECT_EQ(t.game.ActivePlayer(), other);
    EXPECT_EQ(t.game.DetailedState().playerStates[static_cast<size_t>(active->seatingIndex)].numCardsInHand,
              12);
}

TEST(TrixGameCoreTest, DestroyedGameReachesNobodyAndRunsNoPendingStep) {
    DriverSession driver;
    TrixGameCore game(7, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    EventRecorder recorder(game, driver);
    Reports reports;
    reports.Attach(game);
    // Leaves the step after the deal pending, which is what destroying the game has to cancel.
    game.StartGame();
    const size_t before = recorder.lines.size();
    game.DestroyGame();
    // More than 33 s, against a pending pause of 2 s.
    driver.Step(2000);
    EXPECT_EQ(recorder.lines.size(), before);
    EXPECT_EQ(game.State(), GameStates::Idle);
    // Destroying also drops the report listener, so the handler with its pointer to the reports
    // can no longer be called.
    EXPECT_FALSE(static_cast<bool>(game.onExceptionThrown));
    // False says there was no pending end of a trick to run; asking a destroyed game is allowed.
    EXPECT_FALSE(game.ExecuteDelayedEndPlayingStageImmediately());
}

// Stub players that note each card they hear; with a round, the factory first subscribes a
// listener of its own in the round's place (ahead of every seat). One seat may destroy the game.
class HearingFactory : public StubControllerFactory, public IRoundFactory {
public:
    // One list for round, seats and table, so the order of its lines is the order in which they
    // heard the card.
    std::vector<std::string> log;
    bool withRound = false;
    // With -1 no seat matches, and the game runs on.
    int32_t destroyingSeat = -1;
    // Keeps the round's listener subscribed for as long as the factory lives.
    std::vector<ScopedSubscription> subs;

    // Returns no round object in either case. The test needs only the moment of the call, which
    // comes before the seats take their place among the listeners.
    std::shared_ptr<Round> CreateRound(TrixGameCore& core) override {
        if (withRound)
            subs.emplace_back(core.OnPlayerDidPlay().Add([this](TrixPlayer*, const Card& card, PlaySource) {
                log.push_back("round " + card.ToString());
            }));
        return nullptr;
    }
    // Each player gets a reference to this factory for its log and settings, so the factory must
    // outlive the controllers it makes.
    std::unique_ptr<Controller> CreateController(TrixPlayer& player, TrixGameCore* core, int32_t,
                                                 Round* round) override {
        return std::make_unique<Hearing>(&player, core, round, *this);
    }

private:
    class Hearing : public StubController {
    public:
        Hearing(TrixPlayer* seat, TrixGameCore* game, Round* round, HearingFactory& owner)
            : StubController(seat, game, round), factory(owner) {}
        void OnPlayerDidPlay(TrixPlayer* who, const Card& card, PlaySource source) override {
            // The first index is the seat that hears, the second the seat that played. The line is
            // written before a possible destruction, so the destroying seat still shows up in the
            // log.
            factory.log.push_back("seat " + std::to_string(player->seatingIndex) + " " + card.ToString() +
                                  " by " + std::to_string(who->seatingIndex) + " " +
                                  drivertest::SourceName(source));
            // Destroys the game while it is still raising this very event. It is the last
            // statement, so nothing here touches the game afterwards.
            if (player->seatingIndex == factory.destroyingSeat) core->DestroyGame();
        }

    private:
        HearingFactory& factory;
    };
};

// Every seat's computer player hears each card, in seat order, after a round that subscribed
// ahead of the seats and before the table; a game destroyed by one of them reaches no one after it.
TEST(TrixGameCoreTest, SeatsHearEachCardInTheirPlaceAmongTheSubscribers) {
    // Runs four cases: with and without a round, each with no destroying seat and with seat 1.
    for (const bool withRound : {false, true}) {
        for (const int32_t destroyingSeat : {-1, 1}) {
            SCOPED_TRACE(std::string(withRound ? "round" : "no round") + ", destroying seat " +
                         std::to_string(destroyingSeat));
            HearingFactory factory;
            factory.withRound = withRound;
            factory.destroyingSeat = destroyingSeat;
            DriverSession driver(factory);
            TrixGameCore game(GoldenSeed, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
            // Subscribed after the game is constructed, which puts the table behind the seats in
            // the order of listeners.
            const ScopedSubscription table =
                game.OnPlayerDidPlay().Add([&](TrixPlayer*, const Card& card, PlaySource) {
                    factory.log.push_back("table " + card.ToString());
                });
            game.StartGame();
            // One card a frame at most: the frame that logs something logs exactly the first card.
            ASSERT_TRUE(driver.StepUntil([&] { return !factory.log.empty(); }, 100000));

            // What seat 0 heard: "<card> by <seat> AI".
            const auto seat0 =
                std::find_if(factory.log.begin(), factory.log.end(),
                             [](const std::string& line) { return line.rfind("seat 0 ", 0) == 0; });
            // Seat 0 is heard in each case, since the destroying seat comes after it.
            ASSERT_NE(seat0, factory.log.end());
            // Skips the seven characters of "seat 0 ", leaving the card, who played it and the
            // source. That text is the same for each listening seat, so the expected lines are
            // built from it.
            const std::string heard = seat0->substr(7);
            const std::string card = heard.substr(0, heard.find(" by "));
            std::vector<std::string> expected;
            if (withRound) expected.push_back("round " + card);
            for (int seat = 0; seat < 4; ++seat) {
                expected.push_back("seat " + std::to_string(seat) + " " + heard);
                // The destroying seat is the last one expected: with seat 1 the list holds seats 0
                // and 1, but not 2, 3 or the table.
                if (seat == destroyingSeat) break;
            }
            if (destroyingSeat < 0) expected.push_back("table " + card);
            EXPECT_EQ(factory.log, expected);
            if (destroyingSeat < 0) continue;
            // Ten more seconds show that the destroyed game plays no further card to anyone.
            driver.Step(600);
            EXPECT_EQ(factory.log, expected);
        }
    }
}

// Who hears a card is read on every card: a seat whose controller ignores plays is skipped, and a
// seat's flag or a new controller counts from the next card on; the table always hears.
TEST(TrixGameCoreTest, SeatsHearPlaysAsTheirControllerOfTheMomentSays) {
    HearingFactory factory;
    DriverSession driver(factory);
    TrixGameCore game(GoldenSeed, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    // Counted apart from the log, which is cleared before each card.
    int32_t cards = 0;
    const ScopedSubscription table = game.OnPlayerDidPlay().Add([&](TrixPlayer*, const Card&, PlaySource) {
        ++cards;
        factory.log.push_back("table");
    });
    // Looks the player up on each use and returns a reference, so controllers can be changed in
    // place.
    const auto seat = [&](int32_t index) -> TrixPlayer& {
        return *game.players()[static_cast<size_t>(index)];
    };
    // The next card's listeners: "seat N" per seat, then "table".
    const auto NextCardHeardBy = [&] {
        factory.log.clear();
        // The wait ends as soon as the count passes this value, that is, with exactly one new play
        // observed.
        const int32_t before = cards;
        EXPECT_TRUE(driver.StepUntil([&] { return cards > before; }, 100000));
        std::vector<std::string> heard;
        // The search starts at 5, past the space inside "seat 0", so it finds the one at 6 and
        // keeps "seat 0". In "table", five letters long, it finds nothing and the whole word
        // stays.
        for (const std::string& line : factory.log) heard.push_back(line.substr(0, line.find(' ', 5)));
        return heard;
    };
    // The controllers already exist before the start, so their flags can be set ahead of the first
    // card.
    seat(1).controller->hearsPlays = false;
    seat(3).controller->hearsPlays = false;
    game.StartGame();
    EXPECT_EQ(NextCardHeardBy(), (std::vector<std::string>{"seat 0", "seat 2", "table"}));

    seat(0).controller->hearsPlays = false;
    seat(1).controller->hearsPlays = true;
    // Plain stub players do not hear plays, so seat 2 falls silent just by getting one of them.
    StubControllerFactory deaf;
    seat(2).controller = deaf.CreateController(seat(2), &game, 0, nullptr);
    // Seat 3 had its flag switched off above, but that belonged to the old controller; the new one
    // hears.
    seat(3).controller = factory.CreateController(seat(3), &game, 0, nullptr);
    EXPECT_EQ(NextCardHeardBy(), (std::vector<std::string>{"seat 1", "seat 3", "table"}));

    // A seat without a controller hears nothing (asked for a card, it fails and is played for).
    game.onExceptionThrown = [](const std::exception&) {};
    seat(1).controller.reset();
    seat(3).controller->hearsPlays = false;
    // All four seats are silent now, each for one of the reasons tried here: flag off, a plain
    // stub or no controller.
    EXPECT_EQ(NextCardHeardBy(), std::vector<std::string>{"table"});
}

// Runs a game of stub computer players with these options to its end (or the frame limit).
struct ComputerGame {
    // The recorder is initialised from the session and the game, so both must be declared ahead of
    // it.
    DriverSession driver;
    TrixGameCore game;
    EventRecorder recorder{game, driver};
    Reports reports;
    ComputerGame(const TrixOptions& options, int32_t seed)
        : game(seed, options, TrixPlayTimers(), AiSettings(), true) {
        reports.Attach(game);
        // Shortens long games to far fewer frames. A pause without length still waits for the next
        // frame, so a test stepping frame by frame can catch the game inside it.
        game.playTimers().ZeroOutTimers();
    }
};

// A repeated move (a double tap, a late message) in any pause is refused before anything changes:
// the pending step stays armed, no event is raised and the game goes on by itself.
TEST(TrixGameCoreTest, RepeatedMovesInEveryPauseAreRefusedAndTheGameGoesOn) {
    // One case: how to recognise the pause, the move to repeat in it and the text the refusal must
    // report.
    struct Pause {
        const char* name;
        std::function<bool(TrixGameCore&)> reached;
        std::function<void(TrixGameCore&)> move;
        const char* text;
    };
    // Picks the same contract whether or not it is on offer. That does not matter, because the
    // stage is refused before the selection is looked at.
    auto choose = [](TrixGameCore& g) {
        DomainSelector selector = Peer::Rules(g).GetDomainSelector();
        selector.selectedDomains = {Domains::Eats};
        g.SetDomains(selector, PlaySource::LocalPlayer);
    };
    // Where nobody is to play, seat 0 stands in; the driver refuses the stage without looking at
    // the card.
    auto play = [](TrixGameCore& g) {
        const TrixPlayer* seat = g.ActivePlayer() != nullptr ? g.ActivePlayer() : g.players()[0];
        g.PlayCard(seat->cards.front(), PlaySource::LocalPlayer);
    };
    const std::vector<Pause> pauses = {
        {"after the deal, before the contract choice",
         [](TrixGameCore& g) {
             // Idle occurs at several points of a deal; the previous state Dealing singles out the
             // one before the contract choice.
             return g.State() == GameStates::Idle && Peer::Rules(g).previusGameState() == GameStates::Dealing;
         },
         choose, "Could not set domains because StageInvalid"},
        {"after the choice, before the declaring round",
         [](TrixGameCore& g) {
             // Again Idle, now told apart by coming from the choice and by the step that will open
             // the next stage.
             return g.State() == GameStates::Idle &&
                    Peer::Rules(g).previusGameState() == GameStates::DomainSelection &&
                    Peer::delayedAction(g).timerAction == DelayedAction::StartNextStage;
         },
         choose, "Could not set domains because StageInvalid"},
        {"before a redeal",
         [](TrixGameCore& g) {
             return Peer::delayedAction(g).isSet &&
                    Peer::delayedAction(g).timerAction == DelayedAction::Redeal;
         },
         choose, "Could not set domains because StageInvalid"},
        {"after a diamond broke", [](TrixGameCore& g) { return g.IsProcessingBreakDiamonds(); }, play,
         "Failed to play. Reason: StageInvalid"},
        {"after a trick's last card",
         [](TrixGameCore& g) {
             // The stage is still Playing but no seat is active: the trick is full and has not
             // been collected yet.
             return g.State() == GameStates::Playing && g.ActivePlayer() == nullptr &&
                    Peer::delayedAction(g).timerAction == DelayedAction::EndPlayingStage;
         },
         play, "Failed to play. Reason: StageInvalid"},
        {"after a deal's last trick",
         [](TrixGameCore& g) {
             return Peer::delayedAction(g).isSet &&
                    Peer::delayedAction(g).timerAction == DelayedAction::EndRoundOrGame;
         },
         play, "Failed to play. Reason: StageInvalid"},
    };
    for (const Pause& pause : pauses) {
        SCOPED_TRACE(pause.name);
        // Stays false until some seed reaches the pause, and stops the search once one has.
        bool tried = false;
        // Computer players (the stub ones, which break diamonds and void deals often enough).
        for (int32_t seed = 1; seed < 60 && !tried; ++seed) {
            ComputerGame g(TrixOptions(), seed);
            g.game.StartGame();
            // The wait ends at the pause or at the end of the game; a run that hits the frame
            // limit is skipped.
            if (!g.driver.StepUntil([&] { return g.game.IsGameOver() || pause.reached(g.game); }, 200'000))
                continue;
            // The game ended without passing through this pause, so the next seed gets its turn.
            if (g.game.IsGameOver()) continue;
            tried = true;
            // A copy, taken before the move, so that the step can be compared after the refusal.
            const DelayedActionStruct pending = Peer::delayedAction(g.game);
            const size_t events = g.recorder.lines.size();
            const size_t trick = g.game.currentEat().cards.size();
            EXPECT_THROW(pause.move(g.game), TrixGameException);
            // Without a delayed step in between, the refusal is reported once.
            EXPECT_EQ(g.reports.Containing(pause.text), 1u) << g.reports.messages.back();
            EXPECT_TRUE(Peer::delayedAction(g.game).isSet);
            EXPECT_EQ(Peer::delayedAction(g.game).timerAction, pending.timerAction);
            // The due time must be the same as well: a refused move may not restart or stretch the
            // pause.
            EXPECT_EQ(Peer::delayedAction(g.game).timerActionExectionTime, pending.timerActionExectionTime);
            EXPECT_EQ(g.recorder.lines.size(), events);
            EXPECT_EQ(g.game.currentEat().cards.size(), trick);
            // Drops the expected refusal, so the check at the end covers only the rest of the
            // game.
            g.reports.messages.clear();
            ASSERT_TRUE(g.driver.StepUntil([&] { return g.game.IsGameOver(); }, 1'000'000));
            EXPECT_TRUE(g.reports.messages.empty());
        }
        // Keeps the case from passing without having tested anything when no seed gets there.
        EXPECT_TRUE(tried) << "no seed below 60 reaches the pause";
    }
}

TEST(TrixGameCoreTest, WithoutThePlayingStageTheNextHandIsDealtAfterTheChoice) {
    TrixOptions options;
    options.isPlayingEnabled = false;
    options.isDeclaringEnabled = false;
    ComputerGame g(options, 3);
    g.game.StartGame();
    // Three deals are enough to see the game go from a choice to the next deal.
    g.driver.StepUntil([&] { return g.recorder.Count("StartDealing") >= 3; }, 10'000);
    const auto names = g.recorder.Names();
    // Choice, then straight to the next deal: no declaring, no play.
    EXPECT_EQ(g.recorder.Count("PlayersWillDeclare"), 0u);
    EXPECT_EQ(g.recorder.Count("PlayerWillPlay"), 0u);
    // The index moves only when a deal reaches play, which never happens here.
    EXPECT_EQ(g.game.CurrentGameIndex(), -1);
    auto chose = std::find_if(names.begin(), names.end(),
                              [](const std::string& n) { return n.rfind("PlayerDidSelect", 0) == 0; });
    ASSERT_NE(chose, names.end());
    // The event right after the first choice has to be the next deal, with nothing in between.
    EXPECT_EQ((chose + 1)->rfind("StartDealing", 0), 0u);
}

TEST(TrixGameCoreTest, WithoutThePlayingStageTheGameEndsAfterTheLastKingdom) {
    // Both settings must end the same way: the declaring round may come between choice and next
    // deal, but it does not change how the game ends.
    for (bool declaring : {false, true}) {
        SCOPED_TRACE(declaring);
        TrixOptions options;
        options.isPlayingEnabled = false;
        options.isDeclaringEnabled = declaring;
        ComputerGame g(options, 3);
        g.game.StartGame();
        ASSERT_TRUE(g.driver.StepUntil([&] { return g.game.IsGameOver(); }, 100'000));
        // Four kingdoms, one for each seat as king.
        EXPECT_EQ(Peer::Rules(g.game).numKingdoms, 4);
        EXPECT_TRUE(Peer::Rules(g.game).AreAllKingdomsOver());
        EXPECT_EQ(g.recorder.Count("GameDidEnd"), 1u);
        EXPECT_EQ(g.recorder.Count("PlayerWillPlay"), 0u);
        // Every deal but a voided one had its contract choice; no deal follows the last one.
        EXPECT_EQ(g.recorder.Count("StartDealing"),
                  g.recorder.Count("PlayerDidSelectDomains") + g.recorder.Count("GameWillRedeal"));
        // A choice leaves one entry in the sheet, while a voided deal's entry is taken back, so
        // sheet length and number of choices agree.
        const size_t sheet = g.game.players()[0]->scores.scores.size();
        EXPECT_EQ(sheet, g.recorder.Count("PlayerDidSelectDomains"));
        // Four kingdoms of five contracts make at most 20 entries; a choice that joins several
        // contracts would use them up in fewer deals.
        EXPECT_LE(sheet, 20u);
        // Steps on after the end to show that no further deal was left pending; the same sum is
        // then checked again.
        g.driver.Step(600);
        EXPECT_EQ(g.recorder.Count("StartDealing"),
                  g.recorder.Count("PlayerDidSelectDomains") + g.recorder.Count("GameWillRedeal"));
        EXPECT_TRUE(g.reports.messages.empty());
    }
}

TEST(TrixGameCoreTest, WithoutDeclaringThePlayingStageFollowsTheChoiceAtOnce) {
    TrixOptions options;
    options.isDeclaringEnabled = false;
    ComputerGame g(options, 3);
    g.game.StartGame();
    g.driver.StepUntil([&] { return g.recorder.Count("PlayerWillPlay") >= 1; }, 10'000);
    const auto names = g.recorder.Names();
    auto chose = std::find_if(names.begin(), names.end(),
                              [](const std::string& n) { return n.rfind("PlayerDidSelect", 0) == 0; });
    ASSERT_NE(chose, names.end());
    // Guards the look at the following entry in case the choice was the last thing recorded.
    ASSERT_NE(chose + 1, names.end());
    EXPECT_EQ((chose + 1)->rfind("PlayerWillPlay", 0), 0u);
    // The choice and the first turn happen in the same frame.
    const auto& lines = g.recorder.lines;
    // Names keeps one entry per recorded line, in order, so a position found there is valid in the
    // full lines too.
    const size_t at = static_cast<size_t>(chose - names.begin());
    // The text before the first space is the frame number; equal numbers mean no clock step lies
    // between the two events.
    EXPECT_EQ(lines[at].substr(0, lines[at].find(' ')), lines[at + 1].substr(0, lines[at + 1].find(' ')));
}

TEST(TrixGameCoreTest, ATeamTrixDealRevealsTwosAndHasNoDeclaringRound) {
    TrixOptions options;
    options.isTeamGame = true;
    ComputerGame g(options, 11);
    // With people in all seats the stub players cannot choose, so the game stays in the contract
    // choice until the test picks Trix.
    g.game.ReserveLocalSeatAtIndex(0, "P", 0);
    g.game.ReserveLocalSeatAtIndex(1, "P", 1);
    g.game.ReserveLocalSeatAtIndex(2, "P", 2);
    g.game.ReserveLocalSeatAtIndex(3, "P", 3);
    // Forgets what seating recorded, so the list begins with the start of the game.
    g.recorder.lines.clear();
    g.game.StartGame();
    g.driver.StepUntil([&] { return g.game.State() == GameStates::DomainSelection; }, 10'000);
    DomainSelector selector = Peer::Rules(g.game).GetDomainSelector();
    selector.selectedDomains = {Domains::Trix};
    g.game.SetDomains(selector, PlaySource::LocalPlayer);
    // No frame is stepped after the choice, so the events read from the end of this list were
    // raised inside that call.
    const auto names = g.recorder.Names();
    EXPECT_EQ(g.recorder.Count("PlayersWillDeclare"), 0u);
    // Makes the look at the last two entries valid.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[names.size() - 2].rfind("PlayersRevealedTwos", 0), 0u);
    EXPECT_EQ(names.back().rfind("PlayerWillPlay", 0), 0u);
    EXPECT_EQ(g.game.State(), GameStates::Playing);
    // The first deal has reached play, so the index has gone from -1 to 0.
    EXPECT_EQ(g.game.CurrentGameIndex(), 0);
}

TEST(TrixGameCoreTest, RoundWillEndHandlersSeeTheFinishedDealThenItIsReset) {
    ComputerGame g(TrixOptions(), 5);
    size_t contracts = 0, declares = 0, played = 0;
    // Copies the sizes while the event is being raised. Read after the step instead, the same
    // snapshot would already show the reset deal.
    ScopedSubscription s = g.game.OnRoundWillEnd().Add([&] {
        const TrixDetailedState& d = g.game.DetailedState();
        contracts = d.currentDomains.size();
        declares = d.declares.size();
        played = d.playedCards.size();
    });
    g.game.StartGame();
    ASSERT_TRUE(g.driver.StepUntil([&] { return g.recorder.Count("RoundWillEnd") == 1; }, 100'000));
    EXPECT_EQ(contracts, 1u);
    // One record for each seat: a seat that declares nothing is recorded as well.
    EXPECT_EQ(declares, 4u);
    // The last trick was cleared when it ended; its cards are gone before the round ends.
    EXPECT_EQ(played, 0u);
    const TrixDetailedState& d = g.game.DetailedState();
    EXPECT_TRUE(d.currentDomains.empty());
    EXPECT_TRUE(d.declares.empty());
    // The finished hands have been set back to the full 13, a quarter of the 52 cards.
    for (const auto& ps : d.playerStates) EXPECT_EQ(ps.numCardsInHand, 13);
}

TEST(TrixGameCoreTest, ATrixLayoutSeesItsLastCardsTogetherWithTheFinishEvents) {
    ComputerGame g(TrixOptions(), 5);
    int32_t layoutCards = 0, inHands = 0;
    ScopedSubscription s = g.game.OnRoundWillEnd().Add([&] {
        // The handler runs at the end of each deal but keeps numbers only for the Trix one.
        if (!g.game.isTrixGame()) return;
        layoutCards = static_cast<int32_t>(g.game.DetailedState().playedCards.size());
        for (const TrixPlayer* p : g.game.players()) inHands += p->GetActualCardCount();
    });
    g.game.StartGame();
    // The stub king chooses King, Queens, Diamonds, Eats, then Trix.
    ASSERT_TRUE(g.driver.StepUntil([&] { return g.recorder.Count("RoundWillEnd") == 5; }, 200'000));
    // The seat placed last keeps the cards it could not lay.
    EXPECT_EQ(layoutCards + inHands, 52);
    // Three seats that have emptied their hands account for 39 cards, so more than 39 means the
    // last seat laid some too.
    EXPECT_GT(layoutCards, 39);
    // The seat placed last gets its finish event like the others, although it still holds cards.
    EXPECT_EQ(g.recorder.Count("PlayerDidFinishTrix"), 4u);
    EXPECT_GT(g.recorder.Count("PlayerWillPass"), 0u);
    EXPECT_TRUE(g.reports.messages.empty());
}

TEST(TrixGameCoreTest, ARedealKeepsTheDealIndexAndDealsAgain) {
    // The first seed whose game voids a deal (kept by search so the test does not hang on a seed).
    for (int32_t seed = 1; seed < 100; ++seed) {
        ComputerGame g(TrixOptions(), seed);
        // Starts at -2 because -1 is a real index, the one of a game whose first deal has not
        // reached play.
        int32_t indexAtRedeal = -2;
        size_t entriesAtRedeal = 0;
        ScopedSubscription s = g.game.OnGameWillRedeal().Add([&](const RedealCriteria& criteria) {
            indexAtRedeal = g.game.CurrentGameIndex();
            entriesAtRedeal = g.game.players()[0]->scores.scores.size();
            // The king's own hand must not be among the reasons for a redeal.
            EXPECT_FALSE(criteria.contains(g.game.Kingdom().King));
        });
        g.game.StartGame();
        g.driver.StepUntil([&] { return g.game.IsGameOver() || indexAtRedeal != -2; }, 1'000'000);
        // This seed finished without voiding a deal.
        if (indexAtRedeal == -2) continue;
        // The entry the contract choice opened is taken back: one entry per deal played so far.
        EXPECT_EQ(entriesAtRedeal, static_cast<size_t>(indexAtRedeal + 1));
        ASSERT_TRUE(g.driver.StepUntil([&] { return g.game.CurrentGameIndex() != indexAtRedeal; }, 100'000));
        // The deal that replaces the voided one takes the next index, so the voided one has left
        // no gap.
        EXPECT_EQ(g.game.CurrentGameIndex(), indexAtRedeal + 1);
        const auto names = g.recorder.Names();
        auto redeal = std::find_if(names.begin(), names.end(),
                                   [](const std::string& n) { return n.rfind("GameWillRedeal", 0) == 0; });
        // Ensures two entries follow the redeal before they are read.
        ASSERT_LT(redeal + 2, names.end());
        EXPECT_EQ(*(redeal + 1), "NewRoundWillStart");
        EXPECT_EQ((redeal + 2)->rfind("StartDealing", 0), 0u);
        EXPECT_TRUE(g.reports.messages.empty());
        // One seed with a redeal is enough; the rest are not run.
        return;
    }
    FAIL() << "no seed below 100 redeals";
}

TEST(TrixGameCoreTest, AFailingStepIsReportedAndTheFrameLoopGoesOn) {
    IdleTable t;
    // Throws from a listener, so the failure comes from outside the driver while its delayed step
    // is running.
    ScopedSubscription s =
        t.game.OnGameDidEnd().Add([](const TrixGameResults&) { throw std::runtime_error("table fault"); });
    int ticks = 0;
    // Counts frames through the same global update, which would stop short if the exception
    // escaped from the step.
    ScopedSubscription tick = Routine::OnGlobalUpdate().Add([&] { ++ticks; });
    Peer::SetDelayedAction(t.game, DelayedAction::EndGame, 0.1f);
    // The step is due after 0.1 s, about 6 frames, leaving the other frames to show that the loop
    // goes on.
    t.driver.Step(30);
    // A single report: the driver did not throw this one itself, so only the guard of the step
    // passes it on.
    EXPECT_EQ(t.reports.messages, std::vector<std::string>{"table fault"});
    EXPECT_EQ(ticks, 30);
    // An AI step for a person's king: the step's own failure, reported (and thrown) then caught.
    t.reports.messages.clear();
    // The king is a person here, so the step meant for a computer king has to fail.
    Peer::SetDelayedAction(t.game, DelayedAction::AISelectDomains, 0.0f);
    t.driver.Step();
    EXPECT_EQ(t.reports.Containing("AI failed to select domains because the King player isn't AI."), 2u);
}

TEST(TrixGameCoreTest, WithoutAListenerAFailingStepGoesToTheEngineLog) {
    IdleTable t;
    // Removes the listener that the fixture attached.
    t.game.onExceptionThrown = nullptr;
    std::vector<std::string> logged;
    ScopedSubscription s = EngineLog::OnMessage().Add(
        [&](const std::string& m, const std::string&, LogType) { logged.push_back(m); });
    // The game is in the contract choice, where no computer player is to play, so this step fails.
    Peer::SetDelayedAction(t.game, DelayedAction::AIPlayCard, 0.0f);
    t.driver.Step();
    // One line only. The double report of a failing step applies to a listener, not to the log.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged.front(), "AI failed to play card because the active player isn't AI.");
}

TEST(TrixGameCoreTest, CardWillEatComparesWithTheLedSuit) {
    IdleTable t;
    t.Choose({Domains::Eats});
    t.driver.StepUntil([&] { return t.game.State() == GameStates::Declaring; });
    for (TrixPlayer* p : t.game.players())
        t.game.Declare(DeclareParams(p, t.game.Kingdom().currentDomains), PlaySource::LocalPlayer);
    const Card led = t.game.PlayableCards(*t.game.ActivePlayer()).front();
    // Asked before the lead, while there is no suit to compare with.
    EXPECT_FALSE(t.game.CardWillEat(led));  // nothing led yet
    t.game.PlayCard(led, PlaySource::LocalPlayer);
    const Card higher(CardRank::Ace, led.Suit);
    const Card lower(CardRank::Num2, led.Suit);
    // Hearts unless hearts were led, and then spades, so the ace is certain to be of another suit.
    const Card otherSuit(CardRank::Ace, led.Suit == CardSuit::Hearts ? CardSuit::Spades : CardSuit::Hearts);
    // The ace beats the led card except when that is the ace itself; an equal card does not eat.
    // The two below never does, whatever was led.
    EXPECT_EQ(t.game.CardWillEat(higher), led.Rank != CardRank::Ace);
    EXPECT_FALSE(t.game.CardWillEat(lower));
    EXPECT_FALSE(t.game.CardWillEat(otherSuit));
}

TEST(TrixGameCoreTest, ACardDuringTheTrickPauseRunsThePendingStepFirst) {
    IdleTable t;
    t.Choose({Domains::Eats});
    t.driver.StepUntil([&] { return t.game.State() == GameStates::Declaring; });
    for (TrixPlayer* p : t.game.players())
        t.game.Declare(DeclareParams(p, t.game.Kingdom().currentDomains), PlaySource::LocalPlayer);
    // With no trick waiting to be collected there is nothing to run, and the call says so.
    EXPECT_FALSE(t.game.ExecuteDelayedEndPlayingStageImmediately());
    // Without a card the driver picks one for the active seat, so four calls fill the trick.
    for (int i = 0; i < 4; ++i) t.game.PlayCard(std::nullopt, PlaySource::LocalPlayer);
    ASSERT_EQ(t.game.ActivePlayer(), nullptr);
    ASSERT_EQ(Peer::delayedAction(t.game).timerAction, DelayedAction::EndPlayingStage);
    EXPECT_FALSE(t.game.IsMoveAcceptable(0, TrixMoveKind::PlayCard));
    // Runs the pending step at once; no frame is stepped between the fourth card and the next
    // turn.
    EXPECT_TRUE(t.game.ExecuteDelayedEndPlayingStageImmediately());
    ASSERT_NE(t.game.ActivePlayer(), nullptr);
    // Tricks count from 0, so this is the second one of the deal.
    EXPECT_EQ(t.game.CurrentTrickIndex(), 1);
    EXPECT_TRUE(t.game.IsMoveAcceptable(t.game.ActivePlayer()->seatingIndex, TrixMoveKind::PlayCard));
}

TEST(TrixGameCoreTest, MovesAreAcceptableOnlyFromTheSeatTheStageWaitsFor) {
    IdleTable t;
    const int32_t king = t.game.Kingdom().King->seatingIndex;
    for (int32_t s = 0; s < 4; ++s) {
        EXPECT_EQ(t.game.IsMoveAcceptable(s, TrixMoveKind::SetDomains), s == king) << s;
        EXPECT_FALSE(t.game.IsMoveAcceptable(s, TrixMoveKind::Declare));
        EXPECT_FALSE(t.game.IsMoveAcceptable(s, TrixMoveKind::PlayCard));
    }
    // A seat outside 0 to 3 gets a plain refusal, not an error.
    EXPECT_FALSE(t.game.IsMoveAcceptable(4, TrixMoveKind::SetDomains));
    EXPECT_FALSE(t.game.IsMoveAcceptable(-1, TrixMoveKind::SetDomains));
    t.Choose({Domains::Diamonds});
    // The king's right to choose ends with the choice, even before the next stage opens.
    EXPECT_FALSE(t.game.IsMoveAcceptable(king, TrixMoveKind::SetDomains));
    t.driver.StepUntil([&] { return t.game.State() == GameStates::Declaring; });
    // Seat 2 goes first to show that declarations need no seat order; afterwards it alone may not
    // declare again.
    t.game.Declare(DeclareParams(t.game.players()[2], t.game.Kingdom().currentDomains),
                   PlaySource::LocalPlayer);
    for (int32_t s = 0; s < 4; ++s) EXPECT_EQ(t.game.IsMoveAcceptable(s, TrixMoveKind::Declare), s != 2) << s;
    // The remaining three seats complete the round and thereby open the playing stage.
    for (int32_t s : {0, 1, 3})
        t.game.Declare(
            DeclareParams(t.game.players()[static_cast<size_t>(s)], t.game.Kingdom().currentDomains),
            PlaySource::LocalPlayer);
    const int32_t active = t.game.ActivePlayer()->seatingIndex;
    for (int32_t s = 0; s < 4; ++s)
        EXPECT_EQ(t.game.IsMoveAcceptable(s, TrixMoveKind::PlayCard), s == active) << s;
    // Play until the first diamond breaks: during its pause nobody may play.
    t.driver.StepUntil(
        [&] {
            // This condition also makes the moves, at most one card for each time it is evaluated.
            if (t.game.IsProcessingBreakDiamonds()) return true;
            // No seat is active while a finished trick waits; then nothing is played and the clock
            // moves on to the next trick.
            if (t.game.ActivePlayer() != nullptr) {
                const CardBundle playable = t.game.PlayableCards(*t.game.ActivePlayer());
                // Prefers a diamond whenever the seat may play one, so that the break comes early.
                auto diamond = std::find_if(playable.begin(), playable.end(),
                                            [](const Card& c) { return c.Suit == CardSuit::Diamonds; });
                t.game.PlayCard(diamond != playable.end() ? *diamond : playable.front(),
                                PlaySource::LocalPlayer);
            }
            // Asked again right after the card. Leaving it to the next round would step a frame
            // first and eat into the pause under test.
            return t.game.IsProcessingBreakDiamonds();
        },
        10'000);
    // Had the wait run out, the loop below would pass or fail for the wrong reason.
    ASSERT_TRUE(t.game.IsProcessingBreakDiamonds());
    for (int32_t s = 0; s < 4; ++s) EXPECT_FALSE(t.game.IsMoveAcceptable(s, TrixMoveKind::PlayCard)) << s;
}

// The turn's list the stub player takes its card from: offered to the active seat only, the same
// as the rules' list, and gone once the card is played; the stub's card is its first card.
TEST(TrixGameCoreTest, TheTurnsPlayableListIsTheRulesListUntilTheCardIsPlayed) {
    DriverSession driver;
    TrixGameCore game(GoldenSeed, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    // Keeps the offered list beyond its event, to be compared with the card that is then played.
    CardBundle offered;
    size_t turns = 0;
    auto willPlay = game.OnPlayerWillPlay().Add([&](TrixPlayer* who, const CardBundle& playable) {
        ++turns;
        offered = playable;
        for (const TrixPlayer* seat : game.players()) {
            const CardBundle* turn = game.TurnPlayableCards(*seat);
            // For a seat that is not to play there must be no list at all, not an empty one.
            if (seat != who) {
                EXPECT_EQ(turn, nullptr);
                continue;
            }
            // Inside a lambda this leaves only the lambda on failure; the game goes on, with the
            // test marked as failed.
            ASSERT_NE(turn, nullptr);
            EXPECT_EQ(*turn, playable);
            EXPECT_EQ(*turn, game.PlayableCards(*who));
        }
    });
    auto didPlay = game.OnPlayerDidPlay().Add([&](TrixPlayer* who, const Card& card, PlaySource) {
        // The list has to be withdrawn before the play is announced, or a listener could take a
        // card from a finished turn.
        EXPECT_EQ(game.TurnPlayableCards(*who), nullptr);
        ASSERT_FALSE(offered.empty());
        EXPECT_EQ(card, offered.front());
    });
    game.StartGame();
    ASSERT_TRUE(driver.StepUntil([&] { return game.IsGameOver(); }));
    // Without any turn the checks in the handlers would never have run.
    EXPECT_GT(turns, 0u);
}

// A turn no one hears is kept unwritten until asked for: whether it is never asked for, asked for
// on every frame or heard, the game plays the very same cards, and an asked-for list is the rules'
// list of the active seat only.
TEST(TrixGameCoreTest, AnUnheardTurnPlaysTheSameCardsAsAHeardOne) {
    // The three ways differ only in who looks at the turn's list, never in who chooses the card.
    enum class Turns { Unasked, AskedEveryFrame, Heard };
    const auto play = [](Turns turns) {
        DriverSession driver;
        TrixGameCore game(GoldenSeed, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
        std::vector<std::pair<int32_t, Card>> plays;
        ScopedSubscription willPlay;
        // An empty handler is enough: what matters is that someone is subscribed when the turn
        // begins.
        if (turns == Turns::Heard)
            willPlay = game.OnPlayerWillPlay().Add([](TrixPlayer*, const CardBundle&) {});
        auto didPlay = game.OnPlayerDidPlay().Add([&](TrixPlayer* who, const Card& card, PlaySource) {
            plays.emplace_back(who->seatingIndex, card);
        });
        game.StartGame();
        size_t asked = 0;
        EXPECT_TRUE(driver.StepUntil([&] {
            // In the other two modes the list must not be touched here, or the unasked game would
            // no longer be unasked.
            if (turns != Turns::AskedEveryFrame) return game.IsGameOver();
            for (const TrixPlayer* seat : game.players()) {
                const CardBundle* turn = game.TurnPlayableCards(*seat);
                // No list means it is not this seat's turn, or that nobody is to play at the
                // moment.
                if (turn == nullptr) continue;
                ++asked;
                EXPECT_EQ(seat, game.ActivePlayer());
                EXPECT_EQ(*turn, game.PlayableCards(*seat));
            }
            return game.IsGameOver();
        }));
        if (turns == Turns::AskedEveryFrame) {
            // Proves that some frame really did find a turn to ask about.
            EXPECT_GT(asked, 0u);
        }
        return plays;
    };
    const auto unasked = play(Turns::Unasked);
    // More than the 52 cards of one deal, so the comparison reaches beyond the first one.
    EXPECT_GT(unasked.size(), 52u);
    EXPECT_EQ(unasked, play(Turns::AskedEveryFrame));
    EXPECT_EQ(unasked, play(Turns::Heard));
}

// The snapshot's declaration records are refilled deal after deal from the last deal's ones: each
// record equals the one made afresh from the seat's applied declarations.
TEST(TrixGameCoreTest, TheSnapshotsDeclarationRecordsMatchTheAppliedOnesInEveryDeal) {
    DriverSession driver;
    TrixGameCore game(GoldenSeed, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    size_t declared = 0;
    auto didDeclare = game.OnPlayerDidDeclare().Add([&](const DeclareParams& applied, PlaySource) {
        ++declared;
        const std::vector<DeclareParamsData>& records = game.DetailedState().declares;
        // The record must already be in the snapshot when the event is raised.
        ASSERT_FALSE(records.empty());
        // Built from the applied declaration alone, so anything left over from an earlier deal in
        // the reused record shows up as a difference.
        const DeclareParamsData fresh = applied.ToDeclareParamsData();
        // The newest declaration is the last record; seat, kinds and targets are compared one by
        // one.
        EXPECT_EQ(records.back().declarerSeat, fresh.declarerSeat);
        EXPECT_EQ(records.back().declareTypes, fresh.declareTypes);
        EXPECT_EQ(records.back().declareSeatTargets, fresh.declareSeatTargets);
    });
    game.StartGame();
    ASSERT_TRUE(driver.StepUntil([&] { return game.IsGameOver(); }));
    // Two deals give eight declarations, so more than eight means records were refilled at least
    // into a third deal.
    EXPECT_GT(declared, 8u);
}

}  // namespace
}  // namespace oudiro
