/*
 * Loads and saves the remote settings as one JSON object. A load either replaces the whole set of
 * values or leaves it untouched; it never merges.
 */
#include "appservices/FileRemoteConfigService.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "runtime/Log.h"

namespace oudiro {

void FileRemoteConfigService::WriteValues(const nlohmann::json& newValues) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << newValues.dump(2);
    if (!file) throw std::runtime_error("Could not write the remote settings file " + path.string());
}

ConfigRequestStatus FileRemoteConfigService::LoadValues() {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        values = nlohmann::json::object();
        return ConfigRequestStatus::Success;
    }
    std::ifstream file(path, std::ios::binary);
    // With exceptions turned off, bad syntax or an empty file gives a discarded value. Valid JSON
    // that is not an object, such as [1], parses and is caught by the second test.
    nlohmann::json parsed = nlohmann::json::parse(file, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Warning("Remote settings file {0} is not a JSON object; the values stay as they were",
                     path.string());
        return ConfigRequestStatus::Failed;
    }
    values = std::move(parsed);
    return ConfigRequestStatus::Success;
}

}  // namespace oudiro
