/*
 * Keeps a toggle's state, its graphic and its group in step. Changes through the setters or a tap
 * pass through Toggle::Set, which first brings the group membership up to date and then lets the
 * group turn the others off. The group writes isOn on its members directly instead of calling Set,
 * which would refuse to turn them off while allowSwitchOff is false.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/EngineObject.h"

namespace oudiro {

void Toggle::OnPointerClick(const PointerEventData&) {
    if (interactable) SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group.Get()) g->Join(*this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    // The group is held by a plain pointer, so the watch must confirm it is alive before each use.
    if (joined && joinedWatch.IsAlive()) joined->Leave(*this);
    joined = nullptr;
}

void Toggle::ShowGraphic() {
    if (EngineObject* g = graphic.Get()) g->SetActive(isOn);
}

void Toggle::Set(bool value, bool notify) {
    // The group may have been set since this toggle was enabled.
    ToggleGroup* g = group.Get();
    // A group that has died counts as none here, so its pointer is dropped without being followed.
    if (g != (joined && joinedWatch.IsAlive() ? joined : nullptr)) {
        if (joined && joinedWatch.IsAlive()) joined->Leave(*this);
        joined = nullptr;
        if (g && IsActiveAndEnabled()) g->Join(*this);
    }
    if (value == isOn) return;
    // An inactive toggle is exempt and may turn off.
    if (!value && g && !g->allowSwitchOff && IsActiveAndEnabled()) return;
    isOn = value;
    ShowGraphic();
    // The others go off and notify before this toggle's own event, so its listeners already see a
    // settled group.
    if (value && g) g->TurnedOn(*this, notify);
    if (notify) onValueChanged.Invoke(isOn);
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles)
        if (Toggle* p = t.Get(); p && p->isOn) out.push_back(p);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (Toggle* t : ActiveToggles()) {
        t->isOn = false;
        t->ShowGraphic();
        if (notify) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::Start() {
    // A group that must keep one on starts with exactly one: the first that is on, or the first.
    auto on = ActiveToggles();
    if (!allowSwitchOff && on.empty()) {
        for (const auto& t : toggles)
            if (Toggle* p = t.Get()) {
                p->SetIsOn(true);
                break;
            }
    } else if (on.size() > 1) {
        TurnedOn(*on.front(), true);
    }
}

void ToggleGroup::Join(Toggle& t) {
    t.joined = this;
    t.joinedWatch = Watch();
    for (const auto& w : toggles)
        if (w.Get() == &t) return;
    // Entries of destroyed toggles are cleared out whenever a new one joins.
    toggles.erase(
        std::remove_if(toggles.begin(), toggles.end(), [](const WeakRef<Toggle>& w) { return !w.Get(); }),
        toggles.end());
    toggles.push_back(MakeWeak(&t));
    // A toggle that joins while on takes over from the one that was on.
    if (t.isOn) TurnedOn(t, true);
}

void ToggleGroup::Leave(Toggle& t) {
    toggles.erase(std::remove_if(toggles.begin(), toggles.end(),
                                 [&](const WeakRef<Toggle>& w) { return !w.Get() || w.Get() == &t; }),
                  toggles.end());
}

void ToggleGroup::TurnedOn(Toggle& on, bool notify) {
    // Iterates over a copy, because a listener may make toggles join or leave and so change the
    // list.
    for (const auto& w : std::vector<WeakRef<Toggle>>(toggles)) {
        Toggle* t = w.Get();
        if (!t || t == &on || !t->isOn) continue;
        t->isOn = false;
        t->ShowGraphic();
        if (notify) t->onValueChanged.Invoke(false);
    }
}

}  // namespace oudiro
