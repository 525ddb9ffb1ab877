#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "engine/Component.h"
#include "engine/EngineRoutine.h"
#include "engine/tween/Tween.h"

namespace oudiro {

// Front-end widgets wrap their tweens in RunInEditor; there is no editor preview here, so the
// tween comes back unchanged.
struct EditorTween {
    static Tween RunInEditor(Tween tween, const void* undoTarget = nullptr) {
        (void)undoTarget;
        return tween;
    }
};

// Runs an action on a thread of its own; a routine waits for it frame by frame.
//
//   ThreadedAction work([&] { result = Compute(); });
//   co_await work.WaitForComplete();
class ThreadedAction {
public:
    explicit ThreadedAction(std::function<void()> action);
    // Waits for the thread: the action may still be running when its owner goes.
    ~ThreadedAction();
    ThreadedAction(const ThreadedAction&) = delete;
    ThreadedAction& operator=(const ThreadedAction&) = delete;

    bool isDone() const { return done.load(std::memory_order_acquire); }
    // Resumes once per frame until the action has finished; an exception it threw is logged then,
    // on the main thread.
    WaitUntil WaitForComplete() {
        return WaitUntil{[this] { return Finished(); }};
    }

private:
    bool Finished();

    std::atomic<bool> done{false};
    std::string failure;  // written by the worker before done, read after
    std::thread worker;
};

}  // namespace oudiro
