#pragma once

namespace oudiro {

// Enters the store screens' types, with their authored fields, in the type registry.
void RegisterStoreTypes();

}  // namespace oudiro
