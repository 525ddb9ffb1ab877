/*
 * Shows friends, requests and search hits as pooled cells in a single grid. The service's list is
 * copied into friends, narrowed by toggles and search text into filtered, and turned into cells; a
 * finished search appends strangers after them. Each rebuild returns all active cells to the pool
 * first, which also removes search hits. Status answers update and reorder the cells but leave
 * both lists alone. Replies that arrive later check a liveness watch before touching the view, and
 * a search reply must also belong to currentSearch.
 */
#include "social/FriendsView.h"

#include <algorithm>
#include <cctype>

#include "client/FeltboxPopups.h"
#include "client/NetworkServiceUtility.h"
#include "client/Services.h"
#include "clientplatform/AnalyticsService.h"
#include "engine/EngineLog.h"
#include "engine/assets/TemplateIO.h"
#include "netclient/ClientMatchmakerScope.h"
#include "netclient/FeltboxNetworkService.h"
#include "social/GiftPopup.h"
#include "views/Popup.h"

namespace oudiro {

using Loomwork::View;

namespace {

std::string Lower(std::string text) {
    // The cast matters: std::tolower is undefined for negative values other than EOF, and a plain
    // char may be negative. The text is lowered byte by byte.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), blank);
    // The backward search stops at begin, so text made up of blanks gives an empty range and not a
    // reversed one. "  ab " becomes "ab", and "   " becomes "".
    auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), blank).base();
    return std::string(begin, end);
}

IFriendService* FriendServiceOrNull() {
    auto cloud = Services::Get<ICloudService>(false);
    return cloud ? cloud->Friends() : nullptr;
}

std::shared_ptr<ClientMatchmakerScope> MatchmakerOrNull() {
    auto network = Services::Get<FeltboxNetworkService>(false);
    return network ? network->MatchmakerScope() : nullptr;
}

// 0 stands for no known current user; the search then leaves out nobody but a record with ID 0.
std::int32_t CurrentUserID() {
    auto cloud = Services::Get<ICloudService>(false);
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    auto current = account ? account->currentAccount() : nullptr;
    return current ? current->userID : 0;
}

// No rank info counts as level 0, the same rule as in FriendsUtilities::SortPlayerCells.
int RankLevel(const Friend& f) {
    auto info = f.rankInfo();
    return info ? info->rankLevel : 0;
}

// Names for the log line in OnSelectFriend. The switch has no default, so compilers that check
// enum switches can point out a new action; a value outside the enum falls through to "Unknown".
const char* ActionName(FriendAction action) {
    switch (action) {
        case FriendAction::SelectPlayer:
            return "SelectPlayer";
        case FriendAction::Unfriend:
            return "Unfriend";
        case FriendAction::Gift:
            return "Gift";
        case FriendAction::AcceptFriend:
            return "AcceptFriend";
        case FriendAction::RejectFriend:
            return "RejectFriend";
        case FriendAction::BlockFriend:
            return "BlockFriend";
        case FriendAction::CancelRequest:
            return "CancelRequest";
        case FriendAction::AddFriend:
            return "AddFriend";
    }
    return "Unknown";
}

}  // namespace

void FriendsView::OnCreated() {
    View::OnCreated();
    // The view is the pool's provider: the pool gets new cells and has cells switched on and off
    // through the OnPool methods at the end.
    cellPool = std::make_unique<Loomwork::ObjectPool<PlayerCell*>>(*this, PoolCapacity);
    if (InputField* field = searchInput.Get()) {
        subs.emplace_back(
            field->onValueChanged.Add([this](const std::string& t) { OnSearchFieldChanged(t); }));
        subs.emplace_back(field->onEndEdit.Add([this](const std::string& t) { OnSubmitSearch(t); }));
    }
    if (Button* clear = clearSearchButton.Get())
        subs.emplace_back(clear->onClick.Add([this] { OnClearSearch(); }));
    // The three toggles share one handler that ignores "off", so a switch between filters
    // refreshes for the toggle that goes on and not for the one that goes off.
    for (const WeakRef<oudiro::Toggle>* t : {&filterAllToggle, &filterFriendsToggle, &filterPendingToggle})
        if (oudiro::Toggle* toggle = t->Get())
            subs.emplace_back(toggle->onValueChanged.Add([this](bool on) { OnFilterToggleChanged(on); }));
}

// Started at each enable, because polling stops when the object is deactivated.
void FriendsView::OnEnable() {
    statusPolling = FeltboxNetworkUtility::GetPlayerStatusesPeriodically(*this, true, false);
}

