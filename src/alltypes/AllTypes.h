#pragma once

namespace oudiro {

// Enters every stored type of every library in the type registry, so any template or
// configuration asset can be read. Each program (the viewer, the servers, the client) and each
// test that reads shipped data calls it once at start-up; calling it again does nothing.
void RegisterAllTypes();

}  // namespace oudiro
