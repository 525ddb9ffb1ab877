#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cloud/APIRequest.h"
#include "cloud/economy/StoreService.h"
#include "engine/Event.h"

namespace oudiro {

class ProductView;

// One cell of the product grid: what it shows for its item, and its selection.
class ProductCell {
public:
    enum class Kind { Generic, Background };

    explicit ProductCell(Kind cellKind) : kind(cellKind) {}

    Kind kind;
    bool active = false;
    bool isSelected = false;
    std::shared_ptr<StoreItem> currentProductItem;
    std::function<bool(ProductCell&)> onWillSelectProduct;
    // Plays the character's preview voice (set by the screen that draws the avatar).
    std::function<void(const StoreItem&)> onPreviewProduct;

    // What the cell shows.
    bool selectButtonShown = false, selectedMarkShown = false, purchaseButtonShown = false;
    bool priceShown = false, newBannerShown = false, previewButtonShown = false, fillSelected = false;
    std::string priceText, nameText;

    void ShowProduct(std::shared_ptr<StoreItem> storeItem);
    void HideProduct();
    // The purchase and select buttons.
    void OnProductClicked() { SetSelected(true, true); }
    void SetSelectedWithoutPreview() { SetSelected(true, false); }
    void SetIsSelected(bool value) { SetSelected(value, true); }
    void SetSelected(bool selected, bool playVoicePreview);

private:
    bool IsPreviewButtonEnabled(const StoreItem& item) const;
    void SetPurchasedStatus(bool isPurchased, bool selected);
};

// The product grid of one cosmetic kind: the built-in free items first, then the catalogue
// sorted (free first, then release date, gem price, coin price, identifier), filtered by owned
// state. Tapping an owned item selects it; a missing one checks the balance (coins first) and
// opens the purchase confirmation.
class ProductView {
public:
    enum class Filter : int32_t { All = 0, AvailableOnly = 1, OwnedOnly = 2 };

    ItemType productType = static_cast<ItemType>(0);
    std::shared_ptr<StoreItems> currentStoreItems;
    std::shared_ptr<APIRequest> pendingPatchRequest;
    ProductCell* selectedProductCell = nullptr;
    Filter currentFilter = Filter::All;
    bool visible = false;

    ProductView() = default;
    ProductView(const ProductView&) = delete;
    ProductView& operator=(const ProductView&) = delete;
    ~ProductView();

    void ViewWillShow();
    void ViewWillHide();
    void SetFilter(Filter filter);
    void LoadProducts(ItemType type);
    void RefreshItems();
    bool OnWillSelectProduct(ProductCell& cell);
    void OnProductPurchaseResponse(const ProductPurchaseResponse& response);
    // The cells shown, in grid order.
    std::vector<ProductCell*> ActiveCells() const;

    // The catalogue's list order.
    static void SortStoreItems(StoreItems& items);

private:
    void AddFromStoreItems(const StoreItems& items, bool skipNonExistentProducts);
    ProductCell& TakeCell(ProductCell::Kind kind);

    std::vector<std::unique_ptr<ProductCell>> cells;  // both pools; never destroyed while the view lives
    std::vector<ProductCell*> shown;
    ScopedSubscription purchaseSubscription;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    CloudCallback<const std::shared_ptr<StoreItems>&> onItems;
};

}  // namespace oudiro
