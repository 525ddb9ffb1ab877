#pragma once

// Frames of a headless engine one real millisecond apart, for tests whose other side (a loopback
// server, an HTTP stand-in) runs on threads of its own and needs real time to answer.

#include <chrono>
#include <functional>
#include <thread>

#include "engine/Engine.h"

namespace oudiro::testsupport {

// Ticks until done() holds or limitMs of real time have gone; then whether done() holds.
inline bool FramesUntil(Engine& engine, const std::function<bool()>& done, int limitMs = 8000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end) {
        engine.Tick();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

// Ticks until done() holds or maxFrames frames have run; then whether done() holds.
inline bool PumpUntil(Engine& engine, const std::function<bool()>& done, int maxFrames = 5000) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
        engine.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

inline void Frames(Engine& engine, int n) {
    for (int i = 0; i < n; ++i) {
        engine.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace oudiro::testsupport
