/*
 * Makes a mission-list component on demand and draws its rows from a GUI pass. Awake registers the
 * pass and OnDestroy removes it, because the callback holds a bare this that must not be called
 * after the component is gone. AddMissions supplies the list, player and handler that OnGUI reads
 * on later passes.
 */
#include "devgui/MissionDebugger.h"

#include "devgui/GUIPass.h"
#include "engine/Engine.h"
#include "engine/EngineObject.h"
#include "engine/Scene.h"

namespace oudiro::DevGUI {

MissionDebugger& MissionDebugger::Instance() {
    // The dereference below needs Awake to have set instance by the time AddComponent returns.
    if (!instance)
        Engine::Current().GetScene().CreateObject("Mission Debugger").AddComponent<MissionDebugger>();
    return *instance;
}

void MissionDebugger::Awake() {
    instance = this;
    pass = GUIPass::Add([this](IGUILayer& gui) { OnGUI(gui); });
}

void MissionDebugger::OnDestroy() {
    GUIPass::Remove(pass);
    if (instance == this) instance = nullptr;
}

void MissionDebugger::AddMissions(std::vector<LegacyUserMission> userMissions, TrixPlayer* forPlayer,
                                  CompleteAction onComplete) {
    missions = std::move(userMissions);
    player = forPlayer;
    onCompleteMission = std::move(onComplete);
}

void MissionDebugger::OnGUI(IGUILayer& gui) {
    // The button is evaluated before onCompleteMission, so it is drawn even without a handler; a
    // click then does nothing.
    for (const LegacyUserMission& mission : missions) {
        gui.BeginHorizontal();
        gui.Label(mission.condition ? mission.condition->name.english : std::string(),
                  GUIOptions::Width(350));
        if (mission.IsCompleted()) {
            gui.Label("Completed");
        } else if (gui.Button("Trigger Complete") && onCompleteMission) {
            onCompleteMission(player, mission.condition);
        }
        gui.EndHorizontal();
    }
}

}  // namespace oudiro::DevGUI
