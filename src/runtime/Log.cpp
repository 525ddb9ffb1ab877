#include "runtime/Log.h"

namespace oudiro {

namespace {
bool registered = false;
}

Log::LogEvent& Log::OnLogCallbacks() {
    static LogEvent* event = [] {
        auto* e = new LogEvent();  // lives for the process: log calls may come from static destructors
        e->Add([](const std::string&, const std::string&, LogType) {});
        return e;
    }();
    return *event;
}

bool Log::isRegistered() {
    return registered;
}

EventSubscription Log::AddOnLogCallback(Callback handler) {
    if (!registered) {
        registered = true;
        EngineLog::OnMessage().Add(&Log::OnEngineLog);  // for the life of the process
    }
    return OnLogCallbacks().Add(std::move(handler));
}

void Log::RemoveOnLogCallback(const EventSubscription& subscription) {
    OnLogCallbacks().Remove(subscription);
}

void Log::OnEngineLog(const std::string& condition, const std::string& stackTrace, LogType type) {
    OnLogCallbacks().Invoke(condition, stackTrace, type);
}

}  // namespace oudiro
