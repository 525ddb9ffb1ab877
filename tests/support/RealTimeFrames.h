#pragma once

// Frames of a headless engine one real millisecond apart, for tests whose other side (a loopback
// server, an HTTP stand-in) runs on threads of its own and needs real time to answer.
//
// A wait is on a condition; its budget only bounds a failure, so it is generous enough for a
// machine loaded far beyond its cores (a sanitizer build under a parallel ctest while another build
// runs). A wait that can tell early that its condition will not come (a connection dropped) gives a
// stop check and returns at once.

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace oudiro::testsupport {

// The budget of a wait on a loopback server or stand-in when the test names none.
inline constexpr int LoopbackWaitMs = 90000;

// Ticks until done() holds, stop() names a reason (then a test failure with it), or limitMs of real
// time have gone; then whether done() holds.
inline bool FramesUntil(Engine& engine, const std::function<bool()>& done, int limitMs = LoopbackWaitMs,
                        const std::function<std::string()>& stop = nullptr) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end) {
        engine.Tick();
        if (done()) return true;
        if (stop) {
            if (std::string reason = stop(); !reason.empty()) {
                ADD_FAILURE() << "Stopped waiting: " << reason;
                return false;
            }
        }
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
