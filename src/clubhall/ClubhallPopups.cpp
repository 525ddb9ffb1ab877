/*
 * Runs the Clubhall popups: the clubhall card, the member action and role pickers, the
 * leaderboard, discovery with search, inviting, creating and editing. Free functions open some of
 * them for other code and hand over the data. Changes follow a common path: a button sends a
 * request to the service, and the answer handler reports a failure or updates the popup. Since an
 * answer can come after its popup has gone, handlers carry a LivenessWatch. The leaderboard and
 * discovery lists draw rows from a pool, while the card and the role picker create and destroy
 * theirs. The create and edit forms hand their emblem to the badge editor and take the chosen one
 * back through an event.
 */
#include "clubhall/ClubhallPopups.h"

#include <algorithm>

#include "appservices/TextUtility.h"
#include "client/FeltboxPopups.h"
#include "client/FeltboxSceneUtility.h"
#include "client/LoadingOverlay.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "client/TextSafety.h"
#include "clientplatform/AnalyticsService.h"
#include "cloud/account/AccountService.h"
#include "cloud/account/ExtrasService.h"
#include "cloud/progression/LeaderboardService.h"
#include "cloud/records/RecordCaches.h"
#include "clubhall/ClubhallRules.h"
#include "clubhall/ClubhallServices.h"
#include "clubhall/ClubhallView.h"
#include "clubhall/EditClubhallBadgePopup.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/tween/Tweens.h"
#include "runtime/Routine.h"
#include "runtime/TranslateUtility.h"
#include "text/TextConvert.h"
#include "views/MobileDeviceShortcuts.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

using Loomwork::View;

namespace {

// This helper and the two below skip a label or button that is not set or has gone, so callers
// need no null tests.
void SetText(const WeakRef<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->SetText(text);
}

void SetInteractable(const WeakRef<Button>& b, bool value) {
    if (Button* button = b.Get()) button->interactable = value;
}

void SetShown(const WeakRef<Button>& b, bool shown) {
    if (Button* button = b.Get()) button->Object().SetActive(shown);
}

void ReportView(const char* name) {
    if (auto analytics = Services::Get<AnalyticsService>(false)) analytics->SetCurrentView(name);
}

void ShowError(const std::string& key) {
    View::ShowPopup<PopupView>().SetTranslatedErrorMessage(key);
}

// Falls back on nameEN when the language runs left to right or nameAR is empty.
std::string RoleName(const ClubhallRole& role) {
    return TranslateUtility::IsRight2Left() && !role.nameAR.empty() ? role.nameAR : role.nameEN;
}

std::string MembersText(const Clubhall& c) {
    return std::to_string(c.memberCount()) + "/" + std::to_string(ClubhallServices::MemberLimit());
}

// Builds an entry for the back-button stack. The removing side passes an empty call, so target and
// name have to be the same as when the entry was added.
Loomwork::BackAction BackActionOf(const void* target, const char* name, std::function<void()> call) {
    Loomwork::BackAction a;
    a.target = target;
    a.operation = name;
    a.call = std::move(call);
    return a;
}

// Joins a translated line with the response text. That text comes from the server and may hold
// markup, so it goes through NeutraliseTags first.
void ShowPatchFailed(const APIResponse& response) {
    FeltboxPopups::ShowLocalizedPopup(
        "Clubhall", "{0}\n{1}",
        {TranslateUtility::Translate("OneTime/ClubhallPatchFailed"), NeutraliseTags(response.ResponseText)});
}

}  // namespace

void ShowClubhallSidePopup(const std::shared_ptr<Clubhall>& clubhall) {
    View::ShowPopup<ClubhallSidePopup>().SetClubhall(clubhall);
}

// Opens the card on top of another popup. The card's backdrop is moved under the parent of the
// other popup's backdrop if the two differ, so both are layered in one container. If either popup
// has no backdrop, the card opens as it does elsewhere.
void ShowClubhallSidePopupFrom(const std::shared_ptr<Clubhall>& clubhall, Loomwork::Popup& from) {
    Loomwork::FadeView* fromFade = from.fadeView();
    EngineObject* backdropParent = fromFade ? fromFade->Object().Parent() : nullptr;
    auto& card = View::ShowPopup<ClubhallSidePopup>();
    card.SetClubhall(clubhall);
    if (Loomwork::FadeView* fade = card.fadeView();
        fade && backdropParent && fade->Object().Parent() != backdropParent)
        fade->Object().SetParent(backdropParent, false);
}

void ShowMemberActionPicker(std::function<void()> changeRole, std::function<void()> viewProfile,
                            std::function<void()> kick, Vector2 worldPosition) {
    View::ShowPopup<ClubhallMemberActionPickerPopup>().Set(std::move(changeRole), std::move(viewProfile),
                                                           std::move(kick), worldPosition);
}

void ShowChangeRolePopup(const ClubhallMember& member) {
    View::ShowPopup<ChangeClubhallRolePopup>().Set(member);
}

void ShowClubhallLeaderboard() {
    View::ShowPopup<ClubhallLeaderboardPopup>().Init();
}

// ClubhallMemberActionPickerPopup

void ClubhallMemberActionPickerPopup::Set(std::function<void()> changeRoleAction,
                                          std::function<void()> viewProfileAction,
                                          std::function<void()> kickMemberAction, Vector2 position) {
    // Set can run again on the same popup; without this a tap would run the earlier action as
    // well.
    clicks.clear();
    LivenessWatch alive = Watch();
    // The picker hides before the action runs, so a popup opened by the action comes up after this
    // one has begun to leave. The action itself does not depend on the picker being alive; the
    // watch guards just the call to Hide.
    auto bind = [&](const WeakRef<Button>& button, std::function<void()> action) {
        if (Button* b = button.Get())
            clicks.emplace_back(b->onClick.Add([this, alive, action] {
                if (alive.IsAlive()) Hide();
                if (action) action();
            }));
    };
    bind(changeRoleButton, changeRoleAction);
    bind(viewProfileButton, viewProfileAction);
    bind(kickMemberButton, kickMemberAction);
    rectTransform().SetWorldPosition(position);
    // An empty callback means the caller does not offer that action, so its button is hidden. The
    // profile button is not hidden this way.
    SetShown(kickMemberButton, static_cast<bool>(kickMemberAction));
    SetShown(changeRoleButton, static_cast<bool>(changeRoleAction));
}

// ChangeClubhallRolePopup

