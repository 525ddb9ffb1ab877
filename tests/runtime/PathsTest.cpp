/*
 * Checks the paths built for match logs and data files, and that asking for a match log path also
 * creates the folders it needs. Each session supplies the data folder that the paths start from.
 */
#include "runtime/FeltboxPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/HeadlessSession.h"
#include "runtime/Paths.h"

namespace oudiro {
namespace {

namespace fs = std::filesystem;

TEST(PathsTest, ShortDateHasNoLeadingZeros) {
    using namespace std::chrono;
    // A minute before midnight must still give the 5th, so the time of day may not push the date
    // on.
    const auto march5 = sys_days{year{2024} / 3 / 5} + hours{23} + minutes{59};
    EXPECT_EQ(FeltboxPaths::MakeShortDate(march5), "5-3-2024");
    EXPECT_EQ(FeltboxPaths::MakeShortDate(sys_days{year{1999} / 12 / 31}), "31-12-1999");
}

TEST(PathsTest, MatchLogPathMakesItsFolders) {
    HeadlessSession session;
    const fs::path data = session.dataFolder;
    const std::string date = FeltboxPaths::MakeShortDate();
    const std::string path = FeltboxPaths::GetMatchLogPath("Logs", 42, true);
    EXPECT_EQ(path, (data / "Logs" / date / "match_42.matchlog").string());
    EXPECT_TRUE(fs::is_directory(data / "Logs" / date));

    // Passing false leaves the date folder out, and a negative number keeps its sign in the name.
    EXPECT_EQ(FeltboxPaths::GetMatchLogPath("Other", -7, false),
              (data / "Other" / "match_-7.matchlog").string());
    EXPECT_TRUE(fs::is_directory(data / "Other"));
    EXPECT_EQ(Paths::GetFilePath("Preferences.data"), (data / "Preferences.data").string());
}

TEST(PathsTest, FolderThatCannotBeMadeThrows) {
    HeadlessSession session;
    // The temporary stream closes at the end of the statement, leaving a plain file under which no
    // folder can be made.
    std::ofstream(session.dataFolder / "Blocked") << "a file, not a folder";
    EXPECT_THROW(FeltboxPaths::GetMatchLogPath("Blocked", 1, true), fs::filesystem_error);
}

}  // namespace
}  // namespace oudiro
