/*
 * Lists the friends who can still be invited, keeps their online status current and hands the
 * chosen one to the caller. Initialize does the setup: it subscribes to status answers, then binds
 * to the friend list. Each friend list delivery rebuilds the rows, and the first one starts the
 * periodic status requests. Each status answer updates all rows and re-sorts them. A tap runs from
 * the cell to the caller's callback, after which the popup hides and drops both subscriptions.
 */
#include "menu/LegacyInviteSelectorPopup.h"

#include <algorithm>

#include "client/NetworkServiceUtility.h"
#include "client/Services.h"
#include "engine/assets/TemplateIO.h"
#include "netclient/FeltboxNetworkService.h"
#include "runtime/TranslateUtility.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

namespace {

// InMatchmaker is worded as online because it is the one status in which UpdateOnlineStatus
// enables the invite button; any status not named here reads as offline.
const char* StatusKey(PlayerOnlineStatus status) {
    switch (status) {
        case PlayerOnlineStatus::InMatchmaker:
            return "PlayerStatus/Online";
        case PlayerOnlineStatus::InGame:
            return "PlayerStatus/InGame";
        default:
            return "PlayerStatus/Offline";
    }
}

}  // namespace

void MenuInviteFriendCell::Awake() {
    if (Button* b = inviteButton.Get())
        click = b->onClick.Add([this] {
            // Both are filled by Initialize, so a tap on a cell not yet initialized does nothing.
            if (invite && _friend) invite(_friend);
        });
}

// The friend must not be null. Status label and button are left to UpdateOnlineStatus, as the
// status comes from the game server and not from the friend entry.
void MenuInviteFriendCell::Initialize(FriendPtr friendEntry, std::function<void(const FriendPtr&)> onInvite) {
    _friend = std::move(friendEntry);
    invite = std::move(onInvite);
    if (Text* name = nameLabel.Get()) PlayerPanelSources::SetName(*name, _friend->friendlyUserName());
    if (Text* level = levelLabel.Get())
        level->SetText(std::to_string(PlayerPanelSources::FactsOf(*_friend).level));
    if (Image* rank = rankImage.Get())
        rank->sprite =
            PlayerPanelSources::RankSprite(_friend->rankInfo() ? _friend->rankInfo()->rankLevel : 1);
}

void MenuInviteFriendCell::UpdateOnlineStatus(PlayerOnlineStatus newStatus) {
    // Kept for the sort in OnPlayerStatusesReceived, which reads it back from each row.
    status = newStatus;
    if (Text* label = statusLabel.Get()) TranslateUtility::SetTranslationTerm(*label, StatusKey(newStatus));
    if (Button* b = inviteButton.Get()) b->interactable = newStatus == PlayerOnlineStatus::InMatchmaker;
}

void LegacyInviteSelectorPopup::OnCreated() {
    Popup::OnCreated();
    cellPool = std::make_unique<Loomwork::ObjectPool<MenuInviteFriendCell*>>(*this, 32);
    if (MenuInviteFriendCell* prefab = cellPrefab.Get()) prefab->Object().SetActive(false);
}

void LegacyInviteSelectorPopup::Initialize(std::set<std::int32_t> invitedIDs,
                                           std::function<void(const FriendPtr&)> onFriendSelected) {
    _invitedUserIDs = std::move(invitedIDs);
    // An empty callback leaves the default that does nothing, so OnInviteCellSelected can call it
    // without a check.
    if (onFriendSelected) _onFriendSelected = std::move(onFriendSelected);
    // Subscribed before the friend list is bound, because the first list delivery starts the
    // requests whose answers arrive here. Without a network service or matchmaker scope the
    // friends are still listed.
    if (auto network = Services::Get<FeltboxNetworkService>(false))
        if (auto mm = network->MatchmakerScope())
            statusAnswers = mm->OnPlayerStatusesReceived.Add(
                [this](const PlayerStatusCollection& s) { OnPlayerStatusesReceived(s); });
    friendService = Services::Cloud().Friends();
    if (!friendService) return;
    // Weak: a popup destroyed while shown leaves only a callback that does nothing.
    friendsBound = [self = MakeWeak(this)](const std::shared_ptr<FriendList>& friends) {
        if (LegacyInviteSelectorPopup* p = self.Get()) p->OnFriendsFetched(friends);
    };
    friendService->AllFriends().BindObject(friendsBound, true);
}

