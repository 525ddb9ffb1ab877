#pragma once

#include <filesystem>

#include "appservices/BuiltInRemoteConfigService.h"

namespace oudiro {

// Remote settings served from a JSON object in a file, {"enableMaintenanceMode": true, …}, read
// afresh at every fetch, so an operator or a test changes a value by writing the file and fetching.
// A missing file delivers no values (the defaults apply); an unreadable one fails the fetch and the
// values of the last good fetch stay.
class FileRemoteConfigService : public BuiltInRemoteConfigService {
public:
    static constexpr const char* DefaultFileName = "RemoteSettings.json";

    explicit FileRemoteConfigService(std::filesystem::path filePath) : path(std::move(filePath)) {}

    const std::filesystem::path& FilePath() const { return path; }
    // Writes the values as the file's whole content (they are delivered by the next fetch).
    void WriteValues(const nlohmann::json& newValues) const;

protected:
    ConfigRequestStatus LoadValues() override;

private:
    std::filesystem::path path;
};

}  // namespace oudiro
