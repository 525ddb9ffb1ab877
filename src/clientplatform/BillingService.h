#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cloud/CloudListeners.h"
#include "cloud/ILoomworkService.h"
#include "cloud/economy/BillingAdapter.h"

namespace oudiro {

class ICloudService;

// The billing facade the in-app store views use, over the billing adapter of the economy
// services. The store is initialised again every time the package catalogue is fetched.
//
//   billing.UseAdapter(std::make_shared<PlatformIAPAdapter>(std::make_shared<UnsupportedPlatformStore>()),
//   cloud);
class BillingService : public ILoomworkService {
public:
    bool Logging = false;

    BillingService() = default;
    ~BillingService() override;
    BillingService(const BillingService&) = delete;
    BillingService& operator=(const BillingService&) = delete;

    // Throws std::logic_error "Already initialized." when an adapter is set (the first stays).
    // The cloud service must be a CloudService: its account service reaches the adapter.
    void UseAdapter(std::shared_ptr<IBillingAdapter> adapter, ICloudService& cloud);
    void InitializePackages(const Packages& packages);
    bool IsStoreInitialized() const;
    std::shared_ptr<IIAPProduct> GetProduct(const std::string& itemID);
    void PurchaseProduct(PackageItem item, std::shared_ptr<IUserProfile> purchaseForFriend,
                         PurchaseDelegate onFinish);

    IBillingAdapter* adapter() const { return attached.get(); }
    ICloudService* cloud() const { return cloudService; }

    void OnEnableService() override {}
    void OnDisableService() override {}
    void OnPauseService(bool) override {}

private:
    std::shared_ptr<IBillingAdapter> attached;
    ICloudService* cloudService = nullptr;
    IEconomyAccount* account = nullptr;
    CloudCallback<const std::shared_ptr<Packages>&> onPackagesFetched;
};

// The desktop has no store: its initialisation fails with PurchasingUnavailable, so no package
// can be bought (a purchase fails at once).
class UnsupportedPlatformStore : public IPlatformStore {
public:
    static constexpr const char* unsupportedMessage = "In-app purchases are not supported on this platform";
    void ClearProducts() override {}
    void AddConsumable(const std::string&, const std::map<std::string, std::string>&) override {}
    void Initialize(IPlatformStoreListener& listener) override;
    std::optional<PlatformProduct> FindProduct(const std::string&) const override { return std::nullopt; }
    void InitiatePurchase(const std::string&) override {}
};

}  // namespace oudiro
