#pragma once

namespace oudiro {

// The source of frame time. The engine asks it for each new frame's delta.
class IClock {
public:
    virtual ~IClock() = default;
    // Begins a new frame (waiting for it if the clock paces frames) and returns its delta in seconds.
    virtual double BeginFrame() = 0;
    // Seconds since the clock started.
    virtual double Now() const = 0;
    // Frames per second the loop aims at; 0 or less runs unpaced.
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    virtual int TargetFrameRate() const = 0;
};

}  // namespace oudiro
