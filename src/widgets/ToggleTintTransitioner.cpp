/*
 * Recolours the listed graphics at once, with no tween, when the toggle reports a change or a
 * caller passes a state.
 */
#include "widgets/ToggleTintTransitioner.h"

#include "engine/EngineObject.h"

namespace oudiro {

void ToggleTintTransitioner::UpdateToggleState(bool isOn) {
    const Color c = isOn ? onColor : offColor;
    for (const auto& ref : graphics)
        if (Graphic* g = ref.Get()) g->color = c;
}

void ToggleTintTransitioner::SetGraphicsFromChildren() {
    // Cleared first, so a second call does not list a graphic twice.
    graphics.clear();
    for (Graphic* g : Object().GetComponentsInChildren<Graphic>(true)) graphics.push_back(MakeWeak(g));
}

void ToggleTintTransitioner::Awake() {
    if (oudiro::Toggle* t = toggle.Get())
        subscription = t->onValueChanged.Add([this](bool on) { UpdateToggleState(on); });
}

}  // namespace oudiro
