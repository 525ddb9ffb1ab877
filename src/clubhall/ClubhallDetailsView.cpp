/*
 * Fills the member's Clubhall page from the service, the cached record and the chat channel, and
 * keeps it current while it is on screen. OnCreated binds the buttons, OnEnable finds the cached
 * record and starts the status poll, and ViewWillShow makes the subscriptions that ViewWillHide
 * drops. Records arriving this way go through UpdateClubhallView, which loads the members first if
 * the record lacks them, and then the rows are rebuilt through the pool. Edits run the other way:
 * a popup calls back into the page, which sends a request. The dashboard at the end hosts this
 * page and the chat page as tabs.
 */
#include "clubhall/ClubhallDetailsView.h"

#include "client/FeltboxPopups.h"
#include "client/LoadingOverlay.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "client/TextSafety.h"
#include "clientplatform/AnalyticsService.h"
#include "cloud/records/RecordCaches.h"
#include "clubhall/ChatView.h"
#include "clubhall/ClubhallPopups.h"
#include "clubhall/ClubhallRules.h"
#include "clubhall/ClubhallServices.h"
#include "clubhall/EditClubhallBadgePopup.h"
#include "engine/EngineRoutine.h"
#include "netclient/ClientMatchmakerScope.h"
#include "runtime/TranslateUtility.h"

