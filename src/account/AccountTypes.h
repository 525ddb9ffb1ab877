#pragma once

namespace oudiro {

// Enters the account screens' types, with their authored fields, in the type registry.
void RegisterAccountTypes();

}  // namespace oudiro
