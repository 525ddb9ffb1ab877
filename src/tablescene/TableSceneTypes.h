#pragma once

namespace oudiro {

// Registers the table scene's components; idempotent.
void RegisterTableSceneTypes();

}  // namespace oudiro
