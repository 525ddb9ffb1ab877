#pragma once

// Backend fixtures for tests whose players and bots must meet in one match.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace oudiro::testsupport {

// A copy of the data folder's backend fixtures in `folder` whose matchmaker makes a match only
// once four players wait, however long that takes: a test's players and bots meet in one match
// however slowly the machine brings them to it.
inline std::string PatientMatchmakerFixtures(const std::string& data, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::filesystem::copy(
        data + "/backend", folder,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    nlohmann::json constants;
    std::ifstream(folder / "server_constants.json") >> constants;
    nlohmann::json& m = constants["MATCHMAKER_SETTINGS"];
    m["minimumMatchmakerPlayers"] = 4;
    m["maxPlayerWaitTime"] = 3600;
    m["matchmakerTimeout"] = 3600;
    std::ofstream(folder / "server_constants.json") << constants.dump(2);
    return folder.string();
}

}  // namespace oudiro::testsupport
