/*
 * Declares the member's Clubhall page and the tabbed dashboard that holds it. The page is both a
 * view and the provider of its own row pool, which calls the OnPool methods to make, switch on and
 * switch off rows. Records from the cache and from service events pass through LoadClubhall to one
 * redraw. Subscriptions are kept in separate fields because they end at different times.
 */
#pragma once

#include <memory>
#include <vector>

#include "cloud/social/ClubhallService.h"
#include "clubhall/ClubhallCells.h"
#include "engine/RoutineHandle.h"
#include "views/ObjectPool.h"
#include "views/TabView.h"
#include "views/View.h"
#include "widgets/FeltboxButton.h"

namespace oudiro {

// The member's Clubhall page: name, description, score, type, badge, members (with the pending
// ones for those who may answer them), how many are online, and the buttons the role allows.
class ClubhallDetailsView : public Loomwork::View, public Loomwork::IObjectPoolProvider<ClubhallMemberCell*> {
public:
    WeakRef<Text> nameLabel;
    WeakRef<Text> descriptionLabel;
    WeakRef<Text> scoreLabel;
    WeakRef<Text> typeLabel;
    WeakRef<Button> leaderboardButton;
    WeakRef<Button> leaveButton;
    WeakRef<FeltboxButton> inviteButton;
    WeakRef<FeltboxButton> settingsButton;
    WeakRef<FeltboxButton> editBadgeButton;
    WeakRef<EngineObject> membersGrid;
    WeakRef<EngineObject> loadingPanel;
    WeakRef<Text> memberCountLabel;
    WeakRef<Text> onlineMemberCountLabel;
    WeakRef<PlayerBadge> clubhallBadge;
    WeakRef<ClubhallMemberCell> memberCellPrefab;
    static constexpr const char* OnlineColor = "#8CF93AFF";
    // Seconds between two status requests, and also between two looks for an active matchmaker.
    static constexpr float PollSeconds = 5;

    // Set in OnEnable from the current clubhall's id. Null until then, so its users test it.
    std::shared_ptr<CloudCachedObject<Clubhall>> clubhallCachedObject;
    // Not owned; taken from ClubhallServices in OnEnable.
    IClubhallChannel* currentClubhallChannel = nullptr;

    void UpdateMemberCount(int32_t onlineMembers);
    void UpdateClubhallView(const std::shared_ptr<Clubhall>& clubhall);
    void UpdateClubhallMembers(const std::shared_ptr<Clubhall>& clubhall);
    void OnPlayerStatusesReceived(const PlayerStatusCollection& statuses);
    void OnLeaveClubhallPressed();
    void ProcessLeaveOrDeleteClubhall(bool deleteClubhall);
    void OnEditBadge();
    void ApplyEmblemChange(const ClubhallEmblem& newEmblem);
    std::vector<ClubhallMemberCell*> Cells() const;

    ClubhallMemberCell* OnPoolNeedsNewObject() override;
    void OnPoolWillReuse(ClubhallMemberCell* cell) override;
    void OnPoolWillPool(ClubhallMemberCell* cell) override;

protected:
    void OnCreated() override;
    void OnEnable() override;
    void OnDisabled() override;
    void ViewWillShow() override;
    void ViewWillHide() override;
    void ViewDidHide() override;

private:
    void LoadClubhall(const std::shared_ptr<Clubhall>& clubhall) { UpdateClubhallView(clubhall); }
    std::unique_ptr<Loomwork::ObjectPool<ClubhallMemberCell*>> pool;
    std::vector<ScopedSubscription> clicks;
    // Filled in ViewWillShow and cleared in ViewWillHide, unlike clicks, which lasts as long as
    // the page.
    std::vector<ScopedSubscription> shownSubs;
    ScopedSubscription channelCount;
    ScopedSubscription emblemApplied;
    // One object for both binding and unbinding.
    CloudCachedObject<Clubhall>::Callback cachedBinding;
    RoutineHandle polling;
};

// The tab of a member: the details page and the chat page.
class ClubhallDashboardView : public Loomwork::TabView {
public:
    // Indexes into tabs; EnableTabs skips those out of range.
    std::vector<int> clubhallTabs{1, 0};

    void RefreshAvailableTabs(bool showClubhallView);
    void EnableTabs(const std::vector<int>& tabIndexes, bool shouldEnable);

protected:
    void OnCreated() override;
    void ViewWillShow() override;
    void ViewDidHide() override;
};

}  // namespace oudiro
