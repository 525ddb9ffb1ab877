#pragma once

#include <exception>
#include <string>

#include "engine/Event.h"
#include "engine/LogType.h"

namespace oudiro {

// The engine's log stream. Every message goes to the OnMessage subscribers as
// (message, stack text, kind); with no subscriber it is printed to standard error.
// A subscriber that throws is reported on standard error and does not fail the caller.
// Process-wide, so subscriptions outlive any one engine. Main thread only.
class EngineLog {
public:
    using MessageEvent = Event<const std::string&, const std::string&, LogType>;

    static MessageEvent& OnMessage();

    static void Write(LogType type, const std::string& message, const std::string& stackTrace = {});
    static void Log(const std::string& message) { Write(LogType::Log, message); }
    static void Warning(const std::string& message) { Write(LogType::Warning, message); }
    static void Error(const std::string& message) { Write(LogType::Error, message); }
    static void Assert(const std::string& message) { Write(LogType::Assert, message); }
    static void Exception(const std::exception& e);
    // Logs the exception in flight; call only inside a catch block.
    static void CurrentException();
};

}  // namespace oudiro
