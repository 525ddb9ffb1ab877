#pragma once

#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "store/PurchaseProductPopup.h"
#include "views/Popup.h"

namespace oudiro {

class StaticAvatar;

// A purchase confirmation on screen over its rules: the message, buy and cancel. Each opens
// itself whenever the rules open their popup and closes with it.
class PurchaseConfirmationView : public Loomwork::Popup {
public:
    WeakRef<Text> messageText;
    WeakRef<Button> purchaseButton;
    WeakRef<Button> cancelButton;

    std::shared_ptr<PurchasePopupBase> model;
    virtual void Bind(std::shared_ptr<PurchasePopupBase> popup);

protected:
    void OnCreated() override;
    void Update() override;
    void ViewWillHide() override;

private:
    std::vector<ScopedSubscription> clicks;
};

// The text-only confirmation: "PurchaseText" with the name and the price.
class LegacyPurchaseProductPopupView : public PurchaseConfirmationView {};

// The purchase confirmation with the product's picture: an avatar, a card back, a minified table
// background in its mask and frame, or a Clubhall badge element.
class PurchaseProductPopupView : public PurchaseConfirmationView {
public:
    WeakRef<Text> titleText;
    WeakRef<Text> priceText;
    WeakRef<Image> genericProductImage;
    WeakRef<StaticAvatar> characterAvatar;
    WeakRef<EngineObject> backgroundMask;
    WeakRef<EngineObject> backgroundFrame;
    WeakRef<EngineObject> productBGRoot;
    // The badge element's picture, given by the badge editor.
    const Sprite* productSprite = nullptr;

    // Opens the confirmation for a product with its picture (a badge element's sprite, or null):
    //   PurchaseProductPopupView::ShowProduct(item, badgeSprite).onPurchase = [] { ... };
    static PurchaseProductPopup& ShowProduct(std::shared_ptr<StoreItem> item, const Sprite* sprite);
    void Bind(std::shared_ptr<PurchasePopupBase> popup) override;

private:
    friend void InstallPurchasePopupPresenter();
    static const Sprite*& PendingSprite();
};

// Puts both confirmations on screen through the view cache's templates.
void InstallPurchasePopupPresenter();

}  // namespace oudiro
