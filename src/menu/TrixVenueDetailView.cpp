/*
 * Runs the venue page, where the player picks a stake, ranked or friendly play, and starts
 * matchmaking. Initialize takes one venue and fixes the style and team mode; the stake row then
 * lists the venues that match these and the current mode. Picking a stake flows from the button
 * through VenueRewardSelector to OnVenueRewardSelected, which refreshes the leaderboard, the
 * rewards and the invite panel. Changing the mode rebuilds the row and crossfades the leaders and
 * invite panels. Closing first settles any invite group, which may ask the player to confirm.
 */
#include "menu/TrixVenueDetailView.h"

#include <algorithm>

#include "appservices/TextUtility.h"
#include "client/FeltboxPopups.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "cloud/IAccountService.h"
#include "cloud/records/RecordSupport.h"
#include "engine/tween/Tweens.h"
#include "menu/TrixMainMenuScene.h"
#include "menu/TrixVenuesView.h"
#include "netclient/ClientMatchmakerScope.h"
#include "progression/LeaderboardPopup.h"
#include "runtime/Log.h"
#include "runtime/TranslateUtility.h"
#include "trix/rules/TrixGameStyle.h"
#include "views/Views.h"

namespace oudiro {

using Loomwork::View;
using Loomwork::Views;

namespace {

// The result is used as a translation term for the page's title, not as final text.
const char* StyleName(TrixGameStyle style) {
    switch (style) {
        case TrixGameStyle::Classic:
            return "Classic";
        case TrixGameStyle::Mixed:
            return "Mixed";
        case TrixGameStyle::Complex:
            return "Complex";
        case TrixGameStyle::Super:
            return "Super";
    }
    // Reached only by a value outside the enumerators.
    return "Classic";
}

void SetActive(const WeakRef<EngineObject>& ref, bool active) {
    if (EngineObject* o = ref.Get()) o->SetActive(active);
}

}  // namespace

// The style's numeric value is the index, so the images and descriptions must be listed in the
// enum's order. A style past the end of the images hides them all, and one past the end of the
// descriptions leaves the old text.
void VenueDescriptionPanel::SetGameMode(TrixGameStyle style) {
    const std::size_t index = static_cast<std::size_t>(style);
    for (std::size_t i = 0; i < venueGraphicImages.size(); ++i)
        if (Image* image = venueGraphicImages[i].Get()) image->Object().SetActive(i == index);
    if (Text* label = descriptionLabel.Get())
        if (index < venueDescriptions.size())
            TranslateUtility::SetTranslationTerm(*label, venueDescriptions[index]);
}

// Buttons come from a pool and are set up again for each venue, so everything from the last use is
// overwritten here. A null venue gives an empty label and an unlocked button whose click passes
// null on, which OnSelectVenue ignores.
void VenueRewardButton::SetVenue(std::shared_ptr<TrixVenue> venue,
                                 std::function<void(std::shared_ptr<TrixVenue>)> onSelect) {
    v = std::move(venue);
    if (Text* label = rewardValue.Get())
        label->SetText(v ? std::to_string(v->rewardInCoins()) : std::string());
    click.Remove();
    if (FeltboxButton* b = button.Get()) {
        // Drops the handlers left from the previous venue; otherwise one click on a reused button
        // would also select the old stake.
        b->onClick.Clear();
        std::shared_ptr<TrixVenue> mine = v;
        click = b->onClick.Add([onSelect, mine] {
            if (onSelect) onSelect(mine);
        });
    }
    // Locked only below the required level: for a venue of level 5, a player at 4 is locked out
    // and one at 5 may enter.
    SetLocked(v && TrixVenueUtility::PlayerLevel() < v->levelRequired());
    SetSelected(false);
}

void VenueRewardButton::SetLocked(bool locked) {
    if (FeltboxButton* b = button.Get()) b->interactable = !locked;
    SetActive(lockImage, locked);
}

void VenueRewardButton::SetSelected(bool selected) {
    if (ToggleImage* i = image.Get()) i->SetIsOn(selected);
}

// Called by the pool when it has no spare button. A row without its template or root can't show
// anything, so this throws instead of returning null.
VenueRewardButton* VenueRewardSelector::OnPoolNeedsNewObject() {
    VenueRewardButton* prefab = buttonPrefab.Get();
    EngineObject* root = buttonRoot.Get();
    if (!prefab || !root) throw std::logic_error("The stake row has no button template or root");
    return &oudiro::Instantiate(*prefab, root, false);
}

void VenueRewardSelector::OnPoolWillReuse(VenueRewardButton* b) {
    b->Object().SetActive(true);
}

// Pooled buttons stay under the root and are only switched off, ready for OnPoolWillReuse.
void VenueRewardSelector::OnPoolWillPool(VenueRewardButton* b) {
    b->Object().SetActive(false);
}

std::vector<VenueRewardButton*> VenueRewardSelector::ActiveButtons() const {
    if (!rewardButtonPool) return {};
    return rewardButtonPool->activeObjects();
}

void VenueRewardSelector::Initialize(TrixVenueList list,
                                     std::function<void(std::shared_ptr<TrixVenue>)> onSelected) {
    // Stored before SetVenues, which selects a stake at once and reports it through this callback.
    onVenueSelected = std::move(onSelected);
    if (!rewardButtonPool)
        rewardButtonPool = std::make_unique<Loomwork::ObjectPool<VenueRewardButton*>>(*this, PoolCapacity);
    SetVenues(std::move(list));
}

// Replaces the whole row and selects the highest stake the player may play, so an earlier choice
// is not kept across a mode change. It makes the pool itself if Initialize has not run.
void VenueRewardSelector::SetVenues(TrixVenueList list) {
    venues = std::move(list);
    if (!rewardButtonPool)
        rewardButtonPool = std::make_unique<Loomwork::ObjectPool<VenueRewardButton*>>(*this, PoolCapacity);
    // Every button goes back first, so the active ones afterwards are exactly those requested for
    // the new list.
    rewardButtonPool->PoolAllActiveObjects();
    for (const auto& venue : venues) {
        VenueRewardButton* b = rewardButtonPool->RequestObject();
        b->SetVenue(venue, [this](std::shared_ptr<TrixVenue> v) { OnSelectVenue(std::move(v)); });
    }
    auto best = TrixVenueUtility::GetHighestPlayableVenue(venues);
    if (!best) {
        // Nothing within the player's level: keep the row, select nothing.
        Log::Warning("No playable venue among {0} stakes", venues.size());
        // Cleared so that OnFindMatch and the leaderboard button don't act on a stake from the
        // previous list. The callback is not called in this case.
        SelectedVenue = nullptr;
        if (Text* fee = entryFeeLabel.Get()) fee->SetText("");
        SetActive(selectionTransform, false);
        return;
    }
    OnSelectVenue(best);
}

void VenueRewardSelector::OnSelectVenue(std::shared_ptr<TrixVenue> venue) {
    if (!venue) return;
    SelectedVenue = venue;
    if (Text* fee = entryFeeLabel.Get())
        TranslateUtility::SetPreTranslatedText(*fee, TextUtility::MakeCoinAmount(venue->costInCoins()),
                                               false);
    // Told before the buttons are repainted; SelectedVenue is already set, so a listener that
    // reads it sees the new stake.
    if (onVenueSelected) onVenueSelected(venue);
    const auto buttons = ActiveButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Pairs button i with venue i, so the pool must keep its active objects in the order
        // SetVenues requested them. Venues are compared by pointer, so a separate object for the
        // same stake would highlight nothing.
        const bool selected = i < venues.size() && venues[i] == venue;
        buttons[i]->SetSelected(selected);
        if (selected)
            if (EngineObject* marker = selectionTransform.Get()) {
                // Changing the parent may shift the marker, so its offset is saved and put back
                // under the new button.
                const Vector2 position = marker->Transform().anchoredPosition;
                marker->SetParent(&buttons[i]->Object(), false);
                marker->Transform().anchoredPosition = position;
                marker->SetAsFirstSibling();
                marker->SetActive(true);
            }
    }
}

