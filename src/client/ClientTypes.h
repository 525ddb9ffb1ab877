#pragma once

namespace oudiro {

// Enters the client shell's scenes, popups and pages, with their authored fields, in the type
// registry (after the view and widget types).
void RegisterClientTypes();

}  // namespace oudiro
