// A whole server match, then its log replayed on a game of the replayer's own: the faithful log
// replays to the end with no mismatch and the match's standings; one altered card is reported as a
// mismatch at that very move; replayed into a fresh server match, the log drives that match's game
// to the same standings. The trix-replay program says the same for the two log files.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TrixMatchTestSupport.h"
#include "trixmatch/TrixHistorySimulator.h"

namespace oudiro::matchtest {
namespace {

namespace fs = std::filesystem;

// Where each record of a log starts (the header is 14 bytes since version 3).
std::vector<std::size_t> RecordOffsets(const TrixMatchHistory& log) {
    std::vector<std::size_t> at;
    std::size_t offset = 14;
    for (const TrixMatchEvent& e : log.matchEvents) {
        at.push_back(offset);
        offset += 1 + (log.hasTimeStamps ? 4 : 0);
        switch (e.type) {
            case TrixMatchEventType::SeatPlayer:
                offset += 9;
                break;
            case TrixMatchEventType::UnseatPlayer:
                offset += 7;
                break;
            case TrixMatchEventType::PlayerSetDomains:
                offset += 3 + e.GetParameter<std::vector<Domains>>(1).size();
                break;
            case TrixMatchEventType::PlayerDeclare:
                // Each declaration with its target from version 4 on.
                offset += 3 + e.GetParameter<std::vector<Declares>>(1).size() * (log.version >= 4 ? 2 : 1);
                break;
            case TrixMatchEventType::PlayerPlayCard:
                offset += 4;
                break;
            case TrixMatchEventType::Timeout:
            case TrixMatchEventType::RejoinAfterTimeout:
                offset += 1;
                break;
            case TrixMatchEventType::Log: {
                const auto n = e.GetParameter<std::string>().size();
                offset += (n < 128 ? 1 : n < 16384 ? 2 : 3) + n;
                break;
            }
            default:
                break;
        }
    }
    return at;
}

class TrixHistoryReplayTest : public TrixMatchFixture {
protected:
    TrixHistoryReplayTest() : TrixMatchFixture(0.05f) {}

    // `people` people and computer players at the other seats play a whole match; its log and
    // standings. `declare`, when given, is how the people declare.
    void PlayWholeMatch(const std::function<void(SimClient&)>& declare = nullptr, std::int32_t people = 2) {
        MakeMatch(MakeTrixVenue(3));
        for (std::int32_t i = 0; i < people; ++i) Join(11 + i).declare = declare;
        for (auto& c : clients) SendBare(*c, "VoteStartMatch");
        ASSERT_TRUE(RunUntil([&] { return !match->IsGameFresh(); }, 2));
        ScopedSubscription ended = match->Game()->OnGameDidEnd().Add([&](const TrixGameResults& results) {
            const auto players = match->Game()->Players();
            for (std::size_t seat = 0; seat < 4; ++seat) {
                totals[seat] = players[seat]->scores.GetLastScore();
                places[seat] = static_cast<std::int32_t>(results[players[seat]].finishPlace);
            }
            log = match->History()->GetBytes();
        });
        ASSERT_TRUE(RunUntil([&] { return !log.empty(); }, 4000));
        ASSERT_FALSE(match->MatchHasErrors());
    }

    TrixHistorySimulator::Report Replay(const Bytes& bytes, std::size_t* processed = nullptr) {
        TrixHistorySimulator replay;
        replay.trixMatchHistory = TrixMatchHistory::FromBytes(bytes);
        replay.InitializeSingleplayer(*venue->settings().options);
        replay.Run([&] { session.engine.StepFrames(1); });
        if (processed) *processed = replay.nextEventIndex;
        return replay.GetReport();
    }

    // The program on a log written to `name`: its exit status and what it printed.
    std::pair<int, std::string> RunProgram(const Bytes& bytes, const std::string& name) {
        const fs::path folder = session.dataFolder / "replay";
        fs::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const std::string out = (folder / "out.txt").string();
        const std::string command = std::string(OUDIRO_REPLAY_BIN) + " --log '" + (folder / name).string() +
                                    "' --classic > '" + out + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(out);
        return {WEXITSTATUS(status),
                std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())};
    }