void FriendsView::ViewWillShow() {
    View::ViewWillShow();
    if (InputField* field = searchInput.Get()) field->SetText("");
    // Set without notification: otherwise the toggle handler would start a refresh of its own
    // while the filters are half reset. The one refresh follows below.
    if (oudiro::Toggle* t = filterAllToggle.Get()) t->SetIsOnWithoutNotify(true);
    if (oudiro::Toggle* t = filterFriendsToggle.Get()) t->SetIsOnWithoutNotify(false);
    if (oudiro::Toggle* t = filterPendingToggle.Get()) t->SetIsOnWithoutNotify(false);
    RefreshFriendsGrid();
    // Cleared before subscribing, so two shows without a hide between them do not leave double
    // handlers. The scope is fetched afresh each time, since it may be missing or another one.
    scopeSubs.clear();
    if (auto scope = MatchmakerOrNull()) {
        scopeSubs.emplace_back(
            scope->OnFeltboxEventReceived.Add([this](FeltboxEvent ev) { OnFeltboxEventReceived(ev); }));
        scopeSubs.emplace_back(scope->OnPlayerStatusesReceived.Add(
            [this](const PlayerStatusCollection& s) { OnPlayerStatusesReceived(s); }));
    }
    if (auto analytics = Services::Get<AnalyticsService>(false)) analytics->SetCurrentView("Friends");
}

void FriendsView::ViewWillHide() {
    View::ViewWillHide();
    // A hidden view takes no events or statuses; the next ViewWillShow refreshes the list and
    // subscribes again.
    scopeSubs.clear();
}

// Reads the order from the grid's children. Pooled cells stay in the grid but are inactive, and
// children without a PlayerCell are skipped too. The pointers are borrowed.
std::vector<PlayerCell*> FriendsView::ActiveCells() const {
    std::vector<PlayerCell*> cells;
    EngineObject* grid = friendsGrid.Get();
    if (!grid) return cells;
    for (std::size_t i = 0; i < grid->ChildCount(); ++i) {
        EngineObject* child = grid->GetChild(i);
        if (!child->ActiveSelf()) continue;
        if (auto* cell = child->GetComponent<PlayerCell>()) cells.push_back(cell);
    }
    return cells;
}

void FriendsView::RefreshFriendsGrid() {
    SetActive(noResultsCell, false);
    IFriendService* service = FriendServiceOrNull();
    if (!service) return;
    LivenessWatch alive = Watch();
    // The list may arrive after the view is gone, so the watch is tested before this is used.
    service->AllFriends().Fetch(
        [this, alive](const std::shared_ptr<FriendList>& list) {
            if (alive.IsAlive()) LoadFilteredFriends(list);
        },
        FetchStyle::Cached);
}

void FriendsView::LoadFilteredFriends(const std::shared_ptr<FriendList>& list) {
    // Copies the list, so later changes to the service's vector do not shift what the view
    // filters; the records themselves are shared. A null list counts as empty.
    friends = list ? *list : FriendList();
    UpdateFilteredFriends();
}

std::string FriendsView::SearchText() const {
    const InputField* field = searchInput.Get();
    return field ? field->GetText() : std::string();
}

// Rebuilds the grid from friends without asking the service. A record must pass the toggle filter
// and the text filter; a missing toggle counts as off.
void FriendsView::UpdateFilteredFriends() {
    filtered.clear();
    SetActive(noResultsCell, false);
    const bool requestsOnly = filterPendingToggle.Get() && filterPendingToggle->IsOn();
    const bool friendsOnly = filterFriendsToggle.Get() && filterFriendsToggle->IsOn();
    const std::string search = Lower(SearchText());
    for (const auto& f : friends) {
        if (!f) continue;
        const FriendStatus status = f->status();
        if (requestsOnly && status != FriendStatus::Pending && status != FriendStatus::Waiting) continue;
        if (friendsOnly && status != FriendStatus::Accepted) continue;
        // Matches anywhere in the name, ignoring case: "fox" keeps "RedFox". Search hits are
        // compared with the text in lowered form as well.
        if (!search.empty() && Lower(f->userName()).find(search) == std::string::npos) continue;
        filtered.push_back(f);
    }
    // The hints for an empty list appear only without search text, since a text that matches
    // nobody does not mean an empty list. The general one also waits while the loading cell is up.
    SetActive(noFriendsCell, filtered.empty() && search.empty() && !requestsOnly && !IsActive(loadingCell));
    SetActive(noPendingFriendsCell, filtered.empty() && search.empty() && requestsOnly);

    // While building: offline first. A status answer reorders by the friend-list rule instead.
    PlayerStatusCollection statuses;
    // Without a matchmaker connection the collection stays as constructed, and the keys further
    // down settle the order.
    if (auto scope = MatchmakerOrNull()) statuses = scope->lastPlayerStatusesReceived();
    // Ties go on to friend status, higher rank, higher XP and then the name. The lambda may hold
    // statuses by reference because the sort finishes before the collection goes away.
    std::stable_sort(filtered.begin(), filtered.end(), [&statuses](const auto& a, const auto& b) {
        const int oa = static_cast<int>(statuses.GetPlayerStatus(a->userID()));
        const int ob = static_cast<int>(statuses.GetPlayerStatus(b->userID()));
        if (oa != ob) return oa < ob;
        if (a->status() != b->status()) return static_cast<int>(a->status()) < static_cast<int>(b->status());
        if (RankLevel(*a) != RankLevel(*b)) return RankLevel(*a) > RankLevel(*b);
        if (a->xp() != b->xp()) return a->xp() > b->xp();
        return a->userName() < b->userName();
    });

    if (!cellPool) return;
    // All cells go back first. Each requested cell then becomes the last sibling, so the order of
    // requests is the order on screen.
    cellPool->PoolAllActiveObjects();
    for (const auto& f : filtered)
        cellPool->RequestObject()->SetFriendsCell(
            f, [this](PlayerCell& c, FriendAction a) { OnSelectFriend(c, a); });
}

