/*
 * Checks how a task hands its outcome on: to a callback, to another task, or to a coroutine that
 * waits for it. Finishing stores the outcome and runs the callback inside the same call, so the
 * callback and forwarding tests need no engine. A failure is plain text in a Task and an error
 * object in an APITask, and forwarding crosses between the two. Waiting goes frame by frame, so
 * the last test opens a headless session first.
 */
#include "runtime/Task.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/HeadlessSession.h"
#include "runtime/APITask.h"
#include "runtime/Routine.h"

namespace oudiro {
namespace {

TEST(TaskTest, CallbackRunsOnFinishAndSeesTheOutcome) {
    auto task = Task<int>::Create();
    int runs = 0;
    task->ContinueWith([&](const std::shared_ptr<Task<int>>& t) {
        ++runs;
        EXPECT_TRUE(t->isFinished);
        EXPECT_TRUE(t->isSuccessful);
        EXPECT_EQ(t->response, 7);
    });
    EXPECT_EQ(runs, 0);
    task->FinishWithSuccess(7);
    EXPECT_EQ(runs, 1);
    task->FinishWithSuccess(7);  // finishing again runs the callback again
    EXPECT_EQ(runs, 2);
}

// A task has one callback slot: registering overwrites it, and on a finished task also runs the
// new callback inside the call.
TEST(TaskTest, CallbackOnAFinishedTaskRunsAtOnceAndASecondReplacesTheFirst) {
    auto task = Task<std::string>::Create();
    std::string seen;
    task->onFinishCallback([&](auto) { seen += "first"; });
    task->onFinishCallback([&](auto t) { seen += "second:" + t->error; });
    task->FinishWithFail("boom");
    EXPECT_EQ(seen, "second:boom");
    seen.clear();
    task->onFinishCallback([&](auto t) { seen = t->isSuccessful ? "ok" : "late:" + t->error; });
    EXPECT_EQ(seen, "late:boom");
    // Null must not be called at once although the task is finished, and it empties the slot, so
    // the next failure goes unheard.
    task->onFinishCallback(nullptr);
    task->FinishWithFail("again");
    EXPECT_EQ(seen, "late:boom");
}

TEST(TaskTest, ForwardingToAnotherTask) {
    auto plainTarget = Task<int>::Create();
    auto apiTarget = APITask<int>::Create();
    auto source = Task<int>::Create();
    source->ContinueWith(plainTarget);
    source->FinishWithFail("no luck");
    EXPECT_TRUE(plainTarget->isFinished);
    EXPECT_FALSE(plainTarget->isSuccessful);
    EXPECT_EQ(plainTarget->error, "no luck");

    // The cast picks the overload for a plain target, yet the text must still arrive in the
    // target's apiError.
    source->ContinueWith(std::static_pointer_cast<Task<int>>(apiTarget));  // finished already: at once
    ASSERT_NE(apiTarget->apiError, nullptr);
    EXPECT_EQ(apiTarget->apiError->fullError(), "no luck");
    EXPECT_FALSE(apiTarget->apiError->isErrorList());

    auto ok = Task<int>::Create();
    auto okTarget = Task<int>::Create();
    ok->FinishWithSuccess(3);
    ok->ContinueWith(okTarget);
    EXPECT_TRUE(okTarget->isSuccessful);
    EXPECT_EQ(okTarget->response, 3);
}

TEST(TaskTest, ForwardedApiFailureKeepsItsText) {
    auto source = APITask<int>::Create();
    auto target = Task<int>::Create();
    source->ContinueWith(target);
    // A plain Task holds one string, so a list error is cut down to its first entry on the way.
    source->FinishWithFail(StringListError({"first reason", "second reason"}));
    EXPECT_FALSE(target->isSuccessful);
    EXPECT_EQ(target->error, "first reason");
}

TEST(TaskTest, ApiTaskFailures) {
    auto task = APITask<bool>::Create();
    task->FinishWithFail("text");
    EXPECT_FALSE(task->isSuccessful);
    EXPECT_TRUE(task->isFinished);
    EXPECT_EQ(task->apiError->fullError(), "text");
    EXPECT_FALSE(task->apiError->isErrorList());
    EXPECT_EQ(task->apiError->errorList(), nullptr);
    // The inherited error string stays empty; code that reads it instead of apiError would miss
    // the failure.
    EXPECT_TRUE(task->error.empty());

    StringListError list({"a", "b"});
    EXPECT_TRUE(list.isErrorList());
    EXPECT_EQ(list.fullError(), "a");
    ASSERT_NE(list.errorList(), nullptr);
    EXPECT_EQ(list.errorList()->size(), 2u);
    task->FinishWithFail(list);
    EXPECT_TRUE(task->apiError->isErrorList());
    EXPECT_THROW(StringListError().fullError(), std::out_of_range);
}

// The task is taken by value, so the coroutine's frame keeps it alive during the wait; doneAtFrame
// is a bare pointer and must outlive the routine.
EngineRoutine AwaitTask(std::shared_ptr<Task<int>> task, int* doneAtFrame) {
    co_await task->WaitForCompletion();
    *doneAtFrame = static_cast<int>(Engine::Current().FrameCount());
}

TEST(TaskTest, WaitForCompletion) {
    HeadlessSession session;
    auto finished = Task<int>::Create();
    finished->FinishWithSuccess(1);
    int at = -1;
    Routine::GlobalStartRoutine(AwaitTask(finished, &at));
    EXPECT_EQ(at, 0);  // ended at its first check

    auto pending = Task<int>::Create();
    at = -1;
    auto handle = Routine::GlobalStartRoutine(AwaitTask(pending, &at));
    session.engine.StepFrames(2);
    // Two frames have passed without a result. The task finishes between frames, the routine
    // notices in frame 3, and the spare fourth frame must not change that.
    pending->FinishWithSuccess(2);
    session.engine.StepFrames(2);
    EXPECT_EQ(at, 3);

    auto never = Task<int>::Create();
    handle = Routine::GlobalStartRoutine(never->WaitForCompletion());
    Routine::GlobalStopRoutine(handle);
    EXPECT_FALSE(session.engine.Routines().IsRunning(handle));
}

}  // namespace
}  // namespace oudiro
