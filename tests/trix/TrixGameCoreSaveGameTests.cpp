/*
 * Checks that a saved game can be rebuilt by replaying it: the file holds options, seed and moves,
 * LoadGame deals again from the seed and repeats the moves, and steps after the last move then run
 * on the clock. SinglePlayer supplies a predictable person at seat 0, Marker tells when a
 * continued game has caught up, and Dump compares the two in detail. Further tests pin the file
 * bytes and feed in damaged or illegal records, which must give one warning and leave a game that
 * can still start. The tests share the save and options paths of TrixGameCore, so a test has to
 * write or delete a file before it relies on it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TrixGameCoreTestKit.h"
#include "encoding/SignalWriter.h"
#include "engine/EngineLog.h"
#include "trix/driver/TrixGameException.h"

namespace oudiro {
namespace {

using drivertest::DriverSession;
using drivertest::EventRecorder;
using drivertest::Peer;
using drivertest::Reports;

// Returns an empty vector for a missing file just as for an empty one. Binary mode keeps bytes
// that look like line ends from being translated on some platforms.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// trunc clears what a longer earlier file held, and the stream is closed on return, so the next
// reader sees the complete content. An empty vector gives an empty file, which one damage case
// uses.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Everything a continued game must have exactly as it was: hands, sheets, turn, contracts, the
// deck and the generator's next draws, the snapshot and the pending step.
std::string Dump(TrixGameCore& g) {
    Game_Trix& rules = Peer::Rules(g);
    std::ostringstream out;
    auto seat = [](const LegacyPlayer* p) { return p == nullptr ? -1 : p->seatingIndex; };
    out << "state " << ToString(g.gameState()) << " prev " << ToString(rules.previusGameState()) << " deal "
        << g.CurrentGameIndex() << " trick " << g.CurrentTrickIndex() << " king " << seat(g.Kingdom().King)
        << " active " << seat(rules.playerActive) << " dealer " << seat(rules.playerDealer) << " broken "
        << rules.areDiamondsBroken << " pause " << g.IsProcessingBreakDiamonds() << "\n";
    out << "remaining " << drivertest::DomainList(g.Kingdom().remainingDomains) << " current "
        << drivertest::DomainList(g.Kingdom().currentDomains) << " kingdoms " << rules.numKingdoms << "\n";
    for (const TrixPlayer* p : g.players()) {
        out << "seat " << p->seatingIndex << ":";
        // A played card stays in the list and is only flagged, so cards and areCardsPlayed must be
        // walked by the same index; the star marks the played ones.
        for (size_t i = 0; i < p->cards.size(); ++i)
            out << " " << p->cards[i].ToString() << (p->areCardsPlayed[i] ? "*" : "");
        out << " | declares";
        if (p->declares)
            for (const DeclarePair& d : p->declares->declares)
                out << " " << ToString(d.declare) << ">" << seat(d.targetPlayer);
        out << " | totals";
        for (int32_t s : p->scores.scores) out << " " << s;
        out << " | details";
        for (const ScoreDetailMap& m : p->scores.scoreDetails) {
            out << " {";
            for (const auto& [k, v] : m) out << static_cast<int32_t>(k) << ":" << v << ",";
            out << "}";
        }
        out << " | eats " << rules.playersEats[static_cast<size_t>(p->seatingIndex)].size() << "\n";
    }
    out << "trick";
    for (size_t i = 0; i < g.currentEat().cards.size(); ++i)
        out << " " << g.currentEat().cards[i].ToString() << "@" << seat(g.currentEat().players[i]);
    out << "\n";
    if (rules.currentPile) {
        out << "layout";
        for (const Card& c : rules.currentPile->cardHistory) out << " " << c.ToString();
        for (TrixPlayerResult r : rules.currentPile->playerResults) out << " r" << static_cast<int32_t>(r);
        out << "\n";
    }
    out << "deck";
    for (const Card& c : rules.deck.cards) out << " " << c.ToShort();
    // Draws from a copy: taking numbers from the game's own generator would change what it draws
    // next, and the original still has to be played to its end after the dump.
    SeededRandom next = rules.gameSeedGenerator.rand;
    out << "\nnext " << next.Next() << " " << next.Next() << "\n";
    // The snapshot is kept beside the rules' state, so both are dumped; a replay that updated just
    // one of them would show here.
    const TrixDetailedState& d = g.DetailedState();
    out << "snapshot king " << d.kingPlayerIndex << " contracts " << drivertest::DomainList(d.currentDomains)
        << " declares " << d.declares.size() << " played " << d.playedCards.size() << " hands";
    for (const auto& ps : d.playerStates) out << " " << ps.numCardsInHand;
    // Only the kind of the pending step is written. Its due time depends on when the game was
    // loaded and would differ.
    out << "\npending "
        << (Peer::delayedAction(g).isSet ? ToString(Peer::delayedAction(g).timerAction) : "none") << "\n";
    return out.str();
}

// Seat 0 is a person whose moves the test makes between frames (the first selectable contract,
// no declaration, the first playable card); the others are stub computer players.
struct SinglePlayer {
    static TrixPlayTimers Timers() {
        TrixPlayTimers t;
        t.ZeroOutTimers();
        return t;
    }

    static std::unique_ptr<TrixGameCore> NewGame(int32_t seed, const TrixOptions& options) {
        auto game = std::make_unique<TrixGameCore>(seed, options, Timers(), AiSettings(), true);
        // History has to be on before the first move, because a save is made from the recorded
        // moves and needs all of them from the deal on.
        game->isHistoryEnabled(true);
        game->ReserveLocalSeatAtIndex(0, "Me", 1);
        // Continue reads its options from this file, so it has to match the new game before
        // anything is saved.
        TrixGameCore::SaveOptions(game->Options());
        return game;
    }

    // A continued game, built the way the table builds it.
    static std::unique_ptr<TrixGameCore> Continue(bool* loaded = nullptr) {
        // The seed 0 has no effect on the result: LoadGame takes the recorded seed in its place.
        auto game =
            std::make_unique<TrixGameCore>(0, TrixGameCore::LoadOptions(), Timers(), AiSettings(), true);
        game->isHistoryEnabled(true);
        const bool ok = game->LoadGame();
        if (loaded != nullptr) *loaded = ok;
        if (!ok) return game;
        // The record holds moves, not people, so the person is seated again after the replay. This
        // must come before CheckAndQueueAI; while seat 0 is still a computer seat, a computer move
        // could be queued for it.
        game->ReserveLocalSeatAtIndex(0, "Me", 1);
        game->CheckAndQueueAI();
        return game;
    }

    // One move for seat 0 when the stage waits for it; false when there is none.
    static bool MoveForPerson(TrixGameCore& g) {
        // The stage decides which of the three kinds is acceptable, if any. The choices depend on
        // the game state alone, with no chance involved, so two equal games get equal moves and
        // must reach the same end.
        if (g.IsMoveAcceptable(0, TrixMoveKind::SetDomains)) {
            DomainSelector selector = Peer::Rules(g).GetDomainSelector();
            StubController::ChooseDomains(selector, g.Options());
            g.SetDomains(selector, PlaySource::LocalPlayer);
            return true;
        }
        if (g.IsMoveAcceptable(0, TrixMoveKind::Declare)) {
            // An empty declaration is still a move: without it the stage would keep waiting for
            // seat 0.
            g.Declare(DeclareParams(g.players()[0], g.Kingdom().currentDomains), PlaySource::LocalPlayer);
            return true;
        }
        if (g.IsMoveAcceptable(0, TrixMoveKind::PlayCard)) {
            g.PlayCard(g.PlayableCards(*g.players()[0]).front(), PlaySource::LocalPlayer);
            return true;
        }
        return false;
    }

    // Plays on (the person included) until `stop` holds between two moves or frames.
    static bool Advance(DriverSession& driver, TrixGameCore& g, const std::function<bool()>& stop,
                        int maxFrames = 500'000) {
        // stop is tested before the person moves, so a game can be caught exactly where it waits
        // for him. Moves do not use up frames, only driver steps do. A stop that never holds plays
        // the game to its end and returns false, which some callers use on purpose.
        for (int frame = 0; frame < maxFrames;) {
            if (stop()) return true;
            if (g.IsGameOver()) return false;
            if (!MoveForPerson(g)) {
                driver.Step();
                ++frame;
            }
        }
        return false;
    }
};

// A short fingerprint of progress, cheap enough to build after each step while a restored game
// catches up. The number of actions alone would not do, since stages and trick ends pass without a
// recorded move.
std::string Marker(TrixGameCore& g) {
    Game_Trix& rules = Peer::Rules(g);
    std::ostringstream out;
    out << g.history()->Actions.size() << " " << g.CurrentGameIndex() << " " << ToString(g.gameState()) << " "
        << ToString(rules.previusGameState()) << " " << g.CurrentTrickIndex() << " "
        << (rules.playerActive ? rules.playerActive->seatingIndex : -1) << " " << g.currentEat().cards.size()
        << " " << (rules.currentPile ? rules.currentPile->cardHistory.size() : 0) << " "
        << Peer::delayedAction(g).isSet;
    return out.str();
}

// name labels failures through SCOPED_TRACE. reached is asked between moves and frames, and the
// first time it holds is the moment of the save.
struct SavePoint {
    const char* name;
    std::function<bool(TrixGameCore&)> reached;
};

TEST(TrixGameCoreSaveGameTest, AGameSavedAtAnyStageContinuesExactlyAsItWas) {
    const std::vector<SavePoint> points = {
        {"contract choice of a computer king",
         [](TrixGameCore& g) {
             return g.State() == GameStates::DomainSelection && g.Kingdom().currentDomains.empty() &&
                    g.CurrentGameIndex() >= 1 && !g.Kingdom().King->isLocal();
         }},
        {"contract choice of the person",
         [](TrixGameCore& g) {
             return g.IsMoveAcceptable(0, TrixMoveKind::SetDomains) && g.CurrentGameIndex() >= 5;
         }},
        {"declaring",
         [](TrixGameCore& g) {
             return g.IsMoveAcceptable(0, TrixMoveKind::Declare) && g.CurrentGameIndex() >= 2;
         }},
        {"mid-trick, the person to play",
         [](TrixGameCore& g) {
             return g.IsMoveAcceptable(0, TrixMoveKind::PlayCard) && g.currentEat().cards.size() == 2 &&
                    g.CurrentGameIndex() >= 1;
         }},
        {"mid-trick, a computer to play",
         [](TrixGameCore& g) {
             // The null check has to come before isAI, because no seat is active between tricks.
             // Trix deals are excluded, since they lay cards out instead of collecting tricks.
             return g.State() == GameStates::Playing && !g.isTrixGame() && g.ActivePlayer() != nullptr &&
                    g.ActivePlayer()->isAI() && g.currentEat().cards.size() == 1 &&
                    g.CurrentTrickIndex() >= 3;
         }},
        {"between tricks",
         [](TrixGameCore& g) {
             // The trick is complete and its end is still pending. That step is not in the record,
             // so the replay has to bring it back by itself.
             return g.State() == GameStates::Playing && g.ActivePlayer() == nullptr &&
                    g.CurrentTrickIndex() == 5 &&
                    Peer::delayedAction(g).timerAction == DelayedAction::EndPlayingStage;
         }},
        {"the person to play in the final deal (all kingdoms are over from its choice on)",
         [](TrixGameCore& g) {
             Game_Trix& rules = Peer::Rules(g);
             const size_t laid = rules.currentPile ? rules.currentPile->cardHistory.size() : 0;
             return rules.AreAllKingdomsOver() && g.IsMoveAcceptable(0, TrixMoveKind::PlayCard) &&
                    (g.CurrentTrickIndex() >= 2 || laid >= 8);
         }},
        {"in the Trix layout",
         [](TrixGameCore& g) {
             const Game_Trix& rules = Peer::Rules(g);
             return g.isTrixGame() && rules.currentPile.has_value() &&
                    rules.currentPile->cardHistory.size() >= 20 &&
                    g.IsMoveAcceptable(0, TrixMoveKind::PlayCard);
         }},
    };
    for (const SavePoint& point : points) {
        SCOPED_TRACE(point.name);
        DriverSession driver;
        auto original = SinglePlayer::NewGame(4242, TrixOptions());
        Reports reports;
        reports.Attach(*original);
        original->StartGame();
        ASSERT_TRUE(SinglePlayer::Advance(driver, *original, [&] { return point.reached(*original); }));
        const std::string before = Dump(*original);
        const std::string marker = Marker(*original);
        original->SaveGame();
        ASSERT_TRUE(TrixGameCore::HasSavedGame());
        EXPECT_FALSE(std::filesystem::exists(TrixGameCore::SavePath() + ".tmp"));

        auto restored = SinglePlayer::Continue();
        ASSERT_TRUE(restored->history() != nullptr);
        EXPECT_EQ(restored->GameSeed(), 4242);
        // The steps after the last move run on the clock; no move is made meanwhile.
        for (int i = 0; i < 1000 && Marker(*restored) != marker; ++i) driver.Step();
        // Marker first: its failure says that the game never caught up, while a failing Dump says
        // that it did but with different contents.
        ASSERT_EQ(Marker(*restored), marker);
        EXPECT_EQ(Dump(*restored), before);

        // Both games go on to the same end.
        SinglePlayer::Advance(driver, *original, [] { return false; });
        Reports restoredReports;
        restoredReports.Attach(*restored);
        SinglePlayer::Advance(driver, *restored, [] { return false; });
        ASSERT_TRUE(original->IsGameOver());
        ASSERT_TRUE(restored->IsGameOver());
        for (size_t s = 0; s < 4; ++s)
            EXPECT_EQ(restored->players()[s]->scores.scores, original->players()[s]->scores.scores);
        // Equal sizes show that the restored game keeps the replayed moves and goes on recording
        // after them, so it could be saved again.
        EXPECT_EQ(restored->history()->Actions.size(), original->history()->Actions.size());
        EXPECT_TRUE(reports.messages.empty());
        EXPECT_TRUE(restoredReports.messages.empty());
    }
}

TEST(TrixGameCoreSaveGameTest, TheStepAfterTheLastMoveGetsItsNormalPause) {
    DriverSession driver;
    auto original = SinglePlayer::NewGame(4242, TrixOptions());
    original->StartGame();
    ASSERT_TRUE(SinglePlayer::Advance(driver, *original, [&] {
        return Peer::delayedAction(*original).timerAction == DelayedAction::EndPlayingStage &&
               original->ActivePlayer() == nullptr;
    }));
    original->SaveGame();
    // Built by hand and not through Continue, because the delay must be set before LoadGame queues
    // the pending step.
    auto restored = std::make_unique<TrixGameCore>(0, TrixGameCore::LoadOptions(), SinglePlayer::Timers(),
                                                   AiSettings(), true);
    restored->playTimers().delayEndTrick = 0.75f;
    ASSERT_TRUE(restored->LoadGame());
    ASSERT_TRUE(Peer::delayedAction(*restored).isSet);
    EXPECT_EQ(Peer::delayedAction(*restored).timerAction, DelayedAction::EndPlayingStage);
    // 0.75 differs from the zero of the other timers, so the value proves that the step waits its
    // own full delay, counted from the moment of loading.
    EXPECT_FLOAT_EQ(Peer::delayedAction(*restored).timerActionExectionTime - Routine::currentTime(), 0.75f);
    EXPECT_FALSE(restored->IsReverting());
    EXPECT_TRUE(restored->isAIEnabled());
}

TEST(TrixGameCoreSaveGameTest, ARecordWithoutActionsStartsTheRecordedSeed) {
    DriverSession driver;
    TrixGameCore fresh(31, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    fresh.StartGame();
    TrixGameCore replayed(0, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    // No file is involved: the record is handed over directly. With no moves in it the replay just
    // deals from seed 31, ignoring the 0 from the constructor, and then waits for the next stage
    // as a started game does.
    replayed.RevertGame(TrixGameHistory(31));
    EXPECT_FALSE(replayed.isFreshGame());
    EXPECT_EQ(replayed.GameSeed(), 31);
    for (size_t s = 0; s < 4; ++s) EXPECT_EQ(replayed.players()[s]->cards, fresh.players()[s]->cards);
    EXPECT_EQ(Peer::delayedAction(replayed).timerAction, DelayedAction::StartNextStage);
}

TEST(TrixGameCoreSaveGameTest, ARedealIsNoActionAndHappensAgainOnReplay) {
    // Which seeds lead to a redeal depends on the cards, so seeds 1 to 99 are tried until one
    // does; a seed whose game ends without a redeal is skipped.
    for (int32_t seed = 1; seed < 100; ++seed) {
        DriverSession driver;
        auto original = SinglePlayer::NewGame(seed, TrixOptions());
        EventRecorder recorder(*original, driver);
        bool redealt = false;
        ScopedSubscription s =
            original->OnGameWillRedeal().Add([&](const RedealCriteria&) { redealt = true; });
        original->StartGame();
        if (!SinglePlayer::Advance(driver, *original, [&] { return redealt; })) continue;
        const std::string redeal = recorder.Names().back();
        original->SaveGame();
        auto restored = std::make_unique<TrixGameCore>(0, TrixGameCore::LoadOptions(), SinglePlayer::Timers(),
                                                       AiSettings(), true);
        EventRecorder again(*restored, driver);
        ASSERT_TRUE(restored->LoadGame());
        // The redeal comes after the last recorded move, so it must happen again on the clock,
        // with the same event line and only once.
        ASSERT_TRUE(driver.StepUntil([&] { return again.Count("GameWillRedeal") > 0; }, 1000));
        EXPECT_EQ(again.Names().back(), redeal);
        EXPECT_EQ(again.Count("GameWillRedeal"), 1u);
        return;
    }
    FAIL() << "no seed below 100 redeals";
}

TEST(TrixGameCoreSaveGameTest, SavingAFinishedGameDeletesTheFile) {
    DriverSession driver;
    auto game = SinglePlayer::NewGame(8, TrixOptions());
    game->StartGame();
    // A save made partway gives the final SaveGame a file to delete; without it the check that no
    // save exists would prove nothing.
    ASSERT_TRUE(SinglePlayer::Advance(driver, *game, [&] { return game->CurrentGameIndex() == 3; }));
    game->SaveGame();
    ASSERT_TRUE(TrixGameCore::HasSavedGame());
    SinglePlayer::Advance(driver, *game, [] { return false; });
    ASSERT_TRUE(game->IsGameOver());
    game->SaveGame();
    EXPECT_FALSE(TrixGameCore::HasSavedGame());
    TrixGameCore::DeleteGameSave();  // nothing to delete: no failure

    TrixGameCore noHistory(8, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    EXPECT_THROW(noHistory.SaveGameData(), TrixGameException);
}

TEST(TrixGameCoreSaveGameTest, TheFilesHaveTheirExactBytes) {
    DriverSession driver;
    TrixOptions options;
    options.isDeclaringEnabled = true;
    options.isComplexEnabled = false;
    TrixGameCore::SaveOptions(options);
    std::vector<uint8_t> expected(64, 0);
    expected[0] = 1;
    EXPECT_EQ(FileBytes(TrixGameCore::OptionsPath()), expected);

    options.isComplexEnabled = true;
    TrixGameCore game(5, options, TrixPlayTimers(), AiSettings(), true);
    game.isHistoryEnabled(true);
    // The core was built with seed 5, so the 1 read back below shows that the record's seed is the
    // one stored.
    game.history()->gameSeed = 1;
    game.history()->Actions.push_back(TrixGameHistory::Action::SetDomains({Domains::Eats}));
    game.history()->Actions.push_back(TrixGameHistory::Action::Declare(DeclareParamsData{}));
    game.history()->Actions.push_back(
        TrixGameHistory::Action::PlayCard(Card(CardRank::Num2, CardSuit::Hearts)));
    game.SaveGameData();
    std::vector<uint8_t> save = {0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                                 0x03, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                                 0x03, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00};
    // The content is shorter than 64 bytes and the rest must be zero, as in the options file
    // above; comparing whole vectors also checks the file's length.
    save.resize(64, 0);
    EXPECT_EQ(FileBytes(TrixGameCore::SavePath()), save);

    TrixGameCore reader(0, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    reader.Options().isComplexEnabled = false;
    const TrixGameHistory record = reader.LoadGameData();
    EXPECT_TRUE(reader.Options().isComplexEnabled);
    EXPECT_EQ(record.gameSeed, 1);
    EXPECT_EQ(record.Actions.size(), 3u);
}

TEST(TrixGameCoreSaveGameTest, DamagedFilesGiveAWarningAndNoHalfBuiltGame) {
    DriverSession driver;
    std::vector<std::string> warnings;
    ScopedSubscription s =
        EngineLog::OnMessage().Add([&](const std::string& m, const std::string&, LogType type) {
            if (type == LogType::Warning) warnings.push_back(m);
        });
    auto original = SinglePlayer::NewGame(4242, TrixOptions());
    original->StartGame();
    ASSERT_TRUE(SinglePlayer::Advance(driver, *original, [&] { return original->CurrentTrickIndex() == 4; }));
    original->SaveGame();
    const std::vector<uint8_t> good = FileBytes(TrixGameCore::SavePath());

    // A readable record with a move the rules refuse: a second contract choice in the middle of a trick.
    std::vector<uint8_t> refused = good;
    TrixGameHistory record;
    {
        TrixGameCore reader(0, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
        record = reader.LoadGameData();
    }
    // The game was saved at trick index 4, where a contract choice no longer fits. The record
    // stays readable, so the failure comes from the replay and not from parsing.
    record.Actions.push_back(TrixGameHistory::Action::SetDomains({Domains::Trix}));
    {
        SignalWriter writer;
        TrixOptions().Serialize(writer);
        record.Serialize(writer);
        refused = writer.Buffer();
    }

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"truncated",
         std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 3)),
         "is damaged"},
        {"a contract out of range",
         [&] {
             auto b = good;
             // The offset adds up to 18. Only this one byte changes, so the rest of the file still
             // reads well.
             b[5 + 4 + 4 + 1 + 4] = 9;  // the first action's first contract
             return b;
         }(),
         "is damaged"},
        {"empty", {}, "is damaged"},
        {"a refused move", refused, "cannot be replayed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(TrixGameCore::SavePath(), c.bytes);
        warnings.clear();
        TrixOptions before;
        // The file was saved with default options; setting this flag shows whether a failed load
        // leaves stored options behind.
        before.isTeamGame = true;
        TrixGameCore game(0, before, SinglePlayer::Timers(), AiSettings(), true);
        EventRecorder recorder(game, driver);
        EXPECT_FALSE(game.LoadGame());
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings.front().find(c.warning), std::string::npos) << warnings.front();
        // Untouched: fresh, no events, options as they were; it can start as a new game.
        EXPECT_TRUE(game.isFreshGame());
        EXPECT_TRUE(recorder.lines.empty());
        EXPECT_TRUE(game.Options().isTeamGame);
        EXPECT_TRUE(game.players()[0]->cards.empty());
        game.StartGame();
        EXPECT_EQ(recorder.Count("StartDealing"), 1u);
    }

    TrixGameCore::DeleteGameSave();
    TrixGameCore none(0, TrixOptions(), TrixPlayTimers(), AiSettings(), true);
    EXPECT_FALSE(none.LoadGame());
}

// Records that read well but break the rules: contracts the selector refuses, declarations of
// cards the seat was not dealt, super declarations the options forbid. Each is refused whole.
TEST(TrixGameCoreSaveGameTest, RecordsTheRulesRefuseAreNotContinued) {
    DriverSession driver;
    std::vector<std::string> warnings;
    ScopedSubscription s =
        EngineLog::OnMessage().Add([&](const std::string& m, const std::string&, LogType type) {
            if (type == LogType::Warning) warnings.push_back(m);
        });
    using A = TrixGameHistory::Action;
    // A seed whose first deal needs no redeal for King alone; who was dealt the king of hearts.
    int32_t seed = 0;
    int32_t holder = -1;
    for (int32_t candidate = 1; candidate < 100 && holder < 0; ++candidate) {
        TrixGameCore probe(0, TrixOptions(), SinglePlayer::Timers(), AiSettings(), false);
        TrixGameHistory record(candidate);
        record.Actions.push_back(A::SetDomains({Domains::King}));
        probe.RevertGame(record);
        // AI is off and the record ends with the choice of King, so no other move interferes. The
        // wait ends in Declaring, or when the game has come out of dealing again; such a seed is
        // passed over.
        driver.StepUntil(
            [&] {
                return probe.State() == GameStates::Declaring ||
                       Peer::Rules(probe).previusGameState() == GameStates::Dealing;
            },
            1000);
        if (probe.State() != GameStates::Declaring) continue;
        seed = candidate;
        // haveK is looked up in Declaring, before a card is played, and gives the one seat
        // entitled to declare.
        for (const TrixPlayer* p : probe.players())
            if (p->haveK) holder = p->seatingIndex;
        probe.DestroyGame();
    }
    ASSERT_GE(holder, 0);
    // Packs one declaration. Types and targets are parallel lists; -1 means that a normal
    // declaration has no target, while a super declaration names a seat.
    auto declare = [](int32_t seat, Declares type, int32_t target) {
        DeclareParamsData data;
        data.declarerSeat = seat;
        data.declareTypes = {type};
        data.declareSeatTargets = {target};
        return A::Declare(data);
    };
    // The next seat, wrapping round: holder 3 gives 0. It can never be the holder.
    const int32_t other = (holder + 1) % 4;
    TrixOptions noComplex;
    noComplex.isComplexEnabled = false;
    TrixOptions noSuper;
    noSuper.isSuperDeclareEnabled = false;
    // failure must appear in the warning, so a record refused for a different reason fails the
    // test too. It is unused when loads is true.
    struct Case {
        const char* name;
        TrixOptions options;  // the five stored switches go into the file
        std::vector<A> actions;
        bool loads;
        const char* failure;
    };
    // The two accepted records are the counterparts of refused ones: the same declaration from
    // another seat, or with the super switch off, is refused. This shows which single condition
    // decides.
    const std::vector<Case> cases = {
        {"King and Queens without complex contracts",
         noComplex,
         {A::SetDomains({Domains::King, Domains::Queens})},
         false,
         "ComplexKingdomsNotAllowed"},
        {"Trix with another contract",
         TrixOptions(),
         {A::SetDomains({Domains::Trix, Domains::King})},
         false,
         "CannotMixTrixDomainWithOthers"},
        {"one contract twice",
         TrixOptions(),
         {A::SetDomains({Domains::Eats, Domains::Eats})},
         false,
         "DuplicateDomain"},
        {"the king of hearts declared by a seat that was not dealt it",
         TrixOptions(),
         {A::SetDomains({Domains::King}), declare(other, Declares::NormalK, -1)},
         false,
         "PlayerDoesNotHaveCard"},
        {"a super declaration of a card not dealt",
         TrixOptions(),
         {A::SetDomains({Domains::King}), declare(other, Declares::SuperK, holder)},
         false,
         "PlayerDoesNotHaveCard"},
        {"the holder's declaration",
         TrixOptions(),
         {A::SetDomains({Domains::King}), declare(holder, Declares::NormalK, -1)},
         true,
         ""},
        {"the holder's super declaration where it is allowed",
         TrixOptions(),
         {A::SetDomains({Domains::King}), declare(holder, Declares::SuperK, other)},
         true,
         ""},
        {"a super declaration the options do not allow",
         noSuper,
         {A::SetDomains({Domains::King}), declare(holder, Declares::SuperK, other)},
         false,
         "OptionNotEnabled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrixGameHistory record(seed);
        record.Actions = c.actions;
        {
            SignalWriter writer;
            c.options.Serialize(writer);
            record.Serialize(writer);
            WriteBytes(TrixGameCore::SavePath(), writer.Buffer());
        }
        warnings.clear();
        // The options a host passes: the stored switches are read over them.
        TrixGameCore game(0, c.options, SinglePlayer::Timers(), AiSettings(), true);
        EventRecorder recorder(game, driver);
        EXPECT_EQ(game.LoadGame(), c.loads);
        if (c.loads) {
            EXPECT_TRUE(warnings.empty());
            // History was not switched on here, so LoadGame itself provides it, holding the
            // complete record.
            EXPECT_EQ(game.history()->Actions.size(), c.actions.size());
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings.front().find("cannot be replayed"), std::string::npos) << warnings.front();
        EXPECT_NE(warnings.front().find(c.failure), std::string::npos) << warnings.front();
        // Even when the first action was legal, as with King before a false declaration, nothing
        // of the replay may remain.
        EXPECT_TRUE(game.isFreshGame());
        EXPECT_TRUE(recorder.lines.empty());
        game.StartGame();
        EXPECT_EQ(recorder.Count("StartDealing"), 1u);
    }
    TrixGameCore::DeleteGameSave();
}

TEST(TrixGameCoreSaveGameTest, StoredOptionsFallBackToDefaults) {
    DriverSession driver;
    std::vector<std::string> warnings;
    ScopedSubscription s =
        EngineLog::OnMessage().Add([&](const std::string& m, const std::string&, LogType type) {
            if (type == LogType::Warning) warnings.push_back(m);
        });
    const TrixOptions defaults;
    std::filesystem::remove(TrixGameCore::OptionsPath());
    EXPECT_EQ(TrixGameCore::LoadOptions().isDeclaringEnabled, defaults.isDeclaringEnabled);
    EXPECT_TRUE(warnings.empty());

    // Five bytes without padding are accepted, and a byte other than 0 counts as true, 7 as well
    // as 1. kingScore is not stored, so it keeps its default.
    WriteBytes(TrixGameCore::OptionsPath(), {0, 0, 0, 1, 7});
    const TrixOptions read = TrixGameCore::LoadOptions();
    EXPECT_FALSE(read.isDeclaringEnabled);
    EXPECT_FALSE(read.isComplexEnabled);
    EXPECT_TRUE(read.isFastTrixEnabled);
    EXPECT_TRUE(read.isTeamGame);
    EXPECT_EQ(read.kingScore, defaults.kingScore);

    // This file is too short, so the values already readable must not be mixed in: the result is
    // the defaults as a whole.
    WriteBytes(TrixGameCore::OptionsPath(), {0, 0, 1});
    const TrixOptions damaged = TrixGameCore::LoadOptions();
    EXPECT_EQ(damaged.isDeclaringEnabled, defaults.isDeclaringEnabled);
    EXPECT_EQ(damaged.isForceComplexEnabled, defaults.isForceComplexEnabled);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings.front().find("damaged"), std::string::npos);
}

}  // namespace
}  // namespace oudiro
