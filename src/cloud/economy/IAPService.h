#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cloud/APIRequestProvider.h"
#include "cloud/CloudCachedObject.h"
#include "cloud/ItemPage.h"
#include "cloud/economy/IEconomyAccount.h"
#include "cloud/records/RecordLayer.h"
#include "cloud/records/SocialRecords.h"

namespace oudiro {

enum class PackageItem : uint32_t { Gems1 = 201, Gems2 = 202, Gems3 = 203, Gems4 = 204, Gems5 = 205 };
// "Gems1" .. "Gems5"; the number as text for a value outside the enumeration.
std::string PackageItemName(PackageItem item);

// A coin or gem package sold for real money.
struct Package {
    std::string url;
    std::string name;
    int32_t coins = 0;
    int32_t gems = 0;
    std::string cost;
    std::string app;
    int32_t itemID = 0;
    // The product id in the platform's store; set after each fetch.
    std::string storeIAPId;
    PackageItem itemType() const { return static_cast<PackageItem>(itemID); }
    static const RecordTable<Package>& Fields();
};

using Packages = std::vector<Package>;

class IIAPService {
public:
    virtual ~IIAPService() = default;
    virtual bool useLegacyPackages() const = 0;
    virtual void useLegacyPackages(bool value) = 0;
    virtual CloudCachedObject<Packages>& PackagesObject() = 0;
};

// The package catalogue: each package gets its store product id from iapIdFormat with {0} filled
// by its setup id less 100; sorted by coins, then gems.
//
//   IAPService iap(provider, account, "com.clubhalllabs.oudiro.coins{0}");
class IAPService : public IIAPService {
public:
    IAPService(APIRequestProvider& requestProvider, IEconomyAccount& accountService, std::string iapIdFormat);
    IAPService(const IAPService&) = delete;
    IAPService& operator=(const IAPService&) = delete;

    bool useLegacyPackages() const override { return legacy; }
    void useLegacyPackages(bool value) override { legacy = value; }
    CloudCachedObject<Packages>& PackagesObject() override { return packages; }

    // "api/v2/{app}/package/", or "api/{app}/package/" with the legacy packages.
    std::string GetPackagesUrl() const;
    void FetchPackages(CloudCachedObject<Packages>::Completion onFetch);

private:
    APIRequestProvider& provider;
    IEconomyAccount& account;
    std::string idFormat;
    bool legacy = false;
    CloudCachedObject<Packages> packages;
};

class IInHouseAdService {
public:
    virtual ~IInHouseAdService() = default;
    virtual std::shared_ptr<TypedAPIRequest<ItemPage<InHouseAdCampaign>>> GetAllCampaigns(
        std::function<void(TypedAPIResponse<ItemPage<InHouseAdCampaign>>&)> onFinish) = 0;
};

// The in-house advertising campaigns; the answer goes to the caller unchanged.
class InHouseAdService : public IInHouseAdService {
public:
    InHouseAdService(APIRequestProvider& requestProvider, IEconomyAccount& accountService)
        : provider(requestProvider), account(accountService) {}
    std::shared_ptr<TypedAPIRequest<ItemPage<InHouseAdCampaign>>> GetAllCampaigns(
        std::function<void(TypedAPIResponse<ItemPage<InHouseAdCampaign>>&)> onFinish) override {
        auto request = provider.Get<ItemPage<InHouseAdCampaign>>(CloudUrls::AdCampaigns, account.AuthToken());
        request->ContinueWith(std::move(onFinish));
        return request;
    }

private:
    APIRequestProvider& provider;
    IEconomyAccount& account;
};

}  // namespace oudiro
