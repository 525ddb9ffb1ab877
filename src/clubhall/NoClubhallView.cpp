/*
 * Fills the page from two sources and turns presses into service calls. Each showing binds the
 * pending-members object and, until the available list has loaded, also requests that list and the
 * cached leaderboard. Both results go through SetPanels into fixed slots, while pending rows
 * become freshly made cells in the invite panel. A join runs from slot to confirm popup to service
 * request. Callbacks that may arrive after a page or panel is gone check a LivenessWatch first,
 * hold a weak reference, or capture nothing from it.
 */
#include "clubhall/NoClubhallView.h"

#include "client/FeltboxPopups.h"
#include "client/LoadingOverlay.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "client/TextSafety.h"
#include "clientplatform/AnalyticsService.h"
#include "cloud/progression/LeaderboardService.h"
#include "clubhall/ClubhallPopups.h"
#include "clubhall/ClubhallRules.h"
#include "clubhall/ClubhallServices.h"
#include "runtime/Routine.h"
#include "runtime/TranslateUtility.h"

namespace oudiro {

using Loomwork::View;

// Panels

void NoClubhallView::ClubhallPanel::SetActive(bool active) {
    // Toggles the button's object, not the panel's own, so a slot without a cell button does not
    // react.
    if (Button* b = cellButton.Get()) b->Object().SetActive(active);
}

// A null clubhall empties the slot but leaves its labels and badge as they were; the tap handler
// tests currentClubhall when pressed, so such a slot opens nothing.
void NoClubhallView::ClubhallPanel::Set(const std::shared_ptr<Clubhall>& clubhall) {
    currentClubhall = clubhall;
    if (!clubhall) return;
    if (Text* t = scoreLabel.Get()) t->SetText(std::to_string(clubhall->rankInfo().score));
    if (Text* t = nameLabel.Get()) ClubhallServices::SetPlayerText(*t, clubhall->name);
    if (PlayerBadge* b = badge.Get()) b->SetEmblem(clubhall.get());
    if (Button* b = cellButton.Get()) {
        // Slots are filled again with new data, so old handlers go first; otherwise one tap would
        // open several cards.
        b->onClick.Clear();
        cellClick = b->onClick.Add([this] {
            if (currentClubhall) ShowClubhallSidePopup(currentClubhall);
        });
    }
}

void NoClubhallView::JoinClubhallPanel::Set(const std::shared_ptr<Clubhall>& clubhall) {
    // The base call stores the clubhall that the join handlers read later. With null the join
    // button is still wired, but a press ends at the check in OnJoinClubhallPressed.
    ClubhallPanel::Set(clubhall);
    if (Button* b = joinButton.Get()) {
        b->onClick.Clear();
        // Undoes the disabling done in OnJoin when the slot is filled again.
        b->interactable = true;
        joinClick = b->onClick.Add([this] { OnJoinClubhallPressed(); });
    }
}

void NoClubhallView::JoinClubhallPanel::OnJoinClubhallPressed() {
    // The guest check comes first: when it shows its popup, no confirmation follows.
    if (FeltboxPopups::TryShowGuestUpgradePopup() || !currentClubhall) return;
    PopupView& popup = View::ShowPopup<PopupView>();
    popup.SetHeaderTranslated("Clubhall");
    popup.SetPreTranslatedMessage(TranslateUtility::TranslateFormat("AreYouSureYouWantToJoinClubhall",
                                                                    {NeutraliseTags(currentClubhall->name)}));
    // The popup can stay open longer than this panel lives, so its Yes handler tests the watch
    // before touching the panel.
    LivenessWatch alive = Watch();
    popup.AddConfirmButton("Yes", [this, alive] {
        if (alive.IsAlive()) OnJoin();
    });
    popup.AddCancelButton("Cancel");
}

void NoClubhallView::JoinClubhallPanel::OnJoin() {
    IClubhallService* service = ClubhallServices::Clubhalls();
    if (!service || !currentClubhall) return;
    LoadingOverlay::ShowLoading();
    if (Button* b = joinButton.Get()) b->interactable = false;
    // Read before sending, since Set may put another clubhall in the slot before the answer comes.
    // The callback captures just this flag and so does not need the panel to be alive.
    const bool autoApprove = currentClubhall->autoApproveMemberRequests;
    service->SendClubhallJoinRequest(currentClubhall->id, autoApprove)
        ->ContinueWith([autoApprove](const APIResponse& response) {
            if (!response.isSuccess) {
                LoadingOverlay::HideLoading();
                PopupView& popup = View::ShowPopup<PopupView>();
                popup.SetHeaderTranslated("Error");
                popup.SetPreTranslatedMessage(TranslateUtility::TranslateFormat(
                    "ClubhallJoinFail", {NeutraliseTags(response.GetFailureReason())}));
                return;
            }
            // Joined at once: the tab rebuilds and hides the overlay.
            if (autoApprove) return;
            LoadingOverlay::HideLoading();
            FeltboxPopups::ShowLocalizedPopup("Clubhall", "JoinRequestSent");
        });
}

// Destroyed cells can still be listed as children for a while, so those already marked for
// destruction are left out.
std::vector<ClubhallInviteRequestCell*> NoClubhallView::PendingInvitePanel::Cells() const {
    std::vector<ClubhallInviteRequestCell*> out;
    if (EngineObject* g = grid.Get())
        for (EngineObject* c : g->Children())
            if (auto* cell = c->GetComponent<ClubhallInviteRequestCell>(); cell && !c->IsDestroyRequested())
                out.push_back(cell);
    return out;
}

void NoClubhallView::PendingInvitePanel::SetInviteCells(const std::shared_ptr<ClubhallMembers>& members) {
    // Old cells are cleared on every update, even when no new ones follow. The loop walks a copy
    // of the child list because destroying children may change the original.
    EngineObject* g = grid.Get();
    if (g)
        for (EngineObject* c : std::vector<EngineObject*>(g->Children())) c->Destroy();
    // Keeps just the rows of the current user. A null list leaves this empty, which closes the
    // panel below.
    std::vector<ClubhallMember> own;
    if (members) {
        const int32_t self = ClubhallServices::CurrentUserID();
        for (const ClubhallMember& m : *members)
            if (m.userID == self) own.push_back(m);
        invitesCount = static_cast<int32_t>(own.size());
    }
    if (CanvasToggle* t = pendingInviteLoadingToggle.Get()) t->SetIsOn(true);
    // Processed rows alone do not open the panel, but once one row is open, all own rows get a
    // cell. With one open and two processed rows, three cells are made, matching an invitesCount
    // of 3.
    const bool anyOpen = std::any_of(own.begin(), own.end(), [](const ClubhallMember& m) {
        return m.status != ClubhallMemberStatus::Processed;
    });
    ClubhallInviteRequestCell* templ = clubhallInviteRequestCellPrefab.Get();
    if (!own.empty() && anyOpen && g && templ) {
        LivenessWatch alive = Watch();
        for (const ClubhallMember& m : own) {
            ClubhallInviteRequestCell& cell = Instantiate(*templ, g);
            cell.Object().SetActive(true);
            cell.SetMember(
                m,
                [this, alive] {
                    if (alive.IsAlive()) ActionCallback();
                },
                [this, alive] {
                    if (alive.IsAlive()) ClubhallFetchedCallback();
                });
        }
        if (CanvasToggle* t = rootToggler.Get()) t->SetIsOn(true);
        // Returns with the loading toggle still on; ClubhallFetchedCallback turns it off once the
        // cells have reported.
        return;
    }
    if (CanvasToggle* t = rootToggler.Get()) t->SetIsOn(false);
    if (CanvasToggle* t = pendingInviteLoadingToggle.Get()) t->SetIsOn(false);
}

void NoClubhallView::PendingInvitePanel::ClubhallFetchedCallback() {
    // Counts down from the number of own rows: with three, the toggle goes off at the third call.
    // The test is for zero or less, so an extra call does no harm.
    --invitesCount;
    if (invitesCount <= 0)
        if (CanvasToggle* t = pendingInviteLoadingToggle.Get()) t->SetIsOn(false);
}

void NoClubhallView::PendingInvitePanel::ActionCallback() {
    // Covers the cells while the pending list is fetched anew; the page's binding then hands the
    // result to SetInviteCells, which rebuilds them.
    if (CanvasToggle* t = pendingInviteLoadingToggle.Get()) t->SetIsOn(true);
    if (IClubhallService* service = ClubhallServices::Clubhalls())
        service->PendingMembers().Fetch(FetchStyle::FetchNow);
}

// The page

void NoClubhallView::OnCreated() {
    View::OnCreated();
    if (FeltboxButton* b = createClubhallButton.Get())
        clicks.emplace_back(b->onClick.Add([this] { OnCreateClubhall(); }));
    if (Button* b = discoverMoreClubhallsButton.Get())
        clicks.emplace_back(b->onClick.Add([this] { ShowMoreClubhalls(); }));
    if (Button* b = clubhallsLeaderboardButton.Get())
        clicks.emplace_back(b->onClick.Add([] { ShowClubhallLeaderboard(); }));
    LivenessWatch alive = Watch();
    // Built once and kept as a member, because ViewDidShow and ViewWillHide must pass the same
    // callback object to bind and unbind.
    pendingBinding = [this, alive](const std::shared_ptr<ClubhallMembers>& members) {
        if (alive.IsAlive())
            if (PendingInvitePanel* p = pendingInvitePanel.Get()) p->SetInviteCells(members);
    };
}

void NoClubhallView::ViewWillShow() {
    View::ViewWillShow();
    if (auto analytics = Services::Get<AnalyticsService>(false)) analytics->SetCurrentView("Clubhall - None");
}

void NoClubhallView::ViewDidShow() {
    View::ViewDidShow();
    IClubhallService* service = ClubhallServices::Clubhalls();
    if (!service) return;
    // Must stand before the didLoadClubhalls test: ViewWillHide removes the binding, so each
    // showing needs it again even when the lists are already there.
    service->PendingMembers().BindObject(pendingBinding, true);
    if (didLoadClubhalls) return;
    auto request = service->GetAvailableClubhalls();
    AddPendingRequest(request);
    LivenessWatch alive = Watch();
    request->ContinueWith([this, alive](TypedAPIResponse<std::vector<Clubhall>>& response) {
        if (alive.IsAlive()) OnAvailableClubhallsUpdated(response);
    });
    ICloudService* cloud = ClubhallServices::Cloud();
    // The cloud, the leaderboard service and the board can each be absent; the top list is then
    // not requested, and the rest of the page still works.
    ILeaderboardService* boards = cloud ? cloud->Leaderboards() : nullptr;
    if (auto board = boards ? boards->GetClubhallsLeaderboard() : nullptr)
        board->Fetch(
            [this, alive](const std::shared_ptr<ClubhallScores>& scores) {
                if (alive.IsAlive()) OnTopClubhallsUpdated(scores);
            },
            FetchStyle::Cached);
}

void NoClubhallView::ViewWillHide() {
    if (IClubhallService* service = ClubhallServices::Clubhalls())
        service->PendingMembers().UnbindObject(pendingBinding);
    View::ViewWillHide();
}

void NoClubhallView::OnAvailableClubhallsUpdated(TypedAPIResponse<std::vector<Clubhall>>& response) {
    // A failed or unreadable answer returns before didLoadClubhalls is set, so the next showing
    // asks again.
    if (!response.isSuccess) return;
    auto list = response.Read();
    if (!list) return;
    SetPanels(joinClubhallsPanels, ClubhallRules::JoinableClubhalls(*list), joinClubhallsGridToggle.Get());
    if (CanvasToggle* t = topClubhallsLoadingToggle.Get()) t->SetIsOn(false);
    // The delayed call takes a weak reference to the toggle rather than this, since the page may
    // be gone when it runs.
    WeakRef<CanvasToggle> joinCover = joinClubhallsLoadingToggle;
    Routine::GlobalDelay(JoinCoverDelay, [joinCover] {
        if (CanvasToggle* t = joinCover.Get()) t->SetIsOn(false);
    });
    didLoadClubhalls = true;
}

void NoClubhallView::OnTopClubhallsUpdated(const std::shared_ptr<std::vector<ClubhallScore>>& scores) {
    if (!isVisible() || !scores) return;
    // Rows without a clubhall are dropped before slots are assigned, so they leave no gap: rows A,
    // none, B fill the first two panels with A and B.
    std::vector<std::shared_ptr<Clubhall>> list;
    for (const ClubhallScore& row : *scores)
        if (row.clubhall) list.push_back(row.clubhall);
    SetPanels(topClubhallsPanels, list, topClubhallsGridToggle.Get());
}

void NoClubhallView::OnCreateClubhall() {
    if (FeltboxPopups::TryShowGuestUpgradePopup()) return;
    View::ShowPopup<CreateClubhallView>();
}

void NoClubhallView::ShowMoreClubhalls() {
    View::ShowPopup<DiscoverClubhallsPopup>();
}

}  // namespace oudiro
