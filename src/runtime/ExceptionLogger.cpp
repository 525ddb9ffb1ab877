/*
 * Turns log callbacks into entries of a text file, with all state in one function-local object.
 * TrackExceptions only stores settings and subscribes; the callback opens the file when first
 * needed, appends, counts bytes and rotates at the cap. CloseExceptionsLog leaves the subscription
 * in place, so a later entry opens a new file, while Stop ends the subscription too.
 */
#include "runtime/ExceptionLogger.h"

#include <algorithm>
#include <ctime>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "runtime/Log.h"

namespace oudiro {
namespace {

struct State {
    std::string version;
    std::filesystem::path folder;
    std::ofstream stream;
    std::filesystem::path file;
    std::uintmax_t written = 0;
    // 4 << 20 is 4,194,304 bytes.
    std::uintmax_t cap = 4u << 20;
    EventSubscription subscription;
    bool writing = false;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

ExceptionLogger::ErrorEvent& ExceptionLogger::OnError() {
    static ErrorEvent event;
    return event;
}

std::string ExceptionLogger::TimeText(std::time_t when) {
    std::tm t{};
    localtime_r(&when, &t);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                       t.tm_hour, t.tm_min, t.tm_sec);
}

void ExceptionLogger::TrackExceptions(std::string gameVersion, std::filesystem::path dataFolder) {
    State& s = S();
    s.version = std::move(gameVersion);
    s.folder = std::move(dataFolder);
    // A repeated call replaces the version and folder but keeps the one subscription, since a
    // second would write each entry twice. A file already open keeps its name; the new values
    // count from the next Open.
    if (!s.subscription) s.subscription = Log::AddOnLogCallback(&ExceptionLogger::OnExceptionTracked);
}

void ExceptionLogger::CloseExceptionsLog() {
    State& s = S();
    if (s.stream.is_open()) s.stream.close();
    s.file.clear();
    s.written = 0;
}

void ExceptionLogger::Stop() {
    CloseExceptionsLog();
    S().subscription.Remove();
}

std::uintmax_t ExceptionLogger::SizeCap() {
    return S().cap;
}

void ExceptionLogger::SetSizeCap(std::uintmax_t bytes) {
    S().cap = std::max<std::uintmax_t>(bytes, 1);
}

std::filesystem::path ExceptionLogger::CurrentFile() {
    return S().file;
}

void ExceptionLogger::Open() {
    State& s = S();
    std::string when = TimeText(std::time(nullptr));
    std::replace(when.begin(), when.end(), ':', '-');
    std::replace(when.begin(), when.end(), '/', '-');
    // Without a folder of its own, the data folder of the engine running when the file opens.
    std::filesystem::path data = s.folder;
    if (data.empty()) {
        Engine* engine = Engine::TryCurrent();
        data = engine ? std::filesystem::path(engine->PersistentDataPath()) : Engine::DefaultDataFolder();
    }
    const std::filesystem::path folder = data / "ServerExceptions";
    // With the error code a failed creation does not throw: the stream then stays closed, and the
    // next entry tries Open again.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    s.file = folder / fmt::format("ServerExceptions-v{} ({}).log", s.version, when);
    s.stream.open(s.file, std::ios::out | std::ios::trunc);
    s.written = 0;
}

void ExceptionLogger::OnExceptionTracked(const std::string& text, const std::string& stackTrace,
                                         LogType type) {
    if (type == LogType::Log) return;
    State& s = S();
    // Writing may itself log (a full disk): such entries are not written again.
    if (s.writing) return;
    // Set before the handlers run, so a handler that logs a warning itself does not come back in
    // here.
    s.writing = true;
    OnError().Invoke(text, stackTrace, type);
    if (!s.stream.is_open()) Open();
    if (s.stream.is_open()) {
        const std::string entry = fmt::format("[{}] {} {}\n{}\n\n", TimeText(std::time(nullptr)),
                                              LogTypeName(type), text, stackTrace);
        s.stream << entry << std::flush;
        s.written += entry.size();
        // Tested after the write, so an entry is never split between two files. With a cap of 100,
        // 90 bytes written and an entry of 30, the count reaches 120 and the file is rotated.
        if (s.written >= s.cap) {
            s.stream.close();
            std::error_code ec;
            std::filesystem::path old = s.file;
            old += ".1";
            std::filesystem::rename(s.file, old, ec);
            s.stream.open(s.file, std::ios::out | std::ios::trunc);
            s.written = 0;
        }
    }
    s.writing = false;
}

}  // namespace oudiro
