/*
 * Recolours the outline at once; with no live graphic it does nothing.
 */
#include "widgets/ToggleViewFilters.h"

namespace oudiro {

void ToggleViewFilters::Toggle(bool isOn) {
    if (Graphic* g = outline.Get()) g->outlineColor = isOn ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
}

}  // namespace oudiro