namespace oudiro {

using Loomwork::View;

namespace {

// Looked up anew on each call and not kept, since the pointer comes from the service. It may be
// null; callers test it or hand it to ClubhallRules as it is.
const ClubhallMember* Own() {
    IClubhallService* service = ClubhallServices::Clubhalls();
    return service ? service->currentClubhallMember() : nullptr;
}

// Each round waits for an active matchmaker scope, then for a cached record with members, asks for
// the status of those members and sleeps. The answer does not come back here but through
// OnPlayerStatusesReceived. The page is held weakly and looked up again before it is used, because
// it may be destroyed while the routine is suspended; the lookup in the second loop is what ends
// the routine.
EngineRoutine PollStatuses(WeakRef<ClubhallDetailsView> page) {
    for (;;) {
        for (;;) {
            auto scope = ClubhallServices::Matchmaker();
            if (scope && scope->IsActive()) break;
            co_await WaitForSeconds{ClubhallDetailsView::PollSeconds};
        }
        // Tested once per frame, as the record may still be fetching or may have no members yet. A
        // record can report a value and still hold null, hence the separate test of value().
        for (;;) {
            ClubhallDetailsView* p = page.Get();
            if (!p) co_return;
            auto cached = p->clubhallCachedObject;
            if (cached && !cached->isFetching() && cached->hasValue() && cached->value() &&
                cached->value()->members)
                break;
            co_await WaitForNextFrame{};
        }
        // No wait lies between the checks above and this use, so the record and members tested
        // there are the ones read here.
        if (ClubhallDetailsView* p = page.Get()) {
            std::vector<std::int32_t> ids;
            for (const ClubhallMember& m : *p->clubhallCachedObject->value()->members)
                ids.push_back(m.userID);
            // The matchmaker is asked for again, because it may have gone during the frame waits.
            if (auto scope = ClubhallServices::Matchmaker()) scope->GetPlayerStatuses(ids);
        }
        co_await WaitForSeconds{ClubhallDetailsView::PollSeconds};
    }
}

}  // namespace

// Sets up what lasts for the page's life. The invite and settings buttons get their permission
// state here; the badge button gets its own in UpdateClubhallView, once members and role are
// known.
void ClubhallDetailsView::OnCreated() {
    View::OnCreated();
    const ClubhallMember* own = Own();
    if (FeltboxButton* b = inviteButton.Get()) {
        clicks.emplace_back(b->onClick.Add([] { View::ShowPopup<ClubhallInviteView>(); }));
        if (!ClubhallRules::HasPermission(own, ClubhallPermission::InviteUser))
            b->SetDisabledWithMessage("no_permissions");
    }
    if (Button* b = leaveButton.Get())
        clicks.emplace_back(b->onClick.Add([this] { OnLeaveClubhallPressed(); }));
    if (Button* b = leaderboardButton.Get())
        clicks.emplace_back(b->onClick.Add([] { ShowClubhallLeaderboard(); }));
    if (FeltboxButton* b = editBadgeButton.Get())
        clicks.emplace_back(b->onClick.Add([this] { OnEditBadge(); }));
    if (FeltboxButton* b = settingsButton.Get()) {
        // The inner callback runs later, from the edit popup, when the page may already be gone;
        // the service is looked up again then for the same reason.
        LivenessWatch alive = Watch();
        clicks.emplace_back(b->onClick.Add([this, alive] {
            View::ShowPopup<EditClubhallPopup>().Set([this, alive] {
                IClubhallService* service = ClubhallServices::Clubhalls();
                if (alive.IsAlive() && service) UpdateClubhallView(service->currentClubhall());
            });
        }));
        // One editable part is enough to open the settings, since the popup locks the fields the
        // role may not change. A role with just SetEmblem gets in and finds the description field
        // locked.
        const bool any = ClubhallRules::HasPermission(own, ClubhallPermission::SetDescription) ||
                         ClubhallRules::HasPermission(own, ClubhallPermission::SetClubhallPublicPrivate) ||
                         ClubhallRules::HasPermission(own, ClubhallPermission::AutoApproveClubhallMembers) ||
                         ClubhallRules::HasPermission(own, ClubhallPermission::SetEmblem);
        if (!any) b->SetDisabledWithMessage("no_permissions");
    }
    // UpdateClubhallMembers may have made the pool already; replacing it here would lose track of
    // the rows it has handed out.
    if (!pool) pool = std::make_unique<Loomwork::ObjectPool<ClubhallMemberCell*>>(*this, 20);
    UpdateMemberCount(0);
    if (EngineObject* l = loadingPanel.Get()) l->SetActive(true);
    LivenessWatch alive = Watch();
    // Kept in a member because ViewWillHide must pass to UnbindObject the same callback that
    // ViewWillShow bound. A null record is ignored and leaves the page as it is.
    cachedBinding = [this, alive](const std::shared_ptr<Clubhall>& c) {
        if (alive.IsAlive() && c) LoadClubhall(c);
    };
    IClubhallService* service = ClubhallServices::Clubhalls();
    // Starts the member load early. The clubhall the membership refers to comes first, and the
    // service's current one stands in when it has none; without a membership nothing is asked for.
    if (service && own)
        if (auto c = own->clubhall() ? own->clubhall() : service->currentClubhall())
            service->LoadClubhallMembers(c);
}

// ViewDidHide switches the object off and ViewWillShow switches it on again, so this can run many
// times for one page. The channel, the cached record and the poll are therefore picked up anew
// each time.
void ClubhallDetailsView::OnEnable() {
    View::OnEnable();
    if (IClubhallChannel* channel = ClubhallServices::ClubhallChannel()) {
        currentClubhallChannel = channel;
        channelCount = channel->OnChatMemberCountChanged().Add([this](int32_t n) { UpdateMemberCount(n); });
        // The event reports later changes, so the count as it stands now has to be read once by
        // hand.
        UpdateMemberCount(channel->OnlineMemberCount());
    }
    IClubhallService* service = ClubhallServices::Clubhalls();
    auto current = service ? service->currentClubhall() : nullptr;
    // ViewWillShow binds this record after switching the object on, so it has to be found here and
    // not later.
    if (current) clubhallCachedObject = ClubhallCache::Shared().GetClubhallCachedObject(current->id);
    polling = StartRoutine(PollStatuses(WeakRef<ClubhallDetailsView>(this, Watch())));
}

// Ends the subscription made in OnEnable, so the count label is left alone while the page is
// switched off.
void ClubhallDetailsView::OnDisabled() {
    if (currentClubhallChannel) channelCount = {};
    View::OnDisabled();
}

// What goes into shownSubs lives until ViewWillHide clears it, so changes are not followed while
// the page is hidden. The redraw from the service's record makes up for those missed in the
// meantime.
void ClubhallDetailsView::ViewWillShow() {
    // Switched off while hidden (as the chat page is), so the two pages never draw over each other.
    Object().SetActive(true);
    IClubhallService* service = ClubhallServices::Clubhalls();
    if (service) {
        UpdateClubhallView(service->currentClubhall());
        shownSubs.emplace_back(service->OnClubhallMembersModified().Add(
            [this](std::shared_ptr<Clubhall> c) { LoadClubhall(c); }));
        shownSubs.emplace_back(service->OnClubhallDetailsModified().Add(
            [this](std::shared_ptr<Clubhall> c) { LoadClubhall(c); }));
    }
    if (clubhallCachedObject) clubhallCachedObject->BindObject(cachedBinding, true);
    if (auto scope = ClubhallServices::Matchmaker())
        shownSubs.emplace_back(scope->OnPlayerStatusesReceived.Add(
            [this](const PlayerStatusCollection& s) { OnPlayerStatusesReceived(s); }));
    View::ViewWillShow();
    if (auto analytics = Services::Get<AnalyticsService>(false))
        analytics->SetCurrentView("Clubhall - Details");
}

void ClubhallDetailsView::ViewWillHide() {
    shownSubs.clear();
    if (clubhallCachedObject) clubhallCachedObject->UnbindObject(cachedBinding);
    View::ViewWillHide();
}

void ClubhallDetailsView::ViewDidHide() {
    View::ViewDidHide();
    // Switching off is for a page that will be shown again; one about to be destroyed is left
    // alone.
    if (!Object().IsDestroyRequested()) Object().SetActive(false);
}

// Called with 0 from OnCreated and then with the channel's count. The total comes from the
// service's current clubhall, so without one the label keeps its text.
void ClubhallDetailsView::UpdateMemberCount(int32_t onlineMembers) {
    IClubhallService* service = ClubhallServices::Clubhalls();
    auto current = service ? service->currentClubhall() : nullptr;
    if (!current) return;
    if (Text* t = onlineMemberCountLabel.Get())
        t->SetText(ClubhallRules::OnlineMembersText(OnlineColor, onlineMembers, current->memberCount()));
}

// Draws the record's own fields at once. The rows follow at once too if the record has members;
// otherwise a load is started and its answer draws them. A null record changes nothing.
void ClubhallDetailsView::UpdateClubhallView(const std::shared_ptr<Clubhall>& clubhall) {
    if (!clubhall) return;
    if (Text* t = nameLabel.Get()) ClubhallServices::SetPlayerText(*t, clubhall->name);
    if (Text* t = descriptionLabel.Get()) ClubhallServices::SetPlayerText(*t, clubhall->description);
    if (Text* t = scoreLabel.Get()) t->SetText(std::to_string(clubhall->rankInfo().score));
    if (Text* t = typeLabel.Get()) ClubhallServices::SetTerm(*t, clubhall->isPrivate ? "private" : "public");
    if (clubhall->members) {
        UpdateClubhallMembers(clubhall);
        const ClubhallMember* own = Own();
        // A membership whose role cannot be found leaves the button as it was.
        if (own && ClubhallRules::RoleOf(own))
            if (FeltboxButton* b = editBadgeButton.Get())
                b->interactable = ClubhallRules::HasPermission(own, ClubhallPermission::SetEmblem);
    } else if (IClubhallService* service = ClubhallServices::Clubhalls()) {
        LivenessWatch alive = Watch();
        // Held weakly, so a waiting request does not keep an old clubhall alive.
        std::weak_ptr<Clubhall> weak = clubhall;
        service->LoadClubhallMembers(clubhall)->ContinueWith(
            [this, alive, weak](TypedAPIResponse<ItemPage<ClubhallMember>>& response) {
                auto c = weak.lock();
                if (!alive.IsAlive() || !c || !response.isSuccess) return;
                // Stored on the record itself, so the next draw of the same object finds its
                // members and needs no second request.
                if (auto page = response.Read()) c->members = page->items;
                UpdateClubhallMembers(c);
            });
    }
    if (PlayerBadge* b = clubhallBadge.Get()) b->SetEmblem(clubhall.get());
}

// Sends the active rows back to the pool and requests one for each member that MemberShown lets
// this viewer see. OnPoolWillReuse moves a reused row to the end of the grid, which keeps the rows
// in the order of the member list.
void ClubhallDetailsView::UpdateClubhallMembers(const std::shared_ptr<Clubhall>& clubhall) {
    // The count stands over the limit: 12 members with a limit of 50 read "12/50".
    if (Text* t = memberCountLabel.Get())
        t->SetText(std::to_string(clubhall->memberCount()) + "/" +
                   std::to_string(ClubhallServices::MemberLimit()));
    // A tab may be shown by its dashboard before its own creation step has run.
    if (!pool) pool = std::make_unique<Loomwork::ObjectPool<ClubhallMemberCell*>>(*this, 20);
    pool->PoolAllActiveObjects();
    if (EngineObject* l = loadingPanel.Get()) l->SetActive(false);
    IClubhallService* service = ClubhallServices::Clubhalls();
    if (!service || !clubhall->members) return;
    const ClubhallMember* own = Own();
    // A copy, so the loop stays valid even if the record's list is replaced while rows are being
    // set up.
    const std::vector<ClubhallMember> members = *clubhall->members;
    // The position is the index in the full list, so hidden members leave gaps: if the second of
    // three is not shown, the two rows get 0 and 2.
    for (std::size_t i = 0; i < members.size(); ++i)
        if (ClubhallRules::MemberShown(members[i], own))
            pool->RequestObject()->Set(*service, members[i], static_cast<int>(i));
}

// Returns a copy, which stays valid for the caller if the pool changes. It is empty until the pool
// exists.
std::vector<ClubhallMemberCell*> ClubhallDetailsView::Cells() const {
    return pool ? pool->activeObjects() : std::vector<ClubhallMemberCell*>();
}

void ClubhallDetailsView::OnPlayerStatusesReceived(const PlayerStatusCollection& statuses) {
    for (ClubhallMemberCell* cell : Cells()) cell->UpdateOnlineStatus(statuses);
}

// LeaveDeletes is asked before the popup opens, so the question fits what will happen. The result
// is carried into the confirm handler and not worked out again.
void ClubhallDetailsView::OnLeaveClubhallPressed() {
    IClubhallService* service = ClubhallServices::Clubhalls();
    auto current = service ? service->currentClubhall() : nullptr;
    if (!current) return;
    const bool isDelete = ClubhallRules::LeaveDeletes(*current);
    PopupView& popup = FeltboxPopups::ShowLocalizedPopup(
        "Clubhall", isDelete ? "Confirmation/DeleteClubhall" : "Confirmation/LeaveClubhall");
    LivenessWatch alive = Watch();
    popup.AddConfirmButton("Yes", [this, alive, isDelete] {
        if (alive.IsAlive()) ProcessLeaveOrDeleteClubhall(isDelete);
    });
    popup.AddCancelButton("No");
}

void ClubhallDetailsView::ProcessLeaveOrDeleteClubhall(bool deleteClubhall) {
    IClubhallService* service = ClubhallServices::Clubhalls();
    if (!service) return;
    auto request = deleteClubhall ? service->DeleteCurrentClubhall() : service->LeaveCurrentClubhall();
    LoadingOverlay::ShowLoading();
    // Captures nothing of the page, so it also works if the page has gone by the time the answer
    // comes.
    request->ContinueWith([](const APIResponse& response) {
        LoadingOverlay::HideLoading();
        if (!response.isSuccess)
            View::ShowPopup<PopupView>().SetTranslatedErrorMessage(response.GetFailureReason());
    });
}

void ClubhallDetailsView::OnEditBadge() {
    auto cached =
        clubhallCachedObject && clubhallCachedObject->hasValue() ? clubhallCachedObject->value() : nullptr;
    if (!cached) {
        IClubhallService* service = ClubhallServices::Clubhalls();
        cached = service ? service->currentClubhall() : nullptr;
    }
    if (!cached) return;
    auto& editor = View::ShowPopup<EditClubhallBadgePopup>();
    // The editor gets a copy, so changes made in it do not reach the cached record before they are
    // applied.
    if (cached->emblem) editor.BadgeEmblem(std::make_shared<ClubhallEmblem>(*cached->emblem));
    LivenessWatch alive = Watch();
    emblemApplied = editor.onApplyEmblem.Add([this, alive](const ClubhallEmblem& e) {
        if (alive.IsAlive()) ApplyEmblemChange(e);
    });
}

void ClubhallDetailsView::ApplyEmblemChange(const ClubhallEmblem& newEmblem) {
    auto cached =
        clubhallCachedObject && clubhallCachedObject->hasValue() ? clubhallCachedObject->value() : nullptr;
    IClubhallService* service = ClubhallServices::Clubhalls();
    if (!cached && service) cached = service->currentClubhall();
    if (!cached || !service) return;
    // An emblem equal to the present one ends here, before the overlay and the request.
    if (cached->emblem && cached->emblem->Equals(&newEmblem)) return;
    LoadingOverlay::ShowLoading();
    // The three empty arguments leave description, privacy and auto-approval out of the patch.
    auto request = service->PatchClubhall(std::nullopt, std::nullopt, std::nullopt, &newEmblem);
    LivenessWatch alive = Watch();
    // Read now, so the answer handler need not hold on to the record.
    const int32_t rank = cached->rankInfo().rankLevel;
    request->ContinueWith([this, alive, newEmblem, rank](TypedAPIResponse<Clubhall>& response) {
        if (alive.IsAlive())
            if (PlayerBadge* b = clubhallBadge.Get())
                b->SetEmblem(std::make_shared<ClubhallEmblem>(newEmblem), rank);
        LoadingOverlay::HideLoading();
        if (!response.isSuccess)
            FeltboxPopups::ShowLocalizedPopup("Clubhall", "{0}\n{1}",
                                              {TranslateUtility::Translate("OneTime/ClubhallPatchFailed"),
                                               NeutraliseTags(response.ResponseText)});
    });
}

// The pool calls this when it has no spare row. Without a template there is nothing to return, so
// it throws.
ClubhallMemberCell* ClubhallDetailsView::OnPoolNeedsNewObject() {
    ClubhallMemberCell* templ = memberCellPrefab.Get();
    if (!templ) throw std::runtime_error("ClubhallDetailsView: no member cell template");
    return &Instantiate(*templ, membersGrid.Get());
}

void ClubhallDetailsView::OnPoolWillReuse(ClubhallMemberCell* cell) {
    cell->Object().SetActive(true);
    // A reused row would otherwise keep its old place in the grid and break the order of the list.
    cell->Object().SetAsLastSibling();
}

void ClubhallDetailsView::OnPoolWillPool(ClubhallMemberCell* cell) {
    cell->Object().SetActive(false);
}

// ClubhallDashboardView

void ClubhallDashboardView::OnCreated() {
    TabView::OnCreated();
    RefreshAvailableTabs(true);
}

// A tab already open wins over showClubhallView, so a second call does not move the player to
// another page.
void ClubhallDashboardView::RefreshAvailableTabs(bool showClubhallView) {
    EnableTabs(clubhallTabs, true);
    if (CurrentTab()) return;
    if (showClubhallView)
        ShowTab<ClubhallDetailsView>();
    else
        ShowTab<ChatView>();
}

void ClubhallDashboardView::EnableTabs(const std::vector<int>& tabIndexes, bool shouldEnable) {
    for (int index : tabIndexes) {
        // With two tabs, 0 and 1 pass while -1 and 2 are skipped.
        if (index < 0 || static_cast<std::size_t>(index) >= tabs.size()) continue;
        // The current tab is hidden before it is disabled, so no disabled tab stays on screen.
        if (!shouldEnable && CurrentTabIndex() == index) HideCurrentTab();
        tabs[static_cast<std::size_t>(index)].enabled(shouldEnable);
    }
}

void ClubhallDashboardView::ViewWillShow() {
    TabView::ViewWillShow();
    // The tab's page is a view of its own and has to be shown and hidden along with the dashboard.
    // It may not be loaded yet.
    if (const Tab* t = CurrentTab())
        if (View* v = t->loadedTabView.Get()) v->Show();
}

void ClubhallDashboardView::ViewDidHide() {
    if (const Tab* t = CurrentTab())
        if (View* v = t->loadedTabView.Get()) v->Hide();
    TabView::ViewDidHide();
}

}  // namespace oudiro
