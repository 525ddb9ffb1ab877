/*
 * Loads the catalogue of paid packages and prepares it for the store. The constructor ties the
 * cache to FetchPackages, so a fetch started by the cache requests one page, completes every
 * package with its store product id, sorts the list and hands it to the cache's completion. The
 * legacy flag is read when the URL is built, so a change affects the next fetch and not one under
 * way.
 */
#include "cloud/economy/IAPService.h"

#include <algorithm>

#include "cloud/ItemPage.h"

namespace oudiro {

// The cast to unsigned turns a negative value into a large one, which falls to the number branch:
// 203 gives "Gems3", 206 gives "206".
std::string PackageItemName(PackageItem item) {
    const auto value = static_cast<uint32_t>(item);
    if (value >= 201 && value <= 205) return "Gems" + std::to_string(value - 200);
    return std::to_string(value);
}

const RecordTable<Package>& Package::Fields() {
    static const auto table = RecordTable<Package>()
                                  .Member("url", &Package::url)
                                  .Member("name", &Package::name)
                                  .Member("coins", &Package::coins)
                                  .Member("gems", &Package::gems)
                                  .Member("cost", &Package::cost)
                                  .Member("app", &Package::app)
                                  .Member("setup_id", &Package::itemID)
                                  .Member("storeIAPId", &Package::storeIAPId);
    return table;
}

IAPService::IAPService(APIRequestProvider& requestProvider, IEconomyAccount& accountService,
                       std::string iapIdFormat)
    : provider(requestProvider), account(accountService), idFormat(std::move(iapIdFormat)) {
    packages.FetchObjectAction = [this](auto done) { FetchPackages(std::move(done)); };
}

std::string IAPService::GetPackagesUrl() const {
    std::string url = CloudUrls::Packages(provider.CurrentApp);
    if (legacy)
        for (auto at = url.find("api/v2"); at != std::string::npos; at = url.find("api/v2", at))
            url.replace(at, 6, "api");
    return url;
}

void IAPService::FetchPackages(CloudCachedObject<Packages>::Completion onFetch) {
    auto request = provider.Get<ItemPage<Package>>(GetPackagesUrl(), account.AuthToken());
    // The callback holds its own copy of the format and does not touch the service when the answer
    // arrives.
    const std::string format = idFormat;
    request->ContinueWithAction([onFetch, format](bool ok, std::shared_ptr<ItemPage<Package>> page) {
        if (!ok || !page) {
            onFetch(false, nullptr);
            return;
        }
        auto list = std::make_shared<Packages>(std::move(page->items));
        for (auto& package : *list) {
            std::string id = format;
            // With setup id 201 the number is 101, so a format ending in "coins{0}" ends in
            // "coins101". Widening to 64 bits first keeps the subtraction from overflowing.
            const std::string number = std::to_string(static_cast<int64_t>(package.itemID) - 100);
            // The search resumes behind the inserted number, and each placeholder in the format is
            // filled.
            for (auto at = id.find("{0}"); at != std::string::npos; at = id.find("{0}", at + number.size()))
                id.replace(at, 3, number);
            package.storeIAPId = id;
        }
        std::sort(list->begin(), list->end(), [](const Package& a, const Package& b) {
            return a.coins != b.coins ? a.coins < b.coins : a.gems < b.gems;
        });
        onFetch(true, list);
    });
}

}  // namespace oudiro
