/*
 * Loads the report categories and builds the request that files a report against a user. The
 * cached list fetches through GetReportTypes, which outside callers can also use directly with
 * their own callback. A report refers to its category by URL, so the chosen type should come from
 * a loaded list.
 */
#include "cloud/social/ReportService.h"

#include "cloud/CloudUrls.h"
#include "cloud/ItemPage.h"
#include "engine/EngineLog.h"

namespace oudiro {

// The table is built on the first call and shared afterwards, so the returned reference stays
// valid.
const RecordTable<ReportService::ReportType>& ReportService::ReportType::Fields() {
    static const auto table = RecordTable<ReportType>()
                                  .Member("name", &ReportType::reportName)
                                  .Member("is_active", &ReportType::isActive)
                                  .Member("url", &ReportType::url);
    return table;
}

ReportService::ReportService(APIRequestProvider& provider, ISocialAccount& account)
    : provider(provider), account(account) {
    types.FetchObjectAction = [this](CloudCachedObject<ReportTypeList>::Completion done) {
        GetReportTypes(std::move(done));
    };
}

// The callback must not be empty, as it is called unchecked on success and failure alike. Used
// directly, it leaves the cached list untouched.
void ReportService::GetReportTypes(std::function<void(bool, std::shared_ptr<ReportTypeList>)> onFinish) {
    auto request = provider.Get<ItemPage<ReportType>>(CloudUrls::ReportTypes, account.Token());
    request->AddAppPostfix();
    request->ContinueWith([onFinish](TypedAPIResponse<ItemPage<ReportType>>& r) {
        auto page = r.isSuccess ? r.Read() : nullptr;
        if (!page) {
            onFinish(false, nullptr);
            return;
        }
        // Copies the items as they came, inactive categories included; a caller that wants just
        // the active ones has to test isActive.
        onFinish(true, std::make_shared<ReportTypeList>(page->items));
    });
}

std::shared_ptr<APIRequest> ReportService::reportUser(std::int32_t userID, const ReportType& type) {
    EngineLog::Log("reporting user " + std::to_string(userID) + " request is being sent with type " +
                   type.reportName);
    auto request = provider.Post(CloudUrls::ReportUser, account.Token());
    request->AddAppPostfix();
    request->AddAppPaylodParameter();
    // The user goes out as a full URL, not a number: user 12 gives the server URL followed by
    // "api/account/user/12/".
    request->AddPayloadParameter(
        "user", provider.CurrentAPIServerUrl + "api/account/user/" + std::to_string(userID) + "/");
    // The category is identified by its URL; its name goes to the log line alone.
    request->AddPayloadParameter("type", type.url);
    return request;
}

}  // namespace oudiro
