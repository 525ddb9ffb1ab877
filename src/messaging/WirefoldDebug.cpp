/*
 * Formats the messaging layer's log lines and hands them to EngineLog, counting and optionally
 * muting problem lines on the way. Text lines end in LogRaw, while exceptions go to the engine
 * directly, so both places call CountProblemLine. Living meters are chained through outer, and
 * only the innermost one counts. The current meter is one static pointer for the process, not one
 * per thread.
 */
#include "messaging/WirefoldDebug.h"

#include "engine/EngineLog.h"

namespace oudiro {

WirefoldDebug::ProblemLineMeter::ProblemLineMeter(bool mute) : outer(meter), mute(mute) {
    meter = this;
}

WirefoldDebug::ProblemLineMeter::~ProblemLineMeter() {
    // Meters must end in the reverse order of their creation, as scoped locals do. The inner count
    // is not added to the outer meter.
    meter = outer;
}

bool WirefoldDebug::CountProblemLine() {
    // With no meter alive, nothing is counted and the line is written.
    if (!meter) return false;
    ++meter->lines;
    return meter->mute;
}

void WirefoldDebug::LogRaw(const std::string& str, LogType logType) {
    // The level is tested first because CountProblemLine changes the count; Info lines are neither
    // counted nor muted.
    if (logType != LogType::Info && CountProblemLine()) return;
    switch (logType) {
        case LogType::Warning:
            EngineLog::Warning(str);
            break;
        case LogType::Error:
            EngineLog::Error(str);
            break;
        default:
            EngineLog::Log(str);
            break;
    }
}

void WirefoldDebug::Log(std::string_view category, std::string_view str, LogType logType) {
    std::string line;
    line.reserve(category.size() + str.size() + 3);
    line.append("[").append(category).append("] ").append(str);
    LogRaw(line, logType);
}

void WirefoldDebug::Log(std::string_view str) {
    Log(DefaultCategory, str, LogType::Info);
}
void WirefoldDebug::LogWarning(std::string_view str) {
    Log(DefaultCategory, str, LogType::Warning);
}
void WirefoldDebug::LogWarning(std::string_view category, std::string_view str) {
    Log(category, str, LogType::Warning);
}
void WirefoldDebug::LogError(std::string_view str) {
    Log(DefaultCategory, str, LogType::Error);
}
void WirefoldDebug::LogError(std::string_view category, std::string_view str) {
    Log(category, str, LogType::Error);
}

void WirefoldDebug::LogException(const std::exception& exception) {
    if (CountProblemLine()) return;
    EngineLog::Exception(exception);
}

void WirefoldDebug::LogException(std::exception_ptr exception) {
    // A null pointer returns before the meter is touched, so it does not count as a problem.
    if (!exception || CountProblemLine()) return;
    try {
        // Rethrowing is how the stored exception is reached; one not derived from std::exception
        // is logged with a fixed text.
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        EngineLog::Exception(e);
    } catch (...) {
        EngineLog::Write(oudiro::LogType::Exception, "unknown exception");
    }
}

void WirefoldDebug::LogUnconnectedMessage(std::string_view remoteEndPoint, std::string_view messageType) {
    std::string text = "Ignoring unconnected message (";
    text.append(messageType).append(") from ").append(remoteEndPoint);
    Log(text);
}

void WirefoldDebug::LogNetworkError(std::string_view endPoint, std::string_view socketError) {
    std::string text = "Network error (";
    text.append(socketError).append(") encountered for ").append(endPoint);
    // Logged as Info, so a muting meter does not hide it.
    Log(text);
}

}  // namespace oudiro
