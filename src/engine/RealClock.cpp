#include "engine/RealClock.h"

#include <thread>

namespace oudiro {

RealClock::RealClock(int framesPerSecond)
    : start(SteadyClock::now()), lastFrame(start), nextFrame(start), targetFrameRate(framesPerSecond) {}

double RealClock::BeginFrame() {
    // Frame pacing lives here, in the engine's loop; system logic never sleeps.
    if (targetFrameRate > 0) {
        const auto period = std::chrono::duration_cast<SteadyClock::duration>(
            std::chrono::duration<double>(1.0 / targetFrameRate));
        nextFrame += period;
        const auto now = SteadyClock::now();
        if (nextFrame < now - period) nextFrame = now;  // fell behind: do not try to catch up
        std::this_thread::sleep_until(nextFrame);
    }
    const auto now = SteadyClock::now();
    const double delta = std::chrono::duration<double>(now - lastFrame).count();
    lastFrame = now;
    return delta;
}

double RealClock::Now() const {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

}  // namespace oudiro
