// The match-log replayer's scene drives the table through its overlay to the match's end, as the
// headless replay does; the load-test bots' scene names its bots from the process's block and
// draws each bot's row by its state.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/AiControllerFactory.h"
#include "allscreens/AllScreenTypes.h"
#include "devgui/GUIPass.h"
#include "devgui/RecordingGUI.h"
#include "devscenes/TrixBotsScene.h"
#include "devscenes/TrixHistoryReplayScene.h"
#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/Input.h"
#include "engine/assets/TemplateIO.h"
#include "runtime/CommandLineParser.h"
#include "support/LogRecorder.h"
#include "support/LoopbackPorts.h"
#include "support/ScreenTest.h"
#include "tablescene/TrixGameScene.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/rules/IControllerFactory.h"
#include "trix/rules/TrixPlayer.h"
#include "trixbots/TrixBots.h"
#include "views/LoomworkEngine.h"
#include "views/Views.h"

namespace oudiro::testsupport {
namespace {

// A whole Classic match of our own server (two people, two computer seats, nothing declared).
const std::string MatchLog = std::string(OUDIRO_TEST_DIR) + "/data/classic-match.log";

// Constructor and destructor are a pair around state that belongs to the process and not to one
// test: the controller factory, the saved game, the custom command line and the bots' password.
// Whatever a test or a derived fixture changes there has to be undone in the destructor, or the
// next test in the same process starts with it.
class ReplayAndBotsSceneTest : public ScreenTest {
protected:
    // The factory is registered by address, so it has to live as long as the registration. The
    // destructor body clears the pointer before members are destroyed, which keeps that order.
    AiControllerFactory computers;

    ReplayAndBotsSceneTest() {
        RegisterAllScreenTypes();
        IControllerFactory::Set(&computers);
        platform.SetScreen(ScreenMetrics::Of(540, 960));
        engine.Resources().SetSearchPath(Engine::ResourceSearchPath(
            std::filesystem::path(OUDIRO_DATA_DIR), std::filesystem::path(OUDIRO_ASSETS_DIR)));
        // A missing save is no error here: remove then just returns false. A save from an earlier
        // run must not be there when a table opens.
        std::filesystem::remove(TrixGameCore::SavePath());
    }
    ~ReplayAndBotsSceneTest() override {
        CommandLineParser::customCommandLineArgs.reset();
        // Set by the derived bots fixture and not by this one; clearing it here spares that
        // fixture a destructor, and unsetting an absent variable does no harm.
        unsetenv("OUDIRO_BOT_PASSWORD");
        IControllerFactory::Set(nullptr);
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove(TrixGameCore::SavePath(), ignored);
    }