// Empties the text and fetches again; the filter toggles stay as they are.
void FriendsView::ClearSearchFilters() {
    if (InputField* field = searchInput.Get()) field->SetText("");
    RefreshFriendsGrid();
}

// Lets the result of an add request be passed straight in. The value is not looked at: success and
// failure clear alike.
void FriendsView::ClearSearchFilters(bool) {
    ClearSearchFilters();
}

void FriendsView::OnSearchFieldChanged(const std::string& text) {
    if (Button* clear = clearSearchButton.Get()) clear->Object().SetActive(!text.empty());
    UpdateFilteredFriends();
}

// Dropping currentSearch is what silences a late reply, as its task no longer matches. The input
// field is not unlocked here: OnClearSearch unlocks it, and OnSubmitSearch locks it for the next
// search.
void FriendsView::CancelCurrentSearchRequest() {
    if (currentSearchRequest) currentSearchRequest->Cancel();
    currentSearchRequest = nullptr;
    currentSearch = nullptr;
    SetActive(loadingCell, false);
}

void FriendsView::OnClearSearch() {
    CancelCurrentSearchRequest();
    if (InputField* field = searchInput.Get()) {
        field->SetText("");
        field->interactable = true;
    }
}

void FriendsView::OnSubmitSearch(const std::string& typed) {
    // Normalized before the comparison, so " Fox" and "fox" count as the same search and the
    // second is not sent.
    const std::string text = Lower(Trim(typed));
    if (text.empty() || text == lastSearchText) return;
    lastSearchText = text;
    IFriendService* service = FriendServiceOrNull();
    if (!service) return;
    CancelCurrentSearchRequest();
    if (EngineObject* loading = loadingCell.Get()) {
        // Moved to the end so that the loading cell stands below the friends already listed.
        loading->SetAsLastSibling();
        loading->SetActive(true);
    }
    if (InputField* field = searchInput.Get()) field->interactable = false;
    // No notification here either, as the toggle's handler would refresh the grid in the middle of
    // the search.
    if (oudiro::Toggle* all = filterAllToggle.Get()) all->SetIsOnWithoutNotify(true);

    std::shared_ptr<TypedAPIRequest<ItemPage<Friend>>> request;
    auto task = service->FindFriends(text, request);
    // Stored before ContinueWith: should the continuation run at once, its task must already match
    // currentSearch or the result would be dropped.
    currentSearch = task;
    currentSearchRequest = request;
    LivenessWatch alive = Watch();
    task->ContinueWith([this, alive, text](const std::shared_ptr<Task<FriendList>>& t) {
        // A cancelled or replaced search, or a view that is gone.
        if (!alive.IsAlive() || t != currentSearch) return;
        SetActive(loadingCell, false);
        if (InputField* field = searchInput.Get()) field->interactable = true;
        currentSearch = nullptr;
        currentSearchRequest = nullptr;
        // A failed search unlocks the field and leaves the cells on screen as they were.
        if (!t->isSuccessful) return;
        // Groups the hits by how well they match. For "fox", "Fox" is exact, "foxy" is a prefix
        // match and "redfox" goes to the rest; inside a group the service's order holds.
        FriendList exact, prefix, rest;
        for (const auto& r : t->response) {
            if (!r) continue;
            const std::string name = Lower(r->userName());
            if (name == text)
                exact.push_back(r);
            else if (name.starts_with(text))
                prefix.push_back(r);
            else
                rest.push_back(r);
        }
        const std::int32_t self = CurrentUserID();
        FriendList shown;
        for (const FriendList* group : {&exact, &prefix, &rest})
            for (const auto& r : *group) {
                if (r->userID() == self) continue;
                // Checked against all friend records, requests included, so a player who already
                // has a record does not get a second cell with a stranger's buttons.
                const bool known = std::any_of(friends.begin(), friends.end(), [&r](const auto& f) {
                    return f && f->userID() == r->userID();
                });
                if (!known) shown.push_back(r);
            }
        ShowSearchResults(shown);
        // Judged by the raw answer, not by shown: when the hits are friends already known, the "no
        // results" cell stays away although nothing is added.
        SetActive(noResultsCell, t->response.empty());
    });
}

