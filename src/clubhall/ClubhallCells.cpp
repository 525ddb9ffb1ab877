/*
 * Binds Clubhall, member and role records to list cells and turns presses on them into service
 * requests or popups. The cells keep the record they were given, and their button handlers read it
 * at the time of the press. A request shows the loading overlay, calls the service, and settles
 * the overlay and the cell when the answer arrives. Callbacks that may outlive a cell carry a
 * liveness watch or their own copies of what they need. ClubhallMemberCell extends the simple
 * member cell and gives accepted members a menu of actions in place of the direct profile click.
 */
#include "clubhall/ClubhallCells.h"

#include "client/FeltboxPopups.h"
#include "client/LoadingOverlay.h"
#include "client/PopupView.h"
#include "client/TextSafety.h"
#include "cloud/records/RecordCaches.h"
#include "clubhall/ClubhallPopups.h"
#include "clubhall/ClubhallRules.h"
#include "clubhall/ClubhallServices.h"
#include "engine/EngineLog.h"
#include "runtime/TranslateUtility.h"
#include "social/GiftPopup.h"
#include "views/View.h"
#include "widgets/PlayerPanel.h"
#include "widgets/ProfilePopupOpener.h"

namespace oudiro {

namespace {

// This and the button helper below do nothing for a missing widget, so the cells can fill
// templates that lack some parts.
void SetText(const WeakRef<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->SetText(text);
}

void SetShown(EngineObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void SetShown(const WeakRef<Button>& b, bool shown) {
    if (Button* button = b.Get()) button->Object().SetActive(shown);
}

// Falls back to nameEN when nameAR is empty, so a role without it still has a label under a
// right-to-left language.
std::string RoleName(const ClubhallRole& role) {
    return TranslateUtility::IsRight2Left() && !role.nameAR.empty() ? role.nameAR : role.nameEN;
}

void ShowProfile(const ClubhallMember& member) {
    ProfilePopupOpener::FetchAndShowProfile(member.userID, member.friendlyUserName());
}

}  // namespace

// ClubhallCell

void ClubhallCell::Awake() {
    // Connected once; the handler reads the stored Clubhall when pressed, so refilling the cell
    // needs no new subscription.
    if (Button* b = cellButton.Get()) click = b->onClick.Add([this] { ViewClubhall(); });
}

void ClubhallCell::SetClubhall(std::shared_ptr<Clubhall> clubhall) {
    shown = std::move(clubhall);
    // A null Clubhall leaves the labels as they are, and ViewClubhall then does nothing.
    if (!shown) return;
    IClubhallService* service = ClubhallServices::Clubhalls();
    auto current = service ? service->currentClubhall() : nullptr;
    // Ownership is decided by id, because the listed record and the current one may be separate
    // objects.
    SetFields(*shown, current && current->id == shown->id);
}

void ClubhallCell::SetFields(Clubhall& clubhall, bool isOwn) {
    own = isOwn;
    if (Text* t = clubhallName.Get()) ClubhallServices::SetPlayerText(*t, clubhall.name);
    if (PlayerBadge* b = clubhallBadge.Get()) b->SetEmblem(&clubhall);
    SetText(score, std::to_string(clubhall.rankInfo().score));
    // Members over the limit: 12 members with a limit of 50 read "12/50".
    SetText(members,
            std::to_string(clubhall.memberCount()) + "/" + std::to_string(ClubhallServices::MemberLimit()));
    SetText(rank, std::to_string(clubhall.rankInfo().rankLevel));
    if (Text* t = status.Get()) ClubhallServices::SetTerm(*t, clubhall.isPrivate ? "private" : "public");
    if (isOwn)
        if (Image* i = cellImage.Get()) i->color = ownColor;
}

void ClubhallCell::ViewClubhall() {
    if (shown) ShowClubhallSidePopup(shown);
}

// ClubhallInviteRequestCell

void ClubhallInviteRequestCell::SetMember(const ClubhallMember& member, std::function<void()> actionCallback,
                                          std::function<void()> clubhallCallback) {
    cellMember = member;
    actionFinishedCallback = std::move(actionCallback);
    clubhallFetchedCallback = std::move(clubhallCallback);
    // These placeholders stand until SetClubhall replaces them, and stay if the lookup gives no
    // Clubhall.
    if (PlayerBadge* b = clubhallBadge.Get()) b->SetEmblem(nullptr, 0);
    SetText(clubhallName, "");
    SetText(goldenCards, "-");
    // Dropping the earlier subscriptions keeps a refilled cell from answering one press twice.
    clicks.clear();
    if (Button* b = cellButton.Get()) clicks.emplace_back(b->onClick.Add([this] { OpenClubhallPopup(); }));
    if (Button* b = acceptButton.Get()) clicks.emplace_back(b->onClick.Add([this] { OnAccept(); }));
    if (Button* b = rejectButton.Get()) clicks.emplace_back(b->onClick.Add([this] { OnReject(); }));
    if (Button* b = cancelButton.Get()) clicks.emplace_back(b->onClick.Add([this] { OnCancel(); }));
    // Invited shows accept and reject, Requested shows cancel, and any other status shows none of
    // the three.
    const bool invited = member.status == ClubhallMemberStatus::Invited;
    SetShown(acceptButton, invited);
    SetShown(rejectButton, invited);
    SetShown(cancelButton, member.status == ClubhallMemberStatus::Requested);
    // The lookup comes last: its answer overwrites the placeholders and calls
    // clubhallFetchedCallback, so both must be in place should it come at once. It may also come
    // after the cell is gone, hence the watch.
    LivenessWatch alive = Watch();
    ClubhallCache::Shared().GetClubhall(member.clubhallId, [this, alive](const std::shared_ptr<Clubhall>& c) {
        if (alive.IsAlive() && c) SetClubhall(c);
    });
}

void ClubhallInviteRequestCell::SetClubhall(const std::shared_ptr<Clubhall>& clubhall) {
    // Put into the member record as well, because that is where OpenClubhallPopup looks for it; a
    // press with no Clubhall there opens nothing.
    cellMember.clubhall(clubhall);
    if (Text* t = clubhallName.Get()) ClubhallServices::SetPlayerText(*t, clubhall->name);
    SetText(goldenCards, std::to_string(clubhall->rankInfo().score));
    if (PlayerBadge* b = clubhallBadge.Get()) b->SetEmblem(clubhall.get());
    if (clubhallFetchedCallback) clubhallFetchedCallback();
}

void ClubhallInviteRequestCell::React(ClubhallInviteReaction reaction) {
    IClubhallService* service = ClubhallServices::Clubhalls();
    if (!service) return;
    LoadingOverlay::ShowLoading();
    auto request = service->ProcessInviteReaction(cellMember, reaction);
    // A null request will bring no answer, so the overlay has to be hidden here or it would stay
    // up.
    if (!request) {
        LoadingOverlay::HideLoading();
        return;
    }
    LivenessWatch alive = Watch();
    request->ContinueWith([this, alive, reaction](const APIResponse& response) {
        // A joined Clubhall rebuilds the tab, which hides the overlay.
        if (!(response.isSuccess && reaction == ClubhallInviteReaction::Accept))
            LoadingOverlay::HideLoading();
        // Runs after a failure as well as a success, so the owner hears of every answer while the
        // cell lives.
        if (alive.IsAlive() && actionFinishedCallback) actionFinishedCallback();
    });
}

void ClubhallInviteRequestCell::OpenClubhallPopup() {
    if (auto c = cellMember.clubhall()) ShowClubhallSidePopup(c);
}

// SimpleClubhallMemberPanel

void SimpleClubhallMemberPanel::Set(const ClubhallMember& member) {
    if (StaticAvatar* a = avatar.Get()) PlayerPanelSources::ShowAvatar(*a, member.avatarID());
    if (Text* t = nameLabel.Get()) PlayerPanelSources::SetName(*t, member.userName);
    if (Text* t = roleLabel.Get()) {
        // Switched on first, so a panel that last showed a pending member gets its role label
        // back. It then stays on for accepted members, with "-" when no role is found.
        t->Object().SetActive(true);
        const ClubhallRole* role = ClubhallRules::RoleOf(&member);
        if (member.status != ClubhallMemberStatus::Accepted)
            t->Object().SetActive(false);
        else
            TranslateUtility::SetPreTranslatedText(*t, role ? RoleName(*role) : std::string("-"), true);
    }
    SetText(level, std::to_string(member.level()));
    if (Image* i = rankImage.Get()) {
        i->sprite = PlayerPanelSources::RankSprite(member.rankInfo()->rankLevel);
        // Without a rank picture the image would draw as a plain square.
        i->SetEnabled(i->sprite != nullptr);
    }
}

// Switches the name label alone; the avatar, role, level and rank picture are not affected.
void SimpleClubhallMemberPanel::SetActive(bool active) {
    if (Text* t = nameLabel.Get()) t->Object().SetActive(active);
}

// Shrinks the face and mouth pictures to zero size, leaving the images enabled and their sprites
// in place.
void SimpleClubhallMemberPanel::ClearAvatar() {
    StaticAvatar* a = avatar.Get();
    if (!a) return;
    if (a->faceImage) a->faceImage->Transform().sizeDelta = {0, 0};
    if (a->mouthImage) a->mouthImage->Transform().sizeDelta = {0, 0};
}

// SimpleClubhallMemberCell

void SimpleClubhallMemberCell::Set(const ClubhallMember& member, bool autoHandleClicks) {
    cellMember = member;
    if (SimpleClubhallMemberPanel* p = clubhallMemberPanel.Get()) p->Set(member);
    // With autoHandleClicks false the caller connects the button itself, as ClubhallMemberCell
    // does for accepted members.
    if (!autoHandleClicks) return;
    if (Button* b = cellButton.Get()) cellClick = b->onClick.Add([this] { OnCellClicked(); });
}

void SimpleClubhallMemberCell::OnCellClicked() {
    // The popup on top is closed before the profile is fetched, so the profile does not open over
    // it.
    Loomwork::View::HideLastPopup();
    ShowProfile(cellMember);
}

// ClubhallMemberCell

void ClubhallMemberCell::Awake() {
    // These handlers work on whichever member the cell holds when pressed, so one subscription
    // lasts through refills. The cell's own button is left to Set, because its action depends on
    // the member's status.
    if (Button* b = pendingButton.Get()) clicks.emplace_back(b->onClick.Add([this] { OnPending(); }));
    if (Button* b = acceptButton.Get())
        clicks.emplace_back(b->onClick.Add([this] { React(ClubhallInviteReaction::Accept); }));
    if (Button* b = rejectButton.Get())
        clicks.emplace_back(b->onClick.Add([this] { React(ClubhallInviteReaction::Reject); }));
    if (Button* b = giftButton.Get()) giftClick = b->onClick.Add([this] { OnGift(); });
}

void ClubhallMemberCell::OnGift() {
    // Players cannot send a gift to themselves, even if a press reaches their own row.
    if (IsViewer()) return;
    // The popup gets its own copy of the member, so refilling the cell does not change who
    // receives the gift.
    Loomwork::View::ShowPopup<GiftPopup>().Init(false, true, std::make_shared<ClubhallMember>(cellMember));
}

void ClubhallMemberCell::Set(const ClubhallMember& member, bool autoHandleClicks) {
    // The last member's click handler is dropped first, because the base version leaves it
    // connected when autoHandleClicks is false.
    cellClick = {};
    SimpleClubhallMemberCell::Set(member, autoHandleClicks);
}

// Compares member ids; false while the cell has no service or the player has no member record.
bool ClubhallMemberCell::IsViewer() const {
    const ClubhallMember* own = service ? service->currentClubhallMember() : nullptr;
    return own && own->member_id == cellMember.member_id;
}

void ClubhallMemberCell::Set(IClubhallService& clubhallService, const ClubhallMember& member, int position) {
    // Stored before the rest, because IsViewer and the later requests go through it. The service
    // is not owned and has to outlive the cell's use of it.
    service = &clubhallService;
    const bool accepted = member.status == ClubhallMemberStatus::Accepted;
    // Copies the member into the cell, which IsViewer below relies on. Pending members get the
    // base handler that opens the profile; accepted ones are connected to the action menu further
    // down.
    Set(member, !accepted);
    // All three status parts go off, and the branches below turn on what the status calls for, so
    // nothing is left from the previous member.
    SetShown(acceptedMemberPanel.Get(), false);
    SetShown(rejectAcceptPanel.Get(), false);
    SetShown(pendingButton, false);
    if (accepted) {
        if (Button* b = cellButton.Get()) cellClick = b->onClick.Add([this] { OnMemberActions(); });
        SetShown(acceptedMemberPanel.Get(), true);
        const bool viewer = IsViewer();
        if (Image* bg = backgroundImage.Get()) bg->color = viewer ? ownPlayerColor : otherPlayerColor;
        SetShown(giftButton, !viewer);
        if (Text* t = positionLabel.Get()) {
            // Positions count from 0, so the first row reads 1.
            t->SetText(std::to_string(position + 1));
            t->Object().SetActive(true);
        }
        // With three pictures, positions 0 to 2 get one and position 3 turns the image off. The
        // sign is tested before the cast, which would turn -1 into a huge index.
        const bool top = position >= 0 && static_cast<std::size_t>(position) < topRankingImages.size();
        if (Image* i = positionBG.Get()) {
            if (top) i->sprite = topRankingImages[static_cast<std::size_t>(position)];
            i->SetEnabled(top);
        }
        SetText(scoreLabel, std::to_string(cellMember.rankInfo().score));
        return;
    }
    if (Image* bg = backgroundImage.Get()) bg->color = pendingInvitedPlyarColor;
    // A request to join can be answered on the row, while an invitation already sent is withdrawn
    // through the pending button.
    SetShown(rejectAcceptPanel.Get(), member.status == ClubhallMemberStatus::Requested);
    SetShown(pendingButton, member.status == ClubhallMemberStatus::Invited);
    if (Image* i = positionBG.Get()) i->SetEnabled(false);
    if (Text* t = positionLabel.Get()) t->Object().SetActive(false);
}

void ClubhallMemberCell::OnPending() {
    // Player names may contain markup, so the tags are neutralised before the name goes into the
    // popup's text.
    PopupView& popup = FeltboxPopups::ShowLocalizedPopup("Clubhall", "PendingCancelConfirmation",
                                                         {NeutraliseTags(cellMember.friendlyUserName())});
    // The question can stay open longer than the cell lives, so the button checks the watch before
    // it reacts.
    LivenessWatch alive = Watch();
    popup.AddTranslatedButton("CancelInvite", [this, alive] {
        if (alive.IsAlive()) React(ClubhallInviteReaction::Cancel);
    });
    popup.AddCancelButton("Close");
}

void ClubhallMemberCell::React(ClubhallInviteReaction reaction) {
    if (!service) return;
    LoadingOverlay::ShowLoading();
    auto request = service->ProcessInviteReaction(cellMember, reaction);
    if (!request) {
        LoadingOverlay::HideLoading();
        return;
    }
    LivenessWatch alive = Watch();
    // The overlay and the error popup do not depend on the cell and are dealt with first; the row
    // is touched after the watch is checked.
    request->ContinueWith([this, alive](const APIResponse& response) {
        LoadingOverlay::HideLoading();
        if (!response.isSuccess)
            Loomwork::View::ShowPopup<PopupView>().SetErrorMessage(response.GetFailureReason());
        if (alive.IsAlive()) Object().SetActive(false);
    });
}

void ClubhallMemberCell::OnMemberActions() {
    const ClubhallMember* viewer = service ? service->currentClubhallMember() : nullptr;
    const ClubhallRules::MemberActionOffer offer = ClubhallRules::OfferedMemberActions(viewer, cellMember);
    // Some offers need no menu, and the press then goes straight to the profile.
    if (offer.openProfileDirectly()) {
        ShowProfile(cellMember);
        return;
    }
    LivenessWatch alive = Watch();
    // Showing the profile needs the member record alone, so it captures a copy and works without
    // the cell. Changing the role and kicking go through the cell and check the watch.
    const ClubhallMember member = cellMember;
    // A function left empty stands for an action that is not offered to this viewer.
    std::function<void()> changeRole, kick;
    if (offer.changeRole)
        changeRole = [this, alive] {
            if (alive.IsAlive()) ChangeRole();
        };
    if (offer.kick)
        kick = [this, alive] {
            if (alive.IsAlive()) Kick();
        };
    const Vector2 at = Transform().WorldPosition();
    ShowMemberActionPicker(
        std::move(changeRole), [member] { ShowProfile(member); }, std::move(kick), at);
}

void ClubhallMemberCell::ChangeRole() {
    ShowChangeRolePopup(cellMember);
}

void ClubhallMemberCell::Kick() {
    PopupView& popup = FeltboxPopups::ShowLocalizedPopup("Clubhall", "KickUserX",
                                                         {NeutraliseTags(cellMember.friendlyUserName())});
    // Copied because the answer may come after the cell was refilled or destroyed, and the kick
    // must concern the member named in the popup.
    const ClubhallMember member = cellMember;
    IClubhallService* clubhalls = service;
    popup.AddConfirmButton("Yes", [member, clubhalls] {
        LoadingOverlay::ShowLoading();
        auto request = clubhalls->KickMember(member);
        request->ContinueWith([](const APIResponse& response) {
            LoadingOverlay::HideLoading();
            if (!response.isSuccess)
                Loomwork::View::ShowPopup<PopupView>().SetErrorMessage(response.ResponseText);
        });
    });
    popup.AddCancelButton("Cancel");
}

void ClubhallMemberCell::UpdateOnlineStatus(const PlayerStatusCollection& statuses) {
    SetOnlineStatus(statuses.GetPlayerStatus(cellMember.userID));
}

void ClubhallMemberCell::SetOnlineStatus(PlayerOnlineStatus status) {
    Text* label = onlineStatusLabel.Get();
    if (label) {
        if (EngineObject* holder = label->Object().Parent()) holder->SetActive(true);
        // Tested first, so the player's own row reads "Online" even when the reported status is
        // InGame. Waiting in the matchmaker counts as online too, and whatever matches neither
        // branch reads "Offline".
        if (status == PlayerOnlineStatus::InMatchmaker || IsViewer()) {
            ClubhallServices::SetTerm(*label, "Online");
            label->color = onlineStatusColor;
        } else if (status == PlayerOnlineStatus::InGame) {
            ClubhallServices::SetTerm(*label, "In-Game");
            label->color = inGameStatusColor;
        } else {
            ClubhallServices::SetTerm(*label, "Offline");
            label->color = offlineStatusColor;
        }
    }
    // Kept as reported, with or without a label, so on the player's own row it may differ from the
    // text shown.
    onlineStatus = status;
}

// ClubhallRoleCell

void ClubhallRoleCell::Set(const ClubhallRole& shownRole, std::function<void(const ClubhallRole&)> onToggled,
                           ToggleGroup* group, bool isCurrent) {
    role = shownRole;
    if (Text* t = RoleLabel.Get()) TranslateUtility::SetPreTranslatedText(*t, RoleName(role), true);
    callback = std::move(onToggled);
    oudiro::Toggle* toggle = roleToggle.Get();
    if (!toggle) return;
    listeners.emplace_back(toggle->onValueChanged.Add([this](bool on) {
        if (Image* i = cellImage.Get()) i->color = on ? cellSelectedColor : cellNormalColor;
        // Reported when switched on and not when switched off, so the owner hears of the role
        // picked and not of the one dropped.
        if (on && callback) callback(role);
    }));
    if (group) toggle->group = WeakRef<ToggleGroup>(group, group->Watch());
    // The listener reads cellNormalColor at each change, so replacing it here makes the current
    // role return to its own colour when deselected.
    if (isCurrent) cellNormalColor = cellCurrentRoleColor;
    // The listener runs on changes, so the starting colour has to be set by hand.
    if (Image* i = cellImage.Get()) i->color = toggle->IsOn() ? cellSelectedColor : cellNormalColor;
}

// PermissionToggleCell

void PermissionToggleCell::Awake() {
    oudiro::Toggle* t = toggle.Get();
    if (!t) return;
    changed = t->onValueChanged.Add([this](bool on) {
        if (Text* label = permissionLabel.Get())
            label->color = on ? permissionLabelColorDefault : permissionLabelColorDisabled;
    });
    // Switched off without notifying, so no listener takes the starting state for a player's
    // change. The label's colour is therefore set separately on the next line.
    t->SetIsOnWithoutNotify(false);
    if (Text* label = permissionLabel.Get()) label->color = permissionLabelColorDisabled;
}

}  // namespace oudiro
