/*
 * Enters the store's enums, components, popups and screens in the shared TypeRegistry, each type
 * under a string name with its base type and a list of named members. One function does it in a
 * fixed order: popup presenter, repeat check, view types, enums, then the types, with each store
 * base ahead of the types derived from it. The string keys are separate from the C++ names and
 * several differ from them, so a class or member can be renamed without touching its key. Run-time
 * members such as the IAP cells' model pointers are left out of the lists.
 */
#include "store/StoreTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "store/BalanceViews.h"
#include "store/ProductGridView.h"
#include "store/PurchasePopupViews.h"
#include "store/ShopScreens.h"
#include "store/StoreSections.h"
#include "views/ViewTypes.h"
#include "visuals/StaticAvatar.h"

namespace oudiro {

void RegisterStoreTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // Runs ahead of the repeat check, so a second call installs the presenter again even though
    // the registrations below are skipped.
    InstallPurchasePopupPresenter();
    // ShopScreen stands for the whole set. It is registered near the end of this function, so
    // finding it means the types before it were entered too. Registering it from elsewhere first
    // would make this return with the rest missing.
    if (r.Of<ShopScreen>()) return;
    // The popups' base fields (their fade style among them) come from the view types.
    Loomwork::RegisterViewTypes();
    using Loomwork::Popup;
    using Loomwork::View;
    // This enum and the next may already have been entered by another registration, hence the
    // lookup by typeid; an existing entry is kept as it is.
    if (!r.FindEnum(typeid(ShopType)))
        r.RegisterEnum<ShopType>("ShopType",
                                 {{"ProductShop", ShopType::ProductShop}, {"IAPShop", ShopType::IAPShop}});
    // Each name is spelled like its enumerator. A new ItemType value needs a pair here as well, or
    // this table has no name for it.
    if (!r.FindEnum(typeid(ItemType)))
        r.RegisterEnum<ItemType>("ItemType", {{"CardBack", ItemType::CardBack},
                                              {"Background", ItemType::Background},
                                              {"Character", ItemType::Character},
                                              {"ClubhallBadgeIcon", ItemType::ClubhallBadgeIcon},
                                              {"ClubhallBadgeDecal", ItemType::ClubhallBadgeDecal},
                                              {"CardFront", ItemType::CardFront},
                                              {"IAPCoins", ItemType::IAPCoins},
                                              {"IAPGems", ItemType::IAPGems},
                                              {"GemsToCoins", ItemType::GemsToCoins}});
    // No lookup guards this enum, so the early return above is what keeps it from being entered
    // twice. The dotted name carries the owning class because the enum is nested in CurrencyPanel.
    r.RegisterEnum<CurrencyPanel::ChangeAnimationType>("CurrencyPanel.ChangeAnimationType",
                                                       {{"None", CurrencyPanel::ChangeAnimationType::None},
                                                        {"Coins", CurrencyPanel::ChangeAnimationType::Coins},
                                                        {"Gems", CurrencyPanel::ChangeAnimationType::Gems}});

    r.Register<ProductCellView, Component>("Store.ProductCell", "Store")
        .Field("newBanner", &ProductCellView::newBanner)
        .Field("price", &ProductCellView::price)
        .Field("nameLabel", &ProductCellView::nameLabel)
        .Field("previewButton", &ProductCellView::previewButton)
        .Field("purchaseButton", &ProductCellView::purchaseButton)
        .Field("selectButton", &ProductCellView::selectButton)
        .Field("selectedButtonGO", &ProductCellView::selectedButtonGO)
        .Field("selectedSprite", &ProductCellView::selectedSprite)
        .Field("unselectedSprite", &ProductCellView::unselectedSprite)
        .Field("fillImage", &ProductCellView::fillImage)
        .Field("characterProductImage", &ProductCellView::characterProductImage)
        .Field("cardBackRootImage", &ProductCellView::cardBackRootImage);
    // With ProductCellView named as the base, only the member this cell adds is listed; a field
    // common to both cells belongs in the list above.
    r.Register<BackgroundProductCellView, ProductCellView>("Store.BackgroundProductCell", "Store")
        .Field("backgroundParent", &BackgroundProductCellView::backgroundParent);
    // The key says ProductView while the class is ProductGridView. The two prefab fields match the
    // two cell types registered just before.
    r.Register<ProductGridView, Component>("Store.ProductView", "Store")
        .Field("grid", &ProductGridView::grid)
        .Field("genericProductCellPrefab", &ProductGridView::genericProductCellPrefab)
        .Field("backgroundProductCellPrefab", &ProductGridView::backgroundProductCellPrefab)
        .Field("filterAll", &ProductGridView::filterAll)
        .Field("filterAvailable", &ProductGridView::filterAvailable)
        .Field("filterOwned", &ProductGridView::filterOwned)
        .Field("columns", &ProductGridView::columns)
        .Field("cellSize", &ProductGridView::cellSize)
        .Field("spacing", &ProductGridView::spacing);
    r.Register<ProductFullScreenPreviewPopup, Popup>("Store.ProductFullScreenPreviewPopup", "Store")
        .Field("nameLabel", &ProductFullScreenPreviewPopup::nameLabel)
        .Field("minCloseDelay", &ProductFullScreenPreviewPopup::minCloseDelay);

