/*
 * Recolours a group of graphics from a toggle's value changes, listening only between enable and
 * disable.
 */
#include "widgets/ToggleExtended.h"

namespace oudiro {

void GraphicColorState::Set(bool on) const {
    const Color c = on ? onColor : offColor;
    if (Graphic* g = graphic.Get()) g->color = c;
    for (const auto& other : otherGraphics)
        if (Graphic* g = other.Get()) g->color = c;
}

void ToggleExtended::OnEnable() {
    // Subscribed before the base call, so a change raised while it enables is already coloured.
    colorSubscription = onValueChanged.Add([this](bool on) { graphicColorState.Set(on); });
    Toggle::OnEnable();
}

void ToggleExtended::OnDisable() {
    colorSubscription.Remove();
    Toggle::OnDisable();
}

}  // namespace oudiro