void ChangeClubhallRolePopup::Set(const ClubhallMember& member) {
    // Set first, because the role list and ValidateSaveButton both compare against it.
    // SaveMemberRole calls this method again after a save, so everything here has to bear being
    // repeated.
    currentMember = member;
    if (IClubhallService* service = ClubhallServices::Clubhalls()) {
        LivenessWatch alive = Watch();
        // The roles come through a callback, which may run after the popup has gone.
        service->Roles().Fetch(
            [this, alive](const std::shared_ptr<ClubhallRoles>& roles) {
                if (alive.IsAlive() && roles) PopulateRolesList(*roles);
            },
            FetchStyle::Cached);
    }
    if (SimpleClubhallMemberPanel* p = clubhallMemberPanel.Get()) p->Set(member);
    // Shows the permissions of the present role until another is picked. ValidateSaveButton then
    // finds equal ids and keeps Save locked.
    if (const ClubhallRole* role = ClubhallRules::RoleOf(&member)) RoleSelect(*role);
    clicks.clear();
    if (Button* b = cancelButton.Get()) clicks.emplace_back(b->onClick.Add([this] { OnCancel(); }));
    if (Button* b = saveButton.Get()) clicks.emplace_back(b->onClick.Add([this] { OnSaved(); }));
}

// Reads the rows from the list's children. Destroyed rows may still be listed until the engine
// removes them, so they are skipped; otherwise the old rows would be counted with the new ones
// after a save. Inactive children are skipped too.
std::vector<ClubhallRoleCell*> ChangeClubhallRolePopup::RoleCells() const {
    std::vector<ClubhallRoleCell*> out;
    if (ToggleGroup* list = rolesList.Get())
        for (EngineObject* child : list->Object().Children())
            if (auto* cell = child->GetComponent<ClubhallRoleCell>();
                cell && child->ActiveSelf() && !child->IsDestroyRequested())
                out.push_back(cell);
    return out;
}

// Makes one row for each role that RolesOffered lets this viewer give. It adds to the list without
// emptying it, so the caller has to remove earlier rows first.
void ChangeClubhallRolePopup::PopulateRolesList(const std::vector<ClubhallRole>& roles) {
    ToggleGroup* list = rolesList.Get();
    ClubhallRoleCell* templ = roleCellTemplate.Get();
    if (!list || !templ) return;
    IClubhallService* service = ClubhallServices::Clubhalls();
    const ClubhallMember* viewer = service ? service->currentClubhallMember() : nullptr;
    for (const ClubhallRole* role : ClubhallRules::RolesOffered(roles, viewer)) {
        ClubhallRoleCell& cell = Instantiate(*templ, &list->Object());
        cell.Object().SetActive(true);
        const bool isCurrent = role->id() == currentMember.roleID;
        cell.Set(
            *role, [this](const ClubhallRole& r) { RoleSelect(r); }, list, isCurrent);
        // The member's present role starts switched on. This comes after cell.Set, which is given
        // the toggle group and the callback.
        if (isCurrent)
            if (oudiro::Toggle* t = cell.roleToggle.Get()) t->SetIsOn(true);
    }
}

// The switches display what the role allows; nothing here reads them back. The status switch
// stands for two permissions and is on when the role has both: with SetClubhallPublicPrivate but
// without AutoApproveClubhallMembers it is off.
void ChangeClubhallRolePopup::RoleSelect(const ClubhallRole& role) {
    selectedRole = role;
    auto set = [](const WeakRef<oudiro::Toggle>& t, bool on) {
        if (oudiro::Toggle* toggle = t.Get()) toggle->SetIsOn(on);
    };
    set(permissions.editStatusPermissionToggle,
        role.HasPermission(ClubhallPermission::SetClubhallPublicPrivate) &&
            role.HasPermission(ClubhallPermission::AutoApproveClubhallMembers));
    set(permissions.editDescriptionPermissionToggle, role.HasPermission(ClubhallPermission::SetDescription));
    set(permissions.kickMemberPermissionToggle, role.HasPermission(ClubhallPermission::KickUser));
    set(permissions.invitePermissionToggle, role.HasPermission(ClubhallPermission::InviteUser));
    set(permissions.acceptRejectPermissionToggle,
        role.HasPermission(ClubhallPermission::AcceptRejectRequestJoin));
    set(permissions.promoteDemotePermissionToggle, role.HasPermission(ClubhallPermission::SetRole));
    set(permissions.editBadgePermissionToggle, role.HasPermission(ClubhallPermission::SetEmblem));
    ValidateSaveButton();
}

// Save opens for a role that differs from the member's present one. RoleSelect calls this on each
// choice, including the one made again after a save, when currentMember has been refreshed.
void ChangeClubhallRolePopup::ValidateSaveButton() {
    SetInteractable(saveButton, selectedRole && selectedRole->id() != currentMember.roleID);
}

// Other roles are saved at once. Giving the leader role asks first, with a warning that names the
// leader and co-leader roles.
void ChangeClubhallRolePopup::OnSaved() {
    if (!selectedRole) return;
    if (selectedRole->type != static_cast<int32_t>(ClubhallRoleType::leader)) {
        SaveMemberRole();
        return;
    }
    const ClubhallRole* leader = nullptr;
    const ClubhallRole* coLeader = nullptr;
    // Both names are needed to word the warning. If the role table lacks one of them, the lookup
    // ends in the catch and nothing is saved.
    try {
        leader = &ClubhallRole::GetRoleByType(ClubhallRoleType::leader);
        coLeader = &ClubhallRole::GetRoleByType(ClubhallRoleType::coLeader);
    } catch (const std::exception& e) {
        EngineLog::Error(std::string("Role table incomplete: ") + e.what());
        return;
    }
    PopupView& popup = View::ShowPopup<PopupView>();
    popup.SetHeaderTranslated("Clubhall");
    popup.SetPreTranslatedMessage(
        TranslateUtility::TranslateFormat("leader_set_warning", {RoleName(*leader), RoleName(*coLeader)}));
    LivenessWatch alive = Watch();
    popup.AddConfirmButton("Yes", [this, alive] {
        if (alive.IsAlive()) SaveMemberRole();
    });
    popup.AddCancelButton("Cancel");
}

