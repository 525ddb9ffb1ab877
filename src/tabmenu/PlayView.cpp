/*
 * Runs the play tab: the missions button, the season check and the announcement popups. While
 * enabled, the view is bound to the mission state and the announcement list; showing it or
 * resuming from pause fetches the state again and redraws the button. The season check runs on
 * creation and on profile updates between ViewDidShow and ViewWillHide, with its decisions made in
 * PlayTabRules and its popups opened here. Callbacks hold the view weakly, because fetches, tweens
 * and events can outlive it. Offline, the button is hidden and the mission and announcement
 * bindings are skipped.
 */
#include "tabmenu/PlayView.h"

#include <string>

#include "appservices/NetworkTime.h"
#include "client/FeltboxPopups.h"
#include "client/Services.h"
#include "cloud/IAccountService.h"
#include "cloud/ICloudService.h"
#include "cloud/progression/SeasonService.h"
#include "engine/EngineObject.h"
#include "engine/RectTransform.h"
#include "engine/assets/TemplateIO.h"
#include "engine/tween/Tweens.h"
#include "menu/TrixMainMenuScene.h"
#include "progression/SeasonEndedPopup.h"
#include "tabmenu/MissionCells.h"
#include "tabmenu/MissionsButtonLook.h"
#include "translation/TextCounterExtensions.h"
#include "views/LoomworkEngine.h"
#include "widgets/LoadingView.h"
#include "widgets/ShineAnimation.h"

