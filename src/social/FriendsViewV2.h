#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cloud/social/FriendService.h"
#include "engine/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "runtime/Task.h"
#include "social/FriendCells.h"
#include "views/ObjectPool.h"
#include "views/View.h"
#include "widgets/LoadingView.h"
#include "widgets/NotificationBadge.h"

namespace oudiro {

// The friends page of the game's own menu. Browse mode lists the friends or the open requests
// (one filter toggle each) with their presence; add mode searches players by name to ask them.
// Every list the friend service delivers returns to browse mode with the toggle that is on.
class FriendsViewV2 : public Loomwork::View, public Loomwork::IObjectPoolProvider<FriendCellV2*> {
public:
    static constexpr std::size_t PoolCapacity = 32;

    WeakRef<FriendCellV2> friendCellTemplate;
    WeakRef<EngineObject> friendsGrid;
    WeakRef<oudiro::Toggle> filterMyFriends;
    WeakRef<oudiro::Toggle> filterPendingFriends;
    WeakRef<InputField> searchInput;
    WeakRef<Button> searchButton;
    WeakRef<EngineObject> noResultsCell;
    WeakRef<EngineObject> addFriendsRoot;
    WeakRef<EngineObject> browseFriendsRoot;
    WeakRef<Button> showAddFriendsMode;
    WeakRef<Button> showBrowseFriendsMode;
    WeakRef<Button> refreshButton;
    WeakRef<NotificationBadge> pendingFriendsNotificationBadge;
    WeakRef<LoadingPanel> loadingPanel;

    // The cells shown, in list order.
    std::vector<FriendCellV2*> ActiveCells() const;
    bool IsSearching() const { return currentSearch != nullptr; }
    bool IsBrowseMode() const;

    void OnSelectFriend(const std::shared_ptr<Friend>& friendRecord, FriendAction action);
    void ShowMode(bool isBrowseMode);
    void SetFilters(const std::vector<FriendStatus>& statuses);
    void ShowBrowseModeWithToggle(oudiro::Toggle& toggle);
    void ExitSearchAndShowAcceptedFriends();
    void ExitSearchAndShowPendingFriends();
    void CancelCurrentSearchRequest();
    void OnSearch();
    void OnRefresh();
    void OnShowAddFriendsMode();
    void OnShowBrowseFriendsMode();
    void OnFilterMyFriends(bool isOn);
    void OnFilterPendingFriends(bool isOn);
    void OnFriendsFetched(const std::shared_ptr<FriendList>& friends);
    void OnPlayerStatusesReceived(const PlayerStatusCollection& statuses);

    FriendCellV2* OnPoolNeedsNewObject() override;
    void OnPoolWillReuse(FriendCellV2* cell) override;
    void OnPoolWillPool(FriendCellV2* cell) override;

protected:
    void OnCreated() override;
    void ViewWillShow() override;
    void ViewWillHide() override;

private:
    void AddCell(const std::shared_ptr<Friend>& f);

    std::unique_ptr<Loomwork::ObjectPool<FriendCellV2*>> cellPool;
    FriendList _friends;
    bool didStartFetchingPlayerStatuses = false;
    std::optional<std::string> lastSearchText;
    std::shared_ptr<Task<FriendList>> currentSearch;
    std::shared_ptr<TypedAPIRequest<ItemPage<Friend>>> _currentSearchRequest;
    CloudCallback<const std::shared_ptr<FriendList>&> onFriends;
    std::vector<ScopedSubscription> subs;
    ScopedSubscription statusSub;
    RoutineHandle statusPolling;
};

}  // namespace oudiro