// Fills either the team or the solo table and shows only that one. The score change depends on the
// player's present rank score, which counts as 0 when no profile can be read.
void RankedRewardsPanel::SetRewards(const TrixVenue& venue) {
    const bool team = venue.teamSelectionEnabled();
    // The cells hold no reference to their table, so it is found three parents above the first
    // score label; the layout must keep that depth. A shorter chain gives null and the table is
    // left as it is.
    auto tableOf = [](std::vector<RewardCell>& cells) -> EngineObject* {
        if (cells.empty()) return nullptr;
        Text* label = cells[0].scoreLabel.Get();
        EngineObject* o = label ? &label->Object() : nullptr;
        for (int i = 0; i < 3 && o; ++i) o = o->Parent();
        return o;
    };
    if (EngineObject* t = tableOf(teamRewards)) t->SetActive(team);
    if (EngineObject* t = tableOf(soloRewards)) t->SetActive(!team);
    std::vector<RewardCell>& cells = team ? teamRewards : soloRewards;
    // A team match has two finishing places and a solo one four; the loop also stops early if
    // fewer cells are authored.
    const int places = team ? 2 : 4;
    int score = 0;
    if (auto cloud = Services::Get<ICloudService>(false))
        if (IAccountService* account = cloud->Account())
            if (auto profile = account->currentProfile()) score = profile->rankInfo().score;
    const auto& ranks = RecordConfigs::StarRanks;
    for (int p = 1; p <= places && p <= static_cast<int>(cells.size()); ++p) {
        // Places count from 1 while cells and CalculateScoreChange count from 0: first place uses
        // cell 0 and passes 0.
        RewardCell& cell = cells[static_cast<std::size_t>(p - 1)];
        if (Text* xp = cell.xpLabel.Get())
            xp->SetText(std::to_string(venue.GetXPReward(static_cast<FinishPlace>(p))));
        if (Text* s = cell.scoreLabel.Get())
            s->SetText(std::to_string(ranks ? ranks->CalculateScoreChange(p - 1, score, team) : 0));
    }
}

