/*
 * Loads a match log, starts a single-player game on the table from the log's seed and steps the
 * recorded events into that game. Start does the loading, the attaching and the first step; later
 * steps come from the overlay's buttons or, with autoPlay, from Update. The table owns the game,
 * and this scene and its simulator hold plain pointers to it. Each later action therefore passes
 * through Following, which lets go of the game once the table no longer has it.
 */
#include "devscenes/TrixHistoryReplayScene.h"

#include <any>
#include <exception>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "client/FeltboxSceneUtility.h"
#include "devgui/GUILayer.h"
#include "devgui/GUIPass.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/Scene.h"
#include "runtime/CommandLineParser.h"
#include "tablescene/TrixGameScene.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/rules/TrixPlayer.h"

namespace oudiro {

namespace {

// any_cast matches the exact stored type, so a bool is never taken for a number. Enum values come
// out as their numbers, an empty list as [] and an empty or unlisted type as null.
nlohmann::json ValueJson(const std::any& value) {
    if (const auto* v = std::any_cast<std::int32_t>(&value)) return *v;
    if (const auto* v = std::any_cast<bool>(&value)) return *v;
    if (const auto* v = std::any_cast<std::string>(&value)) return *v;
    if (const auto* v = std::any_cast<Card>(&value)) return v->ToString();
    if (const auto* v = std::any_cast<PlaySource>(&value)) return static_cast<std::int32_t>(*v);
    if (const auto* v = std::any_cast<std::vector<Domains>>(&value)) {
        nlohmann::json list = nlohmann::json::array();
        for (Domains d : *v) list.push_back(static_cast<std::int32_t>(d));
        return list;
    }
    if (const auto* v = std::any_cast<std::vector<Declares>>(&value)) {
        nlohmann::json list = nlohmann::json::array();
        for (Declares d : *v) list.push_back(static_cast<std::int32_t>(d));
        return list;
    }
    if (const auto* v = std::any_cast<std::vector<std::int32_t>>(&value)) return *v;
    return nullptr;
}

}  // namespace

TrixHistoryReplayScene::~TrixHistoryReplayScene() {
    // The table owns the game; the replay must not outlive its hold on it.
    replay.Attach(nullptr);
}

std::string TrixHistoryReplayScene::EventName(TrixMatchEventType type) {
    switch (type) {
        case TrixMatchEventType::StartMatch:
            return "StartMatch";
        case TrixMatchEventType::DestroyMatch:
            return "DestroyMatch";
        case TrixMatchEventType::SeatPlayer:
            return "SeatPlayer";
        case TrixMatchEventType::UnseatPlayer:
            return "UnseatPlayer";
        case TrixMatchEventType::PlayerSetDomains:
            return "PlayerSetDomains";
        case TrixMatchEventType::PlayerDeclare:
            return "PlayerDeclare";
        case TrixMatchEventType::PlayerPlayCard:
            return "PlayerPlayCard";
        case TrixMatchEventType::Timeout:
            return "Timeout";
        case TrixMatchEventType::RejoinAfterTimeout:
            return "RejoinAfterTimeout";
        case TrixMatchEventType::Log:
            return "Log";
    }
    // The switch has no default, so a value outside the named kinds ends here and is shown as its
    // number.
    return std::to_string(static_cast<int>(type));
}

// A recorded list becomes a JSON array and a single value stands bare: the values 2 and true in a
// list give [2,true], a lone 2 gives 2.
std::string TrixHistoryReplayScene::EventParameters(const TrixMatchEvent& event) {
    if (!event.data.has_value()) return "(Null)";
    if (const auto* list = std::any_cast<std::vector<std::any>>(&event.data)) {
        nlohmann::json out = nlohmann::json::array();
        for (const std::any& v : *list) out.push_back(ValueJson(v));
        return out.dump();
    }
    return ValueJson(event.data).dump();
}

void TrixHistoryReplayScene::OnEnable() {
    guiDrawer = DevGUI::GUIPass::Add([this](DevGUI::IGUILayer& gui) { OnGUI(gui); });
}

void TrixHistoryReplayScene::OnDisable() {
    DevGUI::GUIPass::Remove(guiDrawer);
    guiDrawer = 0;
}

// The assigned table wins. Otherwise the scene is searched again on each call and the result is
// not stored, so a table that appears later is still found.
TrixGameScene* TrixHistoryReplayScene::FindTable() {
    if (TrixGameScene* table = scene.Get()) return table;
    const auto tables = Object().GetScene().FindObjectsOfType<TrixGameScene>(true);
    return tables.empty() ? nullptr : tables.front();
}

TrixGameScene* TrixHistoryReplayScene::ShowTable() {
    if (TrixGameScene* table = FindTable()) return table;
    // None yet: the client's view root shows its own, as a single-player game would.
    try {
        // If the scene shown is not a TrixGameScene, the cast gives null and Start stops there
        // without a log line.
        return dynamic_cast<TrixGameScene*>(&FeltboxSceneUtility::ShowGameScene());
    } catch (const std::exception& e) {
        EngineLog::Error(std::string("The match-log replayer cannot show the table: ") + e.what());
        return nullptr;
    }
}

// Copies the scene's fields into the simulator. It is called before each step, so a field changed
// while running takes effect at the next one.
void TrixHistoryReplayScene::Configure() {
    replay.autoSkipNonPlayEvents = autoSkipNonPlayEvents;
    replay.autoPlay = autoPlay;
    // A negative step would turn into a huge unsigned number, so it becomes 0: -1 gives 0, 700
    // stays 700.
    replay.autoPlayStopAtStep = autoPlayStopAtStep < 0 ? 0 : static_cast<std::size_t>(autoPlayStopAtStep);
}

void TrixHistoryReplayScene::Start() {
    matchLogPath = CommandLineParser::TryGetArgument("--match-log", matchLogPath);
    replay.matchLogPath = matchLogPath;
    try {
        // Loading must come before the table is set up, because the game is dealt from the seed in
        // the log. On failure "started" stays null, and the buttons then do nothing.
        replay.LoadMatchHistory();
    } catch (const std::exception& e) {
        // Nothing starts: the overlay shows an empty replay.
        EngineLog::Error(e.what());
        return;
    }
    TrixGameScene* table = ShowTable();
    if (!table) return;
    table->InitializeForSingleplayer(replay.trixMatchHistory.gameSeed, false, false,
                                     TrixHistorySimulator::ClassicOptions());
    // Kept as the identity of the game being replayed; Following compares it with the table's
    // current game.
    started = table->singleplayerGame();
    // Set before the game is attached and the first event processed, so no event can run without
    // it.
    replay.onStartMatch = [this] {
        // The person's seat plays only what the log says, so the table never waits for it.
        if (Following()) started->Players().at(0)->SetToComputer("", 0);
    };
    replay.Attach(started);
    Configure();
    // The first event is processed here at once, whether or not autoPlay is on.
    replay.ProcessNextEvent();
}

// The pointers are compared before anything uses "started", so a game that the table has dropped
// is not touched. After a mismatch the replay stays detached, since only Start sets "started".
bool TrixHistoryReplayScene::Following() {
    if (!started) return false;
    TrixGameScene* table = FindTable();
    if (table && table->singleplayerGame() == started) return true;
    // The table left or made another game: the replay's one is gone.
    started = nullptr;
    replay.Attach(nullptr);
    return false;
}

void TrixHistoryReplayScene::ProcessNextEvent() {
    if (!Following()) return;
    Configure();
    replay.ProcessNextEvent();
}

void TrixHistoryReplayScene::AIPlayCard() {
    if (Following()) replay.AIPlayCard();
}

void TrixHistoryReplayScene::EnableAI() {
    if (Following()) replay.EnableAI();
}

void TrixHistoryReplayScene::Update() {
    // autoPlay is tested first, which spares the table search on every frame while it is off.
    if (!autoPlay || !Following()) return;
    Configure();
    replay.AutoPlayFrame();
}

void TrixHistoryReplayScene::OnGUI(DevGUI::IGUILayer& gui) {
    if (!showGUI) return;
    const auto& events = replay.trixMatchHistory.matchEvents;
    // The index counts from 0, so "Processing event 3 of 10" means that the fourth event is next.
    gui.Label(fmt::format("Processing event {0} of {1}", replay.nextEventIndex, events.size()));
    // This check keeps the index inside the list; once the log is used up, the event line and
    // "Process" disappear while the two AI buttons remain.
    if (replay.EventsLeft()) {
        const TrixMatchEvent& next = events[replay.nextEventIndex];
        gui.Label("Next event: " + EventName(next.type) + " " + EventParameters(next));
        if (gui.Button("Process")) ProcessNextEvent();
    }
    if (gui.Button("AI play card")) AIPlayCard();
    if (gui.Button("Enable AI")) EnableAI();
}

}  // namespace oudiro
