/*
 * Builds match log paths under the current engine's data folder, creating the folders on the way
 * but not the file itself. The seed overload only forms the name and hands over to the file-name
 * one.
 */
#include "runtime/FeltboxPaths.h"

#include <filesystem>

#include "engine/Engine.h"
#include "runtime/StringFormattingExtensions.h"

namespace oudiro {

std::string FeltboxPaths::GetMatchLogPath(const std::string& rootName, std::int32_t gameSeed,
                                          bool groupByDate) {
    return GetMatchLogPath(rootName, StringFormattingExtensions::Format("match_{0}.matchlog", gameSeed),
                           groupByDate);
}

std::string FeltboxPaths::GetMatchLogPath(const std::string& rootName, const std::string& fileName,
                                          bool groupByDate) {
    std::filesystem::path folder = std::filesystem::path(Engine::Current().PersistentDataPath()) / rootName;
    VerifyDirectoryExists(folder.string());
    // With the date, seed 42 on 5 March 2024 gives "5-3-2024/match_42.matchlog" below the root
    // folder.
    if (groupByDate) {
        folder /= MakeShortDate();
        VerifyDirectoryExists(folder.string());
    }
    return (folder / fileName).string();
}

std::string FeltboxPaths::MakeShortDate() {
    return MakeShortDate(std::chrono::system_clock::now());
}

std::string FeltboxPaths::MakeShortDate(std::chrono::system_clock::time_point when) {
    // Rounding down keeps times before 1970 on their own day: an hour before the epoch is
    // 31-12-1969, where truncation toward zero would give 1-1-1970.
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(when)};
    return StringFormattingExtensions::Format("{0}-{1}-{2}", static_cast<unsigned>(date.day()),
                                              static_cast<unsigned>(date.month()),
                                              static_cast<int>(date.year()));
}

void FeltboxPaths::VerifyDirectoryExists(const std::string& path) {
    if (!std::filesystem::exists(path)) std::filesystem::create_directories(path);
}

}  // namespace oudiro
