/*
 * Reads, changes and repairs the player's cosmetic choices and fills the store's price, name and
 * balance displays. All of it goes through the current IStoreEnvironment, which supplies the
 * profile, preferences, catalogue and popups; the class itself keeps no state. A choice comes in
 * as a StoreItem, is reduced to type and identifier, and is then written either to a stored
 * preference or to the profile with a request to the server. Validation uses that same path to
 * replace a choice the player may not use. Lookups cope with a missing profile, item or product
 * definition.
 */
#include "store/StoreUtility.h"

#include <fmt/format.h>

#include <stdexcept>

#include "appservices/TextUtility.h"
#include "store/CurrencyPanel.h"
#include "store/ShopView.h"

namespace oudiro {

namespace {
// Asked afresh on each call and not kept, so a change of the current environment takes effect at
// once.
IStoreEnvironment& Env() {
    return IStoreEnvironment::Current();
}

// Gives the address of the setting itself, so callers can read it or write through it; a write is
// not saved until SavePreferences. Null means there is no stored setting, which covers the avatar
// as well as badges and the IAP types.
int32_t* StoredSelection(ItemType itemType) {
    switch (itemType) {
        case ItemType::CardBack:
            return &Env().CardBack();
        case ItemType::Background:
            return &Env().Background();
        case ItemType::CardFront:
            return &Env().CardFront();
        default:
            return nullptr;
    }
}
}  // namespace

void StoreUtility::UpdateBalances(CurrencyPanel& coinsPanel, CurrencyPanel& gemsPanel,
                                  bool allowAnimatingOnValueChange) {
    auto profile = Env().CurrentProfile();
    // Without a profile or balance both panels keep what they last showed instead of dropping to
    // zero.
    if (!profile || !profile->balance) return;
    coinsPanel.SetValue(profile->balance->coins, allowAnimatingOnValueChange);
    gemsPanel.SetValue(profile->balance->gems, allowAnimatingOnValueChange);
}

std::string StoreUtility::PriceText(const IProduct& product) {
    // Gems win when both prices are set: 5 gems and 1000 coins reads as 5 gems.
    if (product.priceInGems() >= 1) return TextUtility::MakeGemAmount(product.priceInGems());
    return TextUtility::MakeCoinAmount(product.priceInCoins());
}

void StoreUtility::SetPriceLabel(Text* label, const StoreItem& storeItem) {
    if (!label) return;
    if (storeItem.isPurchased) {
        label->Object().SetActive(false);
        return;
    }
    // The text is set before the label is shown. Showing it again matters when the label was
    // hidden earlier for a purchased item. An item without a product definition leaves the old
    // text in place.
    if (auto product = storeItem.productDefinition()) SetPriceLabel(label, *product);
    label->Object().SetActive(true);
}

void StoreUtility::SetPriceLabel(Text* label, const IProduct& product) {
    if (label) label->SetText(PriceText(product));
}

void StoreUtility::SetNameLabel(Text* label, const StoreItem& storeItem) {
    if (label && storeItem.productDefinition())
        label->SetText(storeItem.productDefinition()->LocalizedName());
}

int32_t StoreUtility::GetSelectedProductIdentifier(ItemType itemType) {
    if (itemType == ItemType::Character) {
        auto profile = Env().CurrentProfile();
        // -1 stands for no selection, here without a profile and below for a type that has no
        // stored setting.
        return profile ? profile->avatarID() : -1;
    }
    const int32_t* stored = StoredSelection(itemType);
    return stored ? *stored : -1;
}

bool StoreUtility::IsProductItemSelected(const StoreItem& storeItem) {
    auto product = storeItem.productDefinition();
    return product && GetSelectedProductIdentifier(product->type()) == product->Identifier();
}

bool StoreUtility::StoreProductExists(const StoreItem& storeItem) {
    auto product = storeItem.productDefinition();
    if (!product) return false;
    const int32_t id = product->Identifier();
    switch (product->type()) {
        case ItemType::CardBack:
            return Env().CardBackExists(id);
        case ItemType::Background:
            return Env().BackgroundExists(id);
        case ItemType::Character:
            return Env().CharacterExists(id);
        case ItemType::CardFront:
            // Card faces are checked as an index into the decks, not by a lookup: with 4 decks, 0
            // to 3 exist and 4 does not.
            return id >= 0 && id < Env().CardFaceDeckCount();
        default:
            return false;
    }
}

std::shared_ptr<StoreItem> StoreUtility::GetStoreItemWithID(ItemType itemType, int32_t identifier) {
    // Type and number must both match, so card back 3 is not taken for background 3. Empty entries
    // and items without a definition are passed over.
    auto matches = [&](const std::shared_ptr<StoreItem>& item) {
        auto product = item ? item->productDefinition() : nullptr;
        return product && product->type() == itemType && product->Identifier() == identifier;
    };
    IStoreService& store = Env().Store();
    // The catalogue is searched first and may be absent; the free items are searched either way,
    // so a match in the catalogue wins.
    if (auto items = store.Items().value())
        for (const auto& item : *items)
            if (matches(item)) return item;
    for (const auto& item : store.FreeItems())
        if (matches(item)) return item;
    return nullptr;
}

void StoreUtility::SetSelectedProductItem(const StoreItem& storeItem,
                                          std::shared_ptr<APIRequest>& optionalPendingAvatarRequest) {
    auto product = storeItem.productDefinition();
    if (!product) return;
    SetSelectedProductIdentifier(product->type(), product->Identifier(), optionalPendingAvatarRequest);
}

void StoreUtility::SetSelectedProductIdentifier(ItemType itemType, int32_t identifier,
                                                std::shared_ptr<APIRequest>& optionalPendingAvatarRequest) {
    if (int32_t* stored = StoredSelection(itemType)) {
        // Choosing the current value again returns before the save, so it costs no write.
        if (*stored == identifier) return;
        *stored = identifier;
        Env().SavePreferences();
        return;
    }
    // Thrown before the pending request is touched, so a wrong type leaves the caller's slot as it
    // was.
    if (itemType != ItemType::Character)
        throw std::logic_error(
            fmt::format("Selecting a product of type {} is not implemented", static_cast<int32_t>(itemType)));
    // A newer choice always supersedes the one in flight, even when it names the same avatar.
    if (optionalPendingAvatarRequest) {
        // Cancel comes first because reset only drops this reference to the request.
        if (!optionalPendingAvatarRequest->IsCanceled()) optionalPendingAvatarRequest->Cancel();
        optionalPendingAvatarRequest.reset();
    }
    auto profile = Env().CurrentProfile();
    if (!profile || profile->avatarID() == identifier) return;
    // Changed locally before the request goes out, so GetSelectedProductIdentifier reports the new
    // avatar at once.
    profile->avatarID(identifier);
    optionalPendingAvatarRequest = ShopView::SetAvatar(identifier, true, [](bool success) {
        if (!success) Env().ShowPopup({StorePopup::Kind::TranslatedError, "", "ErrorChangingAvatar", {}, {}});
    });
}

// Checks the avatar and the card back only; other types need their own call to
// ValidateSelectedProduct.
void StoreUtility::ValidateSelectedProducts(std::shared_ptr<APIRequest>& optionalPendingAvatarRequest) {
    ValidateSelectedProduct(ItemType::Character, optionalPendingAvatarRequest);
    ValidateSelectedProduct(ItemType::CardBack, optionalPendingAvatarRequest);
}

void StoreUtility::ValidateSelectedProduct(ItemType itemType,
                                           std::shared_ptr<APIRequest>& optionalPendingAvatarRequest) {
    const int32_t selected = GetSelectedProductIdentifier(itemType);
    auto item = Env().Store().FindItem(itemType, selected);
    if (item) {
        auto product = item->productDefinition();
        // The choice stands if it is free or purchased, or if its definition is missing and it
        // cannot be judged. A paid item that is not purchased goes on to be replaced, without a
        // log entry.
        if (!product || !product->isPaid() || item->isPurchased) return;
    } else {
        Env().LogError(fmt::format(
            "Could not find selected product of type {0} identifier {1}. Selecting first available free "
            "item.",
            ItemTypeName(itemType) ? ItemTypeName(itemType) : std::to_string(static_cast<int32_t>(itemType)),
            selected));
    }
    // The first free item of the type wins, so the order of FreeItems decides the replacement. It
    // goes through the normal setter and is therefore saved, or sent to the server for an avatar.
    for (const auto& free : Env().Store().FreeItems()) {
        auto product = free ? free->productDefinition() : nullptr;
        if (product && product->type() == itemType) {
            SetSelectedProductItem(*free, optionalPendingAvatarRequest);
            return;
        }
    }
    // With no free item of the type the old selection stays as it was.
    Env().LogError(fmt::format(
        "Could not find any free product of type {0}",
        ItemTypeName(itemType) ? ItemTypeName(itemType) : std::to_string(static_cast<int32_t>(itemType))));
}

bool StoreUtility::HaveRefundableProducts() {
    auto profile = Env().CurrentProfile();
    auto items = Env().Store().Items().value();
    if (!profile || !items) return false;
    for (int32_t owned : profile->products) {
        for (const auto& item : *items) {
            auto product = item ? item->productDefinition() : nullptr;
            // The profile lists product IDs, which are a different number from the Identifier
            // compared with the refund limit. Background 19 counts, background 20 does not.
            if (!product || product->productID() != owned) continue;
            if (product->type() == ItemType::Background && product->Identifier() <= LastRefundableBackground)
                return true;
            // The owned product has been found and does not qualify, so the search moves on to the
            // next owned one.
            break;
        }
    }
    return false;
}

std::shared_ptr<APIRequest> StoreUtility::CollectProductRefunds() {
    Env().ShowLoading(false);
    auto request = Env().Store().RefundItems();
    // No request means no callback will come, so the loading display has to be taken down here.
    if (!request) {
        Env().HideLoading();
        return nullptr;
    }
    // Hides the loading display on success and failure alike, and before any error popup is shown.
    request->ContinueWith([](const APIResponse& response) {
        Env().HideLoading();
        if (!response.isSuccess)
            Env().ShowPopup({StorePopup::Kind::TranslatedError, "", "RefundFailed", {}, {}});
    });
    return request;
}

void StoreUtility::ShowPurchaseResultPopup(PurchaseStatus purchaseStatus) {
    // Any status other than cancelled or succeeded is reported as a failure.
    const char* key = purchaseStatus == PurchaseStatus::Cancelled   ? "PurchaseCanceled"
                      : purchaseStatus == PurchaseStatus::Succeeded ? "PurchaseComplete"
                                                                    : "PurchaseFailed";
    Env().ShowPopup({StorePopup::Kind::Localized, "Store", key, {}, {}});
}

void StoreUtility::ShowShop(ShopType shopType, ItemType itemType) {
    Env().ShowShop(shopType, itemType);
}

}  // namespace oudiro
