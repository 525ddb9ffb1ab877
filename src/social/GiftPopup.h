#pragma once

#include <memory>

#include "cards/profile/IUserProfile.h"
#include "engine/ui/Graphic.h"
#include "store/IAPStoreView.h"
#include "store/ShopView.h"
#include "store/StoreSections.h"
#include "views/Popup.h"
#include "visuals/StaticAvatar.h"
#include "widgets/SimplePlayerPanel.h"

namespace oudiro {

class IFriend;

// Buys a gem package for a friend, or without a friend opens the coin or gem store. A gift that
// succeeds is told to the friend through the game server, so that his inbox refreshes.
//
//   View::ShowPopup<GiftPopup>().Init(false, true, friendRecord);
class GiftPopup : public Loomwork::Popup {
public:
    SimplePlayerPanel friendPanel;
    // The store sections' objects: each holds the store's section that shows its entries.
    WeakRef<EngineObject> coinIAPTemplate;
    WeakRef<EngineObject> gemIAPTemplate;
    WeakRef<EngineObject> content;
    WeakRef<Text> giftLabel;
    WeakRef<Text> shopLabel;

    // The sections' rules: those of the section on each object, else the popup's own.
    IAPStoreView* coinStore = &ownCoinStore;
    IAPStoreView* gemStore = &ownGemStore;

    void Init(bool coinStoreShown, bool gemStoreShown, std::shared_ptr<IUserProfile> friendRecord);
    void OnGemPurchaseCompleted(const Package& package, const std::shared_ptr<IUserProfile>& friendRecord,
                                PurchaseStatus status);

protected:
    void OnCreated() override;
    void ViewWillShow() override;
    void ViewWillHide() override;

private:
    IAPStoreView ownCoinStore, ownGemStore;
    ScopedSubscription purchaseCompleted;
};

// Buys a coin package of the legacy store as a gift for a friend; closes when the purchase ends,
// whatever its outcome.
//
//   View::ShowPopup<GiftPopupV2>().Initialize(friendRecord);
class GiftPopupV2 : public Loomwork::Popup {
public:
    WeakRef<StaticAvatar> targetUserAvatar;
    WeakRef<Text> targetUserName;
    // The store section's object, authored hidden: it loads its packages when shown.
    WeakRef<EngineObject> iapStoreObject;

    // The rules of the section on that object, else the popup's own.
    LegacyIAPStoreView* iapStoreView = &ownStore;

    void Initialize(std::shared_ptr<IFriend> targetFriend);
    void OnGiftPurchaseComplete(PurchaseStatus status);

protected:
    void OnCreated() override;
    void ViewWillHide() override;

private:
    LegacyIAPStoreView ownStore;
    bool sectionShowsItself = false;
};

}  // namespace oudiro
