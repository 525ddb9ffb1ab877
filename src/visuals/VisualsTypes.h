#pragma once

namespace oudiro {

// Registers the table backgrounds for templates; once.
void RegisterVisualsTypes();

}  // namespace oudiro