    // Base of the two purchase popups that follow, so the message and both buttons are listed
    // once, here.
    r.Register<PurchaseConfirmationView, Popup>("Store.PurchaseConfirmationView", "Store")
        .Field("messageText", &PurchaseConfirmationView::messageText)
        .Field("purchaseButton", &PurchaseConfirmationView::purchaseButton)
        .Field("cancelButton", &PurchaseConfirmationView::cancelButton);
    // Adds no fields, but needs its own entry so that its name leads to this class and not to the
    // base.
    r.Register<LegacyPurchaseProductPopupView, PurchaseConfirmationView>("Store.LegacyPurchaseProductPopup",
                                                                         "Store");
    r.Register<PurchaseProductPopupView, PurchaseConfirmationView>("Store.PurchaseProductPopup", "Store")
        .Field("titleText", &PurchaseProductPopupView::titleText)
        .Field("priceText", &PurchaseProductPopupView::priceText)
        .Field("genericProductImage", &PurchaseProductPopupView::genericProductImage)
        .Field("characterAvatar", &PurchaseProductPopupView::characterAvatar)
        .Field("backgroundMask", &PurchaseProductPopupView::backgroundMask)
        .Field("backgroundFrame", &PurchaseProductPopupView::backgroundFrame)
        .Field("productBGRoot", &PurchaseProductPopupView::productBGRoot);

    // Sprites are plain pointers and widgets are WeakRefs; both go through the same Field call.
    // The click subscription stays out along with the model, being run-time state.
    r.Register<ShopIAPItemView, Component>("Store.ShopIAPItem", "Store")
        .Field("coinBackground", &ShopIAPItemView::coinBackground)
        .Field("gemBackground", &ShopIAPItemView::gemBackground)
        .Field("itemTitle", &ShopIAPItemView::itemTitle)
        .Field("itemValue", &ShopIAPItemView::itemValue)
        .Field("itemPicture", &ShopIAPItemView::itemPicture)
        .Field("coinPicture", &ShopIAPItemView::coinPicture)
        .Field("gemPicture", &ShopIAPItemView::gemPicture)
        .Field("savePanel", &ShopIAPItemView::savePanel)
        .Field("saveValue", &ShopIAPItemView::saveValue)
        .Field("buyButton", &ShopIAPItemView::buyButton)
        .Field("itemPrice", &ShopIAPItemView::itemPrice)
        .Field("selfImage", &ShopIAPItemView::selfImage);
    // The key matches the C++ type IAPStoreView, but that type is the section's model member,
    // which is not listed; the class registered is the on-screen section. Its layout fields start
    // from the class defaults: 2 columns, cells of 460 by 520, spacing of 40 by 40.
    r.Register<IAPStoreSection, Component>("Store.IAPStoreView", "Store")
        .Field("shopIAPItemPrefab", &IAPStoreSection::shopIAPItemPrefab)
        .Field("container", &IAPStoreSection::container)
        .Field("columns", &IAPStoreSection::columns)
        .Field("cellSize", &IAPStoreSection::cellSize)
        .Field("spacing", &IAPStoreSection::spacing);
    r.Register<LegacyIAPStoreCellView, Component>("Store.LegacyIAPStoreCell", "Store")
        .Field("nameLabel", &LegacyIAPStoreCellView::nameLabel)
        .Field("coinValueLabel", &LegacyIAPStoreCellView::coinValueLabel)
        .Field("dollarPriceLabel", &LegacyIAPStoreCellView::dollarPriceLabel)
        .Field("confirmButton", &LegacyIAPStoreCellView::confirmButton);
    r.Register<LegacyIAPStoreSection, Component>("Store.LegacyIAPStoreView", "Store")
        .Field("iapCells", &LegacyIAPStoreSection::iapCells);

    // defaultTabIndex lives inside the screen's model, and a C++ member pointer cannot name a
    // member of a member, so Field does not fit. The getter and setter reach through to the model
    // instead, which keeps a single copy of the value.
    r.Register<ShopScreen, View>("Store.ShopView", "Store")
        .Field("coinsPanel", &ShopScreen::coinsPanel)
        .Field("gemsPanel", &ShopScreen::gemsPanel)
        .Field("tabs", &ShopScreen::tabs)
        .Property<int32_t>(
            "defaultTabIndex", [](const ShopScreen& s) { return s.model.defaultTabIndex; },
            [](ShopScreen& s, int32_t v) { s.model.defaultTabIndex = v; })
        .Field("productView", &ShopScreen::productView)
        .Field("iapStoreView", &ShopScreen::iapStoreView)
        .Field("currentTabLabel", &ShopScreen::currentTabLabel)
        .Field("selectedTabColor", &ShopScreen::selectedTabColor)
        .Field("deselectedTabColor", &ShopScreen::deselectedTabColor);
    // Reaches the default tab the same way, on the legacy screen's own model. This list has no
    // coin or gem panel.
    r.Register<LegacyShopScreen, View>("Store.LegacyShopView", "Store")
        .Field("tabs", &LegacyShopScreen::tabs)
        .Property<int32_t>(
            "defaultTabIndex", [](const LegacyShopScreen& s) { return s.model.defaultTabIndex; },
            [](LegacyShopScreen& s, int32_t v) { s.model.defaultTabIndex = v; })
        .Field("productView", &LegacyShopScreen::productView)
        .Field("iapView", &LegacyShopScreen::iapView);
    // This panel and the popup below list the same two fields but have different bases, so a field
    // added to one does not reach the other.
    r.Register<BalancePanelView, Component>("Store.BalancePanel", "Store")
        .Field("coinsPanel", &BalancePanelView::coinsPanel)
        .Field("gemsPanel", &BalancePanelView::gemsPanel);
    r.Register<BalancePopupView, Popup>("Store.BalancePopup", "Store")
        .Field("coinsPanel", &BalancePopupView::coinsPanel)
        .Field("gemsPanel", &BalancePopupView::gemsPanel);
}

}  // namespace oudiro
