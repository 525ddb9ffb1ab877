/*
 * Checks the exception log on disk: which messages reach it, how an entry is laid out, and how
 * files are named, rotated and closed. The fixture points the logger at a fresh temporary folder,
 * and messages sent through EngineLog then end up in files below it. The logger is static, so
 * teardown has to stop it and restore its size cap before the next test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/EngineLog.h"
#include "runtime/ExceptionLogger.h"

namespace oudiro {
namespace {

struct ExceptionLog : ::testing::Test {
    std::filesystem::path folder;
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-exlog-XXXXXX").string();
        // mkdtemp replaces the X characters inside the buffer it is given, so it needs a writable
        // string and not a literal.
        folder = mkdtemp(pattern.data());
        ExceptionLogger::TrackExceptions("1.4.2", folder);
    }
    void TearDown() override {
        // The logger is stopped before its folder is deleted. The cap goes back to 4 MiB (4 *
        // 1048576 bytes) because the rotation test lowers it to 200.
        ExceptionLogger::Stop();
        ExceptionLogger::SetSizeCap(4u << 20);
        std::filesystem::remove_all(folder);
    }
    std::vector<std::filesystem::path> Files() const {
        std::vector<std::filesystem::path> files;
        // A directory_iterator throws on a missing folder, and having no folder is a valid result
        // here: nothing has been logged yet.
        if (std::filesystem::exists(folder / "ServerExceptions"))
            for (const auto& e : std::filesystem::directory_iterator(folder / "ServerExceptions"))
                files.push_back(e.path());
        // Directory order is unspecified. Sorted, a file comes before its rotated copy, whose name
        // is the same with ".1" added.
        std::sort(files.begin(), files.end());
        return files;
    }
    static std::vector<std::string> Lines(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

TEST_F(ExceptionLog, APlainLineWritesNothingAndWarningsShareOneFileInThreeLinesEach) {
    std::vector<std::string> raised;
    auto sub = ExceptionLogger::OnError().Add(
        [&](const std::string& text, const std::string&, LogType) { raised.push_back(text); });
    EngineLog::Log("just a line");
    EXPECT_TRUE(Files().empty());
    EngineLog::Warning("Seat 2 timed out");
    EngineLog::Write(LogType::Exception, "boom", "at Deal()");
    sub.Remove();
    // Three messages were sent but two raised: the plain log line does not reach OnError.
    EXPECT_EQ(raised, (std::vector<std::string>{"Seat 2 timed out", "boom"}));

    const auto files = Files();
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files[0].filename().string();
    EXPECT_TRUE(std::regex_match(
        name, std::regex(R"(ServerExceptions-v1\.4\.2 \(\d{4}-\d\d-\d\d \d\d-\d\d-\d\d\)\.log)")))
        << name;
    const auto lines = Lines(files[0]);
    ASSERT_EQ(lines.size(), 6u);
    const std::regex entry(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] (\w+) (.*))");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[0], m, entry)) << lines[0];
    EXPECT_EQ(m[1], "Warning");
    EXPECT_EQ(m[2], "Seat 2 timed out");
    // An entry takes three lines: the message, the stack text and a blank one. The warning came
    // without a stack, so its second line is empty too.
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "");
    ASSERT_TRUE(std::regex_match(lines[3], m, entry)) << lines[3];
    EXPECT_EQ(m[1], "Exception");
    EXPECT_EQ(lines[4], "at Deal()");
    EXPECT_EQ(lines[5], "");
}

TEST_F(ExceptionLog, AFullFileIsRotatedAndACloseStartsANewFile) {
    ExceptionLogger::SetSizeCap(200);
    // Each message is at least 54 characters long, so twenty of them pass the cap of 200 several
    // times over, yet a single rotated copy is left.
    for (int i = 0; i < 20; ++i) EngineLog::Error("error number " + std::to_string(i) + std::string(40, 'x'));
    const auto files = Files();
    ASSERT_EQ(files.size(), 2u) << "the file and one rotated copy";
    EXPECT_EQ(files[1].extension(), ".1");
    // The extra 120 bytes leave room for an entry that carries a file past the cap.
    for (const auto& f : files) EXPECT_LE(std::filesystem::file_size(f), 200u + 120u);
    const auto current = ExceptionLogger::CurrentFile();
    EXPECT_FALSE(current.empty());

    ExceptionLogger::CloseExceptionsLog();
    EXPECT_TRUE(ExceptionLogger::CurrentFile().empty());
    EngineLog::Assert("after the close");
    EXPECT_FALSE(ExceptionLogger::CurrentFile().empty()) << "the next entry opens a file again";
}

}  // namespace
}  // namespace oudiro
