/*
 * Registers both halves of the widgets, the interactive half first.
 */
#include "widgets/WidgetTypes.h"

namespace oudiro {

void RegisterWidgetTypes() {
    RegisterInteractiveWidgetTypes();
    RegisterDisplayWidgetTypes();
}

}  // namespace oudiro
