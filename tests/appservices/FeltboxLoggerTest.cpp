/*
 * Drives the file logger through the engine's log and compares the files it writes byte for byte.
 * Each test gets its own data folder and a device clock it can set, so file names and time stamps
 * are predictable. Messages sent through EngineLog reach the logger between StartLogging and
 * StopLogging, and the file appears with the first message that is written. The logger is used
 * through static calls, so TearDown has to stop it before the next test.
 */
#include "appservices/FeltboxLogger.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "appservices/NetworkTime.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/VirtualClock.h"

namespace oudiro {
namespace {

// 14 May 2024 18:03:09 on the device's clock.
constexpr DateTime OpenedAt{638513065890000000, DateTimeKind::Local};

// Opens the file a second time while the logger may still hold it, so it sees just what has been
// flushed. A missing file reads as empty.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class FeltboxLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() /
            ("oudiro-logger-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left under the same test name.
        std::filesystem::remove_all(folder);
        EngineOptions options;
        options.clock = std::make_unique<VirtualClock>();
        options.dataFolder = folder;
        engine = std::make_unique<Engine>(std::move(options));
        // Reads the member on each call, so assigning to now moves the clock for later entries.
        NetworkTime::SetDeviceClock([this] { return now; });
    }
    void TearDown() override {
        // Logging stops before the folder is removed, so no open file is left in it. The clock is
        // reset because its lambda points to this fixture object.
        FeltboxLogger::StopLogging(true);
        NetworkTime::SetDeviceClock({});
        engine.reset();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path LogFolder() const { return folder / "ServerLogs"; }

    std::filesystem::path folder;
    std::unique_ptr<Engine> engine;
    DateTime now = OpenedAt;
};

TEST_F(FeltboxLoggerTest, FileNamesWithAndWithoutRunId) {
    EXPECT_EQ(FeltboxLogger::LogFileName("Oudiro", "1.3", 7, OpenedAt),
              "Oudiro-v1.3-RunID7 (05-14-2024 18-03-09).log");
    EXPECT_EQ(FeltboxLogger::LogFileName("Oudiro", "1.3", -1, OpenedAt),
              "Oudiro-v1.3 (05-14-2024 18-03-09).log");
    EXPECT_EQ(FeltboxLogger::FormatGeneralDate({0, DateTimeKind::Local}), "01/01/0001 00:00:00");
    // One tick, 100 nanoseconds, before 1970 must round down to the previous second, even though
    // it lies before the epoch.
    EXPECT_EQ(FeltboxLogger::FormatGeneralDate({DateTime::UnixEpochTicks - 1, DateTimeKind::Local}),
              "12/31/1969 23:59:59");
}

TEST_F(FeltboxLoggerTest, WritesThreeLinesPerEntryFromTheFirstEntryOn) {
    FeltboxLogger::StartLogging("Oudiro", "1.3", 7);
    // A second writer would show up below as each entry written twice.
    FeltboxLogger::StartLogging("Oudiro", "1.3", 7);  // still one writer
    EXPECT_EQ(FeltboxLogger::CurrentLogFilePath(), "");
    EXPECT_FALSE(std::filesystem::exists(LogFolder()));

    EngineLog::Write(LogType::Warning, "Seat 2 timed out", "at Match.Tick");
    // Moves the entry's time stamp to 18:03:14, while the file keeps the name it got at 18:03:09.
    now = AddTime(now, std::chrono::seconds(5));
    EngineLog::Log("Match 42 started");

    std::filesystem::path expected = LogFolder() / "Oudiro-v1.3-RunID7 (05-14-2024 18-03-09).log";
    EXPECT_EQ(FeltboxLogger::CurrentLogFilePath(), expected.string());
    // Every line is flushed at once: the file is complete while it is still open.
    EXPECT_EQ(ReadFile(expected),
              "[05/14/2024 18:03:09] Warning Seat 2 timed out\nat Match.Tick\n\n"
              "[05/14/2024 18:03:14] Log Match 42 started\n\n\n");
}

TEST_F(FeltboxLoggerTest, ErrorsOnlyStopAndReopen) {
    FeltboxLogger::StartLogging("Oudiro", "2.0", -1, FeltboxLogger::LogMessageType::ErrorsOnly);
    EngineLog::Log("plain");
    EXPECT_EQ(FeltboxLogger::CurrentLogFilePath(), "");  // nothing written, nothing opened
    EngineLog::Error("broken");
    EngineLog::Assert("checked");
    EngineLog::Write(LogType::Exception, "thrown");
    std::filesystem::path first = LogFolder() / "Oudiro-v2.0 (05-14-2024 18-03-09).log";
    EXPECT_EQ(ReadFile(first),
              "[05/14/2024 18:03:09] Error broken\n\n\n[05/14/2024 18:03:09] Assert checked\n\n\n"
              "[05/14/2024 18:03:09] Exception thrown\n\n\n");

    // Passing false keeps the file for the next start, which appends to it; true, further down,
    // makes the next start choose a new name.
    FeltboxLogger::StopLogging(false);
    EngineLog::Error("unheard");
    FeltboxLogger::StartLogging("Oudiro", "2.0");
    EngineLog::Log("same file");
    EXPECT_EQ(FeltboxLogger::CurrentLogFilePath(), first.string());
    EXPECT_NE(ReadFile(first).find("Log same file"), std::string::npos);
    EXPECT_EQ(ReadFile(first).find("unheard"), std::string::npos);

    FeltboxLogger::StopLogging(true);
    // A name holds the time to the second, so the clock must move to get a different file.
    now = AddTime(now, std::chrono::minutes(1));
    FeltboxLogger::StartLogging("Oudiro", "2.0");
    EngineLog::Log("new file");
    std::filesystem::path second = LogFolder() / "Oudiro-v2.0 (05-14-2024 18-04-09).log";
    EXPECT_EQ(ReadFile(second), "[05/14/2024 18:04:09] Log new file\n\n\n");

    // An existing file of the same name is overwritten.
    FeltboxLogger::StopLogging(true);
    // The clock hasn't moved since the last start, so the name repeats and the earlier entry must
    // be gone.
    FeltboxLogger::StartLogging("Oudiro", "2.0");
    EngineLog::Log("again");
    EXPECT_EQ(ReadFile(second), "[05/14/2024 18:04:09] Log again\n\n\n");
}

}  // namespace
}  // namespace oudiro