// Sends the chosen role, then rebuilds the popup around the changed member and closes it after a
// short delay. On failure it stays open with the choice intact.
void ChangeClubhallRolePopup::SaveMemberRole() {
    IClubhallService* service = ClubhallServices::Clubhalls();
    if (!service || !selectedRole) return;
    LoadingOverlay::ShowLoading();
    auto request = service->SetMemberRole(currentMember, *selectedRole);
    LivenessWatch alive = Watch();
    request->ContinueWith([this, alive](const APIResponse& response) {
        LoadingOverlay::HideLoading();
        if (!response.isSuccess) {
            View::ShowPopup<PopupView>().SetErrorMessage(response.GetFailureReason());
            return;
        }
        if (!alive.IsAlive()) return;
        // Must come before Set, since PopulateRolesList would otherwise add a second list below
        // the first.
        for (ClubhallRoleCell* cell : RoleCells()) cell->Object().Destroy();
        // Takes the member's record afresh from the current clubhall, matched by member_id. If it
        // is not found there, the old copy stays in use.
        IClubhallService* clubhalls = ClubhallServices::Clubhalls();
        auto current = clubhalls ? clubhalls->currentClubhall() : nullptr;
        if (current && current->members)
            for (const ClubhallMember& m : *current->members)
                if (m.member_id == currentMember.member_id) currentMember = m;
        Set(currentMember);
        // The popup stays open for HideAfterSave, so the result can be seen. The player may close
        // it in that time, hence the second liveness test.
        Routine::GlobalDelay(HideAfterSave, [this, alive] {
            if (alive.IsAlive()) Hide();
        });
    });
}

// ClubhallSidePopup

void ClubhallSidePopup::ViewWillShow() {
    Popup::ViewWillShow();
    LivenessWatch alive = Watch();
    // Kept in a member because ViewWillHide has to remove the same callback. The buttons depend on
    // the pending list, so each fetch of it works them out again.
    pendingFetched = [this, alive](const std::shared_ptr<ClubhallMembers>&) {
        if (alive.IsAlive()) ManageButtons();
    };
    if (IClubhallService* service = ClubhallServices::Clubhalls())
        service->PendingMembers().OnObjectFetched.Add(pendingFetched);
}

void ClubhallSidePopup::ViewWillHide() {
    Popup::ViewWillHide();
    if (IClubhallService* service = ClubhallServices::Clubhalls())
        service->PendingMembers().OnObjectFetched.Remove(pendingFetched);
}

// Draws what the given record holds at once, then gets the full one: from the service for the
// player's own clubhall, otherwise from the cache by id. Both ways end in populateCells.
void ClubhallSidePopup::SetClubhall(const std::shared_ptr<Clubhall>& clubhall) {
    if (!clubhall) return;
    currentClubhall = clubhall;
    if (PlayerBadge* b = clubhallBadge.Get()) b->SetEmblem(clubhall.get());
    if (Text* t = clubhallName.Get()) ClubhallServices::SetPlayerText(*t, clubhall->name);
    SetText(clubhallScore, std::to_string(clubhall->rankInfo().score));
    if (Text* t = description.Get()) ClubhallServices::SetPlayerText(*t, clubhall->description);
    if (Text* t = clubhallStatus.Get())
        ClubhallServices::SetTerm(*t, clubhall->isPrivate ? "private" : "public");
    // The note is for clubhalls that are open to requests but answer them by hand. A private one
    // shows no note, whatever its auto-approve flag says.
    if (Text* t = approvalLabel.Get())
        t->Object().SetActive(!clubhall->isPrivate && !clubhall->autoApproveMemberRequests);
    SetText(membersLabel, MembersText(*clubhall));
    ManageButtons();
    // The alpha is set back to 1 because populateCells fades the panel to 0, and a card can be
    // given another clubhall later.
    if (CanvasGroup* g = LoadingPanel.Get()) {
        g->Object().SetActive(true);
        g->alpha = 1;
    }
    IClubhallService* service = ClubhallServices::Clubhalls();
    auto own = service ? service->currentClubhall() : nullptr;
    // The service's own object replaces the one passed in, so the card works on the same record as
    // the rest of the client, and no fetch is needed.
    if (own && own->id == clubhall->id) {
        currentClubhall = own;
        populateCells();
        return;
    }
    LivenessWatch alive = Watch();
    ClubhallCache::Shared().GetClubhall(clubhall->id, [this, alive](const std::shared_ptr<Clubhall>& c) {
        // With no record in the answer, the card stays as it was first drawn.
        if (!alive.IsAlive() || !c) return;
        currentClubhall = c;
        populateCells();
    });
}

void ClubhallSidePopup::populateCells() {
    EngineObject* grid = cellsGrid.Get();
    if (!grid || !currentClubhall) return;
    // Walks a copy of the child list, as destroying children may change the list itself.
    for (EngineObject* child : std::vector<EngineObject*>(grid->Children())) child->Destroy();
    if (currentClubhall->members)
        if (SimpleClubhallMemberCell* templ = memberCellTemplate.Get())
            for (const ClubhallMember& m : *currentClubhall->members) {
                // Invited and requesting members are in the same list but are not shown on the
                // card.
                if (m.status != ClubhallMemberStatus::Accepted) continue;
                SimpleClubhallMemberCell& cell = Instantiate(*templ, grid);
                cell.Object().SetActive(true);
                cell.Set(m, true);
            }
    // Written again because the full record may hold another count than the one the card was
    // opened with.
    SetText(membersLabel, MembersText(*currentClubhall));
    if (currentClubhall->members)
        if (CanvasGroup* g = LoadingPanel.Get()) {
            // The card may be destroyed during the 0.3 second fade, so the completion holds a weak
            // reference and tests it.
            WeakRef<CanvasGroup> panel = LoadingPanel;
            Tweens::Fade(*g, 0, 0.3f).OnComplete([panel] {
                if (CanvasGroup* p = panel.Get()) p->Object().SetActive(false);
            });
        }
}

