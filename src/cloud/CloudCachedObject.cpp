/*
 * Maps each versioned model to a display name and, for some of them, to a version key.
 */
#include "cloud/CloudCachedObject.h"

namespace oudiro {

// The switch has no default, so a compiler can warn when a new enumerator lacks a name; the return
// after it catches values outside the enum.
const char* VersionedCloudModelName(VersionedCloudModel model) {
    switch (model) {
        case VersionedCloudModel::Venues:
            return "Venues";
        case VersionedCloudModel::Products:
            return "Products";
        case VersionedCloudModel::Challenges:
            return "Challenges";
        case VersionedCloudModel::ReportTypes:
            return "ReportTypes";
        case VersionedCloudModel::RankStructure:
            return "RankStructure";
        case VersionedCloudModel::ClubhallRoles:
            return "ClubhallRoles";
        case VersionedCloudModel::Levels:
            return "Levels";
        case VersionedCloudModel::Seasons:
            return "Seasons";
        case VersionedCloudModel::Packages:
            return "Packages";
        case VersionedCloudModel::GemToCoinTable:
            return "GemToCoinTable";
    }
    return "Unknown";
}

const char* VersionedCloudModelKey(VersionedCloudModel model) {
    switch (model) {
        case VersionedCloudModel::Venues:
            return "VERSION_VENUES";
        case VersionedCloudModel::Products:
            return "VERSION_PRODUCTS";
        case VersionedCloudModel::Challenges:
            return "VERSION_CHALLENGES";
        case VersionedCloudModel::ReportTypes:
            return "VERSION_REPORT_TYPES";
        case VersionedCloudModel::Packages:
            return "VERSION_PACKAGES";
        default:
            // RankStructure, ClubhallRoles, Levels, Seasons and GemToCoinTable end here. Callers
            // must test for null before making a std::string of the result, and a new model also
            // lands here silently until it gets a case.
            return nullptr;
    }
}

}  // namespace oudiro