// Fades one row after a delay that grows with its index: row 2 waits 0.2 s and is done at 0.4 s.
// An index without a canvas group is ignored.
void VenueLeadersPanel::FadeCanvas(std::size_t index, float alpha) {
    if (index >= playerPanelCanvasGroups.size()) return;
    CanvasGroup* g = playerPanelCanvasGroups[index].Get();
    if (!g) return;
    Tweens::Kill(g);
    CanvasGroup* whole = canvas.Get();
    // The fades take the panel's whole canvas as their id when there is one, so a single kill on
    // that canvas stops the fades of all rows.
    Tweens::Fade(*g, alpha, 0.2f)
        .SetDelay(0.1f * static_cast<float>(index))
        .SetId(whole ? static_cast<const void*>(whole) : static_cast<const void*>(g))
        .SetTarget(g->Watch());
}

// Needs the same function that was given to the last Fetch, which is why onLoaded is kept as a
// member.
void VenueLeadersPanel::CancelLeaderboardCallback() {
    if (currentLeaderboardCachedObject && onLoaded)
        currentLeaderboardCachedObject->CancelFetchCallback(onLoaded);
}

// Fades the old rows out, shows the loading sign and asks for the venue's daily board. The rows
// come back in OnLeaderboardLoaded.
void VenueLeadersPanel::LoadLeaderboard(const IVenue& venue) {
    for (std::size_t j = 0; j < playerPanelCanvasGroups.size(); ++j) FadeCanvas(j, 0);
    if (LoadingPanel* l = loadingPanel.Get()) l->ShowLoading();
    if (Text* t = noContentText.Get()) t->Object().SetActive(false);
    // Must come before the cached object and onLoaded are replaced below; after that the earlier
    // request could no longer be cancelled, and its late answer would fill the panel with another
    // venue's leaders.
    CancelLeaderboardCallback();
    auto cloud = Services::Get<ICloudService>(false);
    ILeaderboardService* boards = cloud ? cloud->Leaderboards() : nullptr;
    if (!boards) {
        // Null scores end the loading sign without claiming that the board is empty.
        OnLeaderboardLoaded(nullptr);
        return;
    }
    currentLeaderboardCachedObject = boards->GetVenueLeaderboard(LeaderboardScope::Daily, venue);
    WeakRef<VenueLeadersPanel> self = MakeWeak(this);
    // Held weakly, since the answer may arrive after the panel is destroyed.
    onLoaded = [self](const std::shared_ptr<LeaderboardScores>& scores) {
        if (VenueLeadersPanel* p = self.Get()) p->OnLeaderboardLoaded(scores);
    };
    if (currentLeaderboardCachedObject) currentLeaderboardCachedObject->Fetch(onLoaded, FetchStyle::Cached);
}

