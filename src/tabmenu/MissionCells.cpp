/*
 * Fills the mission rows, sends their skip and claim requests, and drives the menu's missions
 * button. A row turns its mission and set into flags, and the flags decide icons, buttons and
 * click handlers. Answers to both requests end in one shared step that handles overlay, balance
 * and error popup. The button's panel listens to the mission service between enable and disable,
 * and a tap fetches the state and opens the popup that fits it. Taps and answers look the service
 * up again instead of carrying a pointer along, and callbacks that need the panel hold it weakly.
 */
#include "tabmenu/MissionCells.h"

#include <string>

#include "appservices/Preferences.h"
#include "appservices/TextUtility.h"
#include "client/FeltboxPopups.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "cloud/IAccountService.h"
#include "cloud/ICloudService.h"
#include "engine/EngineObject.h"
#include "engine/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "runtime/TranslateUtility.h"
#include "store/ShopScreens.h"
#include "tabmenu/MainMenuViewSelector.h"
#include "tabmenu/MissionSetPopups.h"
#include "tabmenu/MissionsButtonLook.h"
#include "tabmenu/PlayView.h"
#include "translation/TextCounterExtensions.h"
#include "views/LoomworkEngine.h"
#include "widgets/LoadingView.h"
#include "widgets/ShineAnimation.h"

