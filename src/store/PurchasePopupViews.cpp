/*
 * Puts the purchase confirmations on screen and keeps them in step with the rules objects that
 * hold the purchase state. The installed presenter runs while the rules open a popup: it shows the
 * view that matches their type and binds the two. Taps go from the view to the rules, while
 * closing goes the other way, because Update watches the rules' shown flag and hides the view once
 * it falls. The presenter has to be installed before a popup opens, or that popup gets no view.
 */
#include "store/PurchasePopupViews.h"

#include "appservices/Configs.h"
#include "engine/EngineLog.h"
#include "runtime/TranslateUtility.h"
#include "visuals/CardBackConfig.h"
#include "visuals/GameBackgroundConfig.h"
#include "visuals/StaticAvatar.h"
#include "visuals/UIGameBackground.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

namespace {
void SetShown(EngineObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

void PurchaseConfirmationView::OnCreated() {
    Popup::OnCreated();
    if (Button* b = purchaseButton.Get())
        clicks.push_back(b->onClick.Add([this] {
            // A tap before Bind has supplied the rules does nothing.
            if (!model) return;
            model->OnPurchase();
            // The rules let the button act once; so does the picture of it.
            if (Button* pb = purchaseButton.Get()) pb->interactable = model->purchaseButtonInteractable;
        }));
    if (Button* b = cancelButton.Get())
        clicks.push_back(b->onClick.Add([this] {
            // Hide reaches the rules a second time through ViewWillHide, which is harmless because
            // it only clears a flag.
            if (model) model->OnCancel();
            Hide();
        }));
}

void PurchaseConfirmationView::Bind(std::shared_ptr<PurchasePopupBase> popup) {
    model = std::move(popup);
    if (!model) return;
    // The number of arguments depends on the rules: the text-only popup passes name and price, the
    // one with a picture only the name, since its price has a label of its own.
    if (Text* message = messageText.Get())
        TranslateUtility::SetTranslationTerm(
            *message, model->messageKey,
            std::vector<TranslateArgument>(model->messageArgs.begin(), model->messageArgs.end()));
}

// Closes the view after the rules have closed, for instance when a purchase finishes or another
// popup takes their place. While a transition runs nothing happens; the test succeeds on a later
// Update instead.
void PurchaseConfirmationView::Update() {
    if (model && !model->shown && isVisible() && !isTransitioning()) Hide();
}

// However the view is closed, the rules' flag falls too, so Open() stops returning this popup.
void PurchaseConfirmationView::ViewWillHide() {
    if (model) model->Hide();
    Popup::ViewWillHide();
}

void PurchaseProductPopupView::Bind(std::shared_ptr<PurchasePopupBase> popup) {
    PurchaseConfirmationView::Bind(popup);
    // Rules of another type still get their message from the base Bind, but no title, price or
    // picture.
    auto* rules = dynamic_cast<PurchaseProductPopup*>(model.get());
    if (!rules) return;
    if (Text* title = titleText.Get()) TranslateUtility::SetPreTranslatedText(*title, rules->titleText, true);
    if (Text* price = priceText.Get()) price->SetText(rules->priceText);
    SetShown(characterAvatar.Get() ? &characterAvatar.Get()->Object() : nullptr, rules->characterAvatarShown);
    SetShown(genericProductImage.Get() ? &genericProductImage.Get()->Object() : nullptr,
             rules->genericImageShown);
    SetShown(productBGRoot.Get(), rules->productBGRootShown);
    SetShown(backgroundMask.Get(), rules->backgroundShown);
    SetShown(backgroundFrame.Get(), rules->backgroundShown);
    auto product = rules->storeItem ? rules->storeItem->productDefinition() : nullptr;
    // Without a product the flags applied above are still at their false defaults, so no picture
    // is left to fill.
    if (!product) return;
    switch (product->type()) {
        case ItemType::Character:
            if (StaticAvatar* avatar = characterAvatar.Get())
                PlayerPanelSources::ShowAvatar(*avatar, product->Identifier());
            break;
        case ItemType::CardBack:
            // An identifier missing from the configuration leaves the image's sprite as it was.
            if (Image* image = genericProductImage.Get())
                if (const CardBack* back = Configs::CardBackConfig().GetCardBack(product->Identifier()))
                    image->sprite = back->cardBackReference.sprite;
            break;
        case ItemType::Background:
            if (EngineObject* mask = backgroundMask.Get())
                if (UIGameBackground* bg =
                        Configs::BackgroundConfig().InstantiateBackground(product->Identifier(), true, mask))
                    bg->isMinified(true);
            break;
        default:
            // productSprite must be set before Bind, because it is read here once.
            if (rules->hasBadgeSprite)
                if (Image* image = genericProductImage.Get()) image->sprite = productSprite;
            break;
    }
}

// Carries the sprite from ShowProduct to the presenter, since the rules only learn whether there
// is one.
const Sprite*& PurchaseProductPopupView::PendingSprite() {
    static const Sprite* pending = nullptr;
    return pending;
}

PurchaseProductPopup& PurchaseProductPopupView::ShowProduct(std::shared_ptr<StoreItem> item,
                                                            const Sprite* sprite) {
    // The presenter runs inside the call below, so the sprite is set before it and cleared after
    // it; a popup opened later by another path then finds null.
    PendingSprite() = sprite;
    PurchaseProductPopup& popup = PurchaseProductPopup::ShowProduct(std::move(item), sprite != nullptr);
    PendingSprite() = nullptr;
    return popup;
}

void InstallPurchasePopupPresenter() {
    PurchasePopupBase::Presenter() = [](PurchasePopupBase& rules) {
        try {
            // Works because the rules are created with make_shared. The view shares their
            // ownership, so they outlive being replaced in their slot.
            std::shared_ptr<PurchasePopupBase> shared = rules.shared_from_this();
            if (dynamic_cast<PurchaseProductPopup*>(&rules)) {
                auto& view = Loomwork::View::ShowPopup<PurchaseProductPopupView>();
                view.productSprite = PurchaseProductPopupView::PendingSprite();
                view.Bind(shared);
            } else {
                Loomwork::View::ShowPopup<LegacyPurchaseProductPopupView>().Bind(shared);
            }
        } catch (const std::exception& e) {
            // No scene or no template (the rules running on their own): nothing on screen.
            EngineLog::Warning(std::string("The purchase confirmation could not be shown: ") + e.what());
        }
    };
}

}  // namespace oudiro
