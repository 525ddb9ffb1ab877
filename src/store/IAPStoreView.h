#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/economy/BillingAdapter.h"
#include "cloud/economy/IAPService.h"
#include "cloud/economy/StoreService.h"
#include "engine/Event.h"

namespace oudiro {

// One entry of the coin or gem store: a gem-to-coin conversion or a real-money gem package.
class ShopIAPItem {
public:
    bool active = false;
    bool isGemEntry = false;
    std::string titleKey, imageTerm, itemValue, itemPrice;
    bool savePanelShown = false;
    bool buyButtonInteractable = true;
    std::optional<Package> currentPackage;
    std::optional<GemToCoinConversion> currentCoinConversion;
    std::shared_ptr<IUserProfile> currentFriend;
    std::shared_ptr<IIAPProduct> currentProduct;
    Event<const Package&, const std::shared_ptr<IUserProfile>&, PurchaseStatus> OnGemPurchaseCompleted;

    void InitializeCoinConversionCell(const GemToCoinConversion& conversion, int32_t index);
    void InitializeGemIAPCell(std::shared_ptr<IIAPProduct> product, const Package& package,
                              std::shared_ptr<IUserProfile> friendToGift);
    // The buy button.
    void OnBuy();
    void OnPurchaseCoin();
    void OnPurchaseGem();

private:
    void Initialize(std::string title, bool gemBackground, std::shared_ptr<IUserProfile> friendToGift);
    void ProcessPurchaseCoin();
    void ProcessPurchaseGem();
};

// The store section: the coin store (the gem-to-coin table) or the gem store (the package
// catalogue, in the package service's order, each with the platform store's price). Each load
// empties the list first; a coin-table answer that comes after a switch to the gem store is
// dropped.
class IAPStoreView {
public:
    std::shared_ptr<IUserProfile> friendToGift;
    bool isCoinStore = false;
    bool visible = false;
    Event<const Package&, const std::shared_ptr<IUserProfile>&, PurchaseStatus> OnGemPurchaseCompleted;

    IAPStoreView() = default;
    IAPStoreView(const IAPStoreView&) = delete;
    IAPStoreView& operator=(const IAPStoreView&) = delete;
    ~IAPStoreView();

    bool isGemStore() const { return !isCoinStore; }
    void LoadCoinStore(std::shared_ptr<IUserProfile> friendToGift);
    void LoadGemStore(std::shared_ptr<IUserProfile> friendToGift);
    std::vector<ShopIAPItem*> ActiveCells() const;

private:
    void ReturnAllCells();
    ShopIAPItem& TakeCell();
    void FillGemStore(const Packages& packages);

    std::vector<std::unique_ptr<ShopIAPItem>> pool;
    std::vector<ShopIAPItem*> shown;
    std::vector<ScopedSubscription> relays;
    uint64_t loadGeneration = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace oudiro
