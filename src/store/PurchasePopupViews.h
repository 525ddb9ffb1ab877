#pragma once

#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "store/PurchaseProductPopup.h"
#include "views/Popup.h"

namespace oudiro {

class StaticAvatar;

// The text-only purchase confirmation on screen: "PurchaseText" with the name and the price.
// It opens itself whenever the rules open a LegacyPurchaseProductPopup and closes with it.
class LegacyPurchaseProductPopupView : public Loomwork::Popup {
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

// The purchase confirmation with the product's picture: an avatar, a card back, a minified table
// background in its mask and frame, or a Clubhall badge element.
class PurchaseProductPopupView : public LegacyPurchaseProductPopupView {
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

    void Bind(std::shared_ptr<PurchasePopupBase> popup) override;
};

// Puts both confirmations on screen through the view cache's templates.
void InstallPurchasePopupPresenter();

}  // namespace oudiro
