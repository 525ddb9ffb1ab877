#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <utility>

namespace oudiro {

// An engine-driven routine: a C++ coroutine that the engine resumes once per frame, or after a
// wait, until it ends. Start one on a component (Component::StartRoutine) so it ends with the
// component's object; it runs at once up to its first wait.
//
//   EngineRoutine Blink(Lamp& lamp) {
//     for (;;) { lamp.Toggle(); co_await WaitForSeconds{0.5}; }
//   }
//
// Inside, co_await WaitForNextFrame{}, WaitForSeconds{s}, WaitUntil{condition} or another
// EngineRoutine (which runs at once and is waited for). Take parameters by value: a coroutine
// outlives the call that made it, and so must what it reads.
class EngineRoutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        EngineRoutine get_return_object() { return EngineRoutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // What the routine waits for before its next resume.
        std::uint64_t resumeFrame = 0;
        double wakeTime = -std::numeric_limits<double>::infinity();
        std::function<bool()> condition;
        Handle child;  // an awaited routine, owned by the awaiting expression
        std::exception_ptr error;

        void ClearWait() {
            resumeFrame = 0;
            wakeTime = -std::numeric_limits<double>::infinity();
            condition = nullptr;
            child = {};
        }
    };

    EngineRoutine() = default;
    EngineRoutine(EngineRoutine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    EngineRoutine& operator=(EngineRoutine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    EngineRoutine(const EngineRoutine&) = delete;
    EngineRoutine& operator=(const EngineRoutine&) = delete;
    ~EngineRoutine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle); }
    Handle Release() { return std::exchange(handle, {}); }

    // Awaiting a routine from another: it starts at once; the awaiting routine goes on when it ends.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    bool await_suspend(Handle parent);
    void await_resume();

private:
    explicit EngineRoutine(Handle h) : handle(h) {}
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

// Resume in the next frame.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(EngineRoutine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resume in the first later frame whose game time is at least `seconds` past the wait's start.
struct WaitForSeconds {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(EngineRoutine::Handle h) const;
    void await_resume() const noexcept {}
};

// Go on at once if the condition holds; otherwise check it once per frame from the next one.
// g++ 12 may destroy a temporary awaitable of `co_await WaitUntil{...}` twice; the condition is
// therefore moved out (leaving an empty function, whose destruction does nothing) on both roads.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() {
        if (!condition()) return false;
        condition = nullptr;
        return true;
    }
    void await_suspend(EngineRoutine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace oudiro
