#pragma once

// How a screen test's fake service answers, as the network does: at once, on a later frame,
// never, or with a failure. Answers that come later are engine routines, so they arrive while
// frames are stepped, never in the middle of the call that asked.
//
//   FakeAnswers answers;
//   answers.AnswerLater(3);
//   auto task = answers.MakeTask<int>(7);  // finishes in the third frame from now

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cloud/CloudCachedObject.h"
#include "engine/Engine.h"
#include "engine/EngineRoutine.h"
#include "engine/Liveness.h"
#include "runtime/Task.h"

namespace oudiro::testsupport {

class FakeAnswers {
public:
    enum class Mode { Now, Later, Never, Failure };
    // The text a failed answer carries unless told.
    static constexpr const char* DefaultError = "The fake service failed";

    void AnswerNow() { mode = Mode::Now; }
    void AnswerLater(int frameCount = 2) {
        mode = Mode::Later;
        frames = frameCount < 1 ? 1 : frameCount;
    }
    void AnswerNever() { mode = Mode::Never; }
    // Failures come on a later frame too.
    void Fail(std::string errorText = DefaultError, int frameCount = 1) {
        mode = Mode::Failure;
        error = std::move(errorText);
        frames = frameCount < 1 ? 1 : frameCount;
    }
    Mode CurrentMode() const { return mode; }
    int Frames() const { return frames; }
    const std::string& Error() const { return error; }

    // Calls finish(success, error) as the mode says; the call is noted under `call`.
    void Answer(const std::string& call, std::function<void(bool, const std::string&)> finish);

    template <class T>
    std::shared_ptr<Task<T>> MakeTask(const std::string& call, T value) {
        auto task = Task<T>::Create();
        Answer(call, [task, value = std::move(value)](bool ok, const std::string& why) {
            if (ok)
                task->FinishWithSuccess(value);
            else
                task->FinishWithFail(why);
        });
        return task;
    }
    // A cached object's fetch that answers with what `value` gives at answer time.
    template <class T>
    typename CloudCachedObject<T>::FetchObjectDelegate Fetcher(const std::string& call,
                                                               std::function<std::shared_ptr<T>()> value) {
        return [this, call, value = std::move(value)](typename CloudCachedObject<T>::Completion done) {
            Answer(call, [done = std::move(done), value](bool ok, const std::string&) {
                done(ok, ok ? value() : nullptr);
            });
        };
    }

    // The calls made, in order, by name.
    const std::vector<std::string>& Calls() const { return calls; }
    std::size_t CallCount(const std::string& call) const;
    // Answers asked for and not given yet (the later ones still on their way, the never ones).
    std::size_t Unanswered() const { return unanswered; }

private:
    static EngineRoutine FinishAfter(int frameCount, std::function<void()> finish);

    Mode mode = Mode::Now;
    int frames = 2;
    std::string error = DefaultError;
    std::vector<std::string> calls;
    std::vector<std::function<void(bool, const std::string&)>> held;  // never answered
    std::size_t unanswered = 0;
    Liveness life;  // later answers end with the fake
};

}  // namespace oudiro::testsupport
