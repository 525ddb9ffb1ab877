#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Liveness.h"
#include "trixmatch/TrixHistorySimulator.h"

namespace oudiro {

class TrixGameCore;
class TrixGameScene;
namespace DevGUI {
class IGUILayer;
}

// The match-log replayer on the table: a server's match log is dealt again from its seed on the
// table scene (Classic options, computer players off) and its recorded contract choices,
// declarations and cards are fed to the table's game from the developer overlay ("Process"), or
// automatically each frame; "AI play card" and "Enable AI" let the computer players step in. It
// opens beside the client's view root (ui/client/Client.json), which shows the table.
//
//   oudiro --dev-scene ui/devtools/TrixHistoryReplayScene.json --match-log match.log
class TrixHistoryReplayScene : public Component {
public:
    // The table to drive; none takes the first table scene of the loaded scene, else the one the
    // client's view root shows.
    WeakRef<TrixGameScene> scene;
    // The log's full path; the command line's "--match-log" takes its place.
    std::string matchLogPath;
    bool showGUI = true;
    bool autoSkipNonPlayEvents = true;
    bool autoPlay = false;
    std::int32_t autoPlayStopAtStep = 700;

    TrixHistoryReplayScene() = default;
    ~TrixHistoryReplayScene() override;

    void ProcessNextEvent();
    void AIPlayCard();
    void EnableAI();
    void OnGUI(DevGUI::IGUILayer& gui);

    const TrixHistorySimulator& Replay() const { return replay; }
    // The game the replay drives (the table's), or null when none started.
    TrixGameCore* Game() const { return replay.Game(); }
    // "StartMatch", "PlayerPlayCard" and so on; the number for a kind without a name.
    static std::string EventName(TrixMatchEventType type);
    // The event's parameters as raw JSON, in their recorded order.
    static std::string EventParameters(const TrixMatchEvent& event);

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    TrixGameScene* FindTable();
    TrixGameScene* ShowTable();
    // Lets the replay go when the table's game is no longer the one it started.
    bool Following();
    void Configure();

    TrixHistorySimulator replay;
    TrixGameCore* started = nullptr;
    std::uint64_t guiDrawer = 0;
};

}  // namespace oudiro
