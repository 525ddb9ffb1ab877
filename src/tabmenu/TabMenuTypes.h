#pragma once

namespace oudiro {

// Enters the tab menu's types, with their authored fields, in the type registry.
void RegisterTabMenuTypes();

}  // namespace oudiro
