/*
 * Checks the per-frame scheduler: its queue of delayed actions, its update events, its clock and
 * its waits for a condition. In a frame the update subscribers run first and then at most one
 * queued action, which is why traces record a tag together with its frame number. The global
 * instance belongs to the running engine, so a session has to exist before it is fetched.
 * Exceptions from subscribers and actions are contained within the frame and do not stop later
 * frames.
 */
#include "runtime/Routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineLog.h"
#include "engine/HeadlessSession.h"
#include "runtime/Log.h"

namespace oudiro {
namespace {

using Trace = std::vector<std::string>;

class RoutineTest : public ::testing::Test {
protected:
    HeadlessSession session{1.0};  // one second a frame: frame n runs at time n
    Trace trace;

    std::function<void()> Mark(const std::string& tag) {
        // The tag is copied, but the frame number is read when the action runs, so the trace shows
        // when it ran and not when it was queued.
        return [this, tag] { trace.push_back(tag + "@" + std::to_string(session.engine.FrameCount())); };
    }
};

// One call to make on the routine; the delay is not used when immediately is set.
struct QueueOp {
    bool immediately;
    float delay;
    std::string tag;
};

struct QueueCase {
    const char* name;
    std::vector<QueueOp> ops;
    Trace expected;  // tag@frame, at most one per frame
};

TEST(RoutineQueueTest, QueueOrder) {
    // In the first case "a" goes ahead of the waiting 5 and 9, and "b" then goes ahead of "a", so
    // they run on frames 1 and 2. With nothing but entries due at 0 in the queue, the order of the
    // calls is kept instead. In the last case the search for due time 3 lands on "three", and
    // "three-b" is put before it.
    const std::vector<QueueCase> cases = {
        {"call immediately goes before earlier ones when later entries wait",
         {{false, 5, "5"}, {false, 9, "9"}, {true, 0, "a"}, {true, 0, "b"}},
         {"b@1", "a@2", "5@5", "9@9"}},
        {"call immediately joins the end when every entry is due at 0",
         {{true, 0, "x"}, {true, 0, "y"}, {true, 0, "z"}},
         {"x@1", "y@2", "z@3"}},
        {"same passed due time: consecutive frames in insertion order",
         {{false, 1, "p"}, {false, 1, "q"}, {false, 1, "r"}},
         {"p@1", "q@2", "r@3"}},
        {"a shorter delay queued later runs first",
         {{false, 1.0f, "long"}, {false, 0.5f, "short"}},
         {"short@1", "long@2"}},
        {"an equal due time found by the search goes before the one found",
         {{false, 1, "one"}, {false, 3, "three"}, {false, 5, "five"}, {false, 3, "three-b"}},
         {"one@1", "three-b@3", "three@4", "five@5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session per case starts the frame count at 0 again and brings an empty queue.
        HeadlessSession local(1.0);
        Trace trace;
        Routine& routine = Routine::GlobalInstance();
        for (const auto& op : c.ops) {
            auto mark = [&trace, &local, tag = op.tag] {
                trace.push_back(tag + "@" + std::to_string(local.engine.FrameCount()));
            };
            if (op.immediately) {
                routine.CallImmediately(mark);
            } else {
                routine.Delay(op.delay, mark);
            }
        }
        // Twelve frames go past the latest due time, 9, so an action that ran late or twice would
        // show in the trace.
        local.engine.StepFrames(12);
        EXPECT_EQ(trace, c.expected);
    }
}

TEST_F(RoutineTest, GlobalInstanceIsFoundCreatedAndReplaced) {
    Routine& global = Routine::GlobalInstance();
    EXPECT_EQ(global.Object().Name(), "GlobalRoutine");
    EXPECT_EQ(&Routine::GlobalInstance(), &global);
    EXPECT_EQ(&Routine::GetInstance(), &global);
    // The id is kept because the object is gone after the tick, and a new one could be given the
    // same address.
    const auto oldObject = global.Object().Id();
    global.Object().Destroy();
    session.engine.Tick();  // destroyed objects go at the end of the frame
    Routine& replacement = Routine::GlobalInstance();
    EXPECT_NE(replacement.Object().Id(), oldObject);
    EXPECT_TRUE(replacement.IsAlive());

    EngineObject& go = session.engine.GetScene().CreateObject("table");
    Routine& targeted = Routine::Target(go);
    // The first call adds the component to the object, and later calls find that one again.
    EXPECT_EQ(&Routine::Target(go), &targeted);
    EXPECT_EQ(go.GetComponent<Routine>(), &targeted);
}

TEST_F(RoutineTest, ClockIsTheFrameTime) {
    session.engine.StepFrames(3);
    Routine::GlobalInstance();
    session.engine.Tick();
    // The routine was created after three frames, yet its clock reads 4: it follows the engine's
    // time and not its own age.
    EXPECT_EQ(Routine::currentTime(), 4.0f);
}

TEST(RoutineClockTest, NewEngineDoesNotInheritTheClock) {
    {
        HeadlessSession first(1.0);
        Routine::GlobalInstance();
        first.engine.StepFrames(50);
        EXPECT_EQ(Routine::currentTime(), 50.0f);
    }
    EXPECT_EQ(Routine::currentTime(), 50.0f);  // no engine running: the last clock stays
    HeadlessSession second(1.0);
    // The clock is static, so it has to be set back for the new engine; otherwise delays there
    // would count from 50.
    EXPECT_EQ(Routine::currentTime(), 0.0f);
}

TEST_F(RoutineTest, DelayZeroFromASubscriberRunsInTheSameFrame) {
    Routine& routine = Routine::GlobalInstance();
    bool queued = false;
    routine.OnUpdate.Add([&] {
        // The flag keeps the action from being queued again on a later update. It runs in the same
        // frame because the queue is served after the subscribers.
        if (!queued) {
            queued = true;
            routine.Delay(0, Mark("x"));
        }
    });
    session.engine.Tick();
    EXPECT_EQ(trace, Trace{"x@1"});
}

TEST_F(RoutineTest, ClearDelayedActionsDropsTheQueue) {
    Routine& routine = Routine::GlobalInstance();
    routine.Delay(1, Mark("dropped"));
    routine.CallImmediately(Mark("dropped-too"));
    // Delayed and immediate actions wait in the same queue, so one call drops both.
    routine.ClearDelayedActions();
    session.engine.StepFrames(3);
    EXPECT_TRUE(trace.empty());
}

TEST_F(RoutineTest, FailingSubscriberIsLoggedAndSkipsTheRestOfThatFrame) {
    Trace logged;
    ScopedSubscription sub = EngineLog::OnMessage().Add(
        [&](const std::string& m, const std::string&, LogType) { logged.push_back(m); });
    Routine& routine = Routine::GlobalInstance();
    bool fail = true;
    routine.OnUpdate.Add([&] {
        if (fail) {
            // Cleared before the throw, so that the second frame goes through.
            fail = false;
            throw std::runtime_error("subscriber failed");
        }
    });
    routine.OnUpdate.Add(Mark("after"));
    routine.CallImmediately(Mark("delayed"));
    session.engine.StepFrames(2);
    EXPECT_EQ(logged, Trace{"subscriber failed"});
    // The exception cost frame 1 both the later subscriber and the queue. The queued action was
    // not lost and runs on frame 2.
    EXPECT_EQ(trace, (Trace{"after@2", "delayed@2"}));
}

TEST_F(RoutineTest, FailingDelayedActionIsNotRetried) {
    ScopedSubscription sub =
        EngineLog::OnMessage().Add([](const std::string&, const std::string&, LogType) {});
    int runs = 0;
    Routine::GlobalDelay(0, [&] {
        ++runs;
        throw std::runtime_error("action failed");
    });
    Routine::GlobalDelay(0, Mark("next"));
    session.engine.StepFrames(3);
    EXPECT_EQ(runs, 1);
    // The failed action used up the turn of frame 1 and has left the queue, so the next one runs
    // on frame 2.
    EXPECT_EQ(trace, Trace{"next@2"});
}

TEST_F(RoutineTest, SubscribersChangingDuringAFrame) {
    struct Owner {
        // The callback reads tag through this, so it must not be called once the owner is gone.
        // sub is declared last and thus destroyed first, ending the subscription while tag still
        // exists.
        explicit Owner(Trace& t) : sub(Routine::OnGlobalUpdate().Add([this, &t] { t.push_back(tag); })) {}
        std::string tag = "owner";
        ScopedSubscription sub;
    };
    std::unique_ptr<Owner> owner;
    EventSubscription self, other;
    self = Routine::OnGlobalUpdate().Add([&] {
        trace.push_back("self");
        self.Remove();   // removes itself
        other.Remove();  // and a later one
        owner.reset();   // and kills a later owner
        // A subscriber added during an update waits for the next one: over two frames "added"
        // shows up once.
        Routine::OnGlobalUpdate().Add([&] { trace.push_back("added"); });
    });
    other = Routine::OnGlobalUpdate().Add([&] { trace.push_back("other"); });
    owner = std::make_unique<Owner>(trace);
    session.engine.StepFrames(2);
    EXPECT_EQ(trace, (Trace{"self", "added"}));
}

TEST_F(RoutineTest, WaitForConditionWithTimeout) {
    Routine& routine = Routine::GlobalInstance();
    session.clock.SetDeltaTime(0.25);
    int ran = 0;
    // The whole number 2 is a timeout in seconds, whereas the 2.0f in the next test is the
    // interval between checks. The type of the argument decides, so changing the literal changes
    // the meaning.
    auto never = routine.WaitForCondition([] { return false; }, [&] { ++ran; }, 2);
    session.engine.RunUntil(1.75);
    EXPECT_TRUE(session.engine.Routines().IsRunning(never));
    session.engine.RunUntil(2.25);
    EXPECT_FALSE(session.engine.Routines().IsRunning(never));
    // A wait that times out ends without running its action.
    EXPECT_EQ(ran, 0);

    routine.WaitForCondition([] { return true; }, [&] { ++ran; }, 2);
    EXPECT_EQ(ran, 1);  // before the call returned

    bool flag = false;
    // Without a third argument there is no timeout, and the wait lasts until the condition holds.
    auto forever = routine.WaitForCondition([&] { return flag; }, [&] { ++ran; });
    session.engine.RunUntil(20);
    EXPECT_TRUE(session.engine.Routines().IsRunning(forever));
    flag = true;
    session.engine.Tick();
    EXPECT_EQ(ran, 2);
}

TEST_F(RoutineTest, WaitForConditionWithIntervalAndOwnerDestroyed) {
    Routine& routine = Routine::GlobalInstance();
    int checks = 0;
    // The first check is made during the call, at time 0, so the third one falls at 4.
    routine.WaitForCondition([&] { return ++checks == 3; }, Mark("met"), 2.0f);
    session.engine.StepFrames(6);
    EXPECT_EQ(trace, Trace{"met@4"});  // checked at 0, 2 and 4

    EngineObject& go = session.engine.GetScene().CreateObject("view");
    Routine& local = Routine::Target(go);
    local.WaitForCondition([] { return false; }, Mark("never"), std::optional<float>{1.0f});
    go.Destroy();
    session.engine.StepFrames(3);
    // Destroying the object ends the wait started through its routine. The earlier wait finished
    // when its condition was met, so none is left.
    EXPECT_EQ(session.engine.Routines().Count(), 0u);
}

}  // namespace
}  // namespace oudiro
