#pragma once

#include <string>
#include <string_view>

#include "engine/EngineLog.h"
#include "engine/Event.h"
#include "engine/LogType.h"
#include "runtime/StringFormattingExtensions.h"

namespace oudiro {

// The log hub: every message of the engine's log stream reaches its subscribers (the server's
// text log, the diagnostics log, the exception tracker) as (condition, stackTrace, kind).
//
//   auto sub = Log::AddOnLogCallback([](const std::string& text, const std::string&, LogType kind) { ... });
//   Log::Warning("Seat {0} timed out", seat);
class Log {
public:
    using LogEvent = Event<const std::string&, const std::string&, LogType>;
    using Callback = LogEvent::Handler;

    // The first subscription ever also subscribes the hub to the engine's log stream, for good.
    static EventSubscription AddOnLogCallback(Callback handler);
    static void RemoveOnLogCallback(const EventSubscription& subscription);
    // The subscriber list itself, without the registration step; it starts with one do-nothing entry.
    static LogEvent& OnLogCallbacks();
    static bool isRegistered();

    static void OnEngineLog(const std::string& condition, const std::string& stackTrace, LogType type);

    // Formats the message with the arguments and writes it to the engine's log. A message that is
    // not a valid format text is written as it is rather than failing the caller.
    template <class... Args>
    static void Warning(std::string_view message, const Args&... args) {
        EngineLog::Warning(SafeFormat(message, args...));
    }
    template <class... Args>
    static void Error(std::string_view message, const Args&... args) {
        EngineLog::Error(SafeFormat(message, args...));
    }

private:
    template <class... Args>
    static std::string SafeFormat(std::string_view message, const Args&... args) {
        try {
            return StringFormattingExtensions::Format(message, args...);
        } catch (const fmt::format_error&) {
            return std::string(message);
        }
    }
};

}  // namespace oudiro
