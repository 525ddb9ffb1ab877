#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Event.h"
#include "engine/LogType.h"

namespace oudiro {

// Writes every warning, error, assert and exception of the process to a text file in the data
// folder, "ServerExceptions/ServerExceptions-v{version} ({time}).log", opened at the first such
// entry; plain log lines are ignored. Each entry is three lines (the entry, its stack trace, an
// empty line), flushed at once. Times are one fixed form, "2026-12-29 16:05:09" (":" becomes
// "-" in the file name). A file past the size cap is renamed with ".1" (replacing an older one)
// and a new one begun, so the log never holds more than twice the cap.
//
//   ExceptionLogger::TrackExceptions("1.4.2");   // the game server, at start-up
class ExceptionLogger {
public:
    using ErrorEvent = Event<const std::string&, const std::string&, LogType>;

    // Subscribes to the log hub; the folder defaults to the running engine's data folder.
    static void TrackExceptions(std::string gameVersion, std::filesystem::path dataFolder = {});
    static void CloseExceptionsLog();
    // Raised for every tracked entry with its text, stack trace and level.
    static ErrorEvent& OnError();
    static std::uintmax_t SizeCap();
    static void SetSizeCap(std::uintmax_t bytes);
    // The file being written, or empty.
    static std::filesystem::path CurrentFile();
    // Stops tracking and closes the file (for tests and shutdown).
    static void Stop();
    // The fixed time form of the log lines.
    static std::string TimeText(std::time_t when);

private:
    static void OnExceptionTracked(const std::string& text, const std::string& stackTrace, LogType type);
    static void Open();
};

}  // namespace oudiro
