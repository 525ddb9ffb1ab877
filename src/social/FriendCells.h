#pragma once

#include <functional>
#include <memory>

#include "cloud/records/AccountRecords.h"
#include "cloud/records/SocialRecords.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "gameserver/matchmaking/MatchmakerProtocol.h"
#include "social/FriendsUtilities.h"
#include "visuals/StaticAvatar.h"

namespace oudiro {

// A friend row: avatar, user name, level, country flag and, for an accepted friend, his online
// presence, which the next status answer fills.
class BaseFriendCellV2 : public Component {
public:
    WeakRef<StaticAvatar> avatar;
    WeakRef<Text> playerNameLabel;
    WeakRef<Text> levelLabel;
    WeakRef<Image> countryFlagImage;
    WeakRef<Text> onlineStatusLabel;
    Color onlineStatusColor{0.35f, 0.85f, 0.35f, 1};
    Color inGameStatusColor{0.95f, 0.75f, 0.2f, 1};
    Color offlineStatusColor{0.6f, 0.6f, 0.6f, 1};

    const std::shared_ptr<Friend>& friendRecord() const { return shown; }
    PlayerOnlineStatus OnlineStatus() const { return status; }

    void Initialize(std::shared_ptr<Friend> friendToShow);
    virtual void UpdateOnlineStatus(PlayerOnlineStatus onlineStatus);

private:
    std::shared_ptr<Friend> shown;
    PlayerOnlineStatus status = PlayerOnlineStatus::Offline;
};

// The cell of the game menu's friends page: the buttons that fit the friend's status, each
// raising its action.
class FriendCellV2 : public BaseFriendCellV2 {
public:
    using OnFriendAction = std::function<void(const std::shared_ptr<Friend>&, FriendAction)>;

    WeakRef<Button> addFriendButton;
    WeakRef<Button> acceptFriendButton;
    WeakRef<Button> rejectFriendButton;
    WeakRef<Button> giftButton;
    WeakRef<Button> unfriendButton;

    void Initialize(std::shared_ptr<Friend> friendToShow, OnFriendAction onAction);

protected:
    void Awake() override;

private:
    void Raise(FriendAction action);
    OnFriendAction _onFriendAction;
    std::vector<ScopedSubscription> clicks;
};

// The cell of the match-invitation selector: its invite button is usable only for a friend in
// the menus.
class InviteFriendCellV2 : public BaseFriendCellV2 {
public:
    WeakRef<Button> inviteButton;

    void Initialize(std::shared_ptr<Friend> friendToShow,
                    std::function<void(const std::shared_ptr<Friend>&)> onInvite);
    void UpdateOnlineStatus(PlayerOnlineStatus onlineStatus) override;

protected:
    void Awake() override;

private:
    std::function<void(const std::shared_ptr<Friend>&)> _onInvite;
    ScopedSubscription click;
};

// A row of the block list with its unblock button.
class BlockedUserCell : public Component {
public:
    WeakRef<StaticAvatar> avatar;
    WeakRef<Text> name;
    WeakRef<Button> unblockButton;

    const std::shared_ptr<BlockedUser>& blockedUser() const { return entry; }
    void Set(std::shared_ptr<BlockedUser> blocked,
             std::function<void(const std::shared_ptr<BlockedUser>&)> onUnblock);

protected:
    void Awake() override;

private:
    std::shared_ptr<BlockedUser> entry;
    std::function<void(const std::shared_ptr<BlockedUser>&)> _onUnblock;
    ScopedSubscription click;
};

}  // namespace oudiro
