/*
 * Decides which store items are listed, in what order, and what selecting one does. ViewWillShow
 * subscribes to purchases and fetches the items; each answer, filter change or purchase response
 * ends in RefreshItems, which sorts, filters and hands the items to pooled cells. A cell asks the
 * view for consent before it becomes selected: an owned product is accepted at once, while another
 * leads to a popup and can be selected later from the purchase popup's callback. ViewWillHide
 * undoes the subscription and the fetch, so the two calls belong in pairs.
 */
#include "store/ProductView.h"

#include <algorithm>
#include <tuple>

#include "appservices/TextUtility.h"
#include "client/TextSafety.h"
#include "store/PurchaseProductPopup.h"
#include "store/StoreEnvironment.h"
#include "store/StoreUtility.h"

namespace oudiro {

namespace {
IStoreEnvironment& Env() {
    return IStoreEnvironment::Current();
}
}  // namespace

// ---- ProductCell

void ProductCell::ShowProduct(std::shared_ptr<StoreItem> storeItem) {
    currentProductItem = std::move(storeItem);
    // A null item clears the cell's product but does not make the cell active.
    if (!currentProductItem) return;
    const bool isCurrentChoice = StoreUtility::IsProductItemSelected(*currentProductItem);
    previewButtonShown = IsPreviewButtonEnabled(*currentProductItem);
    SetPurchasedStatus(currentProductItem->isPurchased, isCurrentChoice);
    // Goes through SetSelected so that the view records this cell as the selected one. The voice
    // stays off, as the player has only opened the list.
    if (isCurrentChoice && !isSelected) SetSelected(true, false);
    auto product = currentProductItem->productDefinition();
    newBannerShown = product && product->IsNewProduct() && !currentProductItem->isPurchased;
    active = true;
}

void ProductCell::HideProduct() {
    active = false;
}

bool ProductCell::IsPreviewButtonEnabled(const StoreItem& item) const {
    if (kind == Kind::Background) return true;
    auto product = item.productDefinition();
    return product && product->type() == ItemType::Character;
}

// Selecting needs the consent of onWillSelectProduct; a refusal, or no callback at all, leaves the
// cell unchanged. Deselecting needs none.
void ProductCell::SetSelected(bool selected, bool playVoicePreview) {
    if (kind == Kind::Background) playVoicePreview = false;
    // Repeating the current state does nothing, so the consent callback with its side effects does
    // not run again.
    if (selected == isSelected) return;
    if (selected) {
        if (!onWillSelectProduct || !onWillSelectProduct(*this)) return;
        isSelected = true;
        if (playVoicePreview && currentProductItem && IsPreviewButtonEnabled(*currentProductItem) &&
            onPreviewProduct)
            onPreviewProduct(*currentProductItem);
    } else {
        isSelected = false;
    }
    if (currentProductItem) SetPurchasedStatus(currentProductItem->isPurchased, isSelected);
}

// Shows exactly one of three controls: the purchase button for a product not owned, the mark for
// an owned and selected one, the select button for an owned one that is not selected.
void ProductCell::SetPurchasedStatus(bool isPurchased, bool selected) {
    fillSelected = selected;
    selectButtonShown = isPurchased && !selected;
    selectedMarkShown = isPurchased && selected;
    purchaseButtonShown = !isPurchased;
    priceShown = !isPurchased;
    auto product = currentProductItem ? currentProductItem->productDefinition() : nullptr;
    priceText = product && !isPurchased ? StoreUtility::PriceText(*product) : std::string();
    // The catalogue's names come from the backend: shown as text, never as tags.
    nameText = product ? NeutraliseTags(product->LocalizedName()) : std::string();
}

// ---- ProductView

ProductView::~ProductView() {
    *alive = false;
}

void ProductView::ViewWillShow() {
    visible = true;
    StoreUtility::ValidateSelectedProducts(pendingPatchRequest);
    IStoreService& store = Env().Store();
    purchaseSubscription = store.onProductPurchase().Add(
        [this](const ProductPurchaseResponse& r) { OnProductPurchaseResponse(r); });
    std::weak_ptr<bool> living = alive;
    // Kept as a member because ViewWillHide must hand the same callback to CancelFetchCallback.
    onItems = [this, living](const std::shared_ptr<StoreItems>& items) {
        if (living.expired()) return;
        // The list is shared, not copied: the sorting in RefreshItems and the marks set after a
        // purchase act on the very object the fetch delivered.
        currentStoreItems = items;
        RefreshItems();
    };
    store.Items().Fetch(onItems, FetchStyle::Cached);
}

void ProductView::ViewWillHide() {
    visible = false;
    // Assigning an empty subscription ends the current one.
    purchaseSubscription = {};
    Env().Store().Items().CancelFetchCallback(onItems);
}

void ProductView::SetFilter(Filter filter) {
    currentFilter = filter;
    // Has no visible effect before the first fetch answers; the stored filter is applied then.
    RefreshItems();
}

void ProductView::LoadProducts(ItemType type) {
    productType = type;
    // While hidden only the type is stored; the fetch in the next ViewWillShow does the refresh.
    if (visible) RefreshItems();
}

void ProductView::SortStoreItems(StoreItems& items) {
    auto key = [](const std::shared_ptr<StoreItem>& item) {
        auto p = item ? item->productDefinition() : nullptr;
        const int64_t from = p && p->availableFrom() ? p->availableFrom()->ticks : INT64_MIN;
        // Compared from left to right: unpaid before paid, then the earlier start date, with no
        // date counting as earliest, then gems, coins and identifier. With equal dates a paid item
        // for 500 coins comes before one for 10 gems, as 0 gems is less than 10. A null item gets
        // the smallest values and is skipped later.
        return std::make_tuple(p && p->isPaid(), from, p ? p->priceInGems() : 0, p ? p->priceInCoins() : 0,
                               p ? p->Identifier() : 0);
    };
    std::stable_sort(items.begin(), items.end(),
                     [&](const auto& a, const auto& b) { return key(a) < key(b); });
}

void ProductView::RefreshItems() {
    // Until the first list arrives nothing is shown, not even the free items.
    if (!currentStoreItems) return;
    SortStoreItems(*currentStoreItems);
    // Cells must be both hidden and taken off the list before new ones are requested; TakeCell
    // passes over a cell that fails either test, and the pool would grow with each refresh.
    for (ProductCell* cell : shown) cell->HideProduct();
    shown.clear();
    // Free items come first and skip the check that the product exists.
    AddFromStoreItems(Env().Store().FreeItems(), false);
    AddFromStoreItems(*currentStoreItems, true);
}

std::vector<ProductCell*> ProductView::ActiveCells() const {
    return shown;
}

// A cell's kind is fixed when it is made, so only one of the same kind is reused. The search in
// the shown list covers a cell that is listed but not yet active, as it is between the push and
// ShowProduct in AddFromStoreItems.
ProductCell& ProductView::TakeCell(ProductCell::Kind kind) {
    for (auto& cell : cells)
        if (cell->kind == kind && !cell->active &&
            std::find(shown.begin(), shown.end(), cell.get()) == shown.end())
            return *cell;
    cells.push_back(std::make_unique<ProductCell>(kind));
    // Wired once at creation and kept through each reuse.
    cells.back()->onWillSelectProduct = [this](ProductCell& c) { return OnWillSelectProduct(c); };
    return *cells.back();
}

void ProductView::AddFromStoreItems(const StoreItems& items, bool skipNonExistentProducts) {
    for (const auto& item : items) {
        auto product = item ? item->productDefinition() : nullptr;
        if (!product) continue;
        if (skipNonExistentProducts && !StoreUtility::StoreProductExists(*item)) continue;
        if (item->isPurchased && currentFilter == Filter::AvailableOnly) continue;
        if (!item->isPurchased && currentFilter == Filter::OwnedOnly) continue;
        if (product->type() != productType) continue;
        ProductCell::Kind kind;
        switch (product->type()) {
            case ItemType::CardBack:
            case ItemType::Character:
            case ItemType::CardFront:
                kind = ProductCell::Kind::Generic;
                break;
            case ItemType::Background:
                kind = ProductCell::Kind::Background;
                break;
            default:
                // Leaves this item out: inside the switch, continue acts on the surrounding loop.
                continue;
        }
        ProductCell& cell = TakeCell(kind);
        shown.push_back(&cell);
        cell.ShowProduct(item);
    }
}

// Returns true only when an owned product may become selected right now. For a product not owned
// it opens a popup and returns false, so the cell stays as it is until the purchase goes through.
bool ProductView::OnWillSelectProduct(ProductCell& cell) {
    auto item = cell.currentProductItem;
    auto product = item ? item->productDefinition() : nullptr;
    if (!product) return false;
    if (item->isPurchased) {
        if (selectedProductCell == &cell) return false;
        // The old cell is deselected before the new one is recorded, which keeps a single cell
        // marked.
        if (selectedProductCell) selectedProductCell->SetIsSelected(false);
        selectedProductCell = &cell;
        StoreUtility::SetSelectedProductItem(*item, pendingPatchRequest);
        return true;
    }
    auto profile = Env().CurrentProfile();
    // Without a profile or balance the player counts as having nothing.
    const int32_t coins = profile && profile->balance ? profile->balance->coins : 0;
    const int32_t gems = profile && profile->balance ? profile->balance->gems : 0;
    auto shortfall = [&](std::string amountText, ItemType storeType) {
        StorePopup popup;
        popup.headerKey = "Store";
        popup.messageKey = "OneTime/YouNeedXToBuyY";
        popup.args = {std::move(amountText), NeutraliseTags(product->Name())};
        popup.buttons.push_back(
            {"OpenStore", [storeType] { StoreUtility::ShowShop(ShopType::IAPShop, storeType); }});
        popup.buttons.push_back({"Cancel", {}, true});
        Env().ShowPopup(std::move(popup));
    };
    // Coins are checked before gems and one shortage is reported at a time: a price of 500 coins
    // with 120 held asks for 380 and offers the gem-to-coin section.
    if (coins < product->priceInCoins()) {
        shortfall(TextUtility::MakeCoinAmount(product->priceInCoins() - coins), ItemType::GemsToCoins);
    } else if (gems < product->priceInGems()) {
        shortfall(TextUtility::MakeGemAmount(product->priceInGems() - gems), ItemType::IAPGems);
    } else {
        auto& popup = LegacyPurchaseProductPopup::ShowProduct(item);
        ProductCell* target = &cell;
        std::weak_ptr<bool> living = alive;
        popup.onPurchase = [target, living] {
            // The cell belongs to this view, so its address is good only while the view lives; the
            // weak pointer tells that.
            if (!living.expired()) target->SetIsSelected(true);
        };
    }
    return false;
}

void ProductView::OnProductPurchaseResponse(const ProductPurchaseResponse& response) {
    // The loading screen goes away on success and on failure alike.
    Env().HideLoading();
    if (!response.success) {
        Env().ShowPopup({StorePopup::Kind::TranslatedError, "", "PurchaseFailed", {}, {}});
        return;
    }
    if (currentStoreItems && response.productDef) {
        // Marks the product in the list already held instead of waiting for a new fetch. Type and
        // identifier must both match.
        for (const auto& item : *currentStoreItems) {
            auto p = item ? item->productDefinition() : nullptr;
            if (p && p->type() == response.productDef->type() &&
                p->Identifier() == response.productDef->Identifier)
                item->isPurchased = true;
        }
    }
    // Brings the buttons up to date and, under the AvailableOnly filter, takes the product just
    // bought off the list.
    RefreshItems();
}

}  // namespace oudiro
