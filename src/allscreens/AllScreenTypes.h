#pragma once

namespace oudiro {

// RegisterAllTypes() and then the types of the shell and of every screen library above it, so
// any shipped template can be read. Calling it again does nothing.
void RegisterAllScreenTypes();

}  // namespace oudiro