// Works out both buttons from the clubhall, the player's own membership and the pending list. It
// runs when a clubhall is set, after each fetch of the pending list and after requests, so it has
// to give the same result when repeated; clicks is cleared for that reason.
void ClubhallSidePopup::ManageButtons() {
    if (!currentClubhall) return;
    IClubhallService* service = ClubhallServices::Clubhalls();
    const bool inClubhall = service && service->isInClubhall();
    if (Text* t = requestJoinButtonLabel.Get())
        ClubhallServices::SetTerm(*t, currentClubhall->autoApproveMemberRequests ? "join" : "request");
    // Asking to join needs a public clubhall and a player who is in none.
    SetInteractable(requestJoinButton, !currentClubhall->isPrivate && !inClubhall);
    clicks.clear();
    if (Button* b = requestJoinButton.Get()) clicks.emplace_back(b->onClick.Add([this] { OnRequestJoin(); }));
    if (Button* b = cancelButton.Get()) clicks.emplace_back(b->onClick.Add([this] { OnCancelRequest(); }));
    bool openRequest = false;
    // A Requested entry for this clubhall swaps Join for Cancel. An invitation from the same
    // clubhall does not count and leaves Join in place.
    if (!inClubhall && service && service->PendingMembers().hasValue())
        if (auto pending = service->PendingMembers().value())
            for (const ClubhallMember& m : *pending)
                if (m.clubhallId == currentClubhall->id && m.status == ClubhallMemberStatus::Requested)
                    openRequest = true;
    SetShown(cancelButton, openRequest);
    SetShown(requestJoinButton, !openRequest);
    // Comes last, so that it overrides the states set above: in a game scene neither button can be
    // used.
    if (FeltboxSceneUtility::IsInGameScene()) DisableAllButtons();
}

void ClubhallSidePopup::DisableAllButtons() {
    SetInteractable(requestJoinButton, false);
    SetInteractable(cancelButton, false);
}

void ClubhallSidePopup::OnRequestJoin() {
    // When the guest popup comes up, no request is sent.
    if (FeltboxPopups::TryShowGuestUpgradePopup()) return;
    IClubhallService* service = ClubhallServices::Clubhalls();
    if (!service || !currentClubhall) return;
    // Locked while the request runs, so a second tap cannot send it twice.
    SetInteractable(requestJoinButton, false);
    LoadingOverlay::ShowLoading();
    // Read once, so the request and its answer handler go by the same value even if
    // currentClubhall is replaced in the meantime.
    const bool autoApprove = currentClubhall->autoApproveMemberRequests;
    auto request = service->SendClubhallJoinRequest(currentClubhall->id, autoApprove);
    LivenessWatch alive = Watch();
    request->ContinueWith([this, alive, autoApprove](const APIResponse& response) {
        if (!response.isSuccess) {
            LoadingOverlay::HideLoading();
            ShowError(response.GetFailureReason());
            return;
        }
        if (!autoApprove) {
            LoadingOverlay::HideLoading();
            FeltboxPopups::ShowLocalizedPopup("Clubhall", "JoinRequestSent");
        }
        if (!alive.IsAlive()) return;
        // Unlocked first, so that ManageButtons has the last word and can lock the button again,
        // for instance when the player is now in a clubhall.
        SetInteractable(requestJoinButton, true);
        ManageButtons();
    });
}

// Finds the player's request in the pending list by the same test that ManageButtons uses to show
// the button.
void ClubhallSidePopup::OnCancelRequest() {
    IClubhallService* service = ClubhallServices::Clubhalls();
    if (!service || !currentClubhall || !service->PendingMembers().hasValue()) return;
    auto pending = service->PendingMembers().value();
    const ClubhallMember* open = nullptr;
    if (pending)
        for (const ClubhallMember& m : *pending)
            if (m.clubhallId == currentClubhall->id && m.status == ClubhallMemberStatus::Requested) {
                // Points into the list that pending keeps alive, so it stays valid for the call
                // below.
                open = &m;
                break;
            }
    if (!open) return;
    SetInteractable(cancelButton, false);
    auto request = service->ProcessInviteReaction(*open, ClubhallInviteReaction::Cancel);
    if (!request) return;
    LivenessWatch alive = Watch();
    request->ContinueWith([this, alive](const APIResponse& response) {
        if (!response.isSuccess) {
            ShowError(response.GetFailureReason());
            return;
        }
        FeltboxPopups::ShowLocalizedPopup("Clubhall", "RequestCancel");
        if (!alive.IsAlive()) return;
        ManageButtons();
        SetInteractable(cancelButton, true);
        // The list at hand may still hold the withdrawn request, so it is fetched anew. The fetch
        // leads back to ManageButtons through pendingFetched while the card is shown.
        if (IClubhallService* s = ClubhallServices::Clubhalls())
            s->PendingMembers().Fetch(FetchStyle::FetchNow);
    });
}

// ClubhallLeaderboardPopup

void ClubhallLeaderboardPopup::OnCreated() {
    Popup::OnCreated();
    pool = std::make_unique<Loomwork::ObjectPool<ClubhallCell*>>(*this, 20);
    if (EngineObject* l = loadingPanel.Get()) l->SetActive(true);
}

void ClubhallLeaderboardPopup::ViewWillShow() {
    Popup::ViewWillShow();
    ReportView("Clubhall Leaderborad");
}

// Called by ShowClubhallLeaderboard once the popup is open. The cloud, the service and the board
// may each be null, and then no list is asked for.
void ClubhallLeaderboardPopup::Init() {
    ICloudService* cloud = ClubhallServices::Cloud();
    ILeaderboardService* boards = cloud ? cloud->Leaderboards() : nullptr;
    if (!boards) return;
    auto board = boards->GetClubhallsLeaderboard();
    if (!board) return;
    LivenessWatch alive = Watch();
    board->Fetch(
        [this, alive](const std::shared_ptr<ClubhallScores>& scores) {
            if (alive.IsAlive() && scores) SetFromClubhallScore(*scores);
        },
        FetchStyle::Cached);
}

void ClubhallLeaderboardPopup::SetFromClubhallScore(const std::vector<ClubhallScore>& scores) {
    // Scores that arrive after the popup has hidden are dropped. Liveness alone does not cover
    // this, since a hidden popup may still exist.
    if (!isVisible() || !pool) return;
    pool->PoolAllActiveObjects();
    // An entry without a clubhall gets no row, as the cell would have nothing to draw.
    for (const ClubhallScore& row : scores)
        if (row.clubhall) pool->RequestObject()->SetClubhallScore(row);
    if (EngineObject* n = noContentPanel.Get()) n->SetActive(scores.empty());
    if (EngineObject* l = loadingPanel.Get()) l->SetActive(false);
}

const std::vector<ClubhallCell*>& ClubhallLeaderboardPopup::Cells() const {
    // The method returns a reference, so the empty case needs a vector that outlives the call.
    static const std::vector<ClubhallCell*> none;
    return pool ? pool->activeObjects() : none;
}

