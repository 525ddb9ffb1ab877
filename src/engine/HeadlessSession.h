#pragma once

#include <filesystem>
#include <memory>

#include "engine/Engine.h"
#include "engine/HeadlessPlatform.h"
#include "engine/VirtualClock.h"

namespace oudiro {

// A headless engine on a virtual clock with a fresh temporary data folder, removed again at the
// end. For tests and tools:
//
//   HeadlessSession session(0.1);
//   session.engine.StepFrames(5);
class HeadlessSession {
public:
    explicit HeadlessSession(double deltaTime = 1.0 / 60.0);
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;
    ~HeadlessSession();

    const std::filesystem::path dataFolder;
    VirtualClock& clock;

private:
    HeadlessSession(std::filesystem::path folder, std::unique_ptr<VirtualClock> clock);
    std::unique_ptr<Engine> owned;  // declared before `engine`, which refers to it

public:
    Engine& engine;
    // The engine's headless platform: screen size, injected input, kept frames, audio records.
    HeadlessPlatform& Platform() const;
};

}  // namespace oudiro