    Bytes log;
    std::array<std::int32_t, 4> totals{};
    std::array<std::int32_t, 4> places{};
};

TEST_F(TrixHistoryReplayTest, TheLogReplaysToTheEndAndOneAlteredCardIsAMismatchAtThatMove) {
    PlayWholeMatch();
    const TrixMatchHistory history = TrixMatchHistory::FromBytes(log);
    std::size_t processed = 0;
    const auto faithful = Replay(log, &processed);
    EXPECT_EQ(processed, history.matchEvents.size());
    EXPECT_TRUE(faithful.mismatches.empty()) << faithful.mismatches.front().text;
    EXPECT_EQ(faithful.refused, 0);
    const auto playEvents =
        std::count_if(history.matchEvents.begin(), history.matchEvents.end(),
                      [](const auto& e) { return TrixHistorySimulator::IsPlayEvent(e.type); });
    EXPECT_EQ(faithful.applied, playEvents);  // every contract choice, declaration and card
    ASSERT_TRUE(faithful.gameOver);
    EXPECT_EQ(faithful.totals, totals);
    EXPECT_EQ(faithful.places, places);

    // Automatic play waits at a contract choice for its press, and stops for good past its step.
    TrixHistorySimulator automatic;
    automatic.autoPlay = true;
    automatic.autoPlayStopAtStep = 200;
    automatic.trixMatchHistory = history;
    automatic.InitializeSingleplayer(*venue->settings().options);
    ASSERT_EQ(history.matchEvents[automatic.nextEventIndex].type, TrixMatchEventType::PlayerSetDomains);
    for (int i = 0; i < 50 && automatic.Game()->State() != GameStates::DomainSelection; ++i)
        session.engine.StepFrames(1);
    const std::size_t atChoice = automatic.nextEventIndex;
    EXPECT_FALSE(automatic.AutoPlayFrame());
    EXPECT_EQ(automatic.nextEventIndex, atChoice);
    automatic.Run([&] { session.engine.StepFrames(1); });
    EXPECT_GT(automatic.nextEventIndex, 200u);
    EXPECT_LE(automatic.nextEventIndex, 205u);
    EXPECT_TRUE(automatic.GetReport().mismatches.empty());
    EXPECT_EQ(automatic.GetReport().refused, 0);

    // The computer players take over half-way and finish the game.
    TrixHistorySimulator takeover;
    takeover.enableAIAtStep = history.matchEvents.size() / 2;
    takeover.trixMatchHistory = history;
    takeover.InitializeSingleplayer(*venue->settings().options);
    takeover.Run([&] { session.engine.StepFrames(1); });
    EXPECT_TRUE(takeover.Game()->isAIEnabled());
    EXPECT_GE(takeover.nextEventIndex, history.matchEvents.size() / 2);
    EXPECT_LT(takeover.nextEventIndex, history.matchEvents.size() / 2 + 8);
    EXPECT_TRUE(takeover.GetReport().gameOver);
    EXPECT_TRUE(takeover.GetReport().mismatches.empty());

    // The sixth card of the match becomes the fifth, which another seat has just played.
    std::vector<std::size_t> plays;
    for (std::size_t i = 0; i < history.matchEvents.size(); ++i)
        if (history.matchEvents[i].type == TrixMatchEventType::PlayerPlayCard) plays.push_back(i);
    ASSERT_GT(plays.size(), 6u);
    const std::size_t altered = plays[5];
    const Card taken = history.matchEvents[plays[4]].GetParameter<Card>(1);
    Bytes changed = log;
    const std::size_t card = RecordOffsets(history).at(altered) + 1 + 4 + 1;
    const auto shortForm = static_cast<std::uint16_t>(taken.ToShort());
    changed[card] = static_cast<std::uint8_t>(shortForm & 0xFF);
    changed[card + 1] = static_cast<std::uint8_t>(shortForm >> 8);
    ASSERT_EQ(TrixMatchHistory::FromBytes(changed).matchEvents[altered].GetParameter<Card>(1), taken);

    const auto mended = Replay(changed);
    ASSERT_FALSE(mended.mismatches.empty());
    EXPECT_EQ(mended.mismatches.front().eventIndex, altered);
    EXPECT_NE(mended.mismatches.front().text.find("recorded " + taken.ToString()), std::string::npos)
        << mended.mismatches.front().text;

    // The program on the two files.
    const fs::path folder = session.dataFolder / "replay";
    fs::create_directories(folder);
    auto write = [&](const std::string& name, const Bytes& bytes) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return (folder / name).string();
    };
    const std::string venues = (folder / "venues.json").string();
    std::ofstream(venues) << R"([{"url": "https://backend/api/trix/venue/3/", "setting": {"gameStyle": 0}}])";
    auto run = [&](const std::string& logPath, const std::string& extra = "") {
        const std::string out = (folder / "out.txt").string();
        const std::string command = std::string(OUDIRO_REPLAY_BIN) + " --log '" + logPath + "' --venues '" +
                                    venues + "' " + extra + " > '" + out + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(out);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return std::make_pair(WEXITSTATUS(status), text);
    };
    const auto [good, goodText] = run(write("faithful.matchlog", log));
    EXPECT_EQ(good, 0) << goodText;
    EXPECT_NE(goodText.find("mismatches 0"), std::string::npos) << goodText;
    EXPECT_NE(goodText.find("Options: those of venue 3"), std::string::npos) << goodText;
    const auto [bad, badText] = run(write("altered.matchlog", changed));
    EXPECT_EQ(bad, 1) << badText;
    EXPECT_NE(badText.find("Mismatch at event " + std::to_string(altered) + ": "), std::string::npos)
        << badText;
    // The computer player plays that seat's card before the recorded one, which then finds the
    // turn moved on.
    const auto [ai, aiText] =
        run((folder / "faithful.matchlog").string(), "--ai-card-at " + std::to_string(altered));
    EXPECT_EQ(ai, 1) << aiText;
    EXPECT_NE(
        aiText.find("Mismatch at event " + std::to_string(altered) + ": Player mismatch when playing card"),
        std::string::npos)
        << aiText;
    EXPECT_EQ(run((folder / "faithful.matchlog").string(), "--ai-card-at x").first, 2);
    const auto [missing, missingText] = run((folder / "none.matchlog").string());
    EXPECT_EQ(missing, 2);
    EXPECT_NE(missingText.find("Match log file doesn't exist."), std::string::npos) << missingText;
}

