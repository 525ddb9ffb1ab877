/*
 * Runs coroutines on components of a headless engine and checks in which frame each part of them
 * executes. The routines append entries, most stamped with the frame number, to a shared Trace;
 * the tests tick a virtual clock of 0.1 s a frame and compare the whole trace with the expected
 * order. The routines hold a bare pointer to the trace, so it must exist whenever one of them is
 * resumed.
 */
#include "engine/EngineRoutine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/HeadlessSession.h"

namespace oudiro {
namespace {

struct Host : Component {};

using Trace = std::vector<std::string>;

std::string Stamp(const std::string& tag) {
    return tag + "@" + std::to_string(Engine::Current().FrameCount());
}

// The tag is taken by value so that the coroutine frame owns a copy; a reference to the caller's
// temporary would dangle after the first wait. Started at frame 0 with a count of 2, it stamps
// frames 0 and 1 and writes its end entry in frame 2.
EngineRoutine Frames(Trace* trace, std::string tag, int count) {
    for (int i = 0; i < count; ++i) {
        trace->push_back(Stamp(tag));
        co_await WaitForNextFrame{};
    }
    trace->push_back(Stamp(tag + "-end"));
}

EngineRoutine Seconds(Trace* trace, double s) {
    trace->push_back(Stamp("wait"));
    co_await WaitForSeconds{s};
    trace->push_back(Stamp("woke"));
}

EngineRoutine Parent(Trace* trace) {
    trace->push_back(Stamp("parent"));
    // The child's first part runs within this await, and the parent goes on in the very frame the
    // child ends, so neither side loses a frame.
    co_await Frames(trace, "child", 2);
    trace->push_back(Stamp("parent-after"));
}

EngineRoutine Until(Trace* trace, const bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    trace->push_back(Stamp("until"));
}

EngineRoutine Thrower() {
    co_await WaitForNextFrame{};
    throw std::runtime_error("routine failed");
}

EngineRoutine Catcher(Trace* trace) {
    try {
        co_await Thrower();
    } catch (const std::exception& e) {
        trace->push_back(e.what());
    }
}

class EngineRoutineTest : public ::testing::Test {
protected:
    // Must stay ahead of host, whose initialiser already uses the session's scene.
    HeadlessSession session{0.1};
    Host& host = session.engine.GetScene().CreateObject("host").AddComponent<Host>();
    Trace trace;
};

TEST_F(EngineRoutineTest, RunsAtOnceThenOncePerFrameInStartOrder) {
    host.StartRoutine(Frames(&trace, "a", 2));
    host.StartRoutine(Frames(&trace, "b", 1));
    session.engine.StepFrames(3);
    EXPECT_EQ(trace, (Trace{"a@0", "b@0", "a@1", "b-end@1", "a-end@2"}));
    EXPECT_EQ(session.engine.Routines().Count(), 0u);
}

TEST_F(EngineRoutineTest, WaitsForSecondsAndConditionsAndChildren) {
    bool flag = false;
    host.StartRoutine(Seconds(&trace, 0.25));
    host.StartRoutine(Parent(&trace));
    host.StartRoutine(Until(&trace, &flag));
    session.engine.StepFrames(2);
    // Set between frames 2 and 3, so the condition is first found true in frame 3.
    flag = true;
    session.engine.StepFrames(2);
    // 0.25 s at 0.1 s a frame: frame 3 (time 0.3) is the first at or past it.
    EXPECT_EQ(trace, (Trace{"wait@0", "parent@0", "child@0", "child@1", "child-end@2", "parent-after@2",
                            "woke@3", "until@3"}));
}

TEST_F(EngineRoutineTest, StopByHandleAndEndWithObject) {
    auto handle = host.StartRoutine(Frames(&trace, "stopped", 10));
    auto& other = session.engine.GetScene().CreateObject("other").AddComponent<Host>();
    other.StartRoutine(Frames(&trace, "owned", 10));
    session.engine.Tick();
    EXPECT_TRUE(session.engine.Routines().IsRunning(handle));
    host.StopRoutine(handle);
    EXPECT_FALSE(session.engine.Routines().IsRunning(handle));
    // The owner's routine is not resumed in the frame that follows, so owned@1 stays its last
    // entry.
    other.Object().Destroy();
    session.engine.StepFrames(2);
    EXPECT_EQ(trace, (Trace{"stopped@0", "owned@0", "stopped@1", "owned@1"}));
    EXPECT_EQ(session.engine.Routines().Count(), 0u);
}

EngineRoutine StopsItself(Trace* trace, RoutineHandle* self) {
    trace->push_back("before");
    co_await WaitForNextFrame{};
    Engine::Current().Routines().Stop(*self);
    trace->push_back("after-stop");  // runs to the next wait, then the frame is destroyed
    co_await WaitForNextFrame{};
    trace->push_back("never");
}

TEST_F(EngineRoutineTest, RoutineMayStopItself) {
    RoutineHandle self;
    // StartRoutine runs the body up to its first wait before it returns, and self is still unset
    // until then. That is why the routine reads the handle only after that wait.
    self = host.StartRoutine(StopsItself(&trace, &self));
    session.engine.StepFrames(3);
    EXPECT_EQ(trace, (Trace{"before", "after-stop"}));
}

TEST_F(EngineRoutineTest, FailureIsLoggedAndCanBeCaughtByTheAwaiter) {
    Trace logged;
    ScopedSubscription sub = EngineLog::OnMessage().Add(
        [&](const std::string& m, const std::string&, LogType) { logged.push_back(m); });
    host.StartRoutine(Catcher(&trace));
    host.StartRoutine(Thrower());
    session.engine.StepFrames(2);
    // Both throwers fail in frame 1, but only the one without an awaiter reaches the log: the
    // other's exception comes out of the co_await in Catcher.
    EXPECT_EQ(trace, Trace{"routine failed"});
    EXPECT_EQ(logged, Trace{"routine failed"});
}

}  // namespace
}  // namespace oudiro
