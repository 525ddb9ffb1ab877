/*
 * Runs coroutines kept in one list, in start order. Start runs a routine to its first wait before
 * listing it, and each later step resumes those whose wait is over. Stopping or finishing only
 * marks an entry; Sweep then takes it out and destroys its frame. The depth counter is above zero
 * while routine code may be on the stack, and sweeps wait until it is back to zero.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/EngineLog.h"

namespace oudiro {

RoutineHandle RoutineScheduler::Start(LivenessWatch owner, EngineRoutine routine) {
    RoutineHandle result{++nextId};
    EngineRoutine::Handle h = routine.Release();
    if (!h) return result;
    if (!owner.IsAlive()) {
        h.destroy();
        return result;
    }
    ++depth;
    h.resume();
    --depth;
    // A routine that finishes in its first run, or whose owner dies during it, is never listed, so
    // IsRunning is false for its handle.
    if (h.done() || !owner.IsAlive()) {
        ReportIfFailed(h);
        h.destroy();
    } else {
        entries.push_back(Entry{result.id, std::move(owner), h, false});
    }
    if (depth == 0) Sweep();
    return result;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries) {
        if (e.id == handle.id) e.stopped = true;
    }
    if (depth == 0) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
        return e.id == handle.id && !e.stopped && e.owner.IsAlive() && !e.handle.done();
    });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) {
        return !e.stopped && e.owner.IsAlive() && !e.handle.done();
    }));
}

// Works from the innermost child outwards: only the deepest routine tests its wait, and a parent
// resumes in the same step in which its child finishes.
bool RoutineScheduler::Step(EngineRoutine::Handle h, std::uint64_t frame, double now) {
    auto& p = h.promise();
    if (p.child) {
        if (!Step(p.child, frame, now)) return false;
    } else {
        if (frame < p.resumeFrame || now < p.wakeTime) return false;
        if (p.condition && !p.condition()) return false;
    }
    p.ClearWait();
    h.resume();
    return h.done();
}

void RoutineScheduler::ReportIfFailed(EngineRoutine::Handle h) {
    if (!h.done() || !h.promise().error) return;
    try {
        std::rethrow_exception(h.promise().error);
    } catch (...) {
        EngineLog::CurrentException();
    }
}

void RoutineScheduler::StepEntries(std::uint64_t frame, double now) {
    ++depth;
    // Routines started during the pass are appended and wait for the next one. Entries are reached
    // by index because an append may move the vector.
    const std::size_t n = entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (entries[i].stopped || !entries[i].owner.IsAlive()) continue;
        EngineRoutine::Handle h = entries[i].handle;
        bool done = false;
        try {
            done = Step(h, frame, now);
        } catch (...) {
            // A waiting condition threw: the routine ends here.
            EngineLog::CurrentException();
            done = true;
        }
        if (done) {
            ReportIfFailed(h);
            entries[i].stopped = true;
        }
    }
    --depth;
    if (depth == 0) Sweep();
}

void RoutineScheduler::Sweep() {
    const auto running = [](const Entry& e) { return !e.stopped && e.owner.IsAlive() && !e.handle.done(); };
    // Most sweeps find every routine still running: nothing to move or destroy.
    if (std::all_of(entries.begin(), entries.end(), running)) return;
    // Moved out of the list before any frame is destroyed, so destructors can append to it.
    std::vector<Entry> doomed;
    auto keep = std::stable_partition(entries.begin(), entries.end(), running);
    doomed.assign(std::make_move_iterator(keep), std::make_move_iterator(entries.end()));
    entries.erase(keep, entries.end());
    // Destroying a frame runs its locals' destructors, which may start or stop routines.
    ++depth;
    for (auto& e : doomed) e.handle.destroy();
    --depth;
}

// Repeats because a destroyed frame's locals may start new routines.
void RoutineScheduler::DestroyAll() {
    while (!entries.empty()) {
        for (auto& e : entries) e.stopped = true;
        Sweep();
    }
}

}  // namespace oudiro
