/*
 * Decides which tab and section of a shop is open, changes the avatar and carries out coin package
 * purchases, without touching scene objects. Tab requests end in ShowTab, which opens or closes a
 * section only when the shop type changes and then moves currentTab. Both pages record the
 * selections when shown and compare them when hidden, so ViewWillShow has to come before
 * ViewWillHide. Services such as popups and purchases are reached through Env(), which throws
 * while no environment is installed.
 */
#include "store/ShopView.h"

#include "runtime/TranslateUtility.h"
#include "store/StoreUtility.h"

namespace oudiro {

namespace {
IStoreEnvironment& Env() {
    return IStoreEnvironment::Current();
}
}  // namespace

// ---- PickedProducts

PickedProducts PickedProducts::GetSelectedProducts() {
    PickedProducts picked;
    picked.avatarID = StoreUtility::GetSelectedProductIdentifier(ItemType::Character);
    picked.cardBackID = StoreUtility::GetSelectedProductIdentifier(ItemType::CardBack);
    picked.backgroundID = StoreUtility::GetSelectedProductIdentifier(ItemType::Background);
    return picked;
}

// Compares a fresh reading with the one kept here. Open with card back 3 and close with 7, and 7
// is reported; change to 7 and back to 3, and nothing is.
void PickedProducts::SendAnalytics() const {
    const PickedProducts now = GetSelectedProducts();
    if (now.avatarID != avatarID) Env().ReportSelectedAvatar(now.avatarID);
    if (now.cardBackID != cardBackID) Env().ReportSelectedCardBack(now.cardBackID);
    if (now.backgroundID != backgroundID) Env().ReportSelectedBackground(now.backgroundID);
}

// ---- ShopView

void ShopView::ViewWillShow() {
    // A negative index means no default tab, and it is tested before the cast, which would turn -1
    // into a huge index. Showing the page again returns it to the default tab.
    if (defaultTabIndex >= 0 && static_cast<std::size_t>(defaultTabIndex) < tabs.size())
        ShowTab(static_cast<std::size_t>(defaultTabIndex));
    Env().Store().GemToCoinConversionsObject().Fetch(FetchStyle::Cached);
    UpdateBalancesQuietly();
    if (auto* account = Env().AccountEvents()) profileUpdated = account->Add([this] { UpdateBalances(); });
    pickedProducts = PickedProducts::GetSelectedProducts();
}

void ShopView::ViewWillHide() {
    // Ends the subscription made in ViewWillShow, so profile updates no longer reach a hidden
    // page.
    profileUpdated = {};
    pickedProducts.SendAnalytics();
}

void ShopView::ShowShopType(ShopType shopType, ItemType itemType) {
    // The first tab matching both values wins; with no match the open tab stays.
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].shopType == shopType && tabs[i].itemType == itemType) {
            ShowTab(i);
            return;
        }
}

void ShopView::ShowSection(ShopType type, bool show) {
    if (type == ShopType::ProductShop) {
        if (!productView) return;
        if (show && !productView->visible) productView->ViewWillShow();
        if (!show && productView->visible) productView->ViewWillHide();
    } else if (iapStoreView) {
        iapStoreView->visible = show;
    }
}

void ShopView::ShowTab(std::size_t tabIndex) {
    if (tabIndex >= tabs.size() || currentTab == tabIndex) return;
    ShopTab& tab = tabs[tabIndex];
    if (!currentTab) {
        ShowSection(tab.shopType, true);
    } else if (tabs[*currentTab].shopType != tab.shopType) {
        // The old section closes before the new one opens. Two tabs of the same type, such as card
        // backs and backgrounds, share the open grid and skip this.
        ShowSection(tabs[*currentTab].shopType, false);
        ShowSection(tab.shopType, true);
    }
    tab.selectedTint = true;
    if (currentTab) tabs[*currentTab].selectedTint = false;
    currentTab = tabIndex;
    currentTabLabel = TranslateUtility::Translate(tab.tabName);
    if (tab.shopType == ShopType::IAPShop) {
        if (iapStoreView) {
            if (tab.itemType == ItemType::GemsToCoins)
                iapStoreView->LoadCoinStore(nullptr);
            else
                iapStoreView->LoadGemStore(nullptr);
        }
    } else if (productView) {
        productView->productType = tab.itemType;
        // The section was opened before productType was set, so this refresh is what brings the
        // grid to the tab's items.
        if (productView->visible) productView->RefreshItems();
    }
    Env().SetCurrentView("Shop - " + tab.tabName);
}