ClubhallCell* ClubhallLeaderboardPopup::OnPoolNeedsNewObject() {
    ClubhallCell* templ = cellTemplate.Get();
    if (!templ) throw std::runtime_error("ClubhallLeaderboardPopup: no cell template");
    return &Instantiate(*templ, grid.Get());
}

// DiscoverClubhallsPopup

void DiscoverClubhallsPopup::OnCreated() {
    Popup::OnCreated();
    pool = std::make_unique<Loomwork::ObjectPool<ClubhallCell*>>(*this, 16);
    if (Button* b = searchButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnSearch(); }));
    if (InputField* f = searchInput.Get()) {
        subs.emplace_back(f->onValueChanged.Add([this](const std::string& t) { OnSearchFieldChanged(t); }));
        subs.emplace_back(f->onSubmit.Add([this](const std::string& t) { OnSearch(t); }));
    }
    // Comes last, because the request locks the search controls and its answer fills the pool.
    GetAndPopulateClubhalls();
}

void DiscoverClubhallsPopup::ViewDidShow() {
    Popup::ViewDidShow();
    ReportView("Discover Clubhalls");
}

void DiscoverClubhallsPopup::GetAndPopulateClubhalls() {
    IClubhallService* service = ClubhallServices::Clubhalls();
    if (service) RequestNewList(service->GetAvailableClubhalls(), false);
}

void DiscoverClubhallsPopup::Lock(bool locked) {
    if (InputField* f = searchInput.Get()) f->interactable = !locked;
    SetInteractable(searchButton, !locked);
}

// The common path for the first list and for searches: it cancels the earlier request, locks the
// search controls and fills the rows when the answer comes.
void DiscoverClubhallsPopup::RequestNewList(std::shared_ptr<BaseAPIRequest> newRequest, bool isSearch) {
    if (request) request->Cancel();
    request = std::move(newRequest);
    if (!request) return;
    AddPendingRequest(request);
    if (EngineObject* l = loadingPanel.Get()) l->SetActive(true);
    Lock(true);
    LivenessWatch alive = Watch();
    // A strong reference inside the request's own handler could keep the request alive. Comparing
    // it with the member tells whether a newer request has taken its place: if A is answered after
    // B was sent, the two differ and A's answer is dropped.
    std::weak_ptr<BaseAPIRequest> mine = request;
    request->ContinueWithUntyped([this, alive, mine, isSearch](const APIResponse& response) {
        // Only the newest request's answer is shown.
        if (!alive.IsAlive() || mine.lock() != request) return;
        if (EngineObject* l = loadingPanel.Get()) l->SetActive(false);
        // Unlocked before the success test, so the player can search again after a failure.
        Lock(false);
        if (!response.isSuccess) {
            EngineLog::Error("Failed getting clubhalls: " + response.GetFailureReason());
            return;
        }
        // The two calls answer in different shapes: a search gives a page with items, the first
        // list a plain array.
        if (isSearch) {
            if (auto page = response.Read<ItemPage<Clubhall>>()) PopulateClubhalls(page->items);
        } else if (auto list = response.Read<std::vector<Clubhall>>()) {
            PopulateClubhalls(*list);
        }
    });
}

void DiscoverClubhallsPopup::PopulateClubhalls(const std::vector<Clubhall>& clubhalls) {
    pool->PoolAllActiveObjects();
    // Cells hold their clubhall by shared pointer, while this list belongs to the answer handler,
    // so each row gets a copy of its own.
    for (const Clubhall& c : clubhalls) pool->RequestObject()->SetClubhall(std::make_shared<Clubhall>(c));
}

// Submitting the field passes its text along; the button passes nothing, and the text is then read
// from the field. A submitted empty text counts as given and is searched for as it is.
void DiscoverClubhallsPopup::OnSearch(std::optional<std::string> searchText) {
    IClubhallService* service = ClubhallServices::Clubhalls();
    if (!service) return;
    std::string text =
        searchText ? *searchText : (searchInput.Get() ? searchInput->GetText() : std::string());
    RequestNewList(service->SearchClubhalls(text), true);
}

void DiscoverClubhallsPopup::OnSearchFieldChanged(const std::string& text) {
    // One character is enough to open the button, and a space counts as one.
    SetInteractable(searchButton, !text.empty());
}

// Needs OnCreated to have run, since that makes the pool.
const std::vector<ClubhallCell*>& DiscoverClubhallsPopup::Cells() const {
    return pool->activeObjects();
}

ClubhallCell* DiscoverClubhallsPopup::OnPoolNeedsNewObject() {
    ClubhallCell* templ = cellTemplate.Get();
    if (!templ) throw std::runtime_error("DiscoverClubhallsPopup: no cell template");
    return &Instantiate(*templ, cellsGrid.Get());
}

// ClubhallInviteView

void ClubhallInviteView::OnCreated() {
    Popup::OnCreated();
    // Each invitation starts with a fresh popup. Handlers that run after Hide can therefore not
    // count on this object.
    destroyAfterHiding = true;
    if (InputField* f = playerNameInput.Get()) {
        subs.emplace_back(
            f->onValueChanged.Add([this](const std::string& t) { OnPlayerNameInputChanged(t); }));
        Engine::Current().Events().SetSelected(&f->Object());
    }
    if (Button* b = inviteButton.Get()) {
        subs.emplace_back(b->onClick.Add([this] { OnInviteToClubhall(); }));
        // The field is empty and no change has been reported yet, so the button has to start out
        // locked.
        b->interactable = false;
    }
}

void ClubhallInviteView::OnPlayerNameInputChanged(const std::string& text) {
    // The length is counted in UTF-16 units after trimming and must be at least 4: "Ann" gives 3
    // and stays locked, "Anna" gives 4 and opens the button. A character outside the basic plane
    // counts as two.
    SetInteractable(inviteButton, ToUtf16(ClubhallRules::TrimWhiteSpace(text)).size() > 3);
}

