#pragma once

#include <string>

namespace oudiro {

class Engine;

// The platform under the engine (window, input, audio later). Chosen once when the engine starts:
// the headless one for the server, tests and tools; a windowed one for players.
class IPlatform {
public:
    virtual ~IPlatform() = default;
    virtual std::string Name() const = 0;
    // Called at the start of every frame to take in the platform's events (pause, quit, input).
    virtual void PollEvents(Engine& engine) = 0;
};

}  // namespace oudiro
