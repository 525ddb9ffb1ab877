/*
 * Drives two popups that sell store packages, mostly as gifts. In both, OnCreated swaps the
 * popup's own store view for the one on the authored section, if there is one, so it has to run
 * before anything subscribes to or loads that view. GiftPopup then loads its stores in Init and
 * listens for finished gem purchases while it is shown. GiftPopupV2 hands the friend and a
 * completion callback to its store view and reloads it.
 */
#include "social/GiftPopup.h"

#include <stdexcept>

#include "client/Services.h"
#include "cloud/records/IFriend.h"
#include "engine/EngineLog.h"
#include "netclient/ClientMatchmakerScope.h"
#include "netclient/FeltboxNetworkService.h"
#include "store/StoreEnvironment.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

namespace {

// The store screens need the store environment the shell installs; without it the sections stay
// empty instead of throwing out of a button.
template <class F>
void WithStore(F&& load) {
    // Only the check sits inside the try: a logic_error thrown by load itself still reaches the
    // caller.
    try {
        IStoreEnvironment::Current();
    } catch (const std::logic_error&) {
        EngineLog::Warning("The gift store is not available: no store environment.");
        return;
    }
    load();
}

void ShowObject(const WeakRef<EngineObject>& ref, bool show) {
    if (EngineObject* o = ref.Get()) o->SetActive(show);
}

void ShowLabel(const WeakRef<Text>& ref, bool show) {
    if (Text* t = ref.Get()) t->Object().SetActive(show);
}

}  // namespace

void GiftPopup::OnCreated() {
    Popup::OnCreated();
    if (EngineObject* o = coinIAPTemplate.Get())
        if (auto* section = o->GetComponent<IAPStoreSection>()) coinStore = &section->model;
    if (EngineObject* o = gemIAPTemplate.Get())
        if (auto* section = o->GetComponent<IAPStoreSection>()) gemStore = &section->model;
}

// The handler lives from show to hide, so a purchase that completes after the popup was hidden is
// not reported to the friend.
void GiftPopup::ViewWillShow() {
    Popup::ViewWillShow();
    purchaseCompleted =
        gemStore->OnGemPurchaseCompleted.Add([this](const Package& p, const std::shared_ptr<IUserProfile>& f,
                                                    PurchaseStatus s) { OnGemPurchaseCompleted(p, f, s); });
}

void GiftPopup::ViewWillHide() {
    Popup::ViewWillHide();
    purchaseCompleted = {};
}

// A friend turns the popup into a gift: the coin section stays hidden whatever its flag says, and
// the gem store loads for that friend. Without one, each flag both shows and loads its own
// section.
void GiftPopup::Init(bool coinStoreShown, bool gemStoreShown, std::shared_ptr<IUserProfile> friendRecord) {
    const bool withFriend = friendRecord != nullptr;
    friendPanel.SetActive(withFriend);
    ShowLabel(giftLabel, withFriend);
    ShowLabel(shopLabel, !withFriend);
    if (withFriend) friendPanel.Set(*friendRecord);
    ShowObject(coinIAPTemplate, !withFriend && coinStoreShown);
    ShowObject(gemIAPTemplate, gemStoreShown);
    WithStore([&] {
        if (!withFriend) {
            if (coinStoreShown) coinStore->LoadCoinStore(nullptr);
            if (gemStoreShown) gemStore->LoadGemStore(nullptr);
        } else {
            gemStore->LoadGemStore(friendRecord);
        }
    });
}

void GiftPopup::OnGemPurchaseCompleted(const Package&, const std::shared_ptr<IUserProfile>& friendRecord,
                                       PurchaseStatus status) {
    // No friend means the player bought for himself, so there is nobody to notify.
    if (!friendRecord || status != PurchaseStatus::Succeeded) return;
    auto network = Services::Get<FeltboxNetworkService>(false);
    auto scope = network ? network->MatchmakerScope() : nullptr;
    if (scope) scope->NotifyFeltboxEvent(FeltboxEvent::FriendSentGift, friendRecord->userID());
}

void GiftPopupV2::OnCreated() {
    Popup::OnCreated();
    if (EngineObject* o = iapStoreObject.Get())
        if (auto* section = o->GetComponent<LegacyIAPStoreSection>()) {
            iapStoreView = &section->model;
            sectionShowsItself = true;
        }
}

void GiftPopupV2::Initialize(std::shared_ptr<IFriend> targetFriend) {
    if (!targetFriend) return;
    if (StaticAvatar* a = targetUserAvatar.Get())
        PlayerPanelSources::ShowAvatar(*a, targetFriend->avatarID());
    // The user name, never the guest display form.
    if (Text* n = targetUserName.Get()) PlayerPanelSources::SetName(*n, targetFriend->userName());
    // Friend and callback are set before the reload below, so the packages load with both in
    // place.
    iapStoreView->friendToGift = targetFriend;
    iapStoreView->onPurchaseComplete = [this, alive = Watch()](PurchaseStatus s) {
        if (alive.IsAlive()) OnGiftPurchaseComplete(s);
    };
    // Loaded again with the friend when it was shown before he was known.
    WithStore([this] {
        // A view already visible is hidden first, so that the following show is a fresh one.
        if (iapStoreView->visible) iapStoreView->ViewWillHide();
        if (!sectionShowsItself) iapStoreView->ViewWillShow();
    });
    // Switching an active object off makes the activation below count as a new show, which reloads
    // its packages.
    if (sectionShowsItself && iapStoreObject.Get() && iapStoreObject->ActiveSelf()) {
        iapStoreObject->SetActive(false);
    }
    ShowObject(iapStoreObject, true);
}

void GiftPopupV2::OnGiftPurchaseComplete(PurchaseStatus) {
    Hide();
}

void GiftPopupV2::ViewWillHide() {
    Popup::ViewWillHide();
    if (iapStoreView->visible && IStoreEnvironment::IsInstalled()) iapStoreView->ViewWillHide();
}

}  // namespace oudiro