// Shows at most three leaders: with two scores, rows 0 and 1 fade in and row 2 stays faded out.
// Null means there was no result and shows nothing, while an empty list fades in the no-content
// text.
void VenueLeadersPanel::OnLeaderboardLoaded(const std::shared_ptr<LeaderboardScores>& scores) {
    if (LoadingPanel* l = loadingPanel.Get()) l->HideLoading();
    const std::size_t n = scores ? std::min<std::size_t>(scores->size(), 3) : 0;
    for (std::size_t j = 0; j < n; ++j) {
        FadeCanvas(j, 1);
        if (j < playerPanels.size())
            if (ProfilePanel* panel = playerPanels[j].Get())
                panel->SetProfile((*scores)[j], (*scores)[j].country);
    }
    if (Text* t = noContentText.Get()) {
        const bool empty = scores && scores->empty();
        t->Object().SetActive(empty);
        if (empty) {
            t->color = Color{1, 1, 1, 0};
            Tweens::Fade(*t, 1, 0.2f).SetTarget(t->Watch());
        }
    }
}

// Stops the fades under both possible ids and cancels the pending request, so nothing works on the
// panel while it is disabled.
void VenueLeadersPanel::OnDisable() {
    if (CanvasGroup* whole = canvas.Get()) Tweens::Kill(whole);
    for (auto& g : playerPanelCanvasGroups)
        if (CanvasGroup* c = g.Get()) Tweens::Kill(c);
    CancelLeaderboardCallback();
}

void TrixVenueDetailView::ShowAsCenterView(std::shared_ptr<TrixVenue> venue, bool showVenuesViewOnHide,
                                           std::function<void(TrixVenueDetailView&)> onShown) {
    auto* scene = Views::CurrentSceneAs<TrixMainMenuScene>();
    if (!scene || !venue) {
        Log::Warning("The venue detail needs the menu scene and a venue");
        return;
    }
    // A detail view already open is filled with the new venue instead of opening a second one. It
    // keeps the hide behaviour it was opened with; showVenuesViewOnHide counts only for a new
    // view.
    for (View* v : scene->ActiveSubViews())
        if (auto* existing = dynamic_cast<TrixVenueDetailView*>(v)) {
            existing->Initialize(venue);
            if (onShown) onShown(*existing);
            return;
        }
    WeakRef<TrixMainMenuScene> sceneRef = MakeWeak(scene);
    scene->ShowCenterView<TrixVenueDetailView>(
        [venue, showVenuesViewOnHide, onShown, sceneRef](TrixVenueDetailView& view) {
            view.Initialize(venue);
            if (showVenuesViewOnHide)
                view.OnViewDidHide.Add([sceneRef](View&) {
                    TrixMainMenuScene* s = sceneRef.Get();
                    // The venue list returns only when the page was closed within the menu. If the
                    // scene is changing or is no longer current, showing it would put a view into
                    // a scene on its way out.
                    if (!s || s->isTransitioning() || Views::currentScene() != s) return;
                    TrixVenuesView& list = s->ShowSubView<TrixVenuesView>(true);
                    s->SetupCurrentCenterView(list);
                });
            if (onShown) onShown(view);
        });
}