    // The client's view root without its starting scene, which shows the replayer's table.
    void OpenClient() {
        // A failed assertion below returns from this helper alone, and the calling test goes on.
        EngineObject* client = engine.Templates().Instantiate("ui/client/Client.json");
        ASSERT_NE(client, nullptr);
        // Has to be set between instantiating the client and its first frame, which is why the
        // step comes last.
        client->FindChild("Views")->GetComponent<Loomwork::LoomworkEngine>()->skipStartingScene = true;
        Step(1);
    }
    // Returns the scene's component before any frame has run. Tests rely on that gap to set fields
    // such as matchLogPath, autoPlay or autoLaunchBots, which the scene takes up when stepping
    // begins.
    template <class T>
    T& Open(const std::string& path) {
        EngineObject* root = engine.Templates().Instantiate(path, nullptr);
        EXPECT_NE(root, nullptr) << path;
        EXPECT_TRUE(engine.Templates().Reports().empty());
        return *root->GetComponent<T>();
    }
    // Runs one pass of the developer GUI without advancing the engine, so what it records is the
    // state as it stands. The recorder comes in by value, possibly with a click queued, and goes
    // back holding what was drawn.
    static DevGUI::RecordingGUI Pass(DevGUI::RecordingGUI gui = {}) {
        gui.BeginPass();
        DevGUI::GUIPass::Run(gui);
        return gui;
    }
    // The click is queued before the pass, and the button answers while it is being drawn. Widgets
    // drawn ahead of the button in the returned recording therefore still show the state from
    // before the click.
    static DevGUI::RecordingGUI Press(const std::string& button) {
        DevGUI::RecordingGUI gui;
        gui.Click(button);
        return Pass(std::move(gui));
    }
    // Whether the game waits for the move the event records (any other event is always ready).
    static bool Ready(const TrixGameCore& game, const TrixMatchEvent& e) {
        // Stays unset for the default case, which returns before it is read. A new case has to
        // assign it before breaking out.
        TrixMoveKind kind;
        switch (e.type) {
            case TrixMatchEventType::PlayerSetDomains:
                kind = TrixMoveKind::SetDomains;
                break;
            case TrixMatchEventType::PlayerDeclare:
                kind = TrixMoveKind::Declare;
                break;
            case TrixMatchEventType::PlayerPlayCard:
                kind = TrixMoveKind::PlayCard;
                break;
            default:
                return true;
        }
        // Parameter 0 of these three events is the seat that moves; in [3,"...",2] it is seat 3.
        return game.IsMoveAcceptable(e.GetParameter<std::int32_t>(0), kind);
    }
};

// Keeps the order of Players(), since two games are compared element by element: equal scores in
// different seats must not pass.
std::vector<std::int32_t> Scores(const TrixGameCore& game) {
    std::vector<std::int32_t> out;
    for (TrixPlayer* p : game.Players()) out.push_back(p->scores.GetLastScore());
    return out;
}

TEST_F(ReplayAndBotsSceneTest, ProcessPressesReplayTheLogOnTheTableToTheEndAsTheHeadlessReplayDoes) {
    OpenClient();
    auto& replayer = Open<TrixHistoryReplayScene>("ui/devtools/TrixHistoryReplayScene.json");
    replayer.matchLogPath = MatchLog;
    ASSERT_TRUE(StepUntil([&] { return replayer.Game() != nullptr; }, 1));
    auto* table = Loomwork::Views::CurrentSceneAs<TrixGameScene>();
    ASSERT_NE(table, nullptr) << "the view root shows the table";
    // Same object, not an equal one: events processed by the replayer move the very game that the
    // table draws.
    EXPECT_EQ(replayer.Game(), table->singleplayerGame());
    // A reference, so nextEventIndex and the report read through it stay current after every
    // press.
    const TrixHistorySimulator& replay = replayer.Replay();
    const std::size_t events = replay.trixMatchHistory.matchEvents.size();
    // The seats and the start are passed over at once; the first play waits for its press.
    ASSERT_TRUE(
        TrixHistorySimulator::IsPlayEvent(replay.trixMatchHistory.matchEvents[replay.nextEventIndex].type));
    EXPECT_TRUE(replayer.Game()->Players()[0]->isAI()) << "the person's seat plays what the log says";
    DevGUI::RecordingGUI first = Pass();
    EXPECT_NE(first.Find("Label", "Processing event " + std::to_string(replay.nextEventIndex) + " of " +
                                      std::to_string(events)),
              nullptr);
    const auto& next = replay.trixMatchHistory.matchEvents[replay.nextEventIndex];
    EXPECT_NE(first.Find("Label", "Next event: " + TrixHistoryReplayScene::EventName(next.type) + " " +
                                      TrixHistoryReplayScene::EventParameters(next)),
              nullptr);
    EXPECT_NE(first.Find("Button", "Process"), nullptr);

    session.clock.SetDeltaTime(0.1);
    // The press sits inside the condition, so a check makes at most one press, and none while the
    // game is still busy with an earlier move.
    const bool done = StepUntil(
        [&] {
            // EventsLeft has to be tested first: after the last event nextEventIndex equals the
            // number of events, and indexing with it would read past the end.
            if (replay.EventsLeft() &&
                Ready(*replayer.Game(), replay.trixMatchHistory.matchEvents[replay.nextEventIndex]))
                Press("Process");
            return replay.GetReport().gameOver;
        },
        5000);
    ASSERT_TRUE(done) << replay.nextEventIndex << " of " << events;
    // The streamed text is evaluated when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(replay.GetReport().mismatches.empty()) << replay.GetReport().mismatches.front().text;
    EXPECT_EQ(replay.GetReport().refused, 0);
    EXPECT_FALSE(replay.EventsLeft());
    DevGUI::RecordingGUI last = Pass();
    EXPECT_NE(
        last.Find("Label", "Processing event " + std::to_string(events) + " of " + std::to_string(events)),
        nullptr);
    EXPECT_EQ(last.Find("Button", "Process"), nullptr) << "no event is left to process";

    // The same log on a game of the replay's own ends with the same standings.
    TrixHistorySimulator headless;
    // The order matters: the path is needed for loading, and the loaded history for setting up the
    // game that Run then plays. The callback lets engine time pass for it.
    headless.matchLogPath = MatchLog;
    headless.LoadMatchHistory();
    headless.InitializeSingleplayer(TrixHistorySimulator::ClassicOptions());
    headless.Run([&] { Step(1); });
    ASSERT_TRUE(headless.GetReport().gameOver);
    EXPECT_EQ(Scores(*replayer.Game()), Scores(*headless.Game()));
}

TEST_F(ReplayAndBotsSceneTest, AutomaticPlayWaitsForEachContractChoiceAndEnableAIFinishesTheGame) {
    OpenClient();
    auto& replayer = Open<TrixHistoryReplayScene>("ui/devtools/TrixHistoryReplayScene.json");
    replayer.matchLogPath = MatchLog;
    replayer.autoPlay = true;
    ASSERT_TRUE(StepUntil([&] { return replayer.Game() != nullptr; }, 1));
    const TrixHistorySimulator& replay = replayer.Replay();
    // Indexes without a bounds check, so it may be called only while events are left; this test
    // uses it no further than the start of the third deal.
    const auto nextKind = [&] { return replay.trixMatchHistory.matchEvents[replay.nextEventIndex].type; };
    session.clock.SetDeltaTime(0.1);
    // Each choice waits for its press, however long; then the deal's declarations and cards go on.
    for (int kingdom = 0; kingdom < 2; ++kingdom) {
        ASSERT_EQ(nextKind(), TrixMatchEventType::PlayerSetDomains);
        // Copied, not referenced, because the checks below compare the moving index with this
        // spot.
        const std::size_t waitingAt = replay.nextEventIndex;
        // With 0.1 seconds a frame, 300 frames are 30 seconds of game time, in which automatic
        // play must not get past the choice.
        Step(300);
        EXPECT_EQ(replay.nextEventIndex, waitingAt);
        // Being next in the log is not enough; the game itself must be ready to accept the choice
        // before the press.
        ASSERT_TRUE(StepUntil(
            [&] { return Ready(*replayer.Game(), replay.trixMatchHistory.matchEvents[waitingAt]); }, 60));
        Press("Process");
        ASSERT_TRUE(StepUntil([&] { return nextKind() == TrixMatchEventType::PlayerSetDomains; }, 600));
        // Had the press done nothing, the wait above would have ended at once on the same choice.
        // Demanding an index more than 13 further on rules that out: from 10, the next choice must
        // be at 24 or later.
        EXPECT_GT(replay.nextEventIndex, waitingAt + 13);
    }
    EXPECT_TRUE(replay.GetReport().mismatches.empty());

    // Automatic play is turned off first, so that the log stops feeding moves and the finish can
    // be credited to the computer players.
    replayer.autoPlay = false;
    Press("Enable AI");
    EXPECT_TRUE(replayer.Game()->isAIEnabled());
    ASSERT_TRUE(StepUntil([&] { return replayer.Game()->IsGameOver(); }, 5000));
    EXPECT_TRUE(replay.EventsLeft()) << "the computer players finished it, not the log";
}

TEST_F(ReplayAndBotsSceneTest, WithoutSkippingEachProcessHandlesExactlyOneEventSeatsToo) {
    OpenClient();
    auto& replayer = Open<TrixHistoryReplayScene>("ui/devtools/TrixHistoryReplayScene.json");
    replayer.matchLogPath = MatchLog;
    replayer.autoSkipNonPlayEvents = false;
    ASSERT_TRUE(StepUntil([&] { return replayer.Game() != nullptr; }, 1));
    const TrixHistorySimulator& replay = replayer.Replay();
    const auto& events = replay.trixMatchHistory.matchEvents;
    EXPECT_EQ(replay.nextEventIndex, 1u) << "the start processed the first event alone";
    // Makes the test meaningful: event 1 is of the kind that skipping would have passed over
    // without a press.
    ASSERT_FALSE(TrixHistorySimulator::IsPlayEvent(events[1].type));
    // Four presses, with expected running from 2 to 5. The press that moves the index to 2 handles
    // events[1], hence the expected - 1 below.
    for (std::size_t expected = 2; expected < 6; ++expected) {
        const std::string next =
            "Next event: " + TrixHistoryReplayScene::EventName(events[expected - 1].type);
        DevGUI::RecordingGUI gui = Press("Process");
        EXPECT_EQ(replay.nextEventIndex, expected);
        // The label was drawn before the button took the click, so it still names the event just
        // handled. rfind from position 0 is a prefix test, as the event's parameters follow the
        // name.
        EXPECT_EQ(gui.Texts()[1].rfind(next, 0), 0u) << gui.Texts()[1];
    }
}

TEST_F(ReplayAndBotsSceneTest, AMissingLogIsLoggedAndStartsNothing) {
    LogRecorder log;
    OpenClient();
    auto& replayer = Open<TrixHistoryReplayScene>("ui/devtools/TrixHistoryReplayScene.json");
    replayer.matchLogPath = MatchLog + ".missing";
    Step(3);
    EXPECT_TRUE(log.Has("Match log file doesn't exist."));
    EXPECT_EQ(replayer.Game(), nullptr);
    // One pass serves two checks: the button must do nothing without a game, and the labels must
    // cope with an empty history.
    DevGUI::RecordingGUI gui = Press("AI play card");
    EXPECT_NE(gui.Find("Label", "Processing event 0 of 0"), nullptr);
    EXPECT_EQ(gui.Find("Button", "Process"), nullptr);
    Press("Enable AI");
    Step(3);
    EXPECT_EQ(replayer.Game(), nullptr);
}

TEST_F(ReplayAndBotsSceneTest, EventParametersShowAsRawJson) {
    struct Case {
        TrixMatchEventType type;
        std::any data;
        std::string name, json;
    };
    // Enum values appear as numbers: {Queens, Trix} gives [1,4], RemotePlayer 2 and AIPlayer 0. A
    // card becomes its quoted ToString text, quotes inside a string are escaped, and empty data
    // gives (Null). Integers are spelled std::int32_t because std::any hands a value back only as
    // its exact type.
    const std::vector<Case> cases = {
        {TrixMatchEventType::StartMatch, {}, "StartMatch", "(Null)"},
        {TrixMatchEventType::SeatPlayer,
         std::vector<std::any>{std::int32_t{12}, std::int32_t{1}, std::int32_t{2}}, "SeatPlayer", "[12,1,2]"},
        {TrixMatchEventType::PlayerPlayCard,
         std::vector<std::any>{std::int32_t{3}, Card(CardRank::King, CardSuit::Hearts),
                               PlaySource::RemotePlayer},
         "PlayerPlayCard", "[3,\"" + Card(CardRank::King, CardSuit::Hearts).ToString() + "\",2]"},
        {TrixMatchEventType::PlayerSetDomains,
         std::vector<std::any>{std::int32_t{0}, std::vector<Domains>{Domains::Queens, Domains::Trix},
                               PlaySource::AIPlayer},
         "PlayerSetDomains", "[0,[1,4],0]"},
        {TrixMatchEventType::Log, std::string("a \"line\""), "Log", "\"a \\\"line\\\"\""},
    };
    for (const Case& c : cases) {
        TrixMatchEvent e;
        e.type = c.type;
        e.data = c.data;
        EXPECT_EQ(TrixHistoryReplayScene::EventName(c.type), c.name);
        EXPECT_EQ(TrixHistoryReplayScene::EventParameters(e), c.json) << c.name;
    }
}

// Runs after the base constructor and leaves the cleanup of password and arguments to the base
// destructor. Both are in place before a test opens the scene.
class BotsSceneTest : public ReplayAndBotsSceneTest {
protected:
    BotsSceneTest() {
        setenv("OUDIRO_BOT_PASSWORD", "bots-scene-test-password", 1);
        // Nothing listens there: the bots stay signing in, which is all these tests need.
        const std::string nowhere = "127.0.0.1:" + std::to_string(FreePort());
        CommandLineParser::customCommandLineArgs = std::vector<std::string>{
            "oudiro", "-botindex", "2", "--backend", "http://" + nowhere + "/", "--server", nowhere};
    }
    // Dereferences Bots(), which is null until the scene has started its bots, so callers check it
    // first.
    std::vector<std::string> Names(const TrixBotsScene& scene) {
        std::vector<std::string> out;
        for (const auto& b : scene.Bots()->liveBots) out.push_back(b->Name);
        return out;
    }
};

TEST_F(BotsSceneTest, TheProcessBlockNamesTheBotsAndNewPlayerAddsTheNext) {
    auto& scene = Open<TrixBotsScene>("ui/devtools/TrixBotsScene.json");
    Step(1);
    ASSERT_NE(scene.Bots(), nullptr);
    // A block holds eight bots and index 2 skips two blocks: 2 * 8 = 16, so the names run from
    // bot17 to bot24.
    EXPECT_EQ(Names(scene), (std::vector<std::string>{"bot17", "bot18", "bot19", "bot20", "bot21", "bot22",
                                                      "bot23", "bot24"}));
    Press("New player");
    ASSERT_EQ(scene.Bots()->liveBots.size(), 9u);
    EXPECT_EQ(scene.Bots()->liveBots.back()->Name, "bot25");
}

TEST_F(BotsSceneTest, EachRowShowsTheBotAndTheButtonsItsStateAllows) {
    auto& scene = Open<TrixBotsScene>("ui/devtools/TrixBotsScene.json");
    // With a single bot the recording has one row, so the entries can be checked by fixed
    // position.
    scene.autoLaunchBots = 1;
    Step(1);
    ASSERT_EQ(scene.Bots()->liveBots.size(), 1u);
    Bot& bot = *scene.Bots()->liveBots[0];
    struct Case {
        Bot::Status status;
        std::vector<std::string> widgets;  // after the name, the status and the gap
    };
    const std::vector<Case> cases = {
        {Bot::Status::Offline, {"Button:Connect"}},
        {Bot::Status::Authenticating, {}},
        {Bot::Status::Connecting, {"Button:DC"}},
        {Bot::Status::Online, {"Button:DC"}},
        {Bot::Status::InLobby, {"Button:DC", "Button:Play"}},
        {Bot::Status::Matchmaking, {"Button:DC"}},
        {Bot::Status::InGame,
         {"Button:DC", "Label:Inactive!", "Label:" + TrixBotsScene::LastActivityText(0)}},
    };
    for (const Case& c : cases) {
        // The status is forced and drawn without a step in between, so the bot's own logic gets no
        // chance to change it.
        bot.status = c.status;
        // Puts the time since the last activity at zero, which matches LastActivityText(0) in the
        // InGame case.
        bot.lastActivity = engine.GameTime();
        DevGUI::RecordingGUI gui = Pass();
        const auto& e = gui.Entries();
        // Five fixed entries (the top button, the row's start, name, status, gap) and the row's
        // end make six, which is exactly what Authenticating draws.
        ASSERT_GE(e.size(), 6u);
        EXPECT_EQ(e[0].text, "New player");
        EXPECT_EQ(e[1].kind, "BeginRow");
        EXPECT_EQ(e[2].text, bot.Name);
        EXPECT_EQ(e[2].options.width, 120);
        EXPECT_EQ(e[3].text, ToString(c.status));
        EXPECT_EQ(e[3].options.width, 100);
        EXPECT_EQ(e[4].kind, "Space");
        EXPECT_EQ(e[4].pixels, 20);
        std::vector<std::string> widgets;
        // Collects what lies between the gap and EndRow. An Offline row has seven entries, so only
        // index 5 is taken, giving "Button:Connect".
        for (std::size_t i = 5; i + 1 < e.size(); ++i) widgets.push_back(e[i].kind + ":" + e[i].text);
        EXPECT_EQ(widgets, c.widgets) << ToString(c.status);
        EXPECT_EQ(e.back().kind, "EndRow");
    }
    bot.status = Bot::Status::InLobby;
    Press("Play");
    EXPECT_EQ(bot.status, Bot::Status::Matchmaking);
}

// Left Shift held keeps a connected bot from reconnecting after a disconnect; let go, it reconnects
// again, but one that went offline meanwhile waits for "Connect".
TEST_F(BotsSceneTest, LeftShiftHeldStopsReconnectsUntilConnect) {
    auto& scene = Open<TrixBotsScene>("ui/devtools/TrixBotsScene.json");
    scene.autoLaunchBots = 2;
    Step(1);
    Bot& stays = *scene.Bots()->liveBots[0];
    Bot& drops = *scene.Bots()->liveBots[1];
    // No connection is ever made here, so status and KeepAlive are set by hand to look like two
    // bots in a match.
    stays.status = drops.status = Bot::Status::InGame;
    stays.net->KeepAlive = drops.net->KeepAlive = true;
    // The step after the injected event is part of the helper, because the scene reacts to the key
    // during a frame.
    const auto key = [&](InputEventType type) {
        InputEvent e;
        e.type = type;
        e.key = KeyCode::LeftShift;
        platform.Inject(e);
        Step(1);
    };
    key(InputEventType::KeyDown);
    EXPECT_FALSE(stays.net->KeepAlive);
    EXPECT_FALSE(drops.net->KeepAlive);
    drops.status = Bot::Status::Offline;  // its connection ended while the key was held
    Step(1);
    key(InputEventType::KeyUp);
    EXPECT_TRUE(stays.net->KeepAlive);
    // Release restores KeepAlive by the status at that moment, not by what it was when the key
    // went down.
    EXPECT_FALSE(drops.net->KeepAlive);
}

TEST_F(BotsSceneTest, LastActivityTurnsRedPastFiveSeconds) {
    // The colour goes by the exact time while the text drops the fraction: 5 is white, 5.4 is red
    // yet also reads 5, and 12.9 reads 12.
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "Last activity: <color=white>0</color> seconds ago"},
        {5, "Last activity: <color=white>5</color> seconds ago"},
        {5.4, "Last activity: <color=red>5</color> seconds ago"},
        {12.9, "Last activity: <color=red>12</color> seconds ago"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(TrixBotsScene::LastActivityText(seconds), text);
}

TEST_F(BotsSceneTest, WithoutThePasswordNoBotStarts) {
    // Undoes the fixture's setting before the scene opens, so its first frame finds no password.
    unsetenv("OUDIRO_BOT_PASSWORD");
    LogRecorder log;
    auto& scene = Open<TrixBotsScene>("ui/devtools/TrixBotsScene.json");
    Step(1);
    EXPECT_EQ(scene.Bots(), nullptr);
    EXPECT_TRUE(log.Has("The bots' password is not set: start with OUDIRO_BOT_PASSWORD."));
    // The button must cope with there being no bots object, and must not create one.
    Press("New player");
    EXPECT_EQ(scene.Bots(), nullptr);
}

}  // namespace
}  // namespace oudiro::testsupport
