/*
 * Runs the two mission set popups: one follows the chosen set to its reward or expiry, the other
 * offers sets to choose, buy or regenerate. Both fill fixed rows or panels from lists that may be
 * shorter. The chosen set's popup keeps its own copy of the set and redraws it from the service's
 * state on each mission event while it is shown. Finishing with a set marks the cached state dirty
 * and runs the callback given by the opener, which leads back to the choice. Requests put up the
 * loading overlay, and their answers reach the popup through a weak reference.
 */
#include "tabmenu/MissionSetPopups.h"

#include <algorithm>
#include <string>

#include "account/FeltboxAppRating.h"
#include "appservices/TextUtility.h"
#include "client/FeltboxPopups.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "clientplatform/AnalyticsService.h"
#include "cloud/IAccountService.h"
#include "cloud/ICloudService.h"
#include "cloud/account/ExtrasService.h"
#include "engine/EngineObject.h"
#include "engine/tween/Tweens.h"
#include "runtime/Routine.h"
#include "translation/TextCounterExtensions.h"
#include "widgets/LoadingView.h"

namespace oudiro {

using Loomwork::View;

namespace {

IAccountService* AccountOrNull() {
    auto cloud = Services::Get<ICloudService>(false);
    return cloud ? cloud->Account() : nullptr;
}

// Reads as 0 while the constants have no value.
int32_t RegenCost() {
    auto cloud = Services::Get<ICloudService>(false);
    IExtrasService* extras = cloud ? cloud->ExtrasService() : nullptr;
    auto constants = extras ? extras->Constants().value() : nullptr;
    return constants ? constants->missionRegenCostInGems : 0;
}

void SetActive(EngineObject* o, bool active) {
    if (o) o->SetActive(active);
}

// For component references: the object that owns the component is switched, not the component.
// Plain objects go through the overload above.
template <class C>
void SetActive(const WeakRef<C>& ref, bool active) {
    if (C* c = ref.Get()) c->Object().SetActive(active);
}

// Indexes past the end give the last entry: with two missions, a third row repeats the second. The
// list must not be empty, since size() - 1 would wrap around and limit nothing, so callers check
// that first.
template <class T>
const T& Clamped(const std::vector<T>& list, std::size_t i) {
    return list[std::min(i, list.size() - 1)];
}

}  // namespace

void CurrentMissionSetPanel::Set(UserMissionSet& set, bool showButtons) {
    // Sorting changes the caller's set, which is why it isn't const, and must precede the loop
    // that matches rows to missions by index.
    set.SortMissions();
    if (set.missions.empty()) return;
    for (std::size_t i = 0; i < missionCells.size(); ++i)
        missionCells[i].Set(Clamped(set.missions, i), set, cellCompletedColor, cellClaimedColor, showButtons);
}

void MissionSetPanel::Set(const UserMissionSet& set, std::function<void(const UserMissionSet&)> callback) {
    // A copy, so a later tap doesn't depend on the list the set came from.
    _currentSet = set;
    _onSelectSet = std::move(callback);
    if (!set.missions.empty())
        for (std::size_t i = 0; i < missionCells.size(); ++i) missionCells[i].Set(Clamped(set.missions, i));
    if (Text* t = timeValue.Get()) t->SetText(MissionScreens::DurationText(set.durationInMinutes));
    if (Text* t = coinRewardValue.Get()) t->SetText(std::to_string(set.coinReward));
    SetActive(purchaseSetButton, set.isPaid);
    SetActive(selectSetButton, !set.isPaid);
    if (set.isPaid)
        if (Text* t = purchaseSetPriceValue.Get()) t->SetText(std::to_string(set.gemCost));
    // Only the visible button gets the handler. It is cleared first because panels are refilled
    // after a regeneration, and a tap must select once.
    Button* shown = set.isPaid ? purchaseSetButton.Get() : selectSetButton.Get();
    if (!shown) return;
    shown->onClick.Clear();
    // The panel lives in its popup's component, as long as the button's object.
    shown->onClick.Add([this] {
        if (_currentSet && _onSelectSet) _onSelectSet(*_currentSet);
    });
}

// Both events lead to the same full redraw, so a skip, a claim or a changed state needs no
// handling of its own. Without a service the popup still shows, but doesn't follow changes.
void MissionSetPopup::ViewWillShow() {
    Popup::ViewWillShow();
    MissionService* service = MissionScreens::Service();
    if (!service) return;
    WeakRef<MissionSetPopup> self = MakeWeak(this);
    collected = service->OnMissionCollected.Add([self](const SelectedUserMission&) {
        if (MissionSetPopup* p = self.Get()) p->LoadCurrentUserMissionSet();
    });
    stateChanged = service->OnMissionStateChanged.Add([self](const std::shared_ptr<UserMissionState>&) {
        if (MissionSetPopup* p = self.Get()) p->LoadCurrentUserMissionSet();
    });
}

void MissionSetPopup::ViewWillHide() {
    Popup::ViewWillHide();
    collected = {};
    stateChanged = {};
    // Stopped here so that the countdown can't complete into SetExpired on a hidden popup.
    if (timerTweener.IsActive()) timerTweener.Kill();
}

void MissionSetPopup::LoadCurrentUserMissionSet() {
    MissionService* service = MissionScreens::Service();
    auto state = service ? service->UserMissionStateObject.value() : nullptr;
    // If the state has no chosen set, the popup keeps drawing the one it holds.
    if (state && state->hasSelectedSet && state->currentSet) _userMissionSet = *state->currentSet;
    // Passes a copy because the callee assigns its argument to this same member. The empty
    // callback doesn't replace the one kept from the first call.
    SetUserMissionSet(UserMissionSet(_userMissionSet), {}, true);
}

// Called by the opener and again for every reload. The set is stored first, since SetExpired and
// the claim handler read the member rather than the argument.
void MissionSetPopup::SetUserMissionSet(const UserMissionSet& userMissionSet,
                                        std::function<void()> OnPickNewSetAction, bool showButtons) {
    _userMissionSet = userMissionSet;
    missionSetPanel.Set(_userMissionSet, showButtons);
    // The first non-empty callback stays for the popup's lifetime; reloads pass an empty one.
    if (!onPickNewSet) onPickNewSet = std::move(OnPickNewSetAction);

    const bool expired = _userMissionSet.IsExpired();
    SetActive(timePanel.Get(), !expired);
    // The old countdown must end before a new one starts, or both would write to the label and the
    // old one could still report expiry.
    if (timerTweener.IsActive()) timerTweener.Kill();
    timerTweener = {};
    if (expired) {
        SetExpired();
    } else if (Text* label = timeLeftValue.Get()) {
        WeakRef<MissionSetPopup> self = MakeWeak(this);
        timerTweener = TextCounterExtensions::StartCountdownTimer(*label, _userMissionSet.TimeUntilExpirey(),
                                                                  CountdownFormat::FullDigits)
                           .OnComplete([self] {
                               if (MissionSetPopup* p = self.Get()) p->SetExpired();
                           });
    }

    // Decided after the expiry step so that completion wins: a set with every mission finished
    // shows the claim button and hides time and pick button, even when its time has run out.
    const bool complete = !_userMissionSet.HasIncompleteMission();
    SetActive(claimSetRewardButton, complete);
    if (complete) {
        if (Button* claim = claimSetRewardButton.Get()) {
            claim->onClick.Clear();
            WeakRef<MissionSetPopup> self = MakeWeak(this);
            claim->onClick.Add([self] {
                if (MissionSetPopup* p = self.Get()) p->OnClaimSet();
            });
        }
        SetActive(timePanel.Get(), false);
        SetActive(pickNewSetButton, false);
    }
    if (Text* coins = coinRewardValue.Get())
        coins->SetText(TextUtility::MakeCoinAmount(_userMissionSet.coinReward, false, coins->fontSize));
}

void MissionSetPopup::SetExpired() {
    // A countdown may end on a fully finished set, since it also starts for those. Such a set
    // keeps its claim button.
    if (!_userMissionSet.HasIncompleteMission()) return;
    SetActive(timePanel.Get(), false);
    SetActive(pickNewSetButton, true);
    Button* pick = pickNewSetButton.Get();
    if (!pick) return;
    // Picking a new set is held back while a finished mission still has an uncollected reward,
    // which would otherwise be left behind. Collecting it triggers a reload, which comes through
    // here again and frees the button.
    pick->interactable = !_userMissionSet.HasAnyCollectibleReward();
    pick->onClick.Clear();
    WeakRef<MissionSetPopup> self = MakeWeak(this);
    pick->onClick.Add([self] {
        if (MissionSetPopup* p = self.Get()) p->OnPickNewSetClicked();
    });
}

void MissionSetPopup::OnClaimSet() {
    MissionService* service = MissionScreens::Service();
    if (!service) return;
    LoadingView::ShowLoading();
    WeakRef<MissionSetPopup> self = MakeWeak(this);
    // On failure the popup stays open, so the claim can be tried again. On success the balance is
    // refreshed even if the popup is gone, and a live popup goes on as if a new set had been asked
    // for.
    service->CollectSetReward(_userMissionSet)->ContinueWith([self](const APIResponse& r) {
        LoadingView::HideLoading();
        if (!r.isSuccess) {
            View::ShowPopup<PopupView>().SetTranslatedErrorMessage(r.GetFailureReason());
            return;
        }
        if (IAccountService* account = AccountOrNull())
            account->RefreshProfile(static_cast<int32_t>(ProfileFlags::Balance));
        if (MissionSetPopup* p = self.Get()) p->OnPickNewSetClicked();
    });
}

void MissionSetPopup::OnPickNewSetClicked() {
    Hide();
    // Marked dirty before the callback runs, because that callback fetches the state again and
    // should not work from the finished set.
    if (MissionService* service = MissionScreens::Service()) service->UserMissionStateObject.SetDirty(false);
    if (onPickNewSet) onPickNewSet();
    Routine::GlobalDelay(2, [] { FeltboxAppRating::TriggerFinishMission(true); });
}

void MissionSetSelectorPopup::ViewDidShow() {
    Popup::ViewDidShow();
    if (auto analytics = Services::Get<AnalyticsService>(false))
        analytics->SetCurrentView("Mission Set Selector");
}

// Gives the paid set the middle panel by one swap: paid, free, free becomes free, paid, free.
// Lists of another length, or with a paid set already in the middle, stay as they are.
void MissionSetSelectorPopup::MovePaidSetToMiddle(UserMissionSets& sets) {
    if (sets.size() != 3 || sets[1].isPaid) return;
    if (sets[0].isPaid)
        std::swap(sets[0], sets[1]);
    else if (sets[2].isPaid)
        std::swap(sets[2], sets[1]);
}

void MissionSetSelectorPopup::SetAvailableSets(UserMissionSets& sets,
                                               std::function<void()> onMissionSetSelectedFinish) {
    // Taken by value, so OnRefreshSet can pass this very member back in: the copy is made before
    // the member is overwritten.
    onMissionSetSelected = std::move(onMissionSetSelectedFinish);
    MovePaidSetToMiddle(sets);
    WeakRef<MissionSetSelectorPopup> self = MakeWeak(this);
    for (std::size_t i = 0; i < missionSetPanels.size(); ++i) {
        MissionSetPanel& panel = missionSetPanels[i];
        if (sets.empty()) {
            // Nothing to offer: no panel keeps a set to select.
            SetActive(panel.selectSetButton, false);
            SetActive(panel.purchaseSetButton, false);
            continue;
        }
        // Panels beyond the list repeat the last set. The order was settled above, so each panel's
        // index already matches its place.
        panel.Set(Clamped(sets, i), [self](const UserMissionSet& set) {
            if (MissionSetSelectorPopup* p = self.Get()) p->OnSelectOrPurchaseSet(set);
        });
    }
    if (Text* cost = regenCost.Get()) cost->SetText(TextUtility::MakeGemAmount(RegenCost()));
    if (Button* regen = regenrateButton.Get()) {
        regen->onClick.Clear();
        regen->onClick.Add([self] {
            if (MissionSetSelectorPopup* p = self.Get()) p->OnRegenClicked();
        });
    }
}

void MissionSetSelectorPopup::OnSelectOrPurchaseSet(const UserMissionSet& set) {
    const int32_t gems = MissionScreens::Gems();
    // Free sets skip the balance check. A set for 50 gems with 20 in hand asks for 30 more and
    // sends no request.
    if (set.isPaid && set.gemCost > gems) {
        MissionScreens::ShowNotEnoughGemsPopup(set.gemCost - gems, "RegenerateMissions");
        return;
    }
    MissionService* service = MissionScreens::Service();
    if (!service) return;
    LoadingView::ShowLoading();
    WeakRef<MissionSetSelectorPopup> self = MakeWeak(this);
    service->SelectMissionSet(set)->ContinueWith(
        [self](const std::shared_ptr<Task<std::shared_ptr<UserMissionSet>>>& t) {
            LoadingView::HideLoading();
            if (!t->isSuccessful) {
                View::ShowPopup<PopupView>().SetErrorMessage(t->error);
                return;
            }
            if (IAccountService* account = AccountOrNull()) account->RefreshProfile();
            MissionSetSelectorPopup* p = self.Get();
            if (!p) return;
            // Copied out before hiding, so the call below doesn't rely on the popup's member once
            // it has closed.
            auto action = p->onMissionSetSelected;
            p->Hide();
            if (action) action();
        });
}

void MissionSetSelectorPopup::OnRegenClicked() {
    const int32_t price = RegenCost();
    const int32_t gems = MissionScreens::Gems();
    // A balance equal to the price passes. The request itself waits for the confirmation, which
    // names the price.
    if (gems < price) {
        MissionScreens::ShowNotEnoughGemsPopup(price - gems, "RegenerateMissions");
        return;
    }
    PopupView& popup = FeltboxPopups::ShowLocalizedPopup("Missions", "RegenerateMissionsConfirmation",
                                                         {TextUtility::MakeGemAmount(price)});
    WeakRef<MissionSetSelectorPopup> self = MakeWeak(this);
    popup.AddConfirmButton("RegenerateMissions", [self] {
        if (MissionSetSelectorPopup* p = self.Get()) p->OnRefreshSet();
    });
    popup.AddCancelButton("Cancel");
}

void MissionSetSelectorPopup::OnRefreshSet() {
    MissionService* service = MissionScreens::Service();
    if (!service) return;
    LoadingView::ShowLoading();
    WeakRef<MissionSetSelectorPopup> self = MakeWeak(this);
    service->RegenerateMissions()->ContinueWith(
        [self](const std::shared_ptr<Task<std::shared_ptr<UserMissionSets>>>& t) {
            MissionSetSelectorPopup* p = self.Get();
            // Success without a list counts as a failure here, as there would be nothing to fill
            // the panels with.
            if (t->isSuccessful && t->response) {
                if (p) {
                    // Stored in a member because SetAvailableSets takes a changeable reference and
                    // reorders the list in place.
                    p->regenerated = *t->response;
                    p->SetAvailableSets(p->regenerated, p->onMissionSetSelected);
                }
            } else {
                View::ShowPopup<PopupView>().SetErrorMessage(t->error);
            }
            // Runs after success and failure alike, so the shown balance follows the server in
            // either case.
            if (IAccountService* account = AccountOrNull())
                account->RefreshProfile(static_cast<int32_t>(ProfileFlags::Balance));
            LoadingView::HideLoading();
        });
}

}  // namespace oudiro
