#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace oudiro::clienttest {

// The repository's stand-in fixtures copied to a folder of their own, with three mission sets
// offered: the daily set (first changed by `daily` when given), a quick copy of it, then the paid
// set. The caller removes the folder.
inline std::filesystem::path FixturesWithThreeSets(const std::filesystem::path& source,
                                                   const std::function<void(nlohmann::json&)>& daily = {}) {
    std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-missions-XXXXXX").string();
    const std::filesystem::path folder = mkdtemp(pattern.data());
    std::filesystem::copy(source, folder, std::filesystem::copy_options::recursive);
    nlohmann::json sets = nlohmann::json::parse(std::ifstream(folder / "mission_sets.json"));
    if (daily) daily(sets[0]);
    nlohmann::json premium = sets[1];
    nlohmann::json quick = sets[0];
    quick["type"] = "quick";
    quick["name"] = "Quick set";
    quick["duration"] = 90;
    quick["id"] = 2;
    premium["id"] = 3;
    std::ofstream(folder / "mission_sets.json") << nlohmann::json::array({sets[0], quick, premium}).dump(1);
    return folder;
}

}  // namespace oudiro::clienttest
