#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "appservices/VersionNumber.h"

namespace oudiro {

// The list of application versions and the rule by which the server accepts or refuses a client.
// Part of the shared configuration; the last entry is the current version.
// Example: with 1.0 (required), 1.1, 1.2 (required), 1.3, IsCompatible("1.1") is false (1.2 is required).
class VersionControl {
public:
    struct Version {
        std::string number;       // a decimal number such as "1.27"
        bool isRequired = false;  // clients older than this version must update
        std::string changes;      // release notes

        Version() = default;
        explicit Version(std::string versionNumber) : number(std::move(versionNumber)) {}
        Version(std::string versionNumber, bool required, std::string releaseNotes = {})
            : number(std::move(versionNumber)), isRequired(required), changes(std::move(releaseNotes)) {}

        // The number read as a decimal; none when the authored text is not one.
        std::optional<VersionNumber> floatNumber() const { return VersionNumber::Parse(number); }
    };

    std::vector<Version> versions;  // ascending
    int32_t BuildNumber = 1;
    int64_t LastBuildTime = 0;

    // None while the list is empty.
    const Version* LatestVersion() const { return versions.empty() ? nullptr : &versions.back(); }
    // The empty text while the list is empty.
    std::string LatestVersionString() const {
        return versions.empty() ? std::string() : versions.back().number;
    }

    bool IsCompatible(const std::string& versionNumber) const { return IsCompatible(versionNumber, 0); }
    // skipNumCompatibleVersions: how many newer required versions a client may lack.
    bool IsCompatible(const std::string& versionNumber, int skipNumCompatibleVersions) const;
};

}  // namespace oudiro