void ShopView::UpdateBalances() {
    StoreUtility::UpdateBalances(coinsPanel, gemsPanel, true);
}
void ShopView::UpdateBalancesQuietly() {
    StoreUtility::UpdateBalances(coinsPanel, gemsPanel, false);
}

// Null means no request was sent, and onSuccess is then never called. Despite its name, it also
// hears of a failed response, as false.
std::shared_ptr<APIRequest> ShopView::SetAvatar(int32_t avatarIndex, bool forceSet,
                                                std::function<void(bool)> onSuccess) {
    IStoreEnvironment& env = Env();
    if (env.IsOfflineMode()) {
        StorePopup popup;
        popup.headerKey = "Store";
        popup.messageKey = "AvatarChangeOffline";
        popup.buttons.push_back({"GoOnline", [] { Env().ShowAuthenticationScene(); }});
        popup.buttons.push_back({"Cancel", {}, true});
        env.ShowPopup(std::move(popup));
        return nullptr;
    }
    auto profile = env.CurrentProfile();
    if (avatarIndex == -1) return nullptr;
    if (!forceSet && profile && profile->avatarID() == avatarIndex) return nullptr;
    if (!env.HasCurrentAccount()) return nullptr;
    auto request = env.PatchAvatar(avatarIndex);
    if (!request) return nullptr;
    // The response may come after this call has returned, so the index and callback are held by
    // value and the environment is looked up again.
    request->ContinueWith([avatarIndex, onSuccess](const APIResponse& response) {
        IStoreEnvironment& e = Env();
        if (!response.isSuccess) {
            if (onSuccess) onSuccess(false);
            return;
        }
        if (e.IsMatchmakerActive()) {
            e.NotifyAvatarChanged();
            e.NotifyClubhallMembersChanged();
        }
        // The callback runs before UpdateAvatarManually, so it must not rely on what that call
        // changes.
        if (onSuccess) onSuccess(true);
        e.UpdateAvatarManually(avatarIndex);
    });
    return request;
}

// ---- LegacyIAPStoreView

void LegacyIAPStoreView::Cell::Initialize(std::shared_ptr<IIAPProduct> product, const Package& value,
                                          std::shared_ptr<IUserProfile> friendToGift,
                                          std::function<void(PurchaseStatus)> onComplete) {
    package = value;
    giftTargetUser = std::move(friendToGift);
    onPurchaseComplete = std::move(onComplete);
    // The term counts from 100: item 101 gives IAP_Coins1.
    nameTerm = "IAP_Coins" + std::to_string(value.itemID - 100);
    coinValue = std::to_string(value.coins);
    dollarPrice = dollarPriceLabelPrefix + (product ? product->LocalizedPriceString() : std::string());
}

void LegacyIAPStoreView::Cell::OnProcessPurchase() {
    // A cell that no package was loaded into ignores the tap.
    if (!package) return;
    Env().ShowLoading(false);
    // Copied so that the result does not reach into the cell, which may be refilled or moved while
    // the purchase runs.
    auto callback = onPurchaseComplete;
    Env().PurchasePackage(
        package->itemType(), giftTargetUser,
        [callback](const std::string&, PurchaseStatus status, const std::shared_ptr<IUserProfile>&) {
            Env().HideLoading();
            StoreUtility::ShowPurchaseResultPopup(status);
            if (callback) callback(status);
        });
}

void LegacyIAPStoreView::ViewWillShow() {
    visible = true;
    auto* catalogue = Env().PackageCatalogue();
    if (!catalogue) return;
    // Kept as a member because ViewWillHide has to unbind this same callback. A null package list
    // leaves the cells as they were.
    onPackages = [this](const std::shared_ptr<Packages>& packages) {
        if (packages) LoadPackages(*packages);
    };
    catalogue->BindObject(onPackages, true);
}

void LegacyIAPStoreView::ViewWillHide() {
    visible = false;
    if (auto* catalogue = Env().PackageCatalogue()) catalogue->UnbindObject(onPackages);
}