// The same log in version 3: declarations without their targets.
Bytes WithoutTargets(const Bytes& bytes, const TrixMatchHistory& history) {
    Bytes old(bytes.begin(), bytes.begin() + 14);
    old[0] = 3;
    const std::vector<std::size_t> at = RecordOffsets(history);
    for (std::size_t i = 0; i < at.size(); ++i) {
        const std::size_t end = i + 1 < at.size() ? at[i + 1] : bytes.size();
        if (history.matchEvents[i].type != TrixMatchEventType::PlayerDeclare) {
            old.insert(old.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at[i]),
                       bytes.begin() + static_cast<std::ptrdiff_t>(end));
            continue;
        }
        const std::size_t list = at[i] + 1 + (history.hasTimeStamps ? 4 : 0) + 2;  // after seat and count
        old.insert(old.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at[i]),
                   bytes.begin() + static_cast<std::ptrdiff_t>(list));
        for (std::size_t b = list; b + 1 < end; b += 2) old.push_back(bytes[b]);  // the type, not the target
        old.push_back(bytes[end - 1]);                                            // the source
    }
    return old;
}

// A super declaration keeps its target in the log and replays to the match's own standings. The
// same log in version 3 still reads, but its super declaration cannot be added without a target:
// a refusal, and the program fails. A contract choice recorded for a seat that is not the king is
// a mismatch at that event.
TEST_F(TrixHistoryReplayTest, SuperDeclarationsReplayWithTheirTargetsAndContractChoicesFollowTheKing) {
    int supers = 0;
    // People at every seat, so each king of hearts contract deals the king to one who declares it;
    // computer players could hold it in every such contract of the match.
    PlayWholeMatch(
        [&](SimClient& self) {
            const TrixPlayer* seat = match->Game()->Players()[static_cast<std::size_t>(self.seat)];
            const auto& domains = match->Game()->Kingdom().currentDomains;
            if (seat->haveK && std::find(domains.begin(), domains.end(), Domains::King) != domains.end()) {
                SendDeclare(self, self.seat, Declares::SuperK, (self.seat + 1) % 4);
                ++supers;
            } else {
                SendDeclare(self, self.seat, Declares::Nothing);
            }
        },
        4);
    ASSERT_GT(supers, 0);
    const TrixMatchHistory history = TrixMatchHistory::FromBytes(log);
    EXPECT_EQ(history.version, 4);
    int targeted = 0;
    for (const TrixMatchEvent& e : history.matchEvents) {
        if (e.type != TrixMatchEventType::PlayerDeclare) continue;
        const auto declares = e.GetParameter<std::vector<Declares>>(1);
        const auto targets = e.GetParameter<std::vector<std::int32_t>>(3);
        ASSERT_EQ(declares.size(), targets.size());
        for (std::size_t i = 0; i < declares.size(); ++i) {
            EXPECT_EQ(targets[i] >= 0, declares[i] == Declares::SuperK);
            if (declares[i] == Declares::SuperK) {
                EXPECT_EQ(targets[i], (e.GetParameter<std::int32_t>(0) + 1) % 4);
                ++targeted;
            }
        }
    }
    EXPECT_EQ(targeted, supers);
    const auto faithful = Replay(log);
    EXPECT_EQ(faithful.refused, 0) << faithful.refusals.front().text;
    EXPECT_TRUE(faithful.mismatches.empty()) << faithful.mismatches.front().text;
    ASSERT_TRUE(faithful.gameOver);
    EXPECT_EQ(faithful.totals, totals);

    const Bytes v3 = WithoutTargets(log, history);
    const TrixMatchHistory old = TrixMatchHistory::FromBytes(v3);
    EXPECT_EQ(old.version, 3);
    ASSERT_EQ(old.matchEvents.size(), history.matchEvents.size());
    const auto untargeted = Replay(v3);
    ASSERT_EQ(untargeted.refused, supers);
    EXPECT_NE(untargeted.refusals.front().text.find("SuperDiclaresNeedATargetPlayer"), std::string::npos)
        << untargeted.refusals.front().text;
    const auto [oldStatus, oldText] = RunProgram(v3, "untargeted.matchlog");
    EXPECT_EQ(oldStatus, 1) << oldText;
    EXPECT_NE(oldText.find("refused " + std::to_string(supers)), std::string::npos) << oldText;

    // The first contract choice put on the seat after the king.
    std::size_t choice = 0;
    while (history.matchEvents[choice].type != TrixMatchEventType::PlayerSetDomains) ++choice;
    Bytes moved = log;
    const std::size_t seatByte = RecordOffsets(history).at(choice) + 1 + 4;
    moved[seatByte] = static_cast<std::uint8_t>((moved[seatByte] + 1) % 4);
    const auto wrong = Replay(moved);
    ASSERT_FALSE(wrong.mismatches.empty());
    EXPECT_EQ(wrong.mismatches.front().eventIndex, choice);
    EXPECT_EQ(wrong.mismatches.front().text.rfind("Player mismatch when setting domains", 0), 0u)
        << wrong.mismatches.front().text;
    const auto [movedStatus, movedText] = RunProgram(moved, "moved.matchlog");
    EXPECT_EQ(movedStatus, 1) << movedText;
    EXPECT_NE(movedText.find("Mismatch at event " + std::to_string(choice) + ": "), std::string::npos)
        << movedText;
}

