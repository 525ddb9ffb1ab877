#pragma once

#include <cstdint>
#include <string>

#include "encoding/DateTime.h"

namespace oudiro {

// The text log of a server process: every entry of the log hub goes to a file in the folder
// "ServerLogs" of the data folder, opened at the first written entry and flushed at every line.
// Times come from the device clock of NetworkTime, so a test can fix them.
//
//   FeltboxLogger::StartLogging("Oudiro", "1.3", runId);
class FeltboxLogger {
public:
    enum class LogMessageType : int32_t { All = 0, ErrorsOnly = 1 };

    static constexpr const char* FolderName = "ServerLogs";

    // Subscribes the writer to the log hub once, however often it is called.
    static void StartLogging(const std::string& appName, const std::string& gameVersion,
                             int32_t instanceID = -1, LogMessageType type = LogMessageType::All);
    // With closeLogFile, a later entry opens a new file.
    static void StopLogging(bool closeLogFile);

    // "{app}-v{version} ({stamp}).log", or "{app}-v{version}-RunID{runID} ({stamp}).log" for a run id
    // other than -1; the stamp is the date and time with every ":" and "/" made "-".
    static std::string LogFileName(const std::string& appName, const std::string& gameVersion, int32_t runID,
                                   DateTime openedAt);
    // The open file, or the empty text while none is open.
    static std::string CurrentLogFilePath();

    // The invariant general form of a date and time: "05/14/2024 18:03:09".
    static std::string FormatGeneralDate(DateTime time);
};

}  // namespace oudiro
