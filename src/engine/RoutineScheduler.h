#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/EngineRoutine.h"
#include "engine/Liveness.h"
#include "engine/RoutineHandle.h"

namespace oudiro {

// Runs the engine routines of one engine. A routine belongs to an owner (an engine object) and
// ends when the owner dies, when it is stopped, or when it returns. Frames are destroyed only when
// no routine is running, so a routine may stop itself or any other.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler() { DestroyAll(); }

    RoutineHandle Start(LivenessWatch owner, EngineRoutine routine);
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

    // Resumes every routine whose wait is over; `frame` and `now` are the engine's.
    void StepAll(std::uint64_t frame, double now) {
        if (!entries.empty()) StepEntries(frame, now);
    }
    void DestroyAll();

private:
    struct Entry {
        std::uint64_t id = 0;
        LivenessWatch owner;
        EngineRoutine::Handle handle;
        bool stopped = false;
    };
    void StepEntries(std::uint64_t frame, double now);
    bool Step(EngineRoutine::Handle h, std::uint64_t frame, double now);
    static void ReportIfFailed(EngineRoutine::Handle h);
    void Sweep();

    std::vector<Entry> entries;
    std::uint64_t nextId = 0;
    int depth = 0;
};

}  // namespace oudiro
