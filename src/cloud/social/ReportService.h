#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cloud/APIRequestProvider.h"
#include "cloud/CloudCachedObject.h"
#include "cloud/records/RecordLayer.h"
#include "cloud/social/ISocialAccount.h"

namespace oudiro {

class IReportService {
public:
    virtual ~IReportService() = default;
};

// Reports of a player's misconduct under one of the backend's categories. The category list is
// versioned: the root keeps it on disk as ReportTypes and refetches it on a new version.
//
//   reports.reportTypes().Fetch(onTypes, FetchStyle::Cached);
//   reports.reportUser(57, chosen);
class ReportService : public IReportService {
public:
    struct ReportType {
        std::string reportName;
        bool isActive = false;
        std::string url;
        const std::string& ToString() const { return reportName; }
        static const RecordTable<ReportType>& Fields();
    };
    using ReportTypeList = std::vector<ReportType>;

    ReportService(APIRequestProvider& provider, ISocialAccount& account);

    CloudCachedObject<ReportTypeList>& reportTypes() { return types; }
    void GetReportTypes(std::function<void(bool, std::shared_ptr<ReportTypeList>)> onFinish);
    // Queued whether or not the caller listens; its outcome is not reported to the player.
    std::shared_ptr<APIRequest> reportUser(std::int32_t userID, const ReportType& type);

private:
    APIRequestProvider& provider;
    ISocialAccount& account;
    CloudCachedObject<ReportTypeList> types;
};

}  // namespace oudiro
