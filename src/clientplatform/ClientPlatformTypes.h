#pragma once

namespace oudiro {

// Enters the platform screens and components (the advert consent form, the in-house advert
// banner and its provider) in the type registry so templates can hold them.
void RegisterClientPlatformTypes();

}  // namespace oudiro
