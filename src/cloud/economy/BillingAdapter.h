#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/profile/IUserProfile.h"
#include "cloud/economy/IAPService.h"
#include "cloud/economy/IEconomyAccount.h"

namespace oudiro {

enum class PurchaseStatus : int32_t { Cancelled = -1, Failed = 0, Succeeded = 1 };

// A product of the platform's store as the store screens read it.
class IIAPProduct {
public:
    virtual ~IIAPProduct() = default;
    virtual std::string Name() const = 0;
    virtual std::string ProductID() const = 0;
    virtual double Price() const = 0;
    virtual std::string LocalizedPriceString() const = 0;
    virtual std::string Currency() const = 0;
};

using PurchaseDelegate = std::function<void(const std::string& title, PurchaseStatus status,
                                            const std::shared_ptr<IUserProfile>& targetFriend)>;

// The billing facade's adapter: registers the packages with the platform's store and buys them.
class IBillingAdapter {
public:
    virtual ~IBillingAdapter() = default;
    virtual bool Logging() const = 0;
    virtual void Logging(bool value) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize(IEconomyAccount& account, const Packages& packages) = 0;
    // The store product registered under the package's setup id as text ("201").
    virtual std::shared_ptr<IIAPProduct> GetProduct(const std::string& itemID) = 0;
    virtual void PurchaseProduct(PackageItem item, std::shared_ptr<IUserProfile> purchaseForFriend,
                                 PurchaseDelegate onFinish) = 0;
};

// The purchase under way.
struct Purchase {
    std::string item;
    PackageItem packageItem = PackageItem::Gems1;
    std::shared_ptr<IUserProfile> targetFriend;
    PurchaseDelegate onComplete;
    bool isPurchaseForFriend() const { return targetFriend != nullptr; }
};

// The base of a billing adapter: keeps the packages and the one purchase under way and handles a
// successful purchase (a purchase for oneself refreshes the own profile, a gift does not).
class IAPAdapter : public IBillingAdapter {
public:
    bool Logging() const override { return logging; }
    void Logging(bool value) override { logging = value; }
    void Initialize(IEconomyAccount& account, const Packages& list) override;
    void PurchaseProduct(PackageItem item, std::shared_ptr<IUserProfile> purchaseForFriend,
                         PurchaseDelegate onFinish) override;

    // Reports a bought package to the analytics service.
    std::function<void(const IIAPProduct&)> onBuyIAP;
    const std::optional<Purchase>& currentPurchase() const { return current; }

protected:
    virtual void InitializeStore() = 0;
    virtual void DoPurchaseProduct(const Purchase& purchase) = 0;
    void PurchaseSuccessful(const IIAPProduct& product, const std::shared_ptr<IUserProfile>& targetFriend);
    // "[Billing] " + text, plain level.
    void Log(const std::string& text) const;

    IEconomyAccount* cloud = nullptr;
    Packages packages;
    std::optional<Purchase> current;
    bool logging = false;
};

// What a platform reports about one of its products.
struct PlatformProduct {
    std::string id;
    std::string storeSpecificId;
    std::string localizedTitle;
    std::string localizedPriceString;
    std::string isoCurrencyCode;
    double localizedPrice = 0;
};

enum class PurchaseFailureReason : int32_t {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};
const char* ToString(PurchaseFailureReason reason);

enum class InitializationFailureReason : int32_t {
    PurchasingUnavailable = 0,
    NoProductsAvailable = 1,
    AppNotKnown = 2
};
const char* ToString(InitializationFailureReason reason);

// The answers of a platform store, delivered on the main thread.
class IPlatformStoreListener {
public:
    virtual ~IPlatformStoreListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    virtual void OnPurchaseCompleted(const PlatformProduct& product) = 0;
    virtual void OnPurchaseFailed(const PlatformProduct& product, PurchaseFailureReason reason,
                                  const std::string& message) = 0;
};

// The platform's in-app purchase service: consumable products with a store-specific id per
// store name, an initialisation, look-ups and purchases by product id.
class IPlatformStore {
public:
    virtual ~IPlatformStore() = default;
    virtual void ClearProducts() = 0;
    virtual void AddConsumable(const std::string& id, const std::map<std::string, std::string>& storeIds) = 0;
    virtual void Initialize(IPlatformStoreListener& listener) = 0;
    virtual std::optional<PlatformProduct> FindProduct(const std::string& id) const = 0;
    virtual void InitiatePurchase(const std::string& id) = 0;
};

// A store product wrapped for the screens; it may hold no product.
class PlatformPurchasingProduct : public IIAPProduct {
public:
    explicit PlatformPurchasingProduct(std::optional<PlatformProduct> wrapped)
        : product(std::move(wrapped)) {}
    bool HasProduct() const { return product.has_value(); }
    std::string Name() const override { return product ? product->localizedTitle : std::string(); }
    std::string ProductID() const override { return product ? product->storeSpecificId : std::string(); }
    double Price() const override { return product ? product->localizedPrice : 0; }
    std::string LocalizedPriceString() const override {
        return product ? product->localizedPriceString : std::string();
    }
    std::string Currency() const override { return product ? product->isoCurrencyCode : std::string(); }

private:
    std::optional<PlatformProduct> product;
};

// The adapter over a platform store. A purchase started before the store is initialised, or one
// of a package the store does not know, fails at once with Failed.
class PlatformIAPAdapter : public IAPAdapter, private IPlatformStoreListener {
public:
    explicit PlatformIAPAdapter(std::shared_ptr<IPlatformStore> platformStore)
        : store(std::move(platformStore)) {}

    bool IsInitialized() const override { return initialized; }
    std::shared_ptr<IIAPProduct> GetProduct(const std::string& itemID) override;

protected:
    void InitializeStore() override;
    void DoPurchaseProduct(const Purchase& purchase) override;

private:
    void OnInitialized() override;
    void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) override;
    void OnPurchaseCompleted(const PlatformProduct& product) override;
    void OnPurchaseFailed(const PlatformProduct& product, PurchaseFailureReason reason,
                          const std::string& message) override;

    std::shared_ptr<IPlatformStore> store;
    bool initialized = false;
};

// A store for tests and local play that scripts its answers: each purchase takes the next
// scripted outcome (Success when none is left); a Pending purchase waits for ResolvePending.
//
//   auto store = std::make_shared<FakePlatformStore>();
//   store->Script(FakePlatformStore::Outcome::Cancel);
class FakePlatformStore : public IPlatformStore {
public:
    enum class Outcome { Success, Cancel, Failure, Pending };

    void Script(Outcome outcome) { scripted.push_back(outcome); }
    // Initialisation fails with this reason instead of succeeding.
    std::optional<InitializationFailureReason> failInitialization;
    std::string currencyCode = "USD";
    double pricePerPackage = 0.99;

    void ClearProducts() override { products.clear(); }
    void AddConsumable(const std::string& id, const std::map<std::string, std::string>& storeIds) override;
    void Initialize(IPlatformStoreListener& listener) override;
    std::optional<PlatformProduct> FindProduct(const std::string& id) const override;
    void InitiatePurchase(const std::string& id) override;
    // Finishes the purchase held by a Pending outcome with Success, Cancel or Failure.
    bool ResolvePending(Outcome outcome);

    std::vector<std::string> purchasesStarted;

private:
    void Deliver(const PlatformProduct& product, Outcome outcome);

    IPlatformStoreListener* listener = nullptr;
    std::vector<PlatformProduct> products;
    std::deque<Outcome> scripted;
    std::optional<PlatformProduct> pending;
};

}  // namespace oudiro