TEST_F(TrixHistoryReplayTest, TheLogReplaysIntoAServerMatchWithPeopleSeatedToTheSameStandings) {
    PlayWholeMatch();
    const fs::path path = session.dataFolder / "server.matchlog";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(log.data()), static_cast<std::streamsize>(log.size()));
    const std::size_t recorded = clients.size();

    MakeMatch(MakeTrixVenue(3));
    TrixHistorySimulator replay;
    replay.InitializeMultiplayer(*match, path.string());
    // Again on the still empty match: the remade game is the one followed.
    replay.InitializeMultiplayer(*match, path.string());
    EXPECT_EQ(replay.matchLogPath, path.string());
    EXPECT_EQ(replay.ServerMatch(), match.get());
    EXPECT_EQ(match->GameSeed(), replay.trixMatchHistory.gameSeed);
    // The people sit but leave every move to the replay.
    Join(21).answers = false;
    Join(22).answers = false;
    for (std::size_t i = recorded; i < clients.size(); ++i) SendBare(*clients[i], "VoteStartMatch");
    ASSERT_TRUE(RunUntil([&] { return !match->IsGameFresh(); }, 2));
    ASSERT_EQ(replay.Game(), match->Game());
    EXPECT_FALSE(match->Game()->isAIEnabled());  // the recorded moves play every seat
    replay.Run([&] {
        session.engine.StepFrames(1);
        Pump();
    });
    const auto& report = replay.GetReport();
    EXPECT_EQ(replay.nextEventIndex, replay.trixMatchHistory.matchEvents.size());
    EXPECT_TRUE(report.mismatches.empty()) << report.mismatches.front().text;
    EXPECT_EQ(report.refused, 0);
    ASSERT_TRUE(report.gameOver);
    EXPECT_EQ(report.totals, totals);
    EXPECT_EQ(report.places, places);
    EXPECT_FALSE(match->MatchHasErrors());

    // A started match keeps its deal; a missing log starts nothing.
    TrixHistorySimulator late;
    EXPECT_THROW(late.InitializeMultiplayer(*match, path.string()), std::logic_error);
    EXPECT_EQ(late.ServerMatch(), nullptr);
    EXPECT_THROW(late.InitializeMultiplayer(*match, (session.dataFolder / "none.matchlog").string()),
                 std::runtime_error);
}

