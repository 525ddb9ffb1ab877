#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/ui/EventSystem.h"

namespace oudiro {

class ToggleGroup;

// An on/off switch flipped by a tap; its graphic (a check mark) is shown while it is on. In a
// group, turning one on turns the others off.
class Toggle : public Component, public IPointerClickHandler {
public:
    bool interactable = true;
    WeakRef<ToggleGroup> group;
    WeakRef<EngineObject> graphic;
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    // A group that may not be left with none on refuses to turn its last one off.
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    void OnPointerClick(const PointerEventData&) override;

protected:
    void OnEnable() override;
    void Start() override { ShowGraphic(); }
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();
    bool isOn = false;
    ToggleGroup* joined = nullptr;
    LivenessWatch joinedWatch;
};

// Keeps at most one of its toggles on; with allowSwitchOff false, also at least one.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    // Turns every toggle off, even where switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);

protected:
    void Start() override;

private:
    friend class Toggle;
    void Join(Toggle& t);
    void Leave(Toggle& t);
    void TurnedOn(Toggle& t, bool notify);
    std::vector<WeakRef<Toggle>> toggles;
};

}  // namespace oudiro
