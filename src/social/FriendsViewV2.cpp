/*
 * Splits the friends page into a browse mode and an add mode that draw from one cell pool. While
 * shown, the view stays bound to the service's friend list: each list that arrives replaces
 * _friends, switches to browse mode and refills the grid by status. In add mode OnSearch queries
 * the backend and appends hits that are not known yet. Status answers update cells in place
 * without reordering them. As in FriendsView, late replies are checked against a liveness watch,
 * and search replies also against currentSearch.
 */
#include "social/FriendsViewV2.h"

#include <algorithm>
#include <cctype>

#include "client/FeltboxPopups.h"
#include "client/NetworkServiceUtility.h"
#include "client/Services.h"
#include "clientplatform/AnalyticsService.h"
#include "engine/EngineLog.h"
#include "netclient/ClientMatchmakerScope.h"
#include "netclient/FeltboxNetworkService.h"
#include "social/GiftPopup.h"
#include "views/Popup.h"

namespace oudiro {

using Loomwork::View;

namespace {

std::string Lower(std::string text) {
    // Cast to unsigned char first, as std::tolower does not accept negative char values.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trim(const std::string& text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), blank);
    // Bounded by begin, so blank text yields an empty string, which OnSearch then ignores.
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

// Falls back to 0 when the service or the current account is missing; the search uses it to leave
// out the player himself.
std::int32_t CurrentUserID() {
    auto cloud = Services::Get<ICloudService>(false);
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    auto current = account ? account->currentAccount() : nullptr;
    return current ? current->userID : 0;
}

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

// A reference that is unset or whose object is gone is passed over, so optional parts of the
// layout need no checks at the call.
void SetShown(const WeakRef<EngineObject>& ref, bool show) {
    if (EngineObject* o = ref.Get()) o->SetActive(show);
}

}  // namespace

void FriendsViewV2::OnCreated() {
    View::OnCreated();
    // Buttons missing from the layout are skipped. The subscriptions live in subs, apart from
    // statusSub, which is replaced at each show.
    auto wire = [this](const WeakRef<Button>& ref, std::function<void()> f) {
        if (Button* b = ref.Get()) subs.emplace_back(b->onClick.Add(std::move(f)));
    };
    wire(searchButton, [this] { OnSearch(); });
    wire(showAddFriendsMode, [this] { OnShowAddFriendsMode(); });
    wire(showBrowseFriendsMode, [this] { OnShowBrowseFriendsMode(); });
    wire(refreshButton, [this] { OnRefresh(); });
    if (oudiro::Toggle* t = filterMyFriends.Get())
        subs.emplace_back(t->onValueChanged.Add([this](bool on) { OnFilterMyFriends(on); }));
    if (oudiro::Toggle* t = filterPendingFriends.Get())
        subs.emplace_back(t->onValueChanged.Add([this](bool on) { OnFilterPendingFriends(on); }));
    cellPool = std::make_unique<Loomwork::ObjectPool<FriendCellV2*>>(*this, PoolCapacity);
}

void FriendsViewV2::ViewWillShow() {
    View::ViewWillShow();
    // Reset first, so that without a matchmaker no subscription to an earlier scope is left over.
    statusSub = {};
    if (auto scope = MatchmakerOrNull())
        statusSub = scope->OnPlayerStatusesReceived.Add(
            [this](const PlayerStatusCollection& s) { OnPlayerStatusesReceived(s); });
    IFriendService* service = FriendServiceOrNull();
    if (!service) return;
    LivenessWatch alive = Watch();
    // Kept as a member because ViewWillHide has to pass the same object to UnbindObject.
    onFriends = [this, alive](const std::shared_ptr<FriendList>& list) {
        if (alive.IsAlive()) OnFriendsFetched(list);
    };
    service->AllFriends().BindObject(onFriends, true);
    // Covers a fetch already under way; OnFriendsFetched takes the panel down when the list
    // arrives.
    if (service->AllFriends().isFetching())
        if (LoadingPanel* p = loadingPanel.Get()) p->ShowLoading();
}

void FriendsViewV2::ViewWillHide() {
    View::ViewWillHide();
    statusSub = {};
    // Counterpart of the BindObject call in ViewWillShow: lists that arrive while the view is
    // hidden do not rebuild the grid.
    if (IFriendService* service = FriendServiceOrNull()) service->AllFriends().UnbindObject(onFriends);
}

// Returns borrowed pointers in grid order, passing over pooled cells, which stay in the grid but
// are inactive.
std::vector<FriendCellV2*> FriendsViewV2::ActiveCells() const {
    std::vector<FriendCellV2*> cells;
    EngineObject* grid = friendsGrid.Get();
    if (!grid) return cells;
    for (std::size_t i = 0; i < grid->ChildCount(); ++i) {
        EngineObject* child = grid->GetChild(i);
        if (!child->ActiveSelf()) continue;
        if (auto* cell = child->GetComponent<FriendCellV2>()) cells.push_back(cell);
    }
    return cells;
}

// The mode is not stored anywhere; it is read from the browse root, so ShowMode has to remain the
// place that switches the roots.
bool FriendsViewV2::IsBrowseMode() const {
    const EngineObject* browse = browseFriendsRoot.Get();
    return browse && browse->ActiveSelf();
}

// Runs for each list the binding delivers, not just the first. It leads back to browse mode, so
// the cells shown match the new list.
void FriendsViewV2::OnFriendsFetched(const std::shared_ptr<FriendList>& friends) {
    _friends = friends ? *friends : FriendList();
    if (LoadingPanel* p = loadingPanel.Get()) p->HideLoading();
    OnShowBrowseFriendsMode();
    // Counts open requests of both kinds: three Pending, two Waiting and four Accepted records
    // give a badge of 5.
    int requests = 0;
    for (const auto& f : _friends)
        if (f && (f->status() == FriendStatus::Pending || f->status() == FriendStatus::Waiting)) ++requests;
    if (NotificationBadge* badge = pendingFriendsNotificationBadge.Get()) badge->Count(requests);
    // Polling starts with the first list; the flag keeps later lists from starting a second
    // routine.
    if (!didStartFetchingPlayerStatuses) {
        didStartFetchingPlayerStatuses = true;
        statusPolling = FeltboxNetworkUtility::GetPlayerStatusesPeriodically(*this, true, false);
    }
}

void FriendsViewV2::ShowMode(bool isBrowseMode) {
    SetShown(browseFriendsRoot, isBrowseMode);
    SetShown(addFriendsRoot, !isBrowseMode);
}

// Calls the filter method directly, because the toggle does not change here and so cannot be
// relied on to trigger it. Without a "my friends" toggle the requests are shown.
void FriendsViewV2::OnShowBrowseFriendsMode() {
    ShowMode(true);
    if (filterMyFriends.Get() && filterMyFriends->IsOn())
        OnFilterMyFriends(true);
    else
        OnFilterPendingFriends(true);
}

// Being switched off is ignored, because the toggle that goes on fills the grid.
void FriendsViewV2::OnFilterMyFriends(bool isOn) {
    if (isOn) SetFilters({FriendStatus::Accepted});
}

void FriendsViewV2::OnFilterPendingFriends(bool isOn) {
    if (isOn) SetFilters({FriendStatus::Pending, FriendStatus::Waiting});
}

void FriendsViewV2::OnShowAddFriendsMode() {
    ShowMode(false);
    if (InputField* field = searchInput.Get()) field->SetText("");
    // Forgets the last text, so the same name can be searched again after coming back to this
    // mode.
    lastSearchText.reset();
    // Sends the browse cells back to the pool and keeps just the records with status NotFriends.
    SetFilters({FriendStatus::NotFriends});
}

// Refills the grid from _friends without asking the service. Before OnCreated has made the pool
// there is nothing to fill.
void FriendsViewV2::SetFilters(const std::vector<FriendStatus>& statuses) {
    if (!cellPool) return;
    cellPool->PoolAllActiveObjects();
    // In the service's order: a friend added last comes first.
    for (const auto& f : _friends)
        if (f && std::find(statuses.begin(), statuses.end(), f->status()) != statuses.end()) AddCell(f);
}

// Appends one cell at the end of the grid and needs cellPool to exist. The callback hands over the
// record and not the cell, so a cell reused later cannot change whom an action applies to.
void FriendsViewV2::AddCell(const std::shared_ptr<Friend>& f) {
    cellPool->RequestObject()->Initialize(
        f, [this](const std::shared_ptr<Friend>& which, FriendAction a) { OnSelectFriend(which, a); });
}

void FriendsViewV2::ShowBrowseModeWithToggle(oudiro::Toggle& toggle) {
    ShowMode(true);
    // Set with notification, unlike the toggles in FriendsView::ViewWillShow, so that the handler
    // wired in OnCreated fills the grid.
    toggle.SetIsOn(true);
}

void FriendsViewV2::ExitSearchAndShowAcceptedFriends() {
    if (oudiro::Toggle* t = filterMyFriends.Get()) ShowBrowseModeWithToggle(*t);
}

void FriendsViewV2::ExitSearchAndShowPendingFriends() {
    if (oudiro::Toggle* t = filterPendingFriends.Get()) ShowBrowseModeWithToggle(*t);
}

void FriendsViewV2::OnRefresh() {
    IFriendService* service = FriendServiceOrNull();
    // Tested before the panel is shown, as without a service no list would come to hide it.
    if (!service) return;
    if (LoadingPanel* p = loadingPanel.Get()) p->ShowLoading();
    // Marks the list as outdated; the new one comes in through onFriends, and OnFriendsFetched
    // hides the panel.
    service->AllFriends().SetDirty(true);
}

// Each cell looks up its own player's status; cells without a record are skipped.
void FriendsViewV2::OnPlayerStatusesReceived(const PlayerStatusCollection& statuses) {
    for (FriendCellV2* cell : ActiveCells())
        if (cell->friendRecord())
            cell->UpdateOnlineStatus(statuses.GetPlayerStatus(cell->friendRecord()->userID()));
}

void FriendsViewV2::CancelCurrentSearchRequest() {
    if (_currentSearchRequest) _currentSearchRequest->Cancel();
    _currentSearchRequest = nullptr;
    // With currentSearch empty, a reply that still arrives fails the identity test in OnSearch and
    // changes nothing.
    currentSearch = nullptr;
    if (LoadingPanel* p = loadingPanel.Get()) p->HideLoading();
}

void FriendsViewV2::OnSearch() {
    InputField* field = searchInput.Get();
    const std::string text = Lower(Trim(field ? field->GetText() : std::string()));
    // An unset lastSearchText means nothing has been searched since add mode was opened. After a
    // search for "fox", typing " FOX " changes nothing, as both reduce to the same text.
    if (text.empty() || (lastSearchText && text == *lastSearchText)) return;
    lastSearchText = text;
    CancelCurrentSearchRequest();
    IFriendService* service = FriendServiceOrNull();
    if (!service) return;
    if (LoadingPanel* p = loadingPanel.Get()) p->ShowLoading();
    // Locked until the reply, so the typed name stays the one the results belong to.
    if (field) field->interactable = false;
    std::shared_ptr<TypedAPIRequest<ItemPage<Friend>>> request;
    auto task = service->FindFriends(text, request);
    // Must be stored before the continuation is attached, which compares its task with this one.
    currentSearch = task;
    _currentSearchRequest = request;
    LivenessWatch alive = Watch();
    task->ContinueWith([this, alive, text](const std::shared_ptr<Task<FriendList>>& t) {
        // A cancelled or replaced search, or a view that is gone.
        if (!alive.IsAlive() || t != currentSearch) return;
        currentSearch = nullptr;
        _currentSearchRequest = nullptr;
        if (LoadingPanel* p = loadingPanel.Get()) p->HideLoading();
        if (InputField* f = searchInput.Get()) f->interactable = true;
        if (!t->isSuccessful) return;
        // An existing friend of exactly that name first, with his own status and buttons.
        for (const auto& f : _friends)
            if (f && Lower(f->userName()) == text) {
                AddCell(f);
                // One exact match is enough; friends that match only in part get no cell in this
                // mode.
                break;
            }
        // Exact names first, then names that start with the text, then the others. For "ann" that
        // gives "Ann", "annie", "joanna".
        FriendList exact, prefix, rest;
        for (const auto& r : t->response) {
            if (!r) continue;
            const std::string name = Lower(r->userName());
            (name == text ? exact : name.starts_with(text) ? prefix : rest).push_back(r);
        }
        const std::int32_t self = CurrentUserID();
        for (const FriendList* group : {&exact, &prefix, &rest})
            for (const auto& r : *group) {
                if (r->userID() == self) continue;
                // Leaves out players who already have a record, whatever its status; the one with
                // the exact name was added above.
                const bool known = std::any_of(_friends.begin(), _friends.end(), [&r](const auto& f) {
                    return f && f->userID() == r->userID();
                });
                if (!known) AddCell(r);
            }
        // Depends on the raw answer: if the one hit is a known friend, the "no results" cell stays
        // hidden.
        SetShown(noResultsCell, t->response.empty());
    });
}

void FriendsViewV2::OnSelectFriend(const std::shared_ptr<Friend>& f, FriendAction action) {
    if (!f) return;
    LivenessWatch alive = Watch();
    // The two continuations name the list to show afterwards: accepted friends after unfriending,
    // accepting or blocking, and open requests after rejecting or adding. Both test the watch,
    // since the popup may outlast the view.
    auto accepted = [this, alive] {
        if (alive.IsAlive()) ExitSearchAndShowAcceptedFriends();
    };
    auto pending = [this, alive] {
        if (alive.IsAlive()) ExitSearchAndShowPendingFriends();
    };
    switch (action) {
        // Both actions remove the record, so a withdrawn request also leads to the accepted
        // friends.
        case FriendAction::Unfriend:
        case FriendAction::CancelRequest:
            FriendsUtilities::ProcessUnfriend(f, accepted, nullptr);
            break;
        case FriendAction::Gift:
            View::HidePopup<GiftPopupV2>();
            View::ShowPopup<GiftPopupV2>().Initialize(f);
            break;
        case FriendAction::AcceptFriend:
            FriendsUtilities::ProcessAcceptOrRejectFriend(f, true, accepted);
            break;
        case FriendAction::RejectFriend:
            FriendsUtilities::ProcessAcceptOrRejectFriend(f, false, pending);
            break;
        case FriendAction::BlockFriend:
            // Guests get the upgrade popup here because ProcessBlockFriend does not check for
            // them.
            if (FeltboxPopups::TryShowGuestUpgradePopup()) break;
            FriendsUtilities::ProcessBlockFriend(f, accepted);
            // Counted once the question is on screen, without waiting for the answer.
            if (auto analytics = Services::Get<AnalyticsService>(false)) analytics->BlockPlayer();
            break;
        case FriendAction::AddFriend:
            // The result is ignored: the requests are shown after a failure too. A record without
            // a user cannot be added and is passed over.
            if (f->user) FriendsUtilities::ProcessAddFriend(*f->user, [pending](bool) { pending(); });
            break;
        default:
            EngineLog::Log("Selected friend " + f->userName() + " - action " + ActionName(action));
            break;
    }
}

FriendCellV2* FriendsViewV2::OnPoolNeedsNewObject() {
    FriendCellV2* templ = friendCellTemplate.Get();
    // Without a template no cell can be made, so this throws and does not hand the pool a null
    // pointer.
    if (!templ) throw std::runtime_error("FriendsViewV2: no cell template");
    return &Instantiate(*templ, friendsGrid.Get());
}

void FriendsViewV2::OnPoolWillReuse(FriendCellV2* cell) {
    cell->Object().SetActive(true);
    // Pooled cells keep their old place in the grid; moving a reused one to the end makes the
    // cells follow the order of the AddCell calls.
    cell->Object().SetAsLastSibling();
}

void FriendsViewV2::OnPoolWillPool(FriendCellV2* cell) {
    cell->Object().SetActive(false);
}

}  // namespace oudiro