// Does not empty the pool first, so the hits follow the friends that match the text locally.
void FriendsView::ShowSearchResults(const FriendList& results) {
    if (!cellPool) return;
    for (const auto& r : results)
        cellPool->RequestObject()->SetFriendsCell(
            r, [this](PlayerCell& c, FriendAction a) { OnSelectFriend(c, a); });
}

void FriendsView::OnFilterToggleChanged(bool value) {
    if (value) RefreshFriendsGrid();
}

void FriendsView::OnPlayerStatusesReceived(const PlayerStatusCollection& statuses) {
    std::vector<PlayerCell*> cells = ActiveCells();
    // Must come before the sort, which reads the onlineStatus of the cells.
    for (PlayerCell* cell : cells) cell->UpdateOnlineStatus(statuses);
    FriendsUtilities::SortPlayerCells(cells);
}

void FriendsView::OnFeltboxEventReceived(FeltboxEvent ev) {
    if (ev == FeltboxEvent::FriendStatusChanged) RefreshFriendsGrid();
}

void FriendsView::OnSelectFriend(PlayerCell& cell, FriendAction action) {
    // A copy of the pointer keeps the record alive while a popup waits, even if the cell is
    // meanwhile reused for another player.
    std::shared_ptr<Friend> f = cell.playerInfo;
    if (!f) return;
    LivenessWatch alive = Watch();
    auto clear = [this, alive] {
        if (alive.IsAlive()) ClearSearchFilters();
    };
    switch (action) {
        // Withdrawing a request is the same operation as ending a friendship: the record is
        // removed.
        case FriendAction::Unfriend:
        case FriendAction::CancelRequest:
            FriendsUtilities::ProcessUnfriend(f, clear, nullptr);
            break;
        case FriendAction::AcceptFriend:
            FriendsUtilities::ProcessAcceptOrRejectFriend(f, true, clear);
            break;
        case FriendAction::RejectFriend:
            FriendsUtilities::ProcessAcceptOrRejectFriend(f, false, clear);
            break;
        case FriendAction::BlockFriend:
            // ProcessBlockFriend has no guest check of its own, unlike ProcessAddFriend, so it is
            // made here.
            if (FeltboxPopups::TryShowGuestUpgradePopup()) break;
            FriendsUtilities::ProcessBlockFriend(f, clear);
            if (auto analytics = Services::Get<AnalyticsService>(false)) analytics->BlockPlayer();
            break;
        case FriendAction::Gift:
            // Gem packages only, bought for this friend.
            View::HidePopup<GiftPopup>();
            View::ShowPopup<GiftPopup>().Init(false, true, f);
            break;
        case FriendAction::AddFriend:
            // Adding needs the account behind the record; without one nothing is shown.
            if (f->user)
                FriendsUtilities::ProcessAddFriend(*f->user, [this, alive](bool ok) {
                    if (alive.IsAlive()) ClearSearchFilters(ok);
                });
            break;
        // SelectPlayer ends up here and is only logged.
        default:
            EngineLog::Log("Selected friend " + f->userName() + " - action " + ActionName(action));
            break;
    }
}

// Cells are created under friendsGrid, which makes them the siblings that ActiveCells walks and
// the sort reorders. A missing template throws, since no cell could be made.
PlayerCell* FriendsView::OnPoolNeedsNewObject() {
    PlayerCell* templ = cellTemplate.Get();
    if (!templ) throw std::runtime_error("FriendsView: no cell template");
    PlayerCell& made = Instantiate(*templ, friendsGrid.Get());
    return &made;
}

// Moving the cell to the end is what turns the request order into the list order.
void FriendsView::OnPoolWillReuse(PlayerCell* cell) {
    cell->Object().SetActive(true);
    cell->Object().SetAsLastSibling();
}

void FriendsView::OnPoolWillPool(PlayerCell* cell) {
    cell->Object().SetActive(false);
}

void FriendsView::SetActive(const WeakRef<EngineObject>& ref, bool active) {
    if (EngineObject* o = ref.Get()) o->SetActive(active);
}

bool FriendsView::IsActive(const WeakRef<EngineObject>& ref) const {
    const EngineObject* o = ref.Get();
    return o && o->ActiveSelf();
}

}  // namespace oudiro
