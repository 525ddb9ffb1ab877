#pragma once

namespace oudiro {

// Enters the developer scenes' types, with their authored fields, in the type registry.
void RegisterDevSceneTypes();

}  // namespace oudiro
