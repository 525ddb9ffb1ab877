#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "cloud/economy/LegacyMission.h"
#include "devgui/GUILayer.h"
#include "engine/Component.h"

namespace oudiro {
class TrixPlayer;
}

namespace oudiro::DevGUI {

// Lists a player's missions in the developer GUI and completes one on request: one row per
// mission, its condition's English name, then "Completed" or a "Trigger Complete" button.
class MissionDebugger : public Component {
public:
    using CompleteAction = std::function<void(TrixPlayer*, const std::shared_ptr<LegacyMissionCondition>&)>;

    std::vector<LegacyUserMission> missions;
    TrixPlayer* player = nullptr;
    CompleteAction onCompleteMission;

    // Made on first use as the scene object "Mission Debugger".
    static MissionDebugger& Instance();
    void AddMissions(std::vector<LegacyUserMission> userMissions, TrixPlayer* player,
                     CompleteAction onComplete);
    void Reset() { missions.clear(); }
    void OnGUI(IGUILayer& gui);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline MissionDebugger* instance = nullptr;
    std::uint64_t pass = 0;
};

}  // namespace oudiro::DevGUI
