#pragma once

#include <chrono>

#include "engine/IClock.h"

namespace oudiro {

// Wall-clock time for programs; with a target frame rate, BeginFrame waits for the next frame.
class RealClock final : public IClock {
public:
    explicit RealClock(int framesPerSecond = 60);

    double BeginFrame() override;
    double Now() const override;
    void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate = framesPerSecond; }
    int TargetFrameRate() const override { return targetFrameRate; }

private:
    using SteadyClock = std::chrono::steady_clock;
    SteadyClock::time_point start;
    SteadyClock::time_point lastFrame;
    SteadyClock::time_point nextFrame;
    int targetFrameRate;
};

}  // namespace oudiro
