/*
 * Holds the state of the purchase confirmations and carries out the purchase, without needing a
 * screen. Opening one closes the previous popup of the same type, fills in the new one from the
 * product and then hands it to the presenter, if there is one. A tap on buy sends the request to
 * the store service, and its answer closes the popup and, on success, runs the caller's
 * onPurchase.
 */
#include "store/PurchaseProductPopup.h"

#include "client/TextSafety.h"
#include "runtime/TranslateUtility.h"
#include "store/StoreEnvironment.h"
#include "store/StoreUtility.h"

namespace oudiro {

namespace {
// One slot per popup type P, so the two confirmations are tracked separately.
template <class P>
std::shared_ptr<P>& Slot() {
    static std::shared_ptr<P> open;
    return open;
}

template <class P>
P& Replace() {
    auto& slot = Slot<P>();
    // Views may still share the old popup, so its flag has to fall before the slot lets go of it.
    if (slot) slot->Hide();
    slot = std::make_shared<P>();
    slot->shown = true;
    return *slot;
}

template <class P>
P* OpenOf() {
    auto& slot = Slot<P>();
    // A closed popup stays in its slot until the next one replaces it, hence the test of the flag.
    return slot && slot->shown ? slot.get() : nullptr;
}
}  // namespace

std::function<void(PurchasePopupBase&)>& PurchasePopupBase::Presenter() {
    static std::function<void(PurchasePopupBase&)> presenter;
    return presenter;
}

// Gems win when both prices are set: 50 gems and 1000 coins give "GEMS", while 0 gems and 1000
// coins give "COINS".
const char* PurchasePopupBase::PurchaseCurrency(const IProduct& product) {
    return product.priceInGems() > 0 ? "GEMS" : "COINS";
}

void PurchasePopupBase::OnPurchase() {
    if (!purchaseButtonInteractable || !storeItem) return;
    // Nothing here enables the button again, so another attempt after a failure needs a new popup.
    purchaseButtonInteractable = false;
    IStoreEnvironment& env = IStoreEnvironment::Current();
    env.ShowLoading(true);
    auto request = env.Store().PurchaseProduct(*storeItem);
    // Without a request no continuation will run, so the loading overlay and the popup are closed
    // here.
    if (!request) {
        env.HideLoading();
        Hide();
        return;
    }
    // The store service registered its own continuation when it made the request, so it has
    // marked the product owned before this one runs.
    auto callback = onPurchase;
    // The popup may be replaced and destroyed while the request is pending. The weak reference
    // allows that, and the copied callback still runs on success.
    std::weak_ptr<PurchasePopupBase> self = weak_from_this();
    request->ContinueWith([self, callback](const APIResponse& response) {
        IStoreEnvironment::Current().HideLoading();
        if (auto popup = self.lock()) popup->Hide();
        if (response.isSuccess && callback) callback();
    });
}

LegacyPurchaseProductPopup& LegacyPurchaseProductPopup::ShowProduct(std::shared_ptr<StoreItem> item) {
    auto& popup = Replace<LegacyPurchaseProductPopup>();
    popup.Initialize(std::move(item));
    // The presenter comes after Initialize because the view reads the texts at once. The caller
    // sets onPurchase only after this returns.
    if (Presenter()) Presenter()(popup);
    return popup;
}

LegacyPurchaseProductPopup* LegacyPurchaseProductPopup::Open() {
    return OpenOf<LegacyPurchaseProductPopup>();
}

void LegacyPurchaseProductPopup::Initialize(std::shared_ptr<StoreItem> item) {
    storeItem = std::move(item);
    // With no item or product the popup still opens, but with empty texts.
    auto product = storeItem ? storeItem->productDefinition() : nullptr;
    if (!product) return;
    priceText = StoreUtility::PriceText(*product);
    messageArgs = {NeutraliseTags(product->Name()), priceText};
}

PurchaseProductPopup& PurchaseProductPopup::ShowProduct(std::shared_ptr<StoreItem> item,
                                                        bool hasProductSprite) {
    auto& popup = Replace<PurchaseProductPopup>();
    popup.Initialize(std::move(item), hasProductSprite);
    if (Presenter()) Presenter()(popup);
    return popup;
}

PurchaseProductPopup* PurchaseProductPopup::Open() {
    return OpenOf<PurchaseProductPopup>();
}

void PurchaseProductPopup::Initialize(std::shared_ptr<StoreItem> item, bool hasProductSprite) {
    storeItem = std::move(item);
    auto product = storeItem ? storeItem->productDefinition() : nullptr;
    if (!product) return;
    const ItemType type = product->type();
    titleText = TranslateUtility::TranslateFormat("Purchase_Title", {product->TypeNameLocalized()});
    messageArgs = {NeutraliseTags(product->Name())};
    // A sprite counts only for the two badge types; passed along with a card back, it leaves this
    // false.
    hasBadgeSprite =
        hasProductSprite && (type == ItemType::ClubhallBadgeDecal || type == ItemType::ClubhallBadgeIcon);
    characterAvatarShown = type == ItemType::Character;
    genericImageShown = type == ItemType::CardBack || hasBadgeSprite;
    // A card back shows the generic image without this root, whereas a badge element shows both.
    productBGRootShown = type == ItemType::Character || hasBadgeSprite;
    backgroundShown = type == ItemType::Background;
    priceText = StoreUtility::PriceText(*product);
}

}  // namespace oudiro