TEST_F(TrixHistoryReplayTest, NonPlayEventsArePassedOverOnlyWhenSkippingAndEachStepConsumesItsEvent) {
    TrixMatchHistoryWriter writer(77, 3, false, false);
    writer.AddStartMatch();
    writer.AddSeatPlayer(11, 3, 0);
    writer.AddSeatPlayer(12, 3, 2);
    writer.AddTimeout(2);
    writer.AddPlayerPlayCard(1, Card::FromShort(0x0102), PlaySource::RemotePlayer);  // not the turn of seat 1
    writer.WriteLog("after");
    for (bool skip : {true, false}) {
        TrixHistorySimulator replay;
        replay.autoSkipNonPlayEvents = skip;
        replay.trixMatchHistory = TrixMatchHistory::FromBytes(writer.GetBytes());
        replay.InitializeSingleplayer(TrixHistorySimulator::ClassicOptions());
        EXPECT_EQ(replay.nextEventIndex, skip ? 4u : 1u);
        replay.ProcessSpecificEvent(TrixMatchEventType::PlayerDeclare);  // not the next kind: nothing
        EXPECT_EQ(replay.nextEventIndex, skip ? 4u : 1u);
        while (replay.nextEventIndex < 4) replay.ProcessNextEvent();
        replay.ProcessSpecificEvent(TrixMatchEventType::PlayerPlayCard);
        EXPECT_EQ(replay.nextEventIndex, skip ? 6u : 5u);  // consumed although it failed
        ASSERT_EQ(replay.GetReport().mismatches.size(), 1u);
        EXPECT_EQ(replay.GetReport().mismatches[0].eventIndex, 4u);
        EXPECT_EQ(replay.GetReport().mismatches[0].text.rfind("Player mismatch when playing card ", 0), 0u);
        EXPECT_EQ(replay.GetReport().applied, 0);
    }
    TrixHistorySimulator replay;
    replay.matchLogPath = (session.dataFolder / "absent.matchlog").string();
    try {
        replay.LoadMatchHistory();
        ADD_FAILURE() << "a missing log loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Match log file doesn't exist.");
    }
}

TEST(TrixHistorySimulator, VenueOptionsComeFromTheRecordOfTheLogsVenue) {
    const auto venues = nlohmann::json::parse(R"([
        {"id": 1, "setting": {"gameStyle": 0}},
        {"url": "https://backend/api/trix/venue/4/", "team_selection_enabled": true, "setting": {"gameStyle": 2}},
        "not a venue"])");
    auto classic = TrixHistorySimulator::VenueOptions(venues, 1);
    ASSERT_TRUE(classic);
    EXPECT_FALSE(classic->isTeamGame);
    EXPECT_EQ(classic->GetGameStyle(), TrixHistorySimulator::ClassicOptions().GetGameStyle());
    auto team = TrixHistorySimulator::VenueOptions(venues, 4);
    ASSERT_TRUE(team);
    EXPECT_TRUE(team->isTeamGame);
    EXPECT_NE(team->GetGameStyle(), classic->GetGameStyle());
    EXPECT_FALSE(TrixHistorySimulator::VenueOptions(venues, 9));
    EXPECT_FALSE(TrixHistorySimulator::VenueOptions(nlohmann::json::object(), 1));
}

}  // namespace
}  // namespace oudiro::matchtest
