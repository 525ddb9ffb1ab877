#include "engine/EngineRoutine.h"

#include "engine/Engine.h"

namespace oudiro {

bool EngineRoutine::await_suspend(Handle parent) {
    handle.resume();
    if (handle.done()) return false;
    parent.promise().child = handle;
    return true;
}

void EngineRoutine::await_resume() {
    if (!handle) return;
    std::exception_ptr error = handle.promise().error;
    Reset();
    if (error) std::rethrow_exception(error);
}

void WaitForNextFrame::await_suspend(EngineRoutine::Handle h) const {
    h.promise().resumeFrame = Engine::Current().FrameCount() + 1;
}

void WaitForSeconds::await_suspend(EngineRoutine::Handle h) const {
    auto& engine = Engine::Current();
    h.promise().resumeFrame = engine.FrameCount() + 1;
    h.promise().wakeTime = engine.GameTime() + seconds;
}

void WaitUntil::await_suspend(EngineRoutine::Handle h) {
    h.promise().resumeFrame = Engine::Current().FrameCount() + 1;
    h.promise().condition = std::move(condition);
    condition = nullptr;
}

}  // namespace oudiro