// Does two things each frame: it tries to give the field the focus just after opening, and it
// moves the popup up or down as the focus comes and goes.
void ClubhallInviteView::Update() {
    Popup::Update();
    InputField* field = playerNameInput.Get();
    EngineObject* rootObject = viewRoot.Get();
    if (!field || !rootObject) return;
    // Once the field has had the focus the retries end, so they do not pull it back when the
    // player later taps elsewhere.
    if (field->IsFocused()) focusFrames = 0;
    if (focusFrames > 0) {
        // The field takes the focus as the popup opens, so the keyboard comes up at once; a field
        // that was not ready to take it on the first frame is asked again on the next few.
        --focusFrames;
        EventSystem& events = Engine::Current().Events();
        // The field can be selected without being focused. Clearing the selection first makes
        // selecting it again a real change.
        if (events.Selected() == &field->Object()) events.SetSelected(nullptr);
        events.SetSelected(&field->Object());
    }
    RectTransform* root = &rootObject->Transform();
    const bool focused = field->IsFocused();
    // A running tween is left to finish. If the focus changes meanwhile, isRaisedAboveKeyboard
    // still differs from it when the tween ends, and the next frame starts the move back.
    if (focused == isRaisedAboveKeyboard || raiseTween.IsPlaying()) return;
    if (focused) {
        raiseTween = Tweens::AnchorPosY(*root, RaisedY, 0.4f);
    } else {
        raiseTween = Tweens::AnchorPosY(*root, LoweredY, 0.8f).SetEase(Ease::InOutExpo).SetDelay(0.4f);
    }
    // The popup is destroyed after hiding, perhaps in the middle of a move, so the tween is tied
    // to its lifetime.
    raiseTween.SetTarget(Watch());
    isRaisedAboveKeyboard = focused;
}

// Two requests under one overlay: the account is looked up by the typed name, then the invitation
// goes to its user id. Each way out after ShowLoading hides the overlay once.
void ClubhallInviteView::OnInviteToClubhall() {
    // GetAccount is called on the concrete AccountService. With no cloud, or with another
    // implementation of the account interface, the cast gives null and nothing is sent.
    auto* account = dynamic_cast<AccountService*>(
        ClubhallServices::Cloud() ? ClubhallServices::Cloud()->Account() : nullptr);
    InputField* field = playerNameInput.Get();
    if (!account || !field) return;
    LoadingOverlay::ShowLoading();
    auto task = account->GetAccount(field->GetText());
    LivenessWatch alive = Watch();
    task->ContinueWith([this, alive](const std::shared_ptr<AccountTask>& t) {
        // A lookup that succeeds without a response counts as failed, since there is no user id to
        // invite.
        if (!t->isSuccessful || !t->response) {
            LoadingOverlay::HideLoading();
            ShowError(t->error);
            return;
        }
        IClubhallService* service = ClubhallServices::Clubhalls();
        if (!service) {
            LoadingOverlay::HideLoading();
            return;
        }
        auto request = service->SendClubhallInvite(t->response->userID);
        // The popup leaves as soon as the invitation is under way. The handler below captures
        // nothing of it, so the result is still reported when it has gone.
        if (alive.IsAlive()) Hide();
        request->ContinueWith([](const APIResponse& response) {
            LoadingOverlay::HideLoading();
            if (!response.isSuccess) ShowError(response.GetFailureReason());
        });
    });
}

// CreateClubhallView

void CreateClubhallView::OnCreated() {
    Popup::OnCreated();
    if (Button* b = editBadgeButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnEditBadge(); }));
    if (FeltboxButton* b = createButton.Get()) {
        subs.emplace_back(b->onClick.Add([this] { OnCreateClubhall(); }));
        // Starts disabled, since the form has neither texts nor an emblem; ValidateCreateButton
        // lifts this later.
        b->SetDisabledWithMessage("CreateClubhallMissingFields");
    }
    if (Button* b = backButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnBackButton(); }));
    for (const WeakRef<InputField>* f : {&nameInput, &descInput})
        if (InputField* field = f->Get())
            subs.emplace_back(
                field->onValueChanged.Add([this](const std::string&) { ValidateCreateButton(); }));
    {
        SelectorToggle* s = &typeSelector;
        // Subscribed before init, so that a label change raised while the selector is being filled
        // already sets the auto-approve row.
        if (auto* changed = s->onTypeLabelChanged())
            subs.emplace_back(changed->Add([this](const std::string& t) { TypeLabelValueChanged(t); }));
        s->init(clubhallTypes);
    }
    // The badge starts without an emblem, and ValidateCreateButton keeps the create button
    // disabled until one is chosen.
    if (PlayerBadge* b = clubhallBadge.Get()) b->SetEmblem(nullptr);
}

void CreateClubhallView::ViewWillShow() {
    Popup::ViewWillShow();
    ICloudService* cloud = ClubhallServices::Cloud();
    IExtrasService* extras = cloud ? cloud->ExtrasService() : nullptr;
    // The cost counts as 0 until the constants have loaded, and the gems as 0 without a profile.
    const int32_t cost =
        extras && extras->Constants().hasValue() ? extras->Constants().value()->clubhallCostInGems : 0;
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    auto profile = account ? account->currentProfile() : nullptr;
    const int32_t gems = profile && profile->balance ? profile->balance->gems : 0;
    // With a cost of 100, a balance of 99 shows the warning and a balance of 100 does not.
    if (EngineObject* o = insufficientGemsObject.Get()) o->SetActive(gems < cost);
    SetText(costLabel, TextUtility::MakeGemAmount(cost));
    ReportView("Clubhall - Create");
}

void CreateClubhallView::ViewDidShow() {
    Popup::ViewDidShow();
    backAction = [this] { Hide(); };
    Loomwork::MobileDeviceShortcuts::AddActionToStack(BackActionOf(this, "Hide", backAction));
}

void CreateClubhallView::ViewWillHide() {
    // Taken off before the hide goes on, so the device's back action no longer reaches a popup
    // that is closing.
    Loomwork::MobileDeviceShortcuts::RemoveActionFromStack(BackActionOf(this, "Hide", {}));
    Popup::ViewWillHide();
}

// The selector gives its choice as label text, so the choice is told by comparing translations.
// The entries of clubhallTypes have to translate to the same words.
bool CreateClubhallView::IsPublicChosen() const {
    const SelectorToggle* s = &typeSelector;
    return s && s->typeText() == TranslateUtility::Translate("public");
}

// Auto-approval applies to public clubhalls, so the toggle's whole row is hidden for private ones.
// The toggle keeps its value while hidden, which is why OnCreateClubhall tests makePublic as well.
void CreateClubhallView::TypeLabelValueChanged(const std::string& text) {
    if (oudiro::Toggle* t = autoApproveToggle.Get())
        if (EngineObject* row = t->Object().Parent())
            row->SetActive(text == TranslateUtility::Translate("public"));
}

