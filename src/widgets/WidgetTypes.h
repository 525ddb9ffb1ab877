#pragma once

namespace oudiro {

// Enters the shell's widgets in the type registry so templates can hold them. Called by
// RegisterAllTypes(); each half registers the widgets of its own files.
void RegisterWidgetTypes();
void RegisterInteractiveWidgetTypes();  // overlay, notifications, toggles, buttons and bubbles
void RegisterDisplayWidgetTypes();      // numbers, charts, layout, images, effects, panels, badge

}  // namespace oudiro
