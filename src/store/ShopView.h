#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/APIRequest.h"
#include "cloud/records/StoreRecords.h"
#include "engine/Event.h"
#include "store/CurrencyPanel.h"
#include "store/IAPStoreView.h"
#include "store/ProductView.h"
#include "store/StoreEnvironment.h"

namespace oudiro {

// The selections when a shop opened; on close only the changed ones go to analytics.
struct PickedProducts {
    int32_t avatarID = -1;
    int32_t cardBackID = -1;
    int32_t backgroundID = -1;

    static PickedProducts GetSelectedProducts();
    void SendAnalytics() const;
};

// One tab of a shop page.
struct ShopTab {
    std::string tabName;
    ShopType shopType = ShopType::ProductShop;
    ItemType itemType = ItemType::CardBack;
    bool selectedTint = false;  // the button shows the selected colour
};

// The tab design's shop page: products sections over the product grid, the coin and gem stores
// over the store section, the two balances, and the avatar change every screen goes through.
class ShopView {
public:
    CurrencyPanel coinsPanel, gemsPanel;
    std::vector<ShopTab> tabs;
    int32_t defaultTabIndex = 0;
    ProductView* productView = nullptr;
    IAPStoreView* iapStoreView = nullptr;
    std::string currentTabLabel;
    std::optional<std::size_t> currentTab;
    PickedProducts pickedProducts;

    void ViewWillShow();
    void ViewWillHide();
    void ShowShopType(ShopType shopType, ItemType itemType);
    void ShowTab(std::size_t tabIndex);
    void UpdateBalances();
    void UpdateBalancesQuietly();

    // Patches the profile's avatar when the index is not -1, differs from the profile's (or
    // forceSet) and an account is logged in; on success tells the game server and an active
    // Clubhall chat. The request is returned so a newer choice can cancel it.
    static std::shared_ptr<APIRequest> SetAvatar(int32_t avatarIndex, bool forceSet,
                                                 std::function<void(bool)> onSuccess = {});

private:
    void ShowSection(ShopType type, bool show);
    ScopedSubscription profileUpdated;
};

// The legacy shop's store tab: fixed cells for the coin packages, optionally a gift for a friend.
class LegacyIAPStoreView {
public:
    struct Cell {
        std::string nameTerm, coinValue, dollarPrice;
        std::string dollarPriceLabelPrefix = "<sprite name=Shop>";
        std::optional<Package> package;
        std::shared_ptr<IUserProfile> giftTargetUser;
        std::function<void(PurchaseStatus)> onPurchaseComplete;

        void Initialize(std::shared_ptr<IIAPProduct> product, const Package& package,
                        std::shared_ptr<IUserProfile> friendToGift,
                        std::function<void(PurchaseStatus)> onComplete);
        void OnConfirm() { OnProcessPurchase(); }
        void OnProcessPurchase();
    };

    std::vector<Cell> iapCells;
    std::shared_ptr<IUserProfile> friendToGift;
    std::function<void(PurchaseStatus)> onPurchaseComplete;
    bool visible = false;

    void ViewWillShow();
    void ViewWillHide();
    void LoadPackages(const Packages& packages);
    void OnPurchaseComplete(PurchaseStatus status);

private:
    CloudCallback<const std::shared_ptr<Packages>&> onPackages;
};

// The game's own shop: product tabs over the product grid and a store tab that opens only while
// the platform's store is ready. Tabs follow toggles; the view only turns toggles on.
class LegacyShopView {
public:
    struct Tab {
        std::string tabName;
        ShopType shopType = ShopType::ProductShop;
        ItemType itemType = ItemType::CardBack;
        bool toggleOn = false;
    };

    std::vector<Tab> tabs;
    int32_t defaultTabIndex = 0;
    ProductView* productView = nullptr;
    LegacyIAPStoreView* iapView = nullptr;
    std::optional<std::size_t> currentTab;
    PickedProducts pickedProducts;

    void ViewWillShow();
    void ViewWillHide();
    void ShowShopType(ShopType shopType, ItemType itemType);
    void ShowIAPTab();
    void ShowProductsTab(ItemType itemType);
    // Turns a tab's toggle on (the scene's group turns the others off) and runs its handler.
    void SetToggle(std::size_t tabIndex);
    void ShowTab(std::size_t tabIndex);

private:
    void ShowSection(ShopType type, bool show);
};

}  // namespace oudiro
