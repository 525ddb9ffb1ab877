/*
 * Declares the venue detail popup and the panels and plain structs it is built from. A caller
 * enters through the static ShowAsCenterView with one venue, and the popup then holds the
 * description, stake row, leaders, rewards and invite parts as members. Venues pass between these
 * types mostly as shared pointers, and choices come back through std::function callbacks, so a
 * part such as the stake row needs no knowledge of the popup. Widgets are held as WeakRef, which
 * does not own them, so code has to go through Get and cope with null. The three plain structs
 * also specialise RecordFields, which lists their members by name for generic code.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "appservices/TeamMode.h"
#include "cloud/progression/LeaderboardService.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "menu/TeamModeSelector.h"
#include "menu/TrixVenueUtility.h"
#include "menu/VenueInvitePanel.h"
#include "views/ObjectPool.h"
#include "views/Popup.h"
#include "widgets/FeltboxButton.h"
#include "widgets/LoadingView.h"
#include "widgets/ProfilePanel.h"
#include "widgets/ToggleImage.h"

namespace oudiro {

// The style's picture and description.
struct VenueDescriptionPanel {
    std::vector<WeakRef<Image>> venueGraphicImages;
    std::vector<std::string> venueDescriptions;
    WeakRef<Text> descriptionLabel;

    void SetGameMode(TrixGameStyle style);
};

// Lets generic code walk the struct: Visit calls f once per listed member with its name and a
// pointer to member. A field added to the struct but not listed here stays invisible to visitors,
// and changing a string changes the key they see.
template <>
struct RecordFields<VenueDescriptionPanel> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("venueGraphicImages", &VenueDescriptionPanel::venueGraphicImages);
        f("venueDescriptions", &VenueDescriptionPanel::venueDescriptions);
        f("descriptionLabel", &VenueDescriptionPanel::descriptionLabel);
    }
};

// One stake button: the venue's first-place coin prize, locked above the player's level.
class VenueRewardButton : public Component {
public:
    WeakRef<FeltboxButton> button;
    WeakRef<ToggleImage> image;
    WeakRef<Text> rewardValue;
    WeakRef<EngineObject> lockImage;
    std::shared_ptr<TrixVenue> v;

    void SetVenue(std::shared_ptr<TrixVenue> venue, std::function<void(std::shared_ptr<TrixVenue>)> onSelect);
    void SetLocked(bool locked);
    void SetSelected(bool selected);

private:
    ScopedSubscription click;
};

// The stake row: one button per venue of the style, mode and kind, and the selected one's fee.
class VenueRewardSelector : public Component, public Loomwork::IObjectPoolProvider<VenueRewardButton*> {
public:
    static constexpr std::size_t PoolCapacity = 16;

    WeakRef<CanvasGroup> canvasGroup;
    WeakRef<VenueRewardButton> buttonPrefab;
    WeakRef<EngineObject> buttonRoot;
    WeakRef<EngineObject> selectionTransform;
    WeakRef<Text> entryFeeLabel;
    TrixVenueList venues;
    // Starts null. It shares ownership with the list entries, so the selected venue stays alive
    // even after SetVenues replaces the list.
    std::shared_ptr<TrixVenue> SelectedVenue;
    std::function<void(std::shared_ptr<TrixVenue>)> onVenueSelected;

    void Initialize(TrixVenueList list, std::function<void(std::shared_ptr<TrixVenue>)> onSelected);
    void SetVenues(TrixVenueList list);
    void OnSelectVenue(std::shared_ptr<TrixVenue> venue);
    std::vector<VenueRewardButton*> ActiveButtons() const;

    // The selector is the pool's provider: the pool calls back into these three hooks to create,
    // reuse and retire buttons. They trade in raw pointers, which carry no ownership.
    VenueRewardButton* OnPoolNeedsNewObject() override;
    void OnPoolWillReuse(VenueRewardButton* b) override;
    void OnPoolWillPool(VenueRewardButton* b) override;

private:
    // Null until assigned, so code that touches the pool depends on it having been created first.
    std::unique_ptr<Loomwork::ObjectPool<VenueRewardButton*>> rewardButtonPool;
};

struct RewardCell {
    WeakRef<Text> scoreLabel;
    WeakRef<Text> xpLabel;
};

// Making the cell a record of its own lets a visitor that reaches the two reward vectors of
// RankedRewardsPanel go on into each element's labels.
template <>
struct RecordFields<RewardCell> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("scoreLabel", &RewardCell::scoreLabel);
        f("xpLabel", &RewardCell::xpLabel);
    }
};

// The ranked side's table of rank score and experience changes by finishing place.
struct RankedRewardsPanel {
    std::vector<RewardCell> soloRewards;
    std::vector<RewardCell> teamRewards;

    void SetRewards(const TrixVenue& venue);
};

template <>
struct RecordFields<RankedRewardsPanel> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("soloRewards", &RankedRewardsPanel::soloRewards);
        f("teamRewards", &RankedRewardsPanel::teamRewards);
    }
};

// The ranked side's three leaders of the venue's daily board.
class VenueLeadersPanel : public Component {
public:
    WeakRef<CanvasGroup> canvas;
    std::vector<WeakRef<ProfilePanel>> playerPanels;
    std::vector<WeakRef<CanvasGroup>> playerPanelCanvasGroups;
    WeakRef<LoadingPanel> loadingPanel;
    WeakRef<Text> noContentText;
    // Starts null, so cancelling before anything was loaded has to be expected.
    std::shared_ptr<CloudCachedObject<LeaderboardScores>> currentLeaderboardCachedObject;

    void LoadLeaderboard(const IVenue& venue);
    void CancelLeaderboardCallback();
    void OnLeaderboardLoaded(const std::shared_ptr<LeaderboardScores>& scores);

protected:
    void OnDisable() override;

private:
    void FadeCanvas(std::size_t index, float alpha);
    // A member rather than a local, so the callback is still at hand after LoadLeaderboard
    // returns, when the panel is disabled or turns to another venue.
    ITypedCloudCachedObject<LeaderboardScores>::Callback onLoaded;
};

// The venue detail centre view: one style and mode, ranked or friendly, the stake buttons and the
// find-match button.
class TrixVenueDetailView : public Loomwork::Popup {
public:
    WeakRef<Text> nameLabel;
    TeamModeIndicator teamModeIndicator;
    WeakRef<oudiro::Toggle> rankedModeToggle;
    WeakRef<oudiro::Toggle> friendlyModeToggle;
    VenueDescriptionPanel descriptionPanel;
    WeakRef<VenueRewardSelector> rewardSelector;
    WeakRef<VenueLeadersPanel> leadersPanel;
    RankedRewardsPanel venueRewardsPanel;
    WeakRef<VenueInvitePanel> invitePanel;
    WeakRef<Button> findMatchButton;
    WeakRef<Button> leaderboardButton;
    WeakRef<Button> closeButton;
    std::shared_ptr<TrixVenue> defaultVenue;
    // Ranked is the starting state, in line with TrixVenuesView, which looks up a ranked venue
    // before it opens this view.
    bool isRanked = true;

    // Static because the caller has no view yet; the view is handed over through onShown.
    // TrixVenuesView passes null there, so an empty function must be accepted.
    static void ShowAsCenterView(std::shared_ptr<TrixVenue> venue, bool showVenuesViewOnHide,
                                 std::function<void(TrixVenueDetailView&)> onShown);
    void Initialize(std::shared_ptr<TrixVenue> venue);
    // The kind is a parameter instead of being read from isRanked, so the list for the other side
    // can be had without switching the view. The list is returned by value and can be changed
    // freely.
    TrixVenueList GetFriendlyOrRankedVenues(TrixGameStyle gameStyle, TeamMode teamMode, bool ranked) const;
    void LeaveGroupAndHide();
    // Signals its end through onComplete, so work that needs the group to be left belongs in the
    // callback, not after the call.
    void LeaveCurrentInviteGroup(std::function<void()> onComplete);
    void ForceSetFriendlyMode();
    void SetAcceptedInvite(TeamPreference teamPreference);
    void SetMode(bool ranked);
    void OnSetRankedMode(bool on);
    void OnSetFriendlyMode(bool on);
    void OnVenueRewardSelected(std::shared_ptr<TrixVenue> venue);
    // Has the signature VenueInvitePanel::Initialize takes for its count callback. That panel
    // reports after events without comparing to the last count, so the same number can arrive
    // twice in a row.
    void OnInvitedPlayerCountChanged(int count);
    void UpdateFindMatchButtonState();
    void OnFindMatch();
    void OnShowVenueLeaderboards();

protected:
    void OnCreated() override;
    void ViewWillShow() override;
    void ViewWillHide() override;

private:
    std::vector<ScopedSubscription> subs;
};

}  // namespace oudiro
