#include "appservices/VersionControl.h"

namespace oudiro {

bool VersionControl::IsCompatible(const std::string& versionNumber, int skipNumCompatibleVersions) const {
    std::string text = versionNumber;
    // A build letter such as the b of 1.27b is not part of the number.
    if (!text.empty() && !(text.back() >= '0' && text.back() <= '9')) text.pop_back();
    auto client = VersionNumber::Parse(text);
    if (!client) return false;

    if (const Version* latest = LatestVersion()) {
        if (auto latestNumber = latest->floatNumber(); latestNumber && *client >= *latestNumber) return true;
    }
    int allowance = skipNumCompatibleVersions;
    for (auto it = versions.rbegin(); it != versions.rend(); ++it) {
        auto number = it->floatNumber();
        if (!number) continue;  // an authored entry that is not a number takes no part
        if (*number <= *client) return true;
        if (it->isRequired) {
            if (allowance <= 0) return false;
            --allowance;
        }
    }
    return true;
}

}  // namespace oudiro
