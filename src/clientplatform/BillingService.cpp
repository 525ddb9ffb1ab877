/*
 * Connects the billing adapter to the package catalogue of the cloud service and passes store
 * calls on to it. UseAdapter subscribes to the catalogue, and each fetch that brings packages runs
 * InitializePackages. Without an adapter, queries answer false or null and purchases fail.
 */
#include "clientplatform/BillingService.h"

#include <stdexcept>

#include "cloud/CloudService.h"
#include "cloud/ICloudService.h"
#include "engine/EngineLog.h"

namespace oudiro {

BillingService::~BillingService() {
    // The handler captures this, so it is removed here; the cloud service must therefore outlive
    // this object.
    if (cloudService && onPackagesFetched)
        if (IIAPService* iap = cloudService->IAPService())
            iap->PackagesObject().OnObjectFetched.Remove(onPackagesFetched);
}

void BillingService::UseAdapter(std::shared_ptr<IBillingAdapter> adapter, ICloudService& cloud) {
    if (attached) throw std::logic_error("Already initialized.");
    attached = std::move(adapter);
    cloudService = &cloud;
    // Only the concrete CloudService offers the account. With another ICloudService it stays null,
    // and InitializePackages logs an error and stops.
    if (auto* root = dynamic_cast<CloudService*>(&cloud)) account = &root->EconomyAccount();
    // The flag is handed over only here, so set Logging before UseAdapter.
    if (attached) attached->Logging(Logging);
    IIAPService* iap = cloud.IAPService();
    if (!iap) return;
    onPackagesFetched =
        CloudCallback<const std::shared_ptr<Packages>&>([this](const std::shared_ptr<Packages>& packages) {
            if (packages) InitializePackages(*packages);
        });
    iap->PackagesObject().OnObjectFetched.Add(onPackagesFetched);
}

void BillingService::InitializePackages(const Packages& packages) {
    if (!attached) return;
    if (!account) {
        EngineLog::Error("[Billing] The store cannot start without the cloud service's account service.");
        return;
    }
    attached->Initialize(*account, packages);
}

bool BillingService::IsStoreInitialized() const {
    return attached && attached->IsInitialized();
}

std::shared_ptr<IIAPProduct> BillingService::GetProduct(const std::string& itemID) {
    return attached ? attached->GetProduct(itemID) : nullptr;
}

void BillingService::PurchaseProduct(PackageItem item, std::shared_ptr<IUserProfile> purchaseForFriend,
                                     PurchaseDelegate onFinish) {
    if (attached) {
        attached->PurchaseProduct(item, std::move(purchaseForFriend), std::move(onFinish));
    } else if (onFinish) {
        // Called before PurchaseProduct returns, so the caller must be ready for the answer
        // already.
        onFinish(PackageItemName(item), PurchaseStatus::Failed, purchaseForFriend);
    }
}

void UnsupportedPlatformStore::Initialize(IPlatformStoreListener& listener) {
    listener.OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable, unsupportedMessage);
}

}  // namespace oudiro