// friendToGift is copied into the cells here, so it has to be set before the packages arrive. With
// 6 cells and 4 packages, cells 4 and 5 keep what they had.
void LegacyIAPStoreView::LoadPackages(const Packages& packages) {
    // The scene holds a fixed number of cells; packages beyond them are not shown.
    for (std::size_t i = 0; i < packages.size() && i < iapCells.size(); ++i)
        iapCells[i].Initialize(Env().GetProduct(std::to_string(packages[i].itemID)), packages[i],
                               friendToGift, [this](PurchaseStatus status) { OnPurchaseComplete(status); });
}

void LegacyIAPStoreView::OnPurchaseComplete(PurchaseStatus status) {
    // Only a successful gift is announced; the outer callback hears each status.
    if (status == PurchaseStatus::Succeeded && friendToGift)
        Env().NotifyFriendSentGift(friendToGift->userID());
    if (onPurchaseComplete) onPurchaseComplete(status);
}

// ---- LegacyShopView

void LegacyShopView::ViewWillShow() {
    if (defaultTabIndex >= 0 && static_cast<std::size_t>(defaultTabIndex) < tabs.size())
        SetToggle(static_cast<std::size_t>(defaultTabIndex));
    pickedProducts = PickedProducts::GetSelectedProducts();
}

void LegacyShopView::ViewWillHide() {
    pickedProducts.SendAnalytics();
}

void LegacyShopView::ShowShopType(ShopType shopType, ItemType itemType) {
    // The first store tab is taken whatever itemType is; only product tabs are told apart by it.
    if (shopType == ShopType::IAPShop)
        ShowIAPTab();
    else
        ShowProductsTab(itemType);
}

void LegacyShopView::ShowIAPTab() {
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].shopType == ShopType::IAPShop) {
            SetToggle(i);
            return;
        }
}

void LegacyShopView::ShowProductsTab(ItemType itemType) {
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].shopType == ShopType::ProductShop && tabs[i].itemType == itemType) {
            SetToggle(i);
            return;
        }
}

void LegacyShopView::SetToggle(std::size_t tabIndex) {
    if (tabIndex >= tabs.size() || tabs[tabIndex].toggleOn) return;  // a toggle already on raises nothing
    // Clearing before setting leaves exactly one toggle on. ShowTab may still take it back when
    // the store is not ready.
    for (auto& tab : tabs) tab.toggleOn = false;
    tabs[tabIndex].toggleOn = true;
    ShowTab(tabIndex);
}

void LegacyShopView::ShowSection(ShopType type, bool show) {
    if (type == ShopType::ProductShop) {
        if (!productView) return;
        if (show && !productView->visible) productView->ViewWillShow();
        if (!show && productView->visible) productView->ViewWillHide();
    } else if (iapView) {
        // The guards keep the package callback from being bound twice or unbound without a bind.
        if (show && !iapView->visible) iapView->ViewWillShow();
        if (!show && iapView->visible) iapView->ViewWillHide();
    }
}

void LegacyShopView::ShowTab(std::size_t tabIndex) {
    if (tabIndex >= tabs.size() || currentTab == tabIndex) return;
    const Tab& tab = tabs[tabIndex];
    // The refusal comes before currentTab moves, so the toggles can be put back from it. With tab
    // 0 open and a tap on store tab 2, SetToggle turns 2 on, then this turns 0 on again and the
    // open section stays.
    if (tab.shopType == ShopType::IAPShop && !Env().IsStoreInitialized()) {
        Env().ShowPopup({StorePopup::Kind::Localized, "", "Store not initialized.", {}, {}});
        if (currentTab) {
            for (auto& t : tabs) t.toggleOn = false;
            tabs[*currentTab].toggleOn = true;
        } else {
            tabs[tabIndex].toggleOn = false;
        }
        return;
    }
    if (!currentTab) {
        ShowSection(tab.shopType, true);
    } else if (tabs[*currentTab].shopType != tab.shopType) {
        ShowSection(tabs[*currentTab].shopType, false);
        ShowSection(tab.shopType, true);
    }
    currentTab = tabIndex;
    if (tab.shopType == ShopType::ProductShop && productView) {
        productView->productType = tab.itemType;
        if (productView->visible) productView->RefreshItems();
    }
    Env().SetCurrentView("Shop - " + tab.tabName);
}

}  // namespace oudiro
