#pragma once

#include "engine/IClock.h"

namespace oudiro {

// A clock for tests and tools: every frame lasts exactly DeltaTime() seconds and nothing waits.
// The target frame rate is only remembered, so start-up code that sets it does not change a
// test's step.
class VirtualClock final : public IClock {
public:
    explicit VirtualClock(double deltaTime = 1.0 / 60.0) : delta(deltaTime) {}

    double BeginFrame() override {
        now += delta;
        return delta;
    }
    double Now() const override { return now; }
    void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate = framesPerSecond; }
    int TargetFrameRate() const override { return targetFrameRate; }

    void SetDeltaTime(double deltaTime) { delta = deltaTime; }
    double DeltaTime() const { return delta; }

private:
    double delta;
    double now = 0;
    int targetFrameRate = -1;
};

}  // namespace oudiro
