#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace oudiro {

// Where binary match logs go: a root folder in the data folder, optionally by date.
class FeltboxPaths {
public:
    // The file "match_{seed}.matchlog".
    static std::string GetMatchLogPath(const std::string& rootName, std::int32_t gameSeed, bool groupByDate);
    // Creates the folders when missing; a folder that cannot be made throws
    // std::filesystem::filesystem_error.
    static std::string GetMatchLogPath(const std::string& rootName, const std::string& fileName,
                                       bool groupByDate);
    // Today in universal time as day-month-year without leading zeros ("5-3-2024").
    static std::string MakeShortDate();
    static std::string MakeShortDate(std::chrono::system_clock::time_point when);
    static void VerifyDirectoryExists(const std::string& path);
};

}  // namespace oudiro
