#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cloud/APIRequest.h"
#include "cloud/records/StoreRecords.h"

namespace oudiro {

// The confirmation before a product is bought with coins or gems. Only one is open at a time:
// showing another closes the first. The purchase button stops reacting after its first tap, so a
// second tap cannot buy twice.
//
//   auto& popup = LegacyPurchaseProductPopup::ShowProduct(item);
//   popup.onPurchase = [&] { cell.SetIsSelected(true); };
class PurchasePopupBase : public std::enable_shared_from_this<PurchasePopupBase> {
public:
    virtual ~PurchasePopupBase() = default;

    std::shared_ptr<StoreItem> storeItem;
    std::function<void()> onPurchase;
    bool purchaseButtonInteractable = true;
    bool shown = false;
    std::string priceText;
    std::string messageKey = "PurchaseText";
    std::vector<std::string> messageArgs;

    void OnPurchase();
    void OnCancel() { Hide(); }
    void Hide() { shown = false; }
    // "GEMS" when the gem price is above 0, else "COINS": the currency the store pays with.
    static const char* PurchaseCurrency(const IProduct& product);
    // Puts a popup just opened on screen; the store screens install it, the rules run without.
    static std::function<void(PurchasePopupBase&)>& Presenter();
};

// The text-only confirmation of the product grid: "PurchaseText" with the name and the price.
class LegacyPurchaseProductPopup : public PurchasePopupBase {
public:
    static LegacyPurchaseProductPopup& ShowProduct(std::shared_ptr<StoreItem> item);
    // The open popup, or null.
    static LegacyPurchaseProductPopup* Open();
    void Initialize(std::shared_ptr<StoreItem> item);
};

// The confirmation with a picture (avatar, card back, background, Clubhall badge element).
class PurchaseProductPopup : public PurchasePopupBase {
public:
    bool characterAvatarShown = false, genericImageShown = false, productBGRootShown = false;
    bool backgroundShown = false;
    bool hasBadgeSprite = false;
    std::string titleText;

    static PurchaseProductPopup& ShowProduct(std::shared_ptr<StoreItem> item, bool hasProductSprite);
    static PurchaseProductPopup* Open();
    void Initialize(std::shared_ptr<StoreItem> item, bool hasProductSprite);
};

}  // namespace oudiro