namespace oudiro {

namespace {

// Returns a bare pointer that holds no share in the service, so callers fetch it anew for each use
// instead of storing it.
ICloudService* CloudOrNull() {
    return Services::Get<ICloudService>(false).get();
}

std::shared_ptr<Profile> CurrentProfile() {
    ICloudService* cloud = CloudOrNull();
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    return account ? account->currentProfile() : nullptr;
}

}  // namespace

// Missing timings count as no advert watched and no daily reward claimed. One claimed reward or a
// maxLevel of 2 is enough to end the fresh state.
bool PlayTabRules::IsFreshNewUser(Profile& profile) {
    const bool noAdvert = !profile.timings || !profile.timings->lastWatchedAd.has_value();
    const bool noDaily = !profile.timings || !profile.timings->claimedDailyRewardOn.has_value();
    return profile.level() == 1 && profile.maxLevel == 1 && noAdvert && noDaily;
}

// The old rank, when there is one, takes precedence over the current one, both for choosing the
// season to fetch and for finding the reward band.
RankInfo PlayTabRules::RankToJudge(Profile& profile) {
    return profile.oldRankInfo ? *profile.oldRankInfo : profile.rankInfo();
}

// The order matters: a reward still to be resolved comes before the inactive rank check, so the
// new season popup cannot get ahead of the ended season's result.
PlayTabRules::SeasonStart PlayTabRules::StartSeasonCheck(Profile& profile, bool offline) {
    if (offline || IsFreshNewUser(profile)) return SeasonStart::Nothing;
    if (profile.mustResolveSeasonReward) return SeasonStart::FetchSeason;
    return profile.rankInfo().isActive ? SeasonStart::Nothing : SeasonStart::NewSeasonPopup;
}

PlayTabRules::SeasonAfterFetch PlayTabRules::AfterSeasonFetched(Profile& profile, const Season* season) {
    if (!season) return SeasonAfterFetch::Nothing;
    const int32_t level = RankToJudge(profile).rankLevel;
    // Bands include their lower bound and exclude the upper one. With bands 1 to 5 and 5 to 10,
    // level 5 falls only in the second. A level outside every band earns no ended popup and goes
    // on to be resolved directly.
    for (const SeasonReward& band : season->rewards())
        if (band.rankLevelFrom <= level && level < band.rankLevelTo)
            return SeasonAfterFetch::SeasonEndedPopup;
    return profile.rankInfo().isActive ? SeasonAfterFetch::Resolve
                                       : SeasonAfterFetch::ResolveThenNewSeasonPopup;
}

int PlayTabRules::UncollectedCompleted(const UserMissionSet& set) {
    int n = 0;
    for (const SelectedUserMission& m : set.missions)
        if (m.IsCompleted() && !m.isCollected) ++n;
    return n;
}

bool PlayTabRules::IsDue(const Announcement& announcement, DateTime serverTime) {
    return IsAnnouncementDue(announcement, serverTime);
}

void PlayView::OnCreated() {
    View::OnCreated();
    if (Services::isOfflineMode()) {
        missionsButton.SetActive(false);
    } else {
        WeakRef<PlayView> self = MakeWeak(this);
        if (Event<>* tap = missionsButton.onClick())
            missionsTap = tap->Add([self] {
                if (PlayView* v = self.Get()) v->OnMissions();
            });
        // The countdown is stopped on pause. Resuming fetches the state again, and the new
        // countdown starts from the time left at that moment.
        pauseHook = Loomwork::LoomworkEngine::OnPause().Add([self](bool paused) {
            PlayView* v = self.Get();
            if (!v) return;
            if (paused)
                v->StopTimer();
            else
                v->RefreshMissionButton();
        });
    }
    if (const Loomwork::View* t = mainTemplate.Get()) {
        Loomwork::View& body = oudiro::Instantiate(*t, &Object(), false);
        main = MakeWeak(&body);
        body.Show();
    }
    // Checks once at creation; later checks come from the profile subscription made in
    // ViewDidShow.
    SeasonRewardCheck();
}

void PlayView::OnEnable() {
    if (Services::isOfflineMode()) return;
    // Keeps a share of the cloud service for as long as boundState and boundAnnouncements point
    // into what its services hold.
    boundCloud = Services::Get<ICloudService>(false);
    ICloudService* cloud = boundCloud.get();
    if (!cloud) return;
    WeakRef<PlayView> self = MakeWeak(this);
    if (auto* missions = dynamic_cast<MissionService*>(cloud->MissionService())) {
        missionCollected = missions->OnMissionCollected.Add([self](const SelectedUserMission&) {
            if (PlayView* v = self.Get()) v->RefreshMissionButton();
        });
        missionStateChanged =
            missions->OnMissionStateChanged.Add([self](const std::shared_ptr<UserMissionState>& state) {
                if (PlayView* v = self.Get()) v->UpdateMissionTimer(state);
            });
        // The handler is stored in a member because Unbind must hand the same one back to
        // UnbindObject. It drives only the highlight, which runs while no set is selected; a null
        // state leaves it as it is.
        onMissionState = [self](const std::shared_ptr<UserMissionState>& state) {
            if (PlayView* v = self.Get())
                if (state) v->EnableMissionHighlightAnimation(!state->hasSelectedSet);
        };
        boundState = &missions->UserMissionStateObject;
        boundState->BindObject(onMissionState, true);
    }
    if (IAnnouncementService* messages = cloud->Announcements()) {
        onAnnouncements = [self](const std::shared_ptr<AnnouncementList>& list) {
            if (PlayView* v = self.Get()) v->OnAnnouncementsReceived(list);
        };
        boundAnnouncements = &messages->AllAnnouncements();
        boundAnnouncements->BindObject(onAnnouncements, true);
    }
}

void PlayView::OnDisabled() {
    View::OnDisabled();
    Unbind();
}

// Works from the stored pointers, not from a new service lookup, so it detaches from the very
// objects OnEnable bound to. The cloud share is released last, after both pointers are cleared. A
// second call, or one after an offline OnEnable, finds null pointers and does nothing.
void PlayView::Unbind() {
    missionCollected = {};
    missionStateChanged = {};
    if (boundState) boundState->UnbindObject(onMissionState);
    if (boundAnnouncements) boundAnnouncements->UnbindObject(onAnnouncements);
    boundState = nullptr;
    boundAnnouncements = nullptr;
    boundCloud.reset();
}

void PlayView::ViewWillShow() {
    View::ViewWillShow();
    if (Services::isOfflineMode()) return;
    RefreshMissionButton();
}

void PlayView::RefreshMissionButton() {
    MissionService* missions = MissionScreens::Service();
    if (!missions) return;
    WeakRef<PlayView> self = MakeWeak(this);
    // Kept in a member so that ViewWillHide can cancel a fetch still under way. A fetch that ends
    // in error leaves the button's look unchanged.
    onRefreshState = [self](const std::shared_ptr<UserMissionState>& state) {
        MissionService* service = MissionScreens::Service();
        if (!service || service->UserMissionStateObject.hasError()) return;
        if (PlayView* v = self.Get()) v->UpdateMissionStateAfterCollection(state);
    };
    missions->UserMissionStateObject.Fetch(onRefreshState, FetchStyle::Cached);
}

void PlayView::ViewDidShow() {
    View::ViewDidShow();
    ICloudService* cloud = CloudOrNull();
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    if (!account) return;
    WeakRef<PlayView> self = MakeWeak(this);
    // Assigned on each show and cleared in ViewWillHide, so a hidden view does not open season
    // popups on a profile update.
    profileUpdates = account->OnProfileUpdated().Add([self] {
        if (PlayView* v = self.Get()) v->SeasonRewardCheck();
    });
}

void PlayView::ViewWillHide() {
    View::ViewWillHide();
    profileUpdates = {};
    if (!Services::isOfflineMode())
        if (MissionService* missions = MissionScreens::Service()) {
            // Both fetch callbacks are cancelled, so a late answer neither opens a mission screen
            // nor restarts the countdown stopped below.
            if (onShowState) missions->UserMissionStateObject.CancelFetchCallback(onShowState);
            if (onRefreshState) missions->UserMissionStateObject.CancelFetchCallback(onRefreshState);
        }
    StopTimer();
}

void PlayView::OnMissions() {
    ICloudService* cloud = CloudOrNull();
    auto* missions = cloud ? dynamic_cast<MissionService*>(cloud->MissionService()) : nullptr;
    if (!missions) return;
    // The loading view appears only when there is no state yet; with a cached value the screen can
    // open without it.
    if (!missions->UserMissionStateObject.hasValue()) LoadingView::ShowLoading();
    WeakRef<PlayView> self = MakeWeak(this);
    onShowState = [self](const std::shared_ptr<UserMissionState>& state) {
        MissionService* service = MissionScreens::Service();
        const bool failed = !service || service->UserMissionStateObject.hasError();
        // If the view is gone by the time the answer comes, the loading view must still be taken
        // down, or it would stay over the screen.
        if (PlayView* v = self.Get())
            v->ShowMissionsFromState(failed ? nullptr : state);
        else
            LoadingView::HideLoading();
    };
    missions->UserMissionStateObject.Fetch(onShowState, FetchStyle::Cached);
}

void PlayView::ShowMissionsFromState(const std::shared_ptr<UserMissionState>& state) {
    // Comes before the null check because a failed fetch arrives here as null and must end the
    // loading view too.
    LoadingView::HideLoading();
    if (!state) return;
    UpdateMissionIcon(state->hasSelectedSet);
    WeakRef<PlayView> self = MakeWeak(this);
    // The callback leads back to OnMissions, which fetches the state again and opens whichever
    // screen then fits it.
    MissionScreens::OpenFromState(*state, [self] {
        if (PlayView* v = self.Get()) v->OnMissions();
    });
}

void PlayView::SeasonRewardCheck() {
    auto profile = CurrentProfile();
    if (!profile) return;
    switch (PlayTabRules::StartSeasonCheck(*profile, Services::isOfflineMode())) {
        case PlayTabRules::SeasonStart::Nothing:
            return;
        case PlayTabRules::SeasonStart::NewSeasonPopup:
            ShowNewSeasonPopup(*profile);
            return;
        case PlayTabRules::SeasonStart::FetchSeason:
            break;
    }
    ICloudService* cloud = CloudOrNull();
    ISeasonService* seasons = cloud ? cloud->SeasonService() : nullptr;
    if (!seasons) return;
    WeakRef<PlayView> self = MakeWeak(this);
    // The season asked for is that of the rank being judged, so with an old rank present it is the
    // old season. The callback shares ownership of the profile, which keeps it alive until the
    // answer arrives.
    seasons->FetchSeasonByID(PlayTabRules::RankToJudge(*profile).seasonID,
                             [self, profile](std::shared_ptr<Season> season) {
                                 PlayView* v = self.Get();
                                 if (!v) return;
                                 switch (PlayTabRules::AfterSeasonFetched(*profile, season.get())) {
                                     case PlayTabRules::SeasonAfterFetch::Nothing:
                                         return;
                                     case PlayTabRules::SeasonAfterFetch::SeasonEndedPopup:
                                         v->ResolveSeasonReward(*profile);
                                         return;
                                     case PlayTabRules::SeasonAfterFetch::Resolve:
                                     case PlayTabRules::SeasonAfterFetch::ResolveThenNewSeasonPopup: {
                                         ICloudService* c = CloudOrNull();
                                         if (ISeasonService* s = c ? c->SeasonService() : nullptr)
                                             s->ResolveRewards();
                                         // Both cases share this code, and the rank is read again
                                         // after ResolveRewards instead of relying on the case: a
                                         // rank that is active by now brings no popup.
                                         if (!profile->rankInfo().isActive) v->ShowNewSeasonPopup(*profile);
                                         return;
                                     }
                                 }
                             });
}

// Only opens the popup; ResolveRewards is not called here. An active rank is passed alone, while
// an inactive one goes in second, after the rank being judged.
void PlayView::ResolveSeasonReward(Profile& profile) {
    HidePopup<SeasonEndedPopup>();
    auto& popup = ShowPopup<SeasonEndedPopup>();
    if (profile.rankInfo().isActive)
        popup.Init(profile.rankInfo(), std::nullopt);
    else
        popup.Init(PlayTabRules::RankToJudge(profile), profile.rankInfo());
}

void PlayView::ShowNewSeasonPopup(Profile& profile) {
    // Hiding first replaces a popup that is already open, since the season check can run again on
    // each profile update.
    HidePopup<NewSeasonPopup>();
    auto& popup = ShowPopup<NewSeasonPopup>();
    std::optional<RankInfo> previous;
    if (profile.oldRankInfo) previous = *profile.oldRankInfo;
    popup.Init(previous, profile.rankInfo());
}

void PlayView::UpdateMissionStateAfterCollection(const std::shared_ptr<UserMissionState>& state) {
    if (!state) return;
    MissionsButtonLook::ShowBadge(missionsButton, *state);
    UpdateMissionIcon(state->hasSelectedSet);
    UpdateMissionTimer(state);
}

void PlayView::UpdateMissionIcon(bool hasSelectedSet) {
    MissionsButtonLook::ShowIcon(missionsShineAnimation.Get(), missionIconSprite_selected,
                                 missionIconSprite_unselected, hasSelectedSet);
}

void PlayView::UpdateMissionTimer(const std::shared_ptr<UserMissionState>& state) {
    if (!state) return;
    WeakRef<PlayView> self = MakeWeak(this);
    // When the countdown ends, the current state is read afresh and shown through this same
    // method. If the set has expired, the label turns to "Expired" and no further countdown
    // starts, which ends the chain.
    MissionsButtonLook::ShowTimer(missionsTimer.Get(), *state, [self] {
        PlayView* v = self.Get();
        ICloudService* cloud = CloudOrNull();
        auto* missions = cloud ? dynamic_cast<MissionService*>(cloud->MissionService()) : nullptr;
        if (v && missions) v->UpdateMissionTimer(missions->UserMissionStateObject.value());
    });
}

void PlayView::StopTimer() {
    MissionsButtonLook::StopTimer(missionsTimer.Get());
}

// Each finished round calls this again with true, which makes the loop; a call with false kills
// the running round and starts no other.
void PlayView::EnableMissionHighlightAnimation(bool enable) {
    WeakRef<PlayView> self = MakeWeak(this);
    MissionsButtonLook::Highlight(missionHighlightTween, missionsButton, missionsShineAnimation, enable,
                                  [self] {
                                      if (PlayView* v = self.Get()) v->EnableMissionHighlightAnimation(true);
                                  });
}

void PlayView::OnAnnouncementsReceived(const std::shared_ptr<AnnouncementList>& list) {
    if (!list) return;
    // The server time is read once, so the whole list is judged against the same moment. Null
    // entries are skipped, and each due announcement gets its own popup call.
    const DateTime now = NetworkTime::ServerTime();
    for (const auto& announcement : *list)
        if (announcement && PlayTabRules::IsDue(*announcement, now))
            FeltboxPopups::ShowAnnouncementPopup(announcement, true);
}

}  // namespace oudiro
