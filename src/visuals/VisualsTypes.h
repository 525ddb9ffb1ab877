#pragma once

namespace oudiro {

// Registers the table backgrounds and the client's configuration assets for templates; once.
void RegisterVisualsTypes();

}  // namespace oudiro
