#pragma once

namespace oudiro {

// Enters the Clubhall screens' types, with their authored fields, in the type registry.
void RegisterClubhallTypes();

}  // namespace oudiro
