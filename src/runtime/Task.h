#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/EngineRoutine.h"

namespace oudiro {

// The handle of an asynchronous result: success flag, finished flag, response, error text and one
// finish callback. Whoever completes the work calls FinishWithSuccess or FinishWithFail; the
// callback then runs at once with the task. A callback set on a finished task runs immediately.
// Finishing twice overwrites the outcome and runs the callback again. Tasks are shared handles:
//
//   auto task = Task<int>::Create();
//   task->ContinueWith([](const std::shared_ptr<Task<int>>& t) { if (t->isSuccessful) ... });
//   task->FinishWithSuccess(7);
template <class T>
class Task : public std::enable_shared_from_this<Task<T>> {
public:
    using Callback = std::function<void(const std::shared_ptr<Task<T>>&)>;

    static std::shared_ptr<Task<T>> Create() { return std::make_shared<Task<T>>(); }

    Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    virtual ~Task() = default;

    bool isSuccessful = false;
    bool isFinished = false;
    T response{};
    std::string error;

    // Replaces the callback; on a finished task the new callback runs before this returns.
    void onFinishCallback(Callback callback) {
        onFinish = std::move(callback);
        if (isFinished && onFinish) RunCallback();
    }
    void ContinueWith(Callback onFinishCallbackValue) { onFinishCallback(std::move(onFinishCallbackValue)); }

    // Forwards this task's outcome to overrideTask when this task finishes (at once if it has).
    void ContinueWith(std::shared_ptr<Task<T>> overrideTask) {
        onFinishCallback([overrideTask](const std::shared_ptr<Task<T>>& self) {
            if (self->isSuccessful) {
                overrideTask->FinishWithSuccess(self->response);
            } else {
                overrideTask->FinishWithFail(self->FailureText());
            }
        });
    }

    void FinishWithSuccess(T responseObject) {
        response = std::move(responseObject);
        isSuccessful = true;
        isFinished = true;
        RunCallback();
    }

    virtual void FinishWithFail(std::string errorDetail) {
        error = std::move(errorDetail);
        isSuccessful = false;
        isFinished = true;
        RunCallback();
    }

    // An engine routine that ends once the task is finished: it checks when started, then once per
    // frame. co_await task->WaitForCompletion(); inside another routine.
    EngineRoutine WaitForCompletion() {
        auto self = this->shared_from_this();
        while (!self->isFinished) co_await WaitForNextFrame{};
    }

protected:
    // The text a forwarded failure carries.
    virtual std::string FailureText() const { return error; }

    void RunCallback() {
        if (!onFinish) return;
        // A copy: the callback may replace itself while it runs.
        Callback callback = onFinish;
        callback(this->shared_from_this());
    }

private:
    Callback onFinish;
};

}  // namespace oudiro