void LegacyInviteSelectorPopup::OnFriendsFetched(const std::shared_ptr<FriendList>& friends) {
    if (LoadingPanel* panel = loadingPanel.Get()) panel->HideLoading();
    // Every delivery rebuilds all rows, so a friend who is no longer accepted disappears.
    cellPool->PoolAllActiveObjects();
    if (friends)
        for (const auto& f : *friends) {
            if (!f || f->status() != FriendStatus::Accepted) continue;
            if (_invitedUserIDs.count(f->userID())) continue;
            if (MenuInviteFriendCell* cell = cellPool->RequestObject())
                cell->Initialize(f, [this](const FriendPtr& chosen) { OnInviteCellSelected(chosen); });
        }
    // Counted after filtering, so the notice also appears when every accepted friend is already
    // invited.
    if (EngineObject* none = noFriendsCell.Get()) none->SetActive(cellPool->activeObjects().empty());
    // The friend list can be delivered repeatedly; the flag keeps each delivery from starting
    // another polling routine.
    if (!didStartFetchingPlayerStatuses) {
        didStartFetchingPlayerStatuses = true;
        statusPolling = FeltboxNetworkUtility::GetPlayerStatusesPeriodically(*this, true, false);
    }
}

void LegacyInviteSelectorPopup::OnPlayerStatusesReceived(const PlayerStatusCollection& statuses) {
    std::vector<MenuInviteFriendCell*> rows = cellPool->activeObjects();
    for (MenuInviteFriendCell* row : rows)
        row->UpdateOnlineStatus(statuses.GetPlayerStatus(row->friendEntry()->userID()));
    // Compared left to right, larger first: with equal status, rank 5 with 200 xp comes before
    // rank 4 with 900 xp. Names break full ties in ascending order.
    auto key = [](const MenuInviteFriendCell* c) {
        const Friend& f = *c->friendEntry();
        return std::tuple(static_cast<int>(c->OnlineStatus().value_or(PlayerOnlineStatus::Offline)),
                          f.rankInfo() ? f.rankInfo()->rankLevel : 0, f.xp());
    };
    std::stable_sort(
        rows.begin(), rows.end(), [&](const MenuInviteFriendCell* a, const MenuInviteFriendCell* b) {
            const auto ka = key(a), kb = key(b);
            if (ka != kb) return ka > kb;
            return a->friendEntry()->userName() < b->friendEntry()->userName();  // ordinal: bytes
        });
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i]->Object().SetSiblingIndex(static_cast<int>(i));
}

void LegacyInviteSelectorPopup::OnInviteCellSelected(const FriendPtr& selected) {
    // The reference belongs to the row's cell, so it is passed on before hiding starts.
    _onFriendSelected(selected);
    Hide();
}

void LegacyInviteSelectorPopup::ViewWillHide() {
    // Dropped first, so no status answer reaches the rows while the popup goes away.
    statusAnswers = {};
    if (friendService && friendsBound) friendService->AllFriends().UnbindObject(friendsBound);
    friendsBound = {};
    Popup::ViewWillHide();
}

std::vector<MenuInviteFriendCell*> LegacyInviteSelectorPopup::Rows() const {
    std::vector<MenuInviteFriendCell*> rows;
    EngineObject* parent = grid.Get();
    if (!parent) return rows;
    for (std::size_t i = 0; i < parent->ChildCount(); ++i)
        if (EngineObject* child = parent->GetChild(i); child && child->ActiveSelf())
            if (auto* cell = child->GetComponent<MenuInviteFriendCell>()) rows.push_back(cell);
    return rows;
}

// Cells go under the grid, or under the popup itself when there is no grid; a null result makes
// OnFriendsFetched skip that friend.
MenuInviteFriendCell* LegacyInviteSelectorPopup::OnPoolNeedsNewObject() {
    MenuInviteFriendCell* prefab = cellPrefab.Get();
    if (!prefab) return nullptr;
    return &Instantiate(*prefab, grid.Get() ? grid.Get() : &Object());
}

void LegacyInviteSelectorPopup::OnPoolWillReuse(MenuInviteFriendCell* obj) {
    if (obj) obj->Object().SetActive(true);
}

void LegacyInviteSelectorPopup::OnPoolWillPool(MenuInviteFriendCell* obj) {
    // Pooled cells stay children of their parent, so being inactive is what keeps them out of
    // Rows.
    if (obj) obj->Object().SetActive(false);
}

}  // namespace oudiro
