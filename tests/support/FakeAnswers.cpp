/*
 * Answer notes each call by name, then finishes it inside the call, holds it unfinished, or starts
 * an engine routine that finishes it some frames later.
 */
#include "support/FakeAnswers.h"

#include <algorithm>

namespace oudiro::testsupport {

void FakeAnswers::Answer(const std::string& call, std::function<void(bool, const std::string&)> finish) {
    calls.push_back(call);
    switch (mode) {
        case Mode::Now:
            finish(true, {});
            return;
        case Mode::Never:
            held.push_back(std::move(finish));
            ++unanswered;
            return;
        case Mode::Later:
        case Mode::Failure: {
            ++unanswered;
            const bool ok = mode == Mode::Later;
            // Outcome and error text are fixed when the call is made, so a later mode change
            // doesn't alter answers under way. The count drops before finish runs, so finish
            // already sees itself as answered.
            std::function<void()> step = [this, ok, why = ok ? std::string() : error,
                                          finish = std::move(finish)] {
                --unanswered;
                finish(ok, why);
            };
            Engine::Current().Routines().Start(life.Watch(), FinishAfter(frames, std::move(step)));
            return;
        }
    }
}

std::size_t FakeAnswers::CallCount(const std::string& call) const {
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

// Taken by value, as the coroutine must own both across its waits.
EngineRoutine FakeAnswers::FinishAfter(int frameCount, std::function<void()> finish) {
    for (int i = 0; i < frameCount; ++i) co_await WaitForNextFrame{};
    finish();
}

}  // namespace oudiro::testsupport