void TrixVenueDetailView::OnCreated() {
    Popup::OnCreated();
    if (auto* t = rankedModeToggle.Get())
        subs.emplace_back(t->onValueChanged.Add([this](bool on) { OnSetRankedMode(on); }));
    if (auto* t = friendlyModeToggle.Get())
        subs.emplace_back(t->onValueChanged.Add([this](bool on) { OnSetFriendlyMode(on); }));
    if (Button* b = findMatchButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnFindMatch(); }));
    if (Button* b = leaderboardButton.Get())
        subs.emplace_back(b->onClick.Add([this] { OnShowVenueLeaderboards(); }));
    // Closing goes through the group check, not straight to Hide, so the player doesn't leave an
    // invite group unasked.
    if (Button* b = closeButton.Get()) subs.emplace_back(b->onClick.Add([this] { LeaveGroupAndHide(); }));
}

void TrixVenueDetailView::Initialize(std::shared_ptr<TrixVenue> venue) {
    if (!venue) return;
    // Kept for SetMode, which takes the style and team mode from it when it rebuilds the row.
    defaultVenue = venue;
    const TrixGameStyle style = venue->settings().options->GetGameStyle();
    const TeamMode teamMode = venue->GetTeamMode();
    if (Text* name = nameLabel.Get()) TranslateUtility::SetTranslationTerm(*name, StyleName(style));
    teamModeIndicator.SetTeamMode(teamMode);
    descriptionPanel.SetGameMode(style);
    // Set up before the stake row, because the row selects a stake at once and
    // OnVenueRewardSelected writes that stake into this panel.
    if (VenueInvitePanel* invite = invitePanel.Get())
        invite->Initialize(venue, [this](int count) { OnInvitedPlayerCountChanged(count); });
    if (VenueRewardSelector* selector = rewardSelector.Get())
        selector->Initialize(GetFriendlyOrRankedVenues(style, teamMode, venue->isRanked()),
                             [this](std::shared_ptr<TrixVenue> v) { OnVenueRewardSelected(std::move(v)); });
    // Shows the side that fits the venue at once, without the crossfade SetMode uses.
    CanvasGroup* side = nullptr;
    if (venue->isRanked()) {
        if (VenueLeadersPanel* leaders = leadersPanel.Get()) side = leaders->canvas.Get();
    } else if (VenueInvitePanel* invite = invitePanel.Get()) {
        side = invite->canvas.Get();
    }
    if (side) {
        side->alpha = 1;
        side->Object().SetActive(true);
    }
    UpdateFindMatchButtonState();
}

// Keeps the order of the standard venues, which becomes the order of the stake buttons. The result
// may be empty, and SetVenues then selects nothing.
TrixVenueList TrixVenueDetailView::GetFriendlyOrRankedVenues(TrixGameStyle gameStyle, TeamMode teamMode,
                                                             bool ranked) const {
    TrixVenueList out;
    for (const auto& v : TrixVenueUtility::StandardVenues())
        if (v->settings().gameStyle() == gameStyle && v->GetTeamMode() == teamMode && v->isRanked() == ranked)
            out.push_back(v);
    return out;
}

void TrixVenueDetailView::OnSetRankedMode(bool on) {
    // Acts only on being switched on; the mode left behind is handled by the other toggle's
    // switch-on.
    if (!on) return;
    // Comes first because it replaces the stakes and the selection; the leaderboard below is then
    // loaded for the new stake.
    SetMode(true);
    if (VenueLeadersPanel* leaders = leadersPanel.Get())
        if (VenueRewardSelector* selector = rewardSelector.Get())
            if (selector->SelectedVenue) leaders->LoadLeaderboard(*selector->SelectedVenue);
}

void TrixVenueDetailView::OnSetFriendlyMode(bool on) {
    if (on) SetMode(false);
}