// The form is complete when name and description hold more than white space and the badge has an
// emblem. A name of three spaces counts as empty. Runs after each change of a field and after the
// badge editor closes.
void CreateClubhallView::ValidateCreateButton() {
    FeltboxButton* b = createButton.Get();
    if (!b) return;
    const std::string name = nameInput.Get() ? nameInput->GetText() : std::string();
    const std::string desc = descInput.Get() ? descInput->GetText() : std::string();
    const bool filled =
        !ClubhallRules::TrimWhiteSpace(name).empty() && !ClubhallRules::TrimWhiteSpace(desc).empty();
    const PlayerBadge* badge = clubhallBadge.Get();
    b->InteractionDisabled(!filled || !badge || !badge->Emblem());
}

void CreateClubhallView::OnEditBadge() {
    if (FeltboxPopups::TryShowGuestUpgradePopup()) return;
    auto& editor = View::ShowPopup<EditClubhallBadgePopup>();
    if (PlayerBadge* b = clubhallBadge.Get(); b && b->Emblem()) editor.BadgeEmblem(b->Emblem());
    LivenessWatch alive = Watch();
    // Listens for the editor to hide and not for an apply event, so OnEditBadgeClosed reads the
    // emblem from the editor whichever way it was closed.
    editorHidden = editor.OnViewDidHide.Add([this, alive](View& view) {
        if (alive.IsAlive()) OnEditBadgeClosed(view);
    });
}

void CreateClubhallView::OnEditBadgeClosed(View& view) {
    // The event hands over a plain View, so the editor has to be recovered by a cast. A clubhall
    // not yet created has no rank, hence the 0 given with the emblem.
    auto* editor = dynamic_cast<EditClubhallBadgePopup*>(&view);
    if (PlayerBadge* b = clubhallBadge.Get(); b && editor) b->SetEmblem(editor->BadgeEmblem(), 0);
    editorHidden = {};
    ValidateCreateButton();
}

void CreateClubhallView::OnCreateClubhall() {
    if (FeltboxPopups::TryShowGuestUpgradePopup()) return;
    IClubhallService* service = ClubhallServices::Clubhalls();
    PlayerBadge* badge = clubhallBadge.Get();
    // The emblem is dereferenced below, so a missing one ends here, before the overlay comes up.
    if (!service || !badge || !badge->Emblem()) return;
    const bool makePublic = IsPublicChosen();
    LoadingOverlay::ShowLoading();
    const std::string description =
        ClubhallRules::CreateDescription(descInput.Get() ? descInput->GetText() : std::string());
    const std::string name =
        ClubhallRules::CreateName(nameInput.Get() ? nameInput->GetText() : std::string());
    const bool autoApprove = makePublic && autoApproveToggle.Get() && autoApproveToggle->IsOn();
    auto request = service->CreateClubhall(name, description, makePublic, autoApprove, *badge->Emblem());
    LivenessWatch alive = Watch();
    request->ContinueWith([this, alive](TypedAPIResponse<Clubhall>& response) {
        LoadingOverlay::HideLoading();
        if (!response.isSuccess) {
            PopupView& popup = View::ShowPopup<PopupView>();
            popup.SetTranslatedError(*response.GetError());
            popup.SetHeaderTranslated("CreateClubhallFailed");
            return;
        }
        // Creating a clubhall costs gems, so the balance is fetched again.
        if (ICloudService* cloud = ClubhallServices::Cloud())
            if (IAccountService* account = cloud->Account())
                account->RefreshProfile(static_cast<int32_t>(ProfileFlags::Balance));
        ClubhallView::ShowPrefab();
        // Opening the clubhall page does not depend on this popup, but hiding it does.
        if (alive.IsAlive()) Hide();
    });
}

// EditClubhallPopup

void EditClubhallPopup::OnCreated() {
    Popup::OnCreated();
    if (FeltboxButton* b = editBadgeButton.Get())
        subs.emplace_back(b->onClick.Add([this] { OnEditBadge(); }));
    if (Button* b = saveButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnSaveClubhall(); }));
    if (Button* b = resetButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnResetClubhall(); }));
    if (Button* b = backButton.Get()) subs.emplace_back(b->onClick.Add([this] { OnBackButton(); }));
    if (InputField* f = descInput.Get())
        subs.emplace_back(f->onValueChanged.Add([this](const std::string&) { ValidateButtons(); }));
    {
        SelectorToggle* s = &typeSelector;
        if (auto* changed = s->onTypeLabelChanged())
            subs.emplace_back(changed->Add([this](const std::string& t) {
                TypeLabelValueChanged(t);
                ValidateButtons();
            }));
        s->init(clubhallTypes);
    }
    if (oudiro::Toggle* t = autoApproveToggle.Get())
        subs.emplace_back(t->onValueChanged.Add([this](bool) { ValidateButtons(); }));
    IClubhallService* service = ClubhallServices::Clubhalls();
    const ClubhallMember* own = service ? service->currentClubhallMember() : nullptr;
    // Each control follows its own permission, so a role may be able to change the description and
    // not the type, or the other way round.
    if (InputField* f = descInput.Get())
        f->interactable = ClubhallRules::HasPermission(own, ClubhallPermission::SetDescription);
    typeSelector.SetInteractable(
        ClubhallRules::HasPermission(own, ClubhallPermission::SetClubhallPublicPrivate));
    if (oudiro::Toggle* t = autoApproveToggle.Get())
        t->interactable = ClubhallRules::HasPermission(own, ClubhallPermission::AutoApproveClubhallMembers);
    if (!ClubhallRules::HasPermission(own, ClubhallPermission::SetEmblem))
        if (FeltboxButton* b = editBadgeButton.Get()) {
            // The handler bound above is removed, so that a press brings the no_permissions
            // message and not the editor.
            b->onClick.Clear();
            subs.emplace_back(b->onClick.Add([this] { OnNoPermissionPressed(); }));
            b->InteractionDisabled(true);
        }
    // Filling the controls can set off the handlers bound above while the form is half filled.
    // ValidateButtons runs once more afterwards to settle the state.
    SetInitialValues();
    ValidateButtons();
}

bool EditClubhallPopup::IsPrivateChosen() const {
    const SelectorToggle* s = &typeSelector;
    return s && s->typeText() == TranslateUtility::Translate("private");
}

