/*
 * Fills friend and block-list rows and passes their button clicks to callbacks. Awake wires the
 * buttons, and the handlers look up the current record and callback at click time, so a cell can
 * be given another record without wiring again. Friendship status decides which buttons a
 * FriendCellV2 shows, while online presence arrives separately through UpdateOnlineStatus. Widget
 * references are checked before use, so a cell may lack some of them.
 */
#include "social/FriendCells.h"

#include "engine/assets/AssetCache.h"
#include "runtime/TranslateUtility.h"
#include "visuals/CountryFlagCatalog.h"
#include "widgets/FeltboxFrontendExtensions.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

namespace {

void ShowButton(const WeakRef<Button>& ref, bool show) {
    if (Button* b = ref.Get()) b->Object().SetActive(show);
}

}  // namespace

void BaseFriendCellV2::Initialize(std::shared_ptr<Friend> friendToShow) {
    shown = std::move(friendToShow);
    // A null friend is stored, but the widgets keep what they last showed.
    if (!shown) return;
    if (StaticAvatar* a = avatar.Get()) PlayerPanelSources::ShowAvatar(*a, shown->avatarID());
    // The user name itself, not the guest form.
    if (Text* n = playerNameLabel.Get()) PlayerPanelSources::SetName(*n, shown->userName());
    if (Text* l = levelLabel.Get()) l->SetText(std::to_string(shown->level()));
    // The flags come from the configuration assets; without them the authored flag stays.
    AssetCache* configs = AssetCache::Global();
    // Both the cache and the catalogue must be there; a friend without a user record passes an
    // empty country.
    if (Image* flag = countryFlagImage.Get(); flag && configs && configs->GetAsset<CountryFlagCatalog>(true))
        FeltboxFrontendExtensions::SetCountrySprite(*flag,
                                                    shown->user ? shown->user->country : std::string());
    if (Text* s = onlineStatusLabel.Get()) s->Object().SetActive(shown->status() == FriendStatus::Accepted);
}

void BaseFriendCellV2::UpdateOnlineStatus(PlayerOnlineStatus onlineStatus) {
    // Stored before the label check, so OnlineStatus() is right for a cell without a label too.
    status = onlineStatus;
    Text* label = onlineStatusLabel.Get();
    if (!label) return;
    switch (onlineStatus) {
        case PlayerOnlineStatus::InGame:
            label->color = inGameStatusColor;
            TranslateUtility::SetTranslationTerm(*label, "In-Game");
            break;
        case PlayerOnlineStatus::InMatchmaker:
            label->color = onlineStatusColor;
            TranslateUtility::SetTranslationTerm(*label, "Online");
            break;
        // Any other value shows as offline.
        default:
            label->color = offlineStatusColor;
            TranslateUtility::SetTranslationTerm(*label, "Offline");
            break;
    }
}

void FriendCellV2::Awake() {
    auto wire = [this](const WeakRef<Button>& ref, std::function<void()> f) {
        if (Button* b = ref.Get()) clicks.emplace_back(b->onClick.Add(std::move(f)));
    };
    wire(addFriendButton, [this] { Raise(FriendAction::AddFriend); });
    wire(acceptFriendButton, [this] { Raise(FriendAction::AcceptFriend); });
    wire(rejectFriendButton, [this] {
        // One button serves two cases: it cancels a request in status Waiting and rejects one in
        // status Pending. The status is read once, so a callback that changes it cannot set off
        // the second action as well.
        const FriendStatus s = friendRecord() ? friendRecord()->status() : FriendStatus::NotFriends;
        if (s == FriendStatus::Waiting) Raise(FriendAction::CancelRequest);
        if (s == FriendStatus::Pending) Raise(FriendAction::RejectFriend);
    });
    wire(giftButton, [this] { Raise(FriendAction::Gift); });
    wire(unfriendButton, [this] {
        // Checked again at the click, since the record may have changed after Initialize chose the
        // buttons.
        if (friendRecord() && friendRecord()->status() == FriendStatus::Accepted)
            Raise(FriendAction::Unfriend);
    });
}

void FriendCellV2::Raise(FriendAction action) {
    if (_onFriendAction && friendRecord()) _onFriendAction(friendRecord(), action);
}

void FriendCellV2::Initialize(std::shared_ptr<Friend> friendToShow, OnFriendAction onAction) {
    _onFriendAction = std::move(onAction);
    BaseFriendCellV2::Initialize(std::move(friendToShow));
    // A null friend counts as NotFriends and shows the add button; Raise does nothing without a
    // record. Pending shows accept and reject, Waiting only reject, Accepted gift and unfriend.
    const FriendStatus s = friendRecord() ? friendRecord()->status() : FriendStatus::NotFriends;
    ShowButton(addFriendButton, s == FriendStatus::NotFriends);
    ShowButton(acceptFriendButton, s == FriendStatus::Pending);
    ShowButton(rejectFriendButton, s == FriendStatus::Waiting || s == FriendStatus::Pending);
    ShowButton(giftButton, s == FriendStatus::Accepted);
    ShowButton(unfriendButton, s == FriendStatus::Accepted);
}

void InviteFriendCellV2::Awake() {
    if (Button* b = inviteButton.Get())
        click = b->onClick.Add([this] {
            if (_onInvite && friendRecord()) _onInvite(friendRecord());
        });
}

void InviteFriendCellV2::Initialize(std::shared_ptr<Friend> friendToShow,
                                    std::function<void(const std::shared_ptr<Friend>&)> onInvite) {
    BaseFriendCellV2::Initialize(std::move(friendToShow));
    _onInvite = std::move(onInvite);
}

// Presence drives the button here, and Initialize leaves it alone: InMatchmaker enables it, InGame
// and Offline disable it.
void InviteFriendCellV2::UpdateOnlineStatus(PlayerOnlineStatus onlineStatus) {
    // A friend in a match cannot take an invitation.
    if (Button* b = inviteButton.Get()) b->interactable = onlineStatus == PlayerOnlineStatus::InMatchmaker;
    BaseFriendCellV2::UpdateOnlineStatus(onlineStatus);
}

void BlockedUserCell::Awake() {
    if (Button* b = unblockButton.Get())
        click = b->onClick.Add([this] {
            if (_onUnblock && entry) _onUnblock(entry);
        });
}

void BlockedUserCell::Set(std::shared_ptr<BlockedUser> blocked,
                          std::function<void(const std::shared_ptr<BlockedUser>&)> onUnblock) {
    entry = std::move(blocked);
    _onUnblock = std::move(onUnblock);
    // Both members are already replaced here, so a null entry turns the unblock click into a
    // no-op.
    if (!entry) return;
    if (StaticAvatar* a = avatar.Get()) PlayerPanelSources::ShowAvatar(*a, entry->avatar);
    if (Text* n = name.Get()) PlayerPanelSources::SetName(*n, entry->userName);
}

}  // namespace oudiro
