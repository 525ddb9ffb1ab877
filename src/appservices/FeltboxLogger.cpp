/*
 * Writes entries of the log hub to a text file. StartLogging puts the names and the filter into
 * one process-wide state and subscribes OnLog. The first entry that passes the filter opens the
 * file, named from that state and the clock at that moment. StopLogging ends the subscription and
 * closes the file only on request.
 */
#include "appservices/FeltboxLogger.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include <fmt/format.h>

#include "appservices/NetworkTime.h"
#include "engine/Event.h"
#include "runtime/Log.h"
#include "runtime/Paths.h"

namespace oudiro {
namespace {

struct State {
    std::string version;
    int32_t runID = -1;
    std::string currentApp;
    FeltboxLogger::LogMessageType logType = FeltboxLogger::LogMessageType::All;
    EventSubscription subscription;
    std::unique_ptr<std::ofstream> file;
    std::string filePath;
};

State& GetState() {
    static State state;
    return state;
}

void WriteLine(std::ofstream& file, const std::string& line) {
    file << line << '\n';
    file.flush();
}

void OpenLogFile(State& state) {
    std::filesystem::path folder = Paths::GetFilePath(FeltboxLogger::FolderName);
    std::filesystem::create_directories(folder);
    std::filesystem::path path = folder / FeltboxLogger::LogFileName(state.currentApp, state.version,
                                                                     state.runID, NetworkTime::LocalTime());
    auto file = std::make_unique<std::ofstream>();
    // A file that cannot be written fails the log call that reached it.
    file->exceptions(std::ios::failbit | std::ios::badbit);
    file->open(path, std::ios::out | std::ios::trunc);
    // The stream joins the state only once it is open; when open throws, state.file stays null and
    // the next entry tries again.
    state.file = std::move(file);
    state.filePath = path.string();
}

void OnLog(const std::string& message, const std::string& stackTrace, LogType type) {
    State& state = GetState();
    // ErrorsOnly drops just the plain Log type. The test stands before the opening, so dropped
    // entries never create a file.
    if (state.logType == FeltboxLogger::LogMessageType::ErrorsOnly && type == LogType::Log) return;
    if (!state.file) OpenLogFile(state);
    std::ofstream& file = *state.file;
    WriteLine(file, fmt::format("[{0}] {1} {2}", FeltboxLogger::FormatGeneralDate(NetworkTime::LocalTime()),
                                LogTypeName(type), message));
    WriteLine(file, stackTrace);
    WriteLine(file, "");
}

}  // namespace

void FeltboxLogger::StartLogging(const std::string& appName, const std::string& gameVersion,
                                 int32_t instanceID, LogMessageType type) {
    State& state = GetState();
    state.currentApp = appName;
    state.version = gameVersion;
    state.runID = instanceID;
    state.logType = type;
    // Removing the earlier subscription first keeps a repeated start from writing each entry
    // twice. A file that is already open stays in use, so changed names show only in the next one
    // opened.
    Log::RemoveOnLogCallback(state.subscription);
    state.subscription = Log::AddOnLogCallback(OnLog);
}

void FeltboxLogger::StopLogging(bool closeLogFile) {
    State& state = GetState();
    Log::RemoveOnLogCallback(state.subscription);
    state.subscription = {};
    if (closeLogFile) {
        state.file.reset();
        state.filePath.clear();
    }
}

std::string FeltboxLogger::LogFileName(const std::string& appName, const std::string& gameVersion,
                                       int32_t runID, DateTime openedAt) {
    std::string stamp = FormatGeneralDate(openedAt);
    for (char& c : stamp) {
        // A "/" would split the name into folders, and Windows does not allow ":" in file names.
        // "05/14/2024 18:03:09" becomes "05-14-2024 18-03-09".
        if (c == ':' || c == '/') c = '-';
    }
    if (runID == -1) return fmt::format("{0}-v{1} ({2}).log", appName, gameVersion, stamp);
    return fmt::format("{0}-v{1}-RunID{2} ({3}).log", appName, gameVersion, runID, stamp);
}

std::string FeltboxLogger::CurrentLogFilePath() {
    return GetState().filePath;
}

std::string FeltboxLogger::FormatGeneralDate(DateTime time) {
    using namespace std::chrono;
    constexpr int64_t TicksPerDay = DateTime::TicksPerSecond * 86400;
    int64_t sinceEpoch = time.ticks - DateTime::UnixEpochTicks;
    // Division truncates toward zero, so a time before 1970 that is not at midnight needs one day
    // less. One second before the epoch gives day -1 and second 86399, which is 23:59:59 on
    // 12/31/1969.
    int64_t dayNumber = sinceEpoch / TicksPerDay - (sinceEpoch % TicksPerDay < 0 ? 1 : 0);
    int64_t secondOfDay = (sinceEpoch - dayNumber * TicksPerDay) / DateTime::TicksPerSecond;
    year_month_day date{sys_days{days{dayNumber}}};
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()), static_cast<int>(date.year()), secondOfDay / 3600,
                       secondOfDay / 60 % 60, secondOfDay % 60);
}

}  // namespace oudiro
