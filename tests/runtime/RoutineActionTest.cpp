/*
 * Checks timers that run an action after a delay: repeatable ones that can be armed again, and
 * one-time ones that are destroyed as they fire. Time advances in fixed frames of a quarter
 * second, so due times fall exactly on frames. ExecuteAfter returns true when it starts a timer,
 * and false when it retimes a running one or the timer is already destroyed.
 */
#include "runtime/RoutineAction.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/HeadlessSession.h"
#include "runtime/Routine.h"

namespace oudiro {
namespace {

class RoutineActionTest : public ::testing::Test {
protected:
    HeadlessSession session{0.25};
    void SetUp() override { Routine::GlobalInstance(); }
};

TEST_F(RoutineActionTest, RepeatableTimerRearmsItselfUntilCancelled) {
    auto timer = RoutineAction::RepeatableAction();
    std::vector<double> fired;
    // The timer no longer counts as running while its action runs, so arming it from there returns
    // true and reuses the same action.
    timer->ExecuteAfter(1, [&] {
        fired.push_back(session.engine.GameTime());
        EXPECT_TRUE(timer->ExecuteAfter(1));
    });
    session.engine.RunUntil(3.5);
    EXPECT_EQ(fired, (std::vector<double>{1.0, 2.0, 3.0}));
    // The action at 3 armed the timer for 4, so there is something to cancel; the second call
    // finds nothing.
    EXPECT_TRUE(timer->Cancel());
    EXPECT_FALSE(timer->Cancel());
    session.engine.RunUntil(6);
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_FALSE(timer->IsDestroyed());
}

TEST_F(RoutineActionTest, OneTimeTimerIsDestroyedBeforeItsActionRunsAndNeedsNoOwner) {
    int runs = 0;
    std::weak_ptr<RoutineAction> weak;
    {
        auto timer = RoutineAction::OneTimeAction(nullptr);
        weak = timer;
        // The action holds a weak pointer, because a shared one would let the timer's own action
        // keep it alive. Once the block ends, the test has no strong reference left, so the run
        // shows that an armed timer is kept alive elsewhere.
        timer->ExecuteAfter(0.5f, [&runs, weak] {
            ++runs;
            auto self = weak.lock();
            ASSERT_TRUE(self);
            EXPECT_TRUE(self->IsDestroyed());
            EXPECT_FALSE(self->ExecuteAfter(1));
        });
    }
    session.engine.RunUntil(3);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(weak.expired());  // released once it stopped running
}

TEST_F(RoutineActionTest, ExecuteAfterOnARunningTimerRetimesIt) {
    auto timer = RoutineAction::OneTimeAction([] {});
    EXPECT_TRUE(timer->ExecuteAfter(1));
    session.engine.RunUntil(0.5);
    EXPECT_FALSE(timer->ExecuteAfter(10));
    EXPECT_TRUE(timer->isRunning());
    // The new delay counts from now and not from the first start: 10 seconds from time 0.5.
    // Setting 2 next gives 0.5 + 2 = 2.5.
    EXPECT_FLOAT_EQ(timer->TimeUntilExecution(), 10.0f);
    timer->TimeUntilExecution(2);
    EXPECT_FLOAT_EQ(timer->executeTime, 2.5f);
    session.engine.RunUntil(2.25);
    EXPECT_TRUE(timer->isRunning());
    session.engine.RunUntil(2.5);
    EXPECT_FALSE(timer->isRunning());
    EXPECT_TRUE(timer->IsDestroyed());
}

TEST_F(RoutineActionTest, DisposeStopsForGoodAndSeveralFireInOneFrame) {
    int a = 0, b = 0, c = 0;
    auto ta = RoutineAction::OneTimeAction([&] { ++a; });
    auto tb = RoutineAction::OneTimeAction([&] { ++b; });
    auto tc = RoutineAction::RepeatableAction([&] { ++c; });
    ta->ExecuteAfter(1);
    tb->ExecuteAfter(1);
    tc->ExecuteAfter(1);
    tc->Dispose();
    EXPECT_TRUE(tc->IsDestroyed());
    EXPECT_FALSE(tc->isRunning());
    EXPECT_FALSE(tc->ExecuteAfter(0));
    session.engine.RunUntil(1);
    // One second at 0.25 a frame is four frames, and both remaining timers fire on the fourth.
    EXPECT_EQ(session.engine.FrameCount(), 4u);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 0);
}

TEST_F(RoutineActionTest, TimerOwnedInPlaceCancelsWhenDestroyed) {
    int runs = 0;
    {
        // This timer is a plain local, destroyed before its first frame, so its pending run has to
        // go with it.
        RoutineAction timer([&] { ++runs; }, false);
        EXPECT_TRUE(timer.ExecuteAfter(0.25f));
    }
    session.engine.StepFrames(4);
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace oudiro
