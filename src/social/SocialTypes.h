#pragma once

namespace oudiro {

// Enters the friends and profile screens' types, with their authored fields, in the type registry
// (after the client shell's types, whose popups they use).
void RegisterSocialTypes();

}  // namespace oudiro
