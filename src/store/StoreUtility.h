#pragma once

#include <cstdint>
#include <memory>

#include "cloud/APIRequest.h"
#include "cloud/economy/BillingAdapter.h"
#include "cloud/records/StoreRecords.h"
#include "engine/ui/Graphic.h"
#include "store/StoreEnvironment.h"

namespace oudiro {

class CurrencyPanel;

// The player's cosmetic selections and the store's small helpers. Card back, background and card
// face live in the preferences (saved only on a change), the avatar in the profile (patched
// through ShopView::SetAvatar). The pending avatar request slot belongs to the caller:
//
//   StoreUtility::SetSelectedProductItem(*item, pendingPatchRequest);
class StoreUtility {
public:
    static void UpdateBalances(CurrencyPanel& coinsPanel, CurrencyPanel& gemsPanel,
                               bool allowAnimatingOnValueChange);
    // The gem amount when the gem price is 1 or more, else the coin amount (0 for a free product).
    static std::string PriceText(const IProduct& product);
    static void SetPriceLabel(Text* label, const StoreItem& storeItem);
    static void SetPriceLabel(Text* label, const IProduct& product);
    static void SetNameLabel(Text* label, const StoreItem& storeItem);
    static int32_t GetSelectedProductIdentifier(ItemType itemType);
    static bool IsProductItemSelected(const StoreItem& storeItem);
    static bool StoreProductExists(const StoreItem& storeItem);
    static std::shared_ptr<StoreItem> GetStoreItemWithID(ItemType itemType, int32_t identifier);
    static void SetSelectedProductItem(const StoreItem& storeItem,
                                       std::shared_ptr<APIRequest>& optionalPendingAvatarRequest);
    // Throws std::logic_error for a kind without a selection.
    static void SetSelectedProductIdentifier(ItemType itemType, int32_t identifier,
                                             std::shared_ptr<APIRequest>& optionalPendingAvatarRequest);
    static void ValidateSelectedProducts(std::shared_ptr<APIRequest>& optionalPendingAvatarRequest);
    static void ValidateSelectedProduct(ItemType itemType,
                                        std::shared_ptr<APIRequest>& optionalPendingAvatarRequest);
    static bool HaveRefundableProducts();
    static std::shared_ptr<APIRequest> CollectProductRefunds();
    static void ShowPurchaseResultPopup(PurchaseStatus purchaseStatus);
    static void ShowShop(ShopType shopType, ItemType itemType);

    // Backgrounds up to this identifier were retired and are refunded.
    static constexpr int32_t LastRefundableBackground = 19;
};

}  // namespace oudiro