namespace oudiro {

using Loomwork::View;

// Exactly one of the three state icons is on, and canSkip and canClaim exclude each other, as one
// needs an unfinished mission and the other a finished one. A finished mission stays claimable
// after its set has expired; expiry only ends skipping. A finished, uncollected mission gives
// canClaim and finishedIcon, and once collected finishedIcon alone.
MissionCellFlags MissionCellFlags::Of(const SelectedUserMission& mission, bool setExpired, bool showButtons) {
    MissionCellFlags f;
    const bool completed = mission.IsCompleted();
    // A skip cost of 0 means that the mission can't be skipped, not that skipping is free.
    f.canSkip = !mission.isCollected && !completed && !setExpired && mission.gemSkipCost > 0;
    f.canClaim = !mission.isCollected && completed;
    f.skipButton = showButtons && f.canSkip;
    f.claimButton = showButtons && f.canClaim;
    f.unfinishedIcon = !completed && !setExpired;
    f.expiredIcon = !completed && setExpired;
    f.finishedIcon = completed;
    return f;
}

// The local cloud reference ends with this call, so use the result at once or hold the cloud along
// with it, as MissionsPanel does with boundCloud. A service of another type also gives null.
MissionService* MissionScreens::Service() {
    auto cloud = Services::Get<ICloudService>(false);
    return cloud ? dynamic_cast<MissionService*>(cloud->MissionService()) : nullptr;
}

// With 0 as the fallback for a missing link, any positive price counts as out of reach until a
// balance is there.
int32_t MissionScreens::Gems() {
    auto cloud = Services::Get<ICloudService>(false);
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    auto profile = account ? account->currentProfile() : nullptr;
    auto balance = profile ? profile->balance : nullptr;
    return balance ? balance->gems : 0;
}

std::string MissionScreens::DurationText(int32_t minutes) {
    // Integer division drops the odd minutes: 59 gives "59m", 60 gives "1h" and 119 still gives
    // "1h".
    if (minutes > 59) return std::to_string(minutes / 60) + "h";
    return std::to_string(minutes) + "m";
}

void MissionScreens::OpenFromState(UserMissionState& state, std::function<void()> again) {
    if (!state.hasSelectedSet || !state.currentSet) {
        // The choice needs exactly three sets; two or four lead to the message as well.
        if (state.availableSets.size() != 3) {
            FeltboxPopups::ShowLocalizedPopup("Missions", "NoMissionsAvailable");
            return;
        }
        View::HidePopup<MissionSetSelectorPopup>();
        // The selector reorders this list in place to centre the paid set, so the order inside the
        // state changes too.
        View::ShowPopup<MissionSetSelectorPopup>().SetAvailableSets(state.availableSets, std::move(again));
        return;
    }
    View::HidePopup<MissionSetPopup>();
    View::ShowPopup<MissionSetPopup>().SetUserMissionSet(*state.currentSet, std::move(again), true);
}

void MissionScreens::BuyMoreGems() {
    // Popups close first, even if no tab bar is found afterwards.
    View::HideAllPopups();
    MainMenuViewSelector* bar = MainMenuViewSelector::Find();
    if (!bar) return;
    if (auto* shop = dynamic_cast<ShopScreen*>(bar->ShowShopView()))
        shop->ShowShopType(ShopType::IAPShop, ItemType::IAPGems);
}

void MissionScreens::ShowNotEnoughGemsPopup(int32_t gemsNeeded, const std::string& actionKey) {
    // The missing amount and the translated action fill the text's slots in this order. The store
    // step captures nothing, so it doesn't depend on the row that led here.
    PopupView& popup = FeltboxPopups::ShowLocalizedPopup(
        "Store", "OneTime/YouNeedXTo",
        {TextUtility::MakeGemAmount(gemsNeeded), TranslateUtility::Translate(actionKey)});
    popup.AddConfirmButton("OpenStore", [] { BuyMoreGems(); });
    popup.AddCancelButton("Cancel");
}

// Common end of skip and claim. Rows aren't redrawn here: MissionSetPopup reloads them on the
// service's mission events.
void MissionScreens::AfterMissionAction(const APIResponse& response) {
    LoadingView::HideLoading();
    if (response.isSuccess) {
        auto cloud = Services::Get<ICloudService>(false);
        if (IAccountService* account = cloud ? cloud->Account() : nullptr)
            account->RefreshProfile(static_cast<int32_t>(ProfileFlags::Balance));
        return;
    }
    View::ShowPopup<PopupView>().SetTranslatedErrorMessage(response.GetFailureReason());
}

void MissionCell::Set(const UserMission& mission) {
    if (Text* max = missionMaxProgressLabel.Get()) max->SetText("x " + std::to_string(mission.maxProgress));
    if (Text* desc = missionDescLabel.Get()) {
        // Any language other than English gets the Arabic description.
        const bool english = Preferences::Instance().Language() == Language::EN;
        TranslateUtility::SetPreTranslatedText(*desc, english ? mission.descriptionEN : mission.descriptionAR,
                                               true);
    }
    if (Text* coins = coinRewardValue.Get()) coins->SetText(TextUtility::MakeCoinAmount(mission.coinReward));
}

// A row can be filled many times, so icons, buttons and colours are written for both outcomes and
// nothing of the former mission stays visible.
void CurrentMissionCell::Set(const SelectedUserMission& mission, const UserMissionSet& set,
                             Color completedColor, Color claimedColor, bool showButtons) {
    MissionCell::Set(mission);
    if (Slider* slider = progressSlider.Get()) {
        // The range goes in before the value, so new progress is never set against the former
        // mission's maximum.
        slider->minValue = 0;
        slider->maxValue = static_cast<float>(mission.maxProgress);
        slider->SetValueWithoutNotify(static_cast<float>(mission.progress()));
    }
    if (Text* text = progressText.Get())
        text->SetText(std::to_string(mission.progress()) + "/" + std::to_string(mission.maxProgress));

    const MissionCellFlags f = MissionCellFlags::Of(mission, set.IsExpired(), showButtons);
    if (Button* skip = completeMissionButton.Get()) skip->Object().SetActive(f.skipButton);
    if (Button* claim = collectRewardButton.Get()) claim->Object().SetActive(f.claimButton);
    if (EngineObject* icon = unfinishedMissionIcon.Get()) icon->SetActive(f.unfinishedIcon);
    if (EngineObject* icon = expiredMissionIcon.Get()) icon->SetActive(f.expiredIcon);
    if (EngineObject* icon = finishedMissionIcon.Get()) icon->SetActive(f.finishedIcon);

    Image* image = cellImage.Get();
    Text* coins = coinRewardValue.Get();
    // Captured once, before the first tint. On a later fill the colour may already be a completed
    // or claimed one, which would then pass for the authored look.
    if (image && !authoredCellColor) authoredCellColor = image->color;
    if (coins && !authoredCoinColor) authoredCoinColor = coins->color;
    if (image) image->color = *authoredCellColor;
    if (coins) coins->color = *authoredCoinColor;
    if (mission.IsCompleted()) {
        if (image) image->color = mission.isCollected ? claimedColor : completedColor;
        // Only the alpha is dimmed; the restore above brings it back when the row takes another
        // mission.
        if (mission.isCollected && coins) coins->color.a = 0.5f;
    }

    // Both buttons were switched off above in this case, so their handlers needn't be renewed.
    if (!showButtons) return;
    if (f.canSkip)
        UseSkipUI(mission);
    else if (f.canClaim)
        UseClaimUI(mission);
}

void CurrentMissionCell::UseSkipUI(const SelectedUserMission& mission) {
    if (Text* cost = completeCostValue.Get()) cost->SetText(TextUtility::MakeGemAmount(mission.gemSkipCost));
    Button* skip = completeMissionButton.Get();
    if (!skip) return;
    // Every fill adds a handler, so the old ones go first; otherwise one tap would also act for
    // earlier missions.
    skip->onClick.Clear();
    const int32_t cost = mission.gemSkipCost;
    // Exactly the price is enough: at a cost of 10, a balance of 10 leads to the confirmation,
    // while 9 leads to the shortfall popup asking for 1.
    if (MissionScreens::Gems() < cost) {
        // The shortfall is taken when the player taps: the balance may have moved since.
        skip->onClick.Add(
            [cost] { MissionScreens::ShowNotEnoughGemsPopup(cost - MissionScreens::Gems(), "Skip"); });
        return;
    }
    // The mission is captured by value, as the confirmation and the request run after the caller's
    // reference may have ended.
    skip->onClick.Add([mission] {
        PopupView& popup = FeltboxPopups::ShowLocalizedPopup("Missions", "Confirmation/skipMission");
        popup.AddConfirmButton("Yes", [mission] {
            MissionService* service = MissionScreens::Service();
            if (!service) return;
            LoadingView::ShowLoading();
            service->SkipUserMission(mission)->ContinueWith(
                [](const APIResponse& r) { MissionScreens::AfterMissionAction(r); });
        });
        popup.AddCancelButton("Cancel");
    });
}

void CurrentMissionCell::UseClaimUI(const SelectedUserMission& mission) {
    Button* claim = collectRewardButton.Get();
    if (!claim) return;
    claim->onClick.Clear();
    // Unlike a skip, a claim costs nothing and is sent without a confirmation.
    claim->onClick.Add([mission] {
        MissionService* service = MissionScreens::Service();
        if (!service) return;
        LoadingView::ShowLoading();
        service->CollectMissionRewards(mission)->ContinueWith(
            [](const APIResponse& r) { MissionScreens::AfterMissionAction(r); });
    });
}

void MissionsPanel::OnEnable() {
    const bool offline = Services::isOfflineMode();
    if (!offline) {
        WeakRef<MissionsPanel> self = MakeWeak(this);
        if (Event<>* click = missionsButton.onClick())
            tap = click->Add([self] {
                if (MissionsPanel* p = self.Get()) p->OnMissionsPanelClicked();
            });
        // Pausing stops the countdown; resuming rebuilds badge, icon and countdown from the cached
        // state.
        pause = Loomwork::LoomworkEngine::OnPause().Add([self](bool paused) {
            MissionsPanel* p = self.Get();
            if (!p) return;
            if (paused)
                p->StopTimer();
            else
                p->RefreshFromCache();
        });
        // The strong reference is held as long as `bound`, because the raw service pointer is only
        // valid while the cloud lives.
        boundCloud = Services::Get<ICloudService>(false);
        bound = boundCloud ? dynamic_cast<MissionService*>(boundCloud->MissionService()) : nullptr;
        if (bound) {
            collected = bound->OnMissionCollected.Add([self](const SelectedUserMission&) {
                if (MissionsPanel* p = self.Get()) p->RefreshFromCache();
            });
            stateChanged =
                bound->OnMissionStateChanged.Add([self](const std::shared_ptr<UserMissionState>& s) {
                    if (MissionsPanel* p = self.Get()) p->UpdateMissionTimer(s);
                });
            // Kept in a member because OnDisable must pass the same callback to UnbindObject. A
            // null state leaves the highlight as it is.
            onMissionState = [self](const std::shared_ptr<UserMissionState>& s) {
                if (MissionsPanel* p = self.Get())
                    if (s) p->EnableMissionHighlightAnimation(!s->hasSelectedSet);
            };
            bound->UserMissionStateObject.BindObject(onMissionState, true);
        }
    }
    missionsButton.SetActive(!offline);
}

void MissionsPanel::OnDisable() {
    tap = {};
    pause = {};
    collected = {};
    stateChanged = {};
    // Unbinding comes before the cloud is released, since `bound` points into it. It is null after
    // an offline start or when no service was found.
    if (bound) bound->UserMissionStateObject.UnbindObject(onMissionState);
    bound = nullptr;
    boundCloud.reset();
    StopTimer();
}

void MissionsPanel::RefreshFromCache() {
    MissionService* service = MissionScreens::Service();
    if (!service) return;
    WeakRef<MissionsPanel> self = MakeWeak(this);
    service->UserMissionStateObject.Fetch(
        [self](const std::shared_ptr<UserMissionState>& state) {
            MissionService* service = MissionScreens::Service();
            // After a failed fetch the button keeps its last look instead of showing a doubtful
            // state.
            if (!service || service->UserMissionStateObject.hasError()) return;
            if (MissionsPanel* p = self.Get()) p->UpdateMissionStateAfterCollection(state);
        },
        FetchStyle::Cached);
}

void MissionsPanel::OnMissionsPanelClicked() {
    MissionService* service = MissionScreens::Service();
    if (!service) return;
    // The overlay is needed only when no value is held yet. The answer hides it on both paths:
    // through ShowMissionsFromState, or directly when the panel is gone.
    if (!service->UserMissionStateObject.hasValue()) LoadingView::ShowLoading();
    WeakRef<MissionsPanel> self = MakeWeak(this);
    service->UserMissionStateObject.Fetch(
        [self](const std::shared_ptr<UserMissionState>& state) {
            MissionService* service = MissionScreens::Service();
            const bool failed = !service || service->UserMissionStateObject.hasError();
            if (MissionsPanel* p = self.Get())
                p->ShowMissionsFromState(failed ? nullptr : state);
            else
                LoadingView::HideLoading();
        },
        FetchStyle::Cached);
}

void MissionsPanel::ShowMissionsFromState(const std::shared_ptr<UserMissionState>& state) {
    LoadingView::HideLoading();
    if (!state) return;
    UpdateMissionIcon(state->hasSelectedSet);
    WeakRef<MissionsPanel> self = MakeWeak(this);
    // Passing the tap flow as `again` closes the loop: once a set is chosen, the state is fetched
    // anew and the chosen set opens.
    MissionScreens::OpenFromState(*state, [self] {
        if (MissionsPanel* p = self.Get()) p->OnMissionsPanelClicked();
    });
}

void MissionsPanel::UpdateMissionStateAfterCollection(const std::shared_ptr<UserMissionState>& state) {
    if (!state) return;
    MissionsButtonLook::ShowBadge(missionsButton, *state);
    UpdateMissionIcon(state->hasSelectedSet);
    UpdateMissionTimer(state);
}

void MissionsPanel::UpdateMissionIcon(bool hasSelectedSet) {
    MissionsButtonLook::ShowIcon(missionsShineAnimation.Get(), missionIconSprite_selected,
                                 missionIconSprite_unselected, hasSelectedSet);
}

void MissionsPanel::UpdateMissionTimer(const std::shared_ptr<UserMissionState>& state) {
    if (!state) return;
    WeakRef<MissionsPanel> self = MakeWeak(this);
    // The callback reads the service's state at the time it runs, not the one drawn now, so a
    // newer set gets its own countdown. A null value stops at the check above.
    MissionsButtonLook::ShowTimer(missionsTimer.Get(), *state, [self] {
        MissionsPanel* p = self.Get();
        MissionService* service = MissionScreens::Service();
        if (p && service) p->UpdateMissionTimer(service->UserMissionStateObject.value());
    });
}

void MissionsPanel::StopTimer() {
    MissionsButtonLook::StopTimer(missionsTimer.Get());
}

void MissionsPanel::EnableMissionHighlightAnimation(bool enable) {
    WeakRef<MissionsPanel> self = MakeWeak(this);
    // The callback enters this method again with true, which lets the pulse repeat. The tween
    // stays in a member, so each call works on the same one.
    MissionsButtonLook::Highlight(missionHighlightTween, missionsButton, missionsShineAnimation, enable,
                                  [self] {
                                      if (MissionsPanel* p = self.Get())
                                          p->EnableMissionHighlightAnimation(true);
                                  });
}

}  // namespace oudiro
