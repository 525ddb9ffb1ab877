#pragma once

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "store/ProductGridView.h"
#include "store/ShopView.h"
#include "store/StoreSections.h"
#include "views/View.h"

namespace oudiro {

// One tab of the tab design's shop as the template gives it.
struct ShopTabEntry {
    std::string tabName;
    WeakRef<Button> button;
    ShopType shopType = ShopType::ProductShop;
    ItemType itemType = ItemType::CardBack;
};

// The tab design's shop page on screen: the ShopView rules over the template's tab buttons, the
// two balances, the product grid and the store section. Open it with Show(); other screens then
// ask for a section:
//
//   auto& shop = ...;                      // the page the tab bar made
//   shop.Show();
//   shop.ShowShopType(ShopType::IAPShop, ItemType::IAPGems);
class ShopScreen : public Loomwork::View {
public:
    // As authored; the rules' own copies are made from them when the page is created.
    CurrencyPanel coinsPanel, gemsPanel;
    std::vector<ShopTabEntry> tabs;
    WeakRef<ProductGridView> productView;
    WeakRef<IAPStoreSection> iapStoreView;
    WeakRef<Text> currentTabLabel;
    Color selectedTabColor{1, 0.85f, 0.35f, 1};
    Color deselectedTabColor{1, 1, 1, 1};

    ShopView model;

    void ShowShopType(ShopType shopType, ItemType itemType);
    // Shows the model's state: sections, tab tints, the tab's title.
    void Apply();

protected:
    void OnCreated() override;
    void ViewWillShow() override;
    void ViewWillHide() override;
    void Update() override { Apply(); }

private:
    std::vector<ScopedSubscription> clicks;
    std::optional<std::size_t> titledTab;
};

// One tab of the game's own shop as the template gives it.
struct LegacyShopTabEntry {
    std::string tabName;
    WeakRef<oudiro::Toggle> toggleButton;
    ShopType shopType = ShopType::ProductShop;
    ItemType itemType = ItemType::CardBack;
};

// The game's own shop on screen: product tabs over the product grid and the coin packages' tab,
// which opens only while the platform's store is ready. Open it with Show();
// StoreUtility::ShowShop finds it in the scene.
class LegacyShopScreen : public Loomwork::View {
public:
    std::vector<LegacyShopTabEntry> tabs;
    WeakRef<ProductGridView> productView;
    WeakRef<LegacyIAPStoreSection> iapView;

    LegacyShopView model;

    void ShowShopType(ShopType shopType, ItemType itemType);
    void Apply();

protected:
    void OnCreated() override;
    void ViewWillShow() override;
    void ViewWillHide() override;
    void Update() override { Apply(); }

private:
    std::vector<ScopedSubscription> toggles;
};

}  // namespace oudiro

namespace oudiro {

template <>
struct RecordFields<ShopTabEntry> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("tabName", &ShopTabEntry::tabName);
        f("button", &ShopTabEntry::button);
        f("shopType", &ShopTabEntry::shopType);
        f("itemType", &ShopTabEntry::itemType);
    }
};

template <>
struct RecordFields<LegacyShopTabEntry> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("tabName", &LegacyShopTabEntry::tabName);
        f("toggleButton", &LegacyShopTabEntry::toggleButton);
        f("shopType", &LegacyShopTabEntry::shopType);
        f("itemType", &LegacyShopTabEntry::itemType);
    }
};

}  // namespace oudiro