void TrixVenueDetailView::SetMode(bool ranked) {
    isRanked = ranked;
    CanvasGroup* rankedSide = leadersPanel.Get() ? leadersPanel.Get()->canvas.Get() : nullptr;
    CanvasGroup* friendlySide = invitePanel.Get() ? invitePanel.Get()->canvas.Get() : nullptr;
    CanvasGroup* toHide = ranked ? friendlySide : rankedSide;
    CanvasGroup* toShow = ranked ? rankedSide : friendlySide;
    // Both sides' running fades are stopped first, so switching back quickly doesn't leave two
    // fades working on one canvas.
    if (toHide) Tweens::Kill(toHide);
    if (toShow) Tweens::Kill(toShow);
    // An earlier switch may have turned this side off at the end of its fade, and an inactive side
    // would stay unseen whatever its alpha.
    if (toShow) toShow->Object().SetActive(true);
    if (toHide) {
        WeakRef<CanvasGroup> hideRef = MakeWeak(toHide);
        Tweens::Fade(*toHide, 0, 0.2f).SetId(toHide).SetTarget(toHide->Watch()).OnComplete([hideRef] {
            if (CanvasGroup* g = hideRef.Get()) g->Object().SetActive(false);
        });
    }
    if (toShow) Tweens::Fade(*toShow, 1, 0.2f).SetDelay(0.2f).SetId(toShow).SetTarget(toShow->Watch());
    if (defaultVenue)
        if (VenueRewardSelector* selector = rewardSelector.Get())
            selector->SetVenues(GetFriendlyOrRankedVenues(defaultVenue->settings().gameStyle(),
                                                          defaultVenue->GetTeamMode(), ranked));
    UpdateFindMatchButtonState();
}

void TrixVenueDetailView::ForceSetFriendlyMode() {
    // Goes through the toggle so that the switch and the mode stay in step.
    if (auto* t = friendlyModeToggle.Get()) t->SetIsOn(true);
}

void TrixVenueDetailView::SetAcceptedInvite(TeamPreference teamPreference) {
    if (VenueInvitePanel* invite = invitePanel.Get()) {
        // The player is now a guest in another's group: closing the page will ask first, and
        // leaving sends OnLeaveMatchGroup instead of stopping the group's matchmaking.
        invite->isGroupLeader = false;
        invite->SetOwnTeamPreference(teamPreference);
    }
    UpdateFindMatchButtonState();
}

// Runs for a tapped stake and for the one SetVenues picks itself. The leaderboard and rewards are
// refreshed only while the ranked toggle is on; the invite panel gets the stake in both modes.
void TrixVenueDetailView::OnVenueRewardSelected(std::shared_ptr<TrixVenue> venue) {
    if (!venue) return;
    auto* ranked = rankedModeToggle.Get();
    if (ranked && ranked->IsOn()) {
        if (VenueLeadersPanel* leaders = leadersPanel.Get()) leaders->LoadLeaderboard(*venue);
        venueRewardsPanel.SetRewards(*venue);
    }
    if (VenueInvitePanel* invite = invitePanel.Get()) invite->SelectedVenue = venue;
}

// With anyone invited, the mode toggles' container is hidden and the stake row locked, so the
// terms can't change under the guests. Both return when the count falls to 0.
void TrixVenueDetailView::OnInvitedPlayerCountChanged(int count) {
    if (auto* ranked = rankedModeToggle.Get())
        if (EngineObject* container = ranked->Object().Parent()) container->SetActive(count == 0);
    if (VenueRewardSelector* selector = rewardSelector.Get())
        if (CanvasGroup* g = selector->canvasGroup.Get()) g->interactable = count == 0;
    UpdateFindMatchButtonState();
}

void TrixVenueDetailView::UpdateFindMatchButtonState() {
    Button* b = findMatchButton.Get();
    if (!b) return;
    // Ranked play needs nobody else; a friendly match needs at least one occupied slot and a panel
    // that reports ready.
    bool enabled = isRanked;
    if (!enabled)
        if (VenueInvitePanel* invite = invitePanel.Get())
            enabled = invite->AnySlotsOccupied() && invite->IsReady();
    b->interactable = enabled;
}

