#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "cloud/social/FriendService.h"
#include "engine/Event.h"
#include "engine/RoutineHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "gameserver/matchmaking/MatchmakerProtocol.h"
#include "views/ObjectPool.h"
#include "views/Popup.h"
#include "widgets/LoadingView.h"

namespace oudiro {

// A friend row of an invitation list: name, level, rank and online status; its invite button is
// usable only while the friend is in the matchmaker.
class InviteFriendCellV2 : public Component {
public:
    using FriendPtr = std::shared_ptr<Friend>;

    WeakRef<Button> inviteButton;
    WeakRef<Text> nameLabel;
    WeakRef<Text> levelLabel;
    WeakRef<Text> statusLabel;
    WeakRef<Image> rankImage;

    void Initialize(FriendPtr friendEntry, std::function<void(const FriendPtr&)> onInvite);
    void UpdateOnlineStatus(PlayerOnlineStatus status);
    const FriendPtr& friendEntry() const { return _friend; }
    const std::optional<PlayerOnlineStatus>& OnlineStatus() const { return status; }

protected:
    void Awake() override;

private:
    FriendPtr _friend;
    std::optional<PlayerOnlineStatus> status;
    std::function<void(const FriendPtr&)> invite;
    ScopedSubscription click;
};

// The menu's friend picker of a venue invitation: the accepted friends not yet invited, with
// their online status from the game server, sorted by status, rank, experience and name (ordinal).
// The chosen friend goes to the caller before the popup hides.
//
//   View::ShowPopup<LegacyInviteSelectorPopup>().Initialize(placedIDs, [](const auto& f) { ... });
class LegacyInviteSelectorPopup : public Loomwork::Popup,
                                  public Loomwork::IObjectPoolProvider<InviteFriendCellV2*> {
public:
    using FriendPtr = InviteFriendCellV2::FriendPtr;

    WeakRef<InviteFriendCellV2> cellPrefab;
    WeakRef<EngineObject> grid;
    WeakRef<EngineObject> noFriendsCell;
    WeakRef<LoadingPanel> loadingPanel;

    void Initialize(std::set<std::int32_t> invitedIDs,
                    std::function<void(const FriendPtr&)> onFriendSelected);
    // The rows as shown, top first.
    std::vector<InviteFriendCellV2*> Rows() const;

    InviteFriendCellV2* OnPoolNeedsNewObject() override;
    void OnPoolWillReuse(InviteFriendCellV2* obj) override;
    void OnPoolWillPool(InviteFriendCellV2* obj) override;

protected:
    void OnCreated() override;
    void ViewWillHide() override;

private:
    void OnFriendsFetched(const std::shared_ptr<FriendList>& friends);
    void OnPlayerStatusesReceived(const PlayerStatusCollection& statuses);
    void OnInviteCellSelected(const FriendPtr& selected);

    std::unique_ptr<Loomwork::ObjectPool<InviteFriendCellV2*>> cellPool;
    std::set<std::int32_t> _invitedUserIDs;
    bool didStartFetchingPlayerStatuses = false;
    std::function<void(const FriendPtr&)> _onFriendSelected = [](const FriendPtr&) {};
    CloudCachedObject<FriendList>::Callback friendsBound;
    IFriendService* friendService = nullptr;  // lives as long as the application
    ScopedSubscription statusAnswers;
    RoutineHandle statusPolling;
};

}  // namespace oudiro
