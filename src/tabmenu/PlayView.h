#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "cloud/ICloudService.h"
#include "cloud/progression/MissionService.h"
#include "cloud/records/AccountRecords.h"
#include "cloud/records/SeasonRecords.h"
#include "cloud/records/SocialRecords.h"
#include "cloud/social/MessagesService.h"
#include "engine/Event.h"
#include "engine/tween/Tween.h"
#include "tabmenu/MissionsButtonLook.h"
#include "views/View.h"
#include "widgets/BadgeButton.h"

namespace oudiro {

class ShineAnimation;

// The decisions of the play tab, apart from the screen that acts on them.
struct PlayTabRules {
    // What the season check does before any fetch.
    enum class SeasonStart { Nothing, FetchSeason, NewSeasonPopup };
    // What it does once the season to judge has arrived.
    enum class SeasonAfterFetch { Nothing, SeasonEndedPopup, Resolve, ResolveThenNewSeasonPopup };

    // Level 1 of at most 1, never a rewarded advert, never a daily reward.
    static bool IsFreshNewUser(Profile& profile);
    // The rank the season check judges: the old one, else the current one.
    static RankInfo RankToJudge(Profile& profile);
    static SeasonStart StartSeasonCheck(Profile& profile, bool offline);
    // A null season (the fetch failed) does nothing.
    static SeasonAfterFetch AfterSeasonFetched(Profile& profile, const Season* season);
    // Completed and not yet collected missions of the set.
    static int UncollectedCompleted(const UserMissionSet& set);
    // Unread and within its window on the server clock.
    static bool IsDue(const Announcement& announcement, DateTime serverTime);
};

// The page of the play tab: the authored body (`PlayViewMain`), the missions button with its
// badge, icon, countdown and highlight, the season check and the due announcements. Offline the
// button is hidden and nothing runs.
class PlayView : public Loomwork::View {
public:
    BadgeButton missionsButton;
    WeakRef<ShineAnimation> missionsShineAnimation;
    WeakRef<Text> missionsTimer;
    const Sprite* missionIconSprite_selected = nullptr;
    const Sprite* missionIconSprite_unselected = nullptr;
    WeakRef<Loomwork::View> mainTemplate;

    static constexpr Vector3 missionHighlightScaleUp = MissionsButtonLook::HighlightScaleUp;
    static constexpr Vector3 missionHighlightScaleDown = MissionsButtonLook::HighlightScaleDown;
    static constexpr float missionHighlightScaleDuration = MissionsButtonLook::HighlightScaleDuration;
    static constexpr float missionHighlightScaleDelay = MissionsButtonLook::HighlightScaleDelay;

    void OnMissions();
    // A null state (the fetch failed) only hides the overlay.
    void ShowMissionsFromState(const std::shared_ptr<UserMissionState>& state);
    void SeasonRewardCheck();
    void UpdateMissionStateAfterCollection(const std::shared_ptr<UserMissionState>& state);
    void UpdateMissionTimer(const std::shared_ptr<UserMissionState>& state);
    void EnableMissionHighlightAnimation(bool enable);
    void OnAnnouncementsReceived(const std::shared_ptr<AnnouncementList>& list);
    bool HighlightRunning() const { return missionHighlightTween.IsActive(); }

protected:
    void OnCreated() override;
    void ViewWillShow() override;
    void ViewDidShow() override;
    void ViewWillHide() override;
    void OnEnable() override;
    void OnDisabled() override;

private:
    void Unbind();
    void ResolveSeasonReward(Profile& profile);
    void ShowNewSeasonPopup(Profile& profile);
    void UpdateMissionIcon(bool hasSelectedSet);
    void StopTimer();
    void RefreshMissionButton();

    Tween missionHighlightTween;
    ScopedSubscription profileUpdates, missionCollected, missionStateChanged, missionsTap, pauseHook;
    // The one-shot state callbacks, cancelled when the page hides.
    CloudCallback<const std::shared_ptr<UserMissionState>&> onShowState, onRefreshState;
    // Kept while bound: the bound lists live in services the cloud owns.
    std::shared_ptr<ICloudService> boundCloud;
    CloudCachedObject<UserMissionState>* boundState = nullptr;
    CloudCachedObject<AnnouncementList>* boundAnnouncements = nullptr;
    CloudCallback<const std::shared_ptr<UserMissionState>&> onMissionState;
    CloudCallback<const std::shared_ptr<AnnouncementList>&> onAnnouncements;
    WeakRef<Loomwork::View> main;
};

}  // namespace oudiro
