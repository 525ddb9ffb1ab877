#pragma once

#include "appservices/TeamMode.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/assets/AssetCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// Shows a mode (solo or teams) as an icon and a translated label. The icon comes from the table
// assets' mode pictures; the authored sprites stand in where no table assets are loaded.
struct TeamModeIndicator {
    WeakRef<Image> teamModeImage;
    WeakRef<Text> teamModeLabel;
    const Sprite* soloSprite = nullptr;
    const Sprite* teamSprite = nullptr;

    void SetTeamMode(TeamMode mode);
};

template <>
struct RecordFields<TeamModeIndicator> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("teamModeImage", &TeamModeIndicator::teamModeImage);
        f("teamModeLabel", &TeamModeIndicator::teamModeLabel);
        f("soloSprite", &TeamModeIndicator::soloSprite);
        f("teamSprite", &TeamModeIndicator::teamSprite);
    }
};

// The solo/teams switch of the venue list. It starts in the stored preferred mode; a second
// toggle within 0.5 s of game time is ignored; the mode is stored when the switch goes away.
//
//   selector.OnTeamModeChanged.Add([](TeamMode m) { ... });
class TeamModeSelector : public Component {
public:
    static constexpr double ToggleGuardSeconds = 0.5;
    static constexpr float SlideDuration = 0.2f;

    TeamMode defaultTeamMode = TeamMode::Team;
    WeakRef<Text> soloLabel;
    WeakRef<Text> teamLabel;
    WeakRef<EngineObject> selectionRect;
    WeakRef<Button> toggleButton;
    const Sprite* soloButtonSprite = nullptr;
    const Sprite* teamButtonSprite = nullptr;
    WeakRef<Image> selectionImage;
    double lastToggleTime = -1e9;
    Event<TeamMode> OnTeamModeChanged;

    TeamMode teamMode() const { return mode; }
    void teamMode(TeamMode value) { SetTeamMode(value, true, true); }
    void SetTeamMode(TeamMode newTeamMode, bool animated, bool raiseChangedEvent);
    void Toggle();
    void OnToggle() { Toggle(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    TeamMode mode = TeamMode::Team;
    ScopedSubscription click;
};

}  // namespace oudiro