void TrixVenueDetailView::OnFindMatch() {
    VenueRewardSelector* selector = rewardSelector.Get();
    if (!selector || !selector->SelectedVenue) {
        Log::Warning("Find match without a selected venue");
        return;
    }
    const int cost = selector->SelectedVenue->costInCoins();
    // Exactly enough is accepted: with a cost of 100, a player with 100 coins goes on and one with
    // 99 gets the popup.
    if (TrixVenueUtility::PlayerCoins() < cost) {
        FeltboxPopups::ShowNotEnoughCoinsPopup("OneTime/MatchmakingResult.VenueValidationFailed", cost);
        return;
    }
    if (auto mm = TrixVenueUtility::Matchmaker()) mm->StartMatchmaking(selector->SelectedVenue->id());
}

void TrixVenueDetailView::OnShowVenueLeaderboards() {
    VenueRewardSelector* selector = rewardSelector.Get();
    if (!selector || !selector->SelectedVenue) return;
    View::ShowPopup<LeaderboardPopup>().Init(LeaderboardType::Venue, selector->SelectedVenue.get(),
                                             std::nullopt);
}

// Hide is passed on as the completion, so answering No to the question leaves the page open.
void TrixVenueDetailView::LeaveGroupAndHide() {
    WeakRef<TrixVenueDetailView> self = MakeWeak(this);
    LeaveCurrentInviteGroup([self] {
        if (TrixVenueDetailView* v = self.Get()) v->Hide();
    });
}

// Takes one of three ways: while matchmaking runs it only calls onComplete; for a guest, or a
// leader with occupied slots, it asks first; otherwise it withdraws pending invites and leaves
// without asking. Without an invite panel the player counts as a leader with no guests.
void TrixVenueDetailView::LeaveCurrentInviteGroup(std::function<void()> onComplete) {
    VenueInvitePanel* invite = invitePanel.Get();
    const bool leader = invite ? invite->isGroupLeader : true;
    auto mm = TrixVenueUtility::Matchmaker();
    if (mm && mm->isMatchmaking) {
        if (onComplete) onComplete();
        return;
    }
    WeakRef<VenueInvitePanel> inviteRef = invite ? MakeWeak(invite) : WeakRef<VenueInvitePanel>();
    if (!leader || (invite && invite->AnySlotsOccupied())) {
        PopupView& ask = FeltboxPopups::ShowLocalizedPopup("Invite", "AbandonGroup");
        // The role is the one held when the question was asked, while the panel and matchmaker are
        // looked up again on Yes, since either may have gone meanwhile.
        ask.AddConfirmButton("Yes", [inviteRef, leader, onComplete] {
            if (VenueInvitePanel* p = inviteRef.Get()) p->UninvitePendingUsers();
            if (auto scope = TrixVenueUtility::Matchmaker()) {
                // The signal itself, not the scope's operation of that name (which also routes
                // the next entry to the menu); a failed send is logged, not thrown out of a button.
                try {
                    if (leader)
                        scope->ClientMatchmakerScope_Abstract::StopMatchmaking();
                    else
                        scope->OnLeaveMatchGroup();
                } catch (const std::exception& e) {
                    Log::Error("Leaving the group failed: {0}", e.what());
                }
            }
            // Runs even after a failed send, so the player isn't kept on the page by a connection
            // error.
            if (onComplete) onComplete();
        });
        // No handler here: onComplete is dropped and the group stays as it was.
        ask.AddCancelButton("No");
        return;
    }
    if (invite) invite->UninvitePendingUsers();
    if (mm) mm->OnLeaveMatchGroup();
    if (onComplete) onComplete();
}

void TrixVenueDetailView::ViewWillShow() {
    Popup::ViewWillShow();
    // Paired with ViewWillHide, so invite events reach the panel only while the page is up.
    if (VenueInvitePanel* invite = invitePanel.Get()) invite->RegisterInviteEvents();
}

void TrixVenueDetailView::ViewWillHide() {
    Popup::ViewWillHide();
    if (VenueInvitePanel* invite = invitePanel.Get()) invite->UnregisterInviteEvents();
}

}  // namespace oudiro
