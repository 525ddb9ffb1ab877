/*
 * Fills a list of store cells with gem-to-coin conversions or gem packages and carries each cell's
 * purchase from the tap to its result. A load empties the list, raises the load generation and
 * starts a fetch, whose callback takes cells from the pool and initialises them. A tap reaches
 * OnBuy, which picks the flow by which of the cell's two optionals is set; a confirmation popup
 * comes next, and the request starts only from its Buy button. The outcome of a gem purchase
 * leaves the cell through its event, which the view passes on to its own subscribers.
 */
#include "store/IAPStoreView.h"

#include <fmt/format.h>

#include "appservices/TextUtility.h"
#include "client/TextSafety.h"
#include "store/StoreEnvironment.h"
#include "store/StoreUtility.h"

namespace oudiro {

namespace {
IStoreEnvironment& Env() {
    return IStoreEnvironment::Current();
}
}  // namespace

// ---- ShopIAPItem

void ShopIAPItem::Initialize(std::string title, bool gemBackground,
                             std::shared_ptr<IUserProfile> friendToGift) {
    // A pooled cell still holds the values of its last use, so the friend, the save panel and the
    // buy button are set again for each new entry.
    currentFriend = std::move(friendToGift);
    titleKey = std::move(title);
    isGemEntry = gemBackground;
    savePanelShown = false;
    buyButtonInteractable = true;
}

void ShopIAPItem::InitializeCoinConversionCell(const GemToCoinConversion& conversion, int32_t index) {
    currentCoinConversion = conversion;
    // OnBuy tests the package first, so a stale package would send a tap on this coin cell into
    // the gem flow.
    currentPackage.reset();
    // The index counts from 0 and the keys from 1: index 0 gives "IAP/Coins1" and the image term
    // "IAP/Coins1_image".
    const std::string key = fmt::format("IAP/Coins{0}", index + 1);
    Initialize(key, false, nullptr);
    itemValue = TextUtility::MakeCoinAmount(conversion.coinAmount);
    imageTerm = key + "_image";
    itemPrice = TextUtility::MakeGemAmount(conversion.gemAmount);
}

void ShopIAPItem::InitializeGemIAPCell(std::shared_ptr<IIAPProduct> product, const Package& package,
                                       std::shared_ptr<IUserProfile> friendToGift) {
    currentPackage = package;
    currentCoinConversion.reset();
    currentProduct = std::move(product);
    // Item IDs are offset by 200 against the keys: itemID 201 gives "IAP/Gems1".
    const std::string key = fmt::format("IAP/Gems{0}", package.itemID - 200);
    Initialize(key, true, std::move(friendToGift));
    itemValue = TextUtility::MakeGemAmount(package.gems);
    imageTerm = key + "_image";
    // Without a platform product the cell shows an empty price.
    itemPrice = currentProduct ? currentProduct->LocalizedPriceString() : std::string();
}

void ShopIAPItem::OnBuy() {
    if (currentPackage) {
        OnPurchaseGem();
    } else if (currentCoinConversion) {
        OnPurchaseCoin();
    }
}

void ShopIAPItem::OnPurchaseCoin() {
    if (!currentCoinConversion) return;
    const GemToCoinConversion conversion = *currentCoinConversion;
    auto profile = Env().CurrentProfile();
    // A missing profile or balance counts as 0 gems and so ends in the shortage popup for a
    // conversion that costs gems.
    const int32_t gems = profile && profile->balance ? profile->balance->gems : 0;
    if (gems < conversion.gemAmount) {
        StorePopup popup;
        popup.headerKey = "Store";
        popup.messageKey = "OneTime/YouNeedXToBuyY";
        // The popup names the missing gems, not the price: with 50 gems held and a price of 80 it
        // asks for 30.
        popup.args = {TextUtility::MakeGemAmount(conversion.gemAmount - gems),
                      TextUtility::MakeCoinAmount(conversion.coinAmount)};
        popup.buttons.push_back(
            {"OpenStore", [] { StoreUtility::ShowShop(ShopType::IAPShop, ItemType::IAPGems); }});
        popup.buttons.push_back({"Cancel", {}, true});
        Env().ShowPopup(std::move(popup));
        return;
    }
    StorePopup confirm;
    confirm.headerKey = "Store";
    confirm.messageKey = "Confirmation/PurchaseXCoinsForYGems";
    confirm.args = {std::to_string(conversion.coinAmount), std::to_string(conversion.gemAmount)};
    confirm.buttons.push_back({"Buy", [this] { ProcessPurchaseCoin(); }});
    confirm.buttons.push_back({"Cancel", {}, true});
    Env().ShowPopup(std::move(confirm));
}

void ShopIAPItem::ProcessPurchaseCoin() {
    if (!currentCoinConversion) return;
    Env().ShowLoading(false);
    auto request = Env().Store().ConvertGemsToCoins(*currentCoinConversion);
    // Without a request no continuation will run, so the loading screen has to be taken down here.
    if (!request) {
        Env().HideLoading();
        return;
    }
    // The continuation captures nothing and therefore does not depend on this cell. It hides the
    // loading screen on either outcome and shows a popup only on failure.
    request->ContinueWith([](const APIResponse& response) {
        Env().HideLoading();
        if (!response.isSuccess)
            Env().ShowPopup({StorePopup::Kind::UntranslatedError,
                             "",
                             "Could not purchase coins. " + response.GetFailureReason(),
                             {},
                             {}});
    });
}

void ShopIAPItem::OnPurchaseGem() {
    if (!currentPackage) return;
    const Package& package = *currentPackage;
    // The platform store's localised price, as the cell shows it, not the catalogue's dollar text.
    const std::string price = currentProduct ? currentProduct->LocalizedPriceString() : "$" + package.cost;
    StorePopup confirm;
    confirm.headerKey = "Store";
    // A gift names its receiver in the confirmation. The friend's name is neutralised because it
    // is put into text that may carry tags.
    if (currentFriend) {
        confirm.messageKey = "Confirmation/GiftXGemsForYToZ";
        confirm.args = {std::to_string(package.gems), price,
                        NeutraliseTags(currentFriend->friendlyUserName())};
    } else {
        confirm.messageKey = "Confirmation/PurchaseXGemsForY";
        confirm.args = {std::to_string(package.gems), price};
    }
    confirm.buttons.push_back({"Buy", [this] { ProcessPurchaseGem(); }});
    confirm.buttons.push_back({"Cancel", {}, true});
    Env().ShowPopup(std::move(confirm));
}

void ShopIAPItem::ProcessPurchaseGem() {
    // The first tap starts the purchase; later taps cannot buy the package twice.
    if (!currentPackage || !buyButtonInteractable) return;
    // The button stays off until the completion callback turns it on again, so another attempt is
    // possible once the result is in.
    buyButtonInteractable = false;
    Env().ShowLoading(false);
    // The callback holds its own copy, so the event reports the package that was bought even if
    // the cell has been given another entry by then.
    const Package package = *currentPackage;
    Env().PurchasePackage(package.itemType(), currentFriend,
                          [this, package](const std::string&, PurchaseStatus status,
                                          const std::shared_ptr<IUserProfile>& targetFriend) {
                              Env().HideLoading();
                              buyButtonInteractable = true;
                              // Subscribers hear of the result before the player sees the result
                              // popup.
                              OnGemPurchaseCompleted.Invoke(package, targetFriend, status);
                              StoreUtility::ShowPurchaseResultPopup(status);
                          });
}

// ---- IAPStoreView

IAPStoreView::~IAPStoreView() {
    *alive = false;
}

// Dropping the relays matters as much as freeing the cells: a reused cell with an old relay would
// raise the view's event once for each load it took part in.
void IAPStoreView::ReturnAllCells() {
    for (ShopIAPItem* cell : shown) cell->active = false;
    shown.clear();
    relays.clear();
}

// Reuses the first inactive cell and grows the pool only when there is none: loads of 6 and then 4
// entries leave 6 cells. The pool holds pointers, so growing it does not move a cell, and the
// addresses in the shown list and in the callbacks stay valid.
ShopIAPItem& IAPStoreView::TakeCell() {
    for (auto& cell : pool)
        if (!cell->active) {
            cell->active = true;
            shown.push_back(cell.get());
            return *cell;
        }
    pool.push_back(std::make_unique<ShopIAPItem>());
    pool.back()->active = true;
    shown.push_back(pool.back().get());
    return *pool.back();
}

std::vector<ShopIAPItem*> IAPStoreView::ActiveCells() const {
    return shown;
}

void IAPStoreView::LoadCoinStore(std::shared_ptr<IUserProfile> friendToGiftValue) {
    friendToGift = std::move(friendToGiftValue);
    isCoinStore = true;
    ReturnAllCells();
    const uint64_t generation = ++loadGeneration;
    // The weak pointer expires with the view. It has to be tested before anything else in the
    // callback, since the other checks read members through this.
    std::weak_ptr<bool> living = alive;
    Env().Store().GemToCoinConversionsObject().Fetch(
        [this, living, generation](const std::shared_ptr<GemToCoinConversions>& conversions) {
            // Only the latest load of the coin store fills it.
            if (living.expired() || !isCoinStore || generation != loadGeneration || !conversions) return;
            int32_t i = 0;
            for (const auto& conversion : *conversions)
                TakeCell().InitializeCoinConversionCell(conversion, i++);
        },
        FetchStyle::Cached);
}

void IAPStoreView::LoadGemStore(std::shared_ptr<IUserProfile> friendToGiftValue) {
    friendToGift = std::move(friendToGiftValue);
    isCoinStore = false;
    ReturnAllCells();
    // Raised before the catalogue is checked, so an answer still on its way from an earlier load
    // is void even when this load finds no catalogue and leaves the list empty.
    const uint64_t generation = ++loadGeneration;
    auto* catalogue = Env().PackageCatalogue();
    if (!catalogue) return;
    std::weak_ptr<bool> living = alive;
    catalogue->Fetch(
        [this, living, generation](const std::shared_ptr<Packages>& packages) {
            if (living.expired() || isCoinStore || generation != loadGeneration || !packages) return;
            FillGemStore(*packages);
        },
        FetchStyle::Cached);
}

void IAPStoreView::FillGemStore(const Packages& packages) {
    // The package service has sorted the catalogue (coins, then gems); keep its order.
    for (const Package& package : packages) {
        ShopIAPItem& cell = TakeCell();
        // The platform product is looked up by the item ID as text, so itemID 203 asks for "203".
        cell.InitializeGemIAPCell(Env().GetProduct(std::to_string(package.itemID)), package, friendToGift);
        // The subscription lives in the relays until the next load empties the list.
        relays.push_back(cell.OnGemPurchaseCompleted.Add(
            [this](const Package& p, const std::shared_ptr<IUserProfile>& f, PurchaseStatus s) {
                OnGemPurchaseCompleted.Invoke(p, f, s);
            }));
    }
}

}  // namespace oudiro
