#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/social/FriendService.h"
#include "engine/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "runtime/Task.h"
#include "social/PlayerCell.h"
#include "views/ObjectPool.h"
#include "views/View.h"

namespace oudiro {

// The friends page of the tab bar: friends, open requests and search results in one list with
// three filters. Typing filters the friends locally; finishing the text searches the backend.
// The list is built in the filter order (offline first); each status answer then reorders the
// cells in place by the friend-list order (in a match first).
class FriendsView : public Loomwork::View, public Loomwork::IObjectPoolProvider<PlayerCell*> {
public:
    static constexpr std::size_t PoolCapacity = 32;

    WeakRef<EngineObject> friendsGrid;
    WeakRef<PlayerCell> cellTemplate;
    WeakRef<InputField> searchInput;
    WeakRef<Button> clearSearchButton;
    WeakRef<EngineObject> loadingCell;
    WeakRef<EngineObject> noFriendsCell;
    WeakRef<EngineObject> noResultsCell;
    WeakRef<EngineObject> noPendingFriendsCell;
    WeakRef<oudiro::Toggle> filterAllToggle;
    WeakRef<oudiro::Toggle> filterFriendsToggle;
    WeakRef<oudiro::Toggle> filterPendingToggle;

    const FriendList& allFriends() const { return friends; }
    const FriendList& filteredFriends() const { return filtered; }
    // The cells in list order.
    std::vector<PlayerCell*> ActiveCells() const;
    bool IsSearching() const { return currentSearch != nullptr; }

    void RefreshFriendsGrid();
    void UpdateFilteredFriends();
    void ClearSearchFilters();
    void ClearSearchFilters(bool requestSucceeded);
    void OnSearchFieldChanged(const std::string& text);
    void OnSubmitSearch(const std::string& text);
    void OnClearSearch();
    void OnFilterToggleChanged(bool value);
    void OnSelectFriend(PlayerCell& cell, FriendAction action);
    void OnPlayerStatusesReceived(const PlayerStatusCollection& statuses);
    void OnFeltboxEventReceived(FeltboxEvent ev);

    PlayerCell* OnPoolNeedsNewObject() override;
    void OnPoolWillReuse(PlayerCell* cell) override;
    void OnPoolWillPool(PlayerCell* cell) override;

protected:
    void OnCreated() override;
    // Polling ends by itself when the object is deactivated.
    void OnEnable() override;
    void ViewWillShow() override;
    void ViewWillHide() override;

private:
    void LoadFilteredFriends(const std::shared_ptr<FriendList>& list);
    void CancelCurrentSearchRequest();
    void ShowSearchResults(const FriendList& results);
    std::string SearchText() const;
    void SetActive(const WeakRef<EngineObject>& ref, bool active);
    bool IsActive(const WeakRef<EngineObject>& ref) const;

    std::unique_ptr<Loomwork::ObjectPool<PlayerCell*>> cellPool;
    FriendList friends;
    FriendList filtered;
    std::shared_ptr<Task<FriendList>> currentSearch;
    std::shared_ptr<TypedAPIRequest<ItemPage<Friend>>> currentSearchRequest;
    std::string lastSearchText;
    std::vector<ScopedSubscription> subs;
    std::vector<ScopedSubscription> scopeSubs;
    RoutineHandle statusPolling;
};

}  // namespace oudiro
