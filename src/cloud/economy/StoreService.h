#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "cloud/APIRequestProvider.h"
#include "cloud/CloudCachedObject.h"
#include "cloud/ICloudService.h"
#include "cloud/economy/IEconomyAccount.h"
#include "cloud/records/StoreRecords.h"
#include "engine/Event.h"

namespace oudiro {

// One purchase outcome as the store's listeners hear it.
struct ProductPurchaseResponse {
    int32_t productID = 0;
    std::shared_ptr<Product> productDef;
    bool success = false;
};

using StoreItems = std::vector<std::shared_ptr<StoreItem>>;
using GemToCoinConversions = std::vector<GemToCoinConversion>;

// The virtual store as screens and the Clubhall service see it.
class IStoreService {
public:
    virtual ~IStoreService() = default;
    virtual Event<const ProductPurchaseResponse&>& onProductPurchase() = 0;
    virtual CloudCachedObject<StoreItems>& Items() = 0;
    virtual CloudCachedObject<GemToCoinConversions>& GemToCoinConversionsObject() = 0;
    virtual void SetFreeItems(StoreItems items) = 0;
    virtual const StoreItems& FreeItems() const = 0;
    virtual StoreItems GetItems(ItemType itemType) const = 0;
    virtual std::shared_ptr<StoreItem> GetCharacter(int32_t avatarIdentifier) const = 0;
    virtual std::shared_ptr<StoreItem> GetRandomCharacterProduct(
        const std::vector<int32_t>& exceptions) const = 0;
    virtual std::shared_ptr<StoreItem> GetRandomCharacterProduct(
        std::mt19937& randomizer, const std::vector<int32_t>& exceptions) const = 0;
    virtual std::shared_ptr<StoreItem> FindItem(ItemType itemType, int32_t productIdentifier) const = 0;
    virtual std::shared_ptr<APIRequest> PurchaseProduct(const StoreItem& storeProduct) = 0;
    virtual std::shared_ptr<APIRequest> RefundItems() = 0;
    virtual std::shared_ptr<APIRequest> ConvertGemsToCoins(const GemToCoinConversion& conversion) = 0;
};

// The store: the catalogue with the player's owned flags, purchases with coins or gems (a product
// with any gem price is bought with gems), the gem-to-coin table and conversion, the refund and
// the look-ups. Listeners of onProductPurchase run before the bought item's isPurchased flips.
//
//   StoreService store(provider, account, APIOwner::Client);
//   store.PurchaseProduct(*item)->ContinueWith([](const APIResponse& r) { ... });
class StoreService : public IStoreService {
public:
    StoreService(APIRequestProvider& requestProvider, IEconomyAccount& accountService, APIOwner owner);
    StoreService(const StoreService&) = delete;
    StoreService& operator=(const StoreService&) = delete;

    // True once the backend's model versions are known (the extras service's table); the
    // catalogue is then refetched at each log-in.
    std::function<bool()> modelVersionsKnown;
    // Renames a character asset after its product (the game's character catalogue).
    std::function<void(const Product&)> assignCharacterName;
    // Reports a bought item to the analytics service.
    std::function<void(const StoreItem&)> onBuyVirtualItem;

    Event<const ProductPurchaseResponse&>& onProductPurchase() override { return purchaseEvent; }
    CloudCachedObject<StoreItems>& Items() override { return items; }
    CloudCachedObject<GemToCoinConversions>& GemToCoinConversionsObject() override { return conversions; }
    void SetFreeItems(StoreItems list) override { freeItems = std::move(list); }
    const StoreItems& FreeItems() const override { return freeItems; }
    StoreItems GetItems(ItemType itemType) const override;
    std::shared_ptr<StoreItem> GetCharacter(int32_t avatarIdentifier) const override;
    std::shared_ptr<StoreItem> GetRandomCharacterProduct(
        const std::vector<int32_t>& exceptions) const override;
    std::shared_ptr<StoreItem> GetRandomCharacterProduct(
        std::mt19937& randomizer, const std::vector<int32_t>& exceptions) const override;
    std::shared_ptr<Product> GetRandomCharacter(const std::vector<int32_t>& exceptions = {}) const;
    std::shared_ptr<StoreItem> FindItem(ItemType itemType, int32_t productIdentifier) const override;
    std::shared_ptr<APIRequest> PurchaseProduct(const StoreItem& storeProduct) override;
    std::shared_ptr<APIRequest> RefundItems() override;
    std::shared_ptr<APIRequest> ConvertGemsToCoins(const GemToCoinConversion& conversion) override;

    void FetchStoreItems(CloudCachedObject<StoreItems>::Completion onComplete);
    void FetchGemToCoinConversions(CloudCachedObject<GemToCoinConversions>::Completion onFinish);

private:
    void AssignCharacterNames(const StoreItems& list);
    void UpdateStoreItemPurchasedStatus(const StoreItems& list);
    void ApplyPurchaseProduct(const std::shared_ptr<Product>& bought);

    APIRequestProvider& provider;
    IEconomyAccount& account;
    APIOwner apiOwner;
    Event<const ProductPurchaseResponse&> purchaseEvent;
    CloudCachedObject<StoreItems> items;
    CloudCachedObject<GemToCoinConversions> conversions;
    StoreItems freeItems;
    ScopedSubscription logInSuccess;
};

}  // namespace oudiro
