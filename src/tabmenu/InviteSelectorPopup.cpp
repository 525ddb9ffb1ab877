/*
 * Fills a popup with pooled rows of players to invite and keeps them ordered by status.
 * UpdateGridCells is the centre: Init and the filter toggles run it, and it returns the old rows
 * to the pool, requests one per candidate and finishes by applying the last known statuses. Live
 * status answers enter at OnPlayerStatusesReceived, which re-sorts the same rows without
 * rebuilding them. The pool calls back into the popup to create, activate and retire rows, and
 * each row's pick subscription follows that cycle. OnCreated makes the pool; until then rebuilds
 * and status answers do nothing.
 */
#include "tabmenu/InviteSelectorPopup.h"

#include <algorithm>
#include <tuple>

#include "client/NetworkServiceUtility.h"
#include "client/Services.h"
#include "cloud/IAccountService.h"
#include "cloud/records/ClubhallRecords.h"
#include "cloud/social/ClubhallService.h"
#include "cloud/social/FriendService.h"
#include "engine/assets/TemplateIO.h"
#include "netclient/FeltboxNetworkService.h"
#include "runtime/TranslateUtility.h"
#include "tabmenu/MainMenuViewSelector.h"

namespace oudiro {

using Loomwork::View;

namespace {

// Null without a network service or a matchmaker scope, so callers test the result.
ClientMatchmakerScope* LobbyMatchmaker() {
    auto network = Services::Get<FeltboxNetworkService>(false);
    return network ? network->MatchmakerScope().get() : nullptr;
}

bool IsOn(const WeakRef<oudiro::Toggle>& toggle) {
    const oudiro::Toggle* t = toggle.Get();
    return t && t->IsOn();
}

}  // namespace

// ---- PlayerStatusPanel

void PlayerStatusPanel::Status(PlayerOnlineStatus value) {
    if (value == _status) return;
    // Stored before the label is looked up, so sorting by status works for a row without a label
    // too.
    _status = value;
    Text* label = statusLabel.Get();
    if (!label) return;
    switch (value) {
        case PlayerOnlineStatus::Offline:
            label->color = offlineColor;
            TranslateUtility::SetTranslationTerm(*label, "Offline");
            break;
        case PlayerOnlineStatus::InGame:
            label->color = inGameColor;
            TranslateUtility::SetTranslationTerm(*label, "In-Game");
            break;
        case PlayerOnlineStatus::InMatchmaker:
            label->color = onlineColor;
            TranslateUtility::SetTranslationTerm(*label, "Online");
            break;
    }
}

// ---- InviteSelectorCell

void InviteSelectorCell::Awake() {
    if (Button* b = actionButton.Get())
        click = b->onClick.Add([this] { OnInviteCellSelected.Invoke(*this); });
}

void InviteSelectorCell::UserProfile(std::shared_ptr<const IUserProfile> profile) {
    _userProfile = std::move(profile);
    if (_userProfile && !playerPanel.IsDestroyed()) playerPanel.SetPlayer(*_userProfile);
    // A pooled row may still carry the status of the player it showed before; this clears it until
    // the next status answer is applied.
    OnlineStatus(PlayerOnlineStatus::Offline);
}

// ---- InviteSelectorPopup

bool InviteSelectorPopup::allowClubhallFilter() {
    // The same test hides the Clubhall toggle and leaves members out of the list, so the "all"
    // filter cannot bring them in without the service.
    auto cloud = Services::Get<ICloudService>(false);
    return cloud && cloud->Clubhalls();
}

void InviteSelectorPopup::OnCreated() {
    Popup::OnCreated();
    for (const WeakRef<oudiro::Toggle>* toggle :
         {&filterAllToggle, &filterFriendsToggle, &filterClubhallToggle})
        if (oudiro::Toggle* t = toggle->Get())
            toggleChanges.emplace_back(t->onValueChanged.Add([this](bool on) { OnFilterToggleChanged(on); }));
    if (oudiro::Toggle* t = filterClubhallToggle.Get()) t->Object().SetActive(allowClubhallFilter());
    if (Button* b = findFriendsButton.Get()) findFriendsClick = b->onClick.Add([this] { OnFindFriends(); });
    // The popup passes itself as the provider, so the pool's requests for new, reused and retired
    // rows arrive at the OnPool methods below.
    cellPool = std::make_unique<Loomwork::ObjectPool<InviteSelectorCell*>>(*this, PoolCapacity);
    if (InviteSelectorCell* prefab = cellPrefab.Get()) prefab->Object().SetActive(false);
}

void InviteSelectorPopup::Init(bool inviteOpponent, const std::vector<std::int32_t>& invitedIDs) {
    if (Text* t = title.Get())
        TranslateUtility::SetTranslationTerm(*t, inviteOpponent ? "InviteOpponent" : "InviteTeammate");
    // Replaces the set of the previous Init, and must do so before the rebuild, which tests each
    // candidate against it.
    _invitedUserIDs = std::set<std::int32_t>(invitedIDs.begin(), invitedIDs.end());
    UpdateGridCells();
}

void InviteSelectorPopup::UpdateGridCells() {
    if (!cellPool) return;
    // Every rebuild starts from no active rows, so players from the previous filter do not linger
    // and the empty check below counts just this pass.
    cellPool->PoolAllActiveObjects();
    const bool all = IsOn(filterAllToggle);
    // "All" switches on both sources, whatever the two narrower toggles say.
    const bool listFriends = all || IsOn(filterFriendsToggle);
    const bool listMembers = allowClubhallFilter() && (all || IsOn(filterClubhallToggle));
    auto cloud = Services::Get<ICloudService>(false);
    std::set<std::int32_t> friendIDs;
    if (IFriendService* friends = cloud ? cloud->Friends() : nullptr)
        if (std::shared_ptr<FriendList> list = friends->AllFriends().value())
            for (const std::shared_ptr<Friend>& f : *list) {
                if (!f || f->status() != FriendStatus::Accepted) continue;
                // Recorded before the filter and invitation tests, so the set holds every accepted
                // friend, listed or not.
                friendIDs.insert(f->userID());
                if (!listFriends || _invitedUserIDs.count(f->userID())) continue;
                if (InviteSelectorCell* cell = cellPool->RequestObject()) cell->UserProfile(f);
            }
    IClubhallService* clubhalls = cloud ? cloud->Clubhalls() : nullptr;
    if (listMembers && clubhalls && clubhalls->isInClubhall())
        if (std::shared_ptr<Clubhall> clubhall = clubhalls->currentClubhall();
            clubhall && clubhall->members) {
            IAccountService* account = cloud->Account();
            auto self = account ? account->currentAccount() : nullptr;
            for (const ClubhallMember& m : *clubhall->members) {
                if (m.status != ClubhallMemberStatus::Accepted) continue;
                if (_invitedUserIDs.count(m.userID)) continue;
                // Without a current account there is no own ID to compare, and this test lets each
                // member through.
                if (self && m.userID == self->userID) continue;
                // Duplicates arise only when friends are listed too. If friend 7 is also a member,
                // "all" shows them as a friend and skips them here, while the Clubhall filter
                // alone lists them as a member.
                if (listFriends && friendIDs.count(m.userID)) continue;
                // A copy: the service may replace the Clubhall's member list while the row shows it.
                if (InviteSelectorCell* cell = cellPool->RequestObject())
                    cell->UserProfile(std::make_shared<ClubhallMember>(m));
            }
        }
    // Tested after both sources have added their rows, so the placeholder shows when neither gave
    // one.
    if (EngineObject* none = noFriendsCell.Get()) none->SetActive(cellPool->activeObjects().empty());
    // New rows start as offline, so the last answer is applied at once instead of waiting for the
    // next. With no matchmaker an empty collection is passed, because the call also does the
    // sorting.
    if (ClientMatchmakerScope* mm = LobbyMatchmaker())
        OnPlayerStatusesReceived(mm->lastPlayerStatusesReceived());
    else
        OnPlayerStatusesReceived(PlayerStatusCollection{});
}

void InviteSelectorPopup::OnPlayerStatusesReceived(const PlayerStatusCollection& statuses) {
    if (!cellPool) return;
    // Sorting works on a separate vector and leaves the pool's own collection alone. Rows without
    // a profile are dropped here because the sort key dereferences it.
    std::vector<InviteSelectorCell*> rows;
    for (InviteSelectorCell* row : cellPool->activeObjects())
        if (row && row->UserProfile()) rows.push_back(row);
    // Statuses are set before sorting, since the key reads them back from the rows.
    for (InviteSelectorCell* row : rows) row->OnlineStatus(statuses.GetPlayerStatus(row->invitedUserID()));
    auto key = [](const InviteSelectorCell* c) {
        const IUserProfile& p = *c->UserProfile();
        const std::optional<RankInfo> rank = p.rankInfo();
        // The status goes in by its numeric value, so reordering PlayerOnlineStatus would reorder
        // the list. A player without a rank counts as rank 0.
        return std::tuple(static_cast<int>(c->OnlineStatus()), rank ? rank->rankLevel : 0,
                          PlayerPanelSources::FactsOf(p).xp);
    };
    std::stable_sort(rows.begin(), rows.end(), [&](const InviteSelectorCell* a, const InviteSelectorCell* b) {
        const auto ka = key(a), kb = key(b);
        // Tuples compare left to right, larger first: with equal status, rank 5 with 10 experience
        // comes before rank 4 with 900. Names, compared only on a full tie, go upward instead.
        if (ka != kb) return ka > kb;
        return a->invitedUserName() < b->invitedUserName();  // ordinal: by bytes
    });
    // The order on screen is the child order, which Rows() also reads.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i]->Object().SetSiblingIndex(static_cast<int>(i));
}

void InviteSelectorPopup::OnFilterToggleChanged(bool on) {
    // The toggle switched off is answered by the one switched on in its place.
    if (on) UpdateGridCells();
}

void InviteSelectorPopup::OnFindFriends() {
    // Without a tab bar no page is opened, but the popups are still hidden.
    if (MainMenuViewSelector* bar = MainMenuViewSelector::Find()) bar->ShowFriendsView();
    View::HideAllPopups();
}

void InviteSelectorPopup::OnInviteCellSelected(InviteSelectorCell& cell) {
    // The row is held weakly across Hide, so if hiding destroys it, OnUserSelected is not raised
    // with a dead reference.
    WeakRef<InviteSelectorCell> chosen = MakeWeak(&cell);
    Hide();
    if (InviteSelectorCell* c = chosen.Get()) OnUserSelected.Invoke(*c);
}

void InviteSelectorPopup::ViewDidShow() {
    Popup::ViewDidShow();
    if (ClientMatchmakerScope* mm = LobbyMatchmaker())
        statusAnswers = mm->OnPlayerStatusesReceived.Add(
            [this](const PlayerStatusCollection& s) { OnPlayerStatusesReceived(s); });
}

void InviteSelectorPopup::ViewWillHide() {
    // Assigning an empty subscription drops the old one, so status answers stop re-sorting the
    // rows once the popup begins to hide.
    statusAnswers = {};
    Popup::ViewWillHide();
}

// Reads the hierarchy and not the pool, because the child order is the sorted one. Pooled rows
// remain children but are inactive, so they are skipped.
std::vector<InviteSelectorCell*> InviteSelectorPopup::Rows() const {
    std::vector<InviteSelectorCell*> rows;
    EngineObject* parent = grid.Get();
    if (!parent) return rows;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i)
        if (EngineObject* child = parent->GetChild(i); child && child->ActiveSelf())
            if (auto* cell = child->GetComponent<InviteSelectorCell>()) rows.push_back(cell);
    return rows;
}

InviteSelectorCell* InviteSelectorPopup::OnPoolNeedsNewObject() {
    InviteSelectorCell* prefab = cellPrefab.Get();
    if (!prefab) return nullptr;
    // Without a grid the row goes under the popup's own object, where Rows() does not look.
    return &Instantiate(*prefab, grid.Get() ? grid.Get() : &Object());
}

void InviteSelectorPopup::OnPoolWillReuse(InviteSelectorCell* obj) {
    if (!obj) return;
    obj->Object().SetActive(true);
    // Stored with the row's pointer so that OnPoolWillPool can find and drop it. A subscription
    // left over from an earlier use would make one click count as several picks.
    cellChoices.emplace_back(
        obj, obj->OnInviteCellSelected.Add([this](InviteSelectorCell& c) { OnInviteCellSelected(c); }));
}

void InviteSelectorPopup::OnPoolWillPool(InviteSelectorCell* obj) {
    if (!obj) return;
    obj->Object().SetActive(false);
    std::erase_if(cellChoices, [obj](const auto& entry) { return entry.first == obj; });
}

}  // namespace oudiro
