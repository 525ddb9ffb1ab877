#include "client/StartupHelpers.h"

#include <exception>

#include "engine/EngineLog.h"

namespace oudiro {

ThreadedAction::ThreadedAction(std::function<void()> action)
    : worker([this, action = std::move(action)] {
          try {
              action();
          } catch (const std::exception& e) {
              // An exception may not leave the thread (it would end the program): kept for the
              // main thread's log, and the action counts as finished so no routine waits for ever.
              failure = e.what();
          } catch (...) {
              failure = "unknown exception";
          }
          done.store(true, std::memory_order_release);
      }) {}

bool ThreadedAction::Finished() {
    if (!isDone()) return false;
    if (!failure.empty()) {
        EngineLog::Warning("A threaded action failed: " + failure);
        failure.clear();
    }
    return true;
}

ThreadedAction::~ThreadedAction() {
    if (worker.joinable()) worker.join();
}

}  // namespace oudiro
