#pragma once

#include <atomic>

namespace oudiro {

// How a server program is stopped: SIGINT and SIGTERM only set a flag, which the main loop reads
// between whole frames; SIGPIPE is ignored, so a peer that closed its socket fails the write
// instead of ending the process.
//
//   std::atomic<bool>& stopAsked = StopSignals::Install();
//   ... on each frame: if (stopAsked) { shut down; engine.Quit(); }
class StopSignals {
public:
    // Installs the handlers; the flag they set (the program may set it too).
    static std::atomic<bool>& Install();
};

}  // namespace oudiro
