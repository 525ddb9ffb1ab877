#pragma once

namespace oudiro {

// Enters the debug panel's rows and the staging markers in the type registry.
void RegisterDebugViewTypes();

}  // namespace oudiro