// Fills the form from the service's current clubhall, both at the start and on reset. Without one
// the controls stay as they are.
void EditClubhallPopup::SetInitialValues() {
    IClubhallService* service = ClubhallServices::Clubhalls();
    auto current = service ? service->currentClubhall() : nullptr;
    if (!current) return;
    if (Text* t = clubhallNameLabel.Get()) ClubhallServices::SetPlayerText(*t, current->name);
    if (InputField* f = descInput.Get()) f->SetText(current->description);
    // Index 0 stands for public and 1 for private, so clubhallTypes has to keep that order.
    typeSelector.index(current->isPrivate ? 1 : 0);
    if (oudiro::Toggle* t = autoApproveToggle.Get()) t->SetIsOn(current->autoApproveMemberRequests);
    // The badge gets a copy of the emblem, so the form and the clubhall's record do not share one
    // object.
    if (PlayerBadge* b = clubhallBadge.Get())
        b->SetEmblem(current->emblem ? std::make_shared<ClubhallEmblem>(*current->emblem) : nullptr,
                     current->rankInfo().rankLevel);
}

// Save and Reset open together when the form differs from the current record; without a record
// both stay locked.
void EditClubhallPopup::ValidateButtons() {
    IClubhallService* service = ClubhallServices::Clubhalls();
    auto current = service ? service->currentClubhall() : nullptr;
    bool changed = false;
    if (current) {
        const PlayerBadge* b = clubhallBadge.Get();
        // Takes the same inputs as ComputePatch in OnSaveClubhall. The two have to stay in step,
        // or Save could open for a change that is not sent.
        changed = ClubhallRules::EditHasChanges(
            *current, descInput.Get() ? descInput->GetText() : std::string(), IsPrivateChosen(),
            autoApproveToggle.Get() && autoApproveToggle->IsOn(), b ? b->Emblem().get() : nullptr);
    }
    SetInteractable(saveButton, changed);
    SetInteractable(resetButton, changed);
}

void EditClubhallPopup::TypeLabelValueChanged(const std::string& text) {
    if (oudiro::Toggle* t = autoApproveToggle.Get())
        if (EngineObject* row = t->Object().Parent())
            row->SetActive(text == TranslateUtility::Translate("public"));
}

// The new emblem stays in this form until OnSaveClubhall sends it with the other changes, whereas
// the details page sends an emblem as soon as it is applied.
void EditClubhallPopup::OnEditBadge() {
    PlayerBadge* b = clubhallBadge.Get();
    auto& editor = View::ShowPopup<EditClubhallBadgePopup>();
    if (b && b->Emblem()) editor.BadgeEmblem(std::make_shared<ClubhallEmblem>(*b->Emblem()));
    LivenessWatch alive = Watch();
    applied = editor.onApplyEmblem.Add([this, alive](const ClubhallEmblem& emblem) {
        if (!alive.IsAlive()) return;
        IClubhallService* service = ClubhallServices::Clubhalls();
        auto current = service ? service->currentClubhall() : nullptr;
        // The rank is kept from the current clubhall, since the editor hands back just the emblem.
        if (PlayerBadge* badge = clubhallBadge.Get())
            badge->SetEmblem(std::make_shared<ClubhallEmblem>(emblem),
                             current ? current->rankInfo().rankLevel : 0);
        ValidateButtons();
    });
}

void EditClubhallPopup::OnSaveClubhall() {
    IClubhallService* service = ClubhallServices::Clubhalls();
    auto current = service ? service->currentClubhall() : nullptr;
    if (!current) return;
    LoadingOverlay::ShowLoading();
    const PlayerBadge* b = clubhallBadge.Get();
    // Compares the form with the current record to find what has to be sent.
    const ClubhallRules::ClubhallPatch patch = ClubhallRules::ComputePatch(
        *current, descInput.Get() ? descInput->GetText() : std::string(), IsPrivateChosen(),
        autoApproveToggle.Get() && autoApproveToggle->IsOn(), b ? b->Emblem().get() : nullptr);
    // The emblem goes as a pointer into patch, or as null when the patch has none, so patch must
    // live until this call returns.
    auto request = service->PatchClubhall(patch.description, patch.isPrivate, patch.autoApprove,
                                          patch.emblem ? &*patch.emblem : nullptr);
    LivenessWatch alive = Watch();
    request->ContinueWith([this, alive](TypedAPIResponse<Clubhall>& response) {
        LoadingOverlay::HideLoading();
        if (!response.isSuccess) {
            // The popup stays open with the player's edits, so saving can be tried again.
            ShowPatchFailed(response);
            return;
        }
        if (auto answer = response.Read()) UpdateCurrentClubhall(*answer);
        if (!alive.IsAlive()) return;
        // The record has been updated by now, so the opener's callback can redraw from the service
        // and gets the new values.
        if (onClubhallUpdated) onClubhallUpdated();
        Hide();
    });
}

// Writes into the object the service holds, so others that hold the same pointer see the change
// too. The name is not editable in this form and is left alone, and an answer without an emblem
// keeps the old one.
void EditClubhallPopup::UpdateCurrentClubhall(const Clubhall& answer) {
    IClubhallService* service = ClubhallServices::Clubhalls();
    auto current = service ? service->currentClubhall() : nullptr;
    if (!current) return;
    current->description = answer.description;
    current->isPrivate = answer.isPrivate;
    current->autoApproveMemberRequests = answer.autoApproveMemberRequests;
    if (answer.emblem) current->emblem = std::make_shared<ClubhallEmblem>(*answer.emblem);
}

void EditClubhallPopup::OnResetClubhall() {
    SetInitialValues();
    ValidateButtons();
}

void EditClubhallPopup::OnNoPermissionPressed() {
    View::ShowPopup<PopupView>().SetTranslatedErrorMessage("no_permissions");
}

void EditClubhallPopup::ViewDidShow() {
    Popup::ViewDidShow();
    ReportView("Edit Clubhall Popup");
    // The device's back action does the same as the popup's own back button for as long as the
    // popup is shown.
    backAction = [this] { OnBackButton(); };
    Loomwork::MobileDeviceShortcuts::AddActionToStack(BackActionOf(this, "OnBackButton", backAction));
}

void EditClubhallPopup::ViewWillHide() {
    Loomwork::MobileDeviceShortcuts::RemoveActionFromStack(BackActionOf(this, "OnBackButton", {}));
    Popup::ViewWillHide();
}

}  // namespace oudiro
