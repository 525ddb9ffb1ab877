/*
 * Runs the friend actions that the views share and puts player cells in order. An action on a
 * friend puts up a confirmation popup and returns; the work sits in the Yes handler, which looks
 * up the service, sends the request and leaves the rest to the reply. Popup and reply outlive the
 * call, so handlers capture IDs, names, records and callbacks by value. When a request succeeds,
 * the caller's callback and the matchmaker notice both run from the reply. ProcessBlockUser asks
 * nothing and also serves as the second half of ProcessBlockFriend.
 */
#include "social/FriendsUtilities.h"

#include <algorithm>

#include "client/FeltboxPopups.h"
#include "client/LoadingOverlay.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "clientplatform/AnalyticsService.h"
#include "cloud/account/AccountService.h"
#include "cloud/social/FriendService.h"
#include "engine/EngineObject.h"
#include "netclient/ClientMatchmakerScope.h"
#include "netclient/FeltboxNetworkService.h"
#include "runtime/TranslateUtility.h"
#include "social/PlayerCell.h"
#include "views/Views.h"

namespace oudiro {

using Loomwork::View;

namespace {

constexpr const char* YesKey = "Yes";
constexpr const char* NoKey = "No";

// Looked up at each call and kept nowhere. Null covers both a missing cloud service and one whose
// Friends() is null, so callers need a single test.
IFriendService* FriendServiceOrNull() {
    auto cloud = Services::Get<ICloudService>(false);
    return cloud ? cloud->Friends() : nullptr;
}

// BlockUser is called on the concrete class, hence the cast. The result is also null when
// Account() is null or is another implementation of the interface.
AccountService* AccountServiceOrNull() {
    auto cloud = Services::Get<ICloudService>(false);
    return cloud ? dynamic_cast<AccountService*>(cloud->Account()) : nullptr;
}

// The other player's screens refresh when the game server passes this on; without a matchmaker
// connection there is nobody to tell.
void NotifyFriendStatusChanged(std::int32_t userID) {
    auto network = Services::Get<FeltboxNetworkService>(false);
    auto scope = network ? network->MatchmakerScope() : nullptr;
    if (scope) scope->NotifyFeltboxEvent(FeltboxEvent::FriendStatusChanged, userID);
}

// Returns once the popup is set up. The handlers run later, so they must own what they use and not
// refer to the caller's locals. Without onNo, the No button gets an empty function.
void Confirm(const std::string& messageKey, const std::string& name, std::function<void()> onYes,
             std::function<void()> onNo = {}) {
    PopupView& popup = FeltboxPopups::ShowLocalizedPopup(FriendsUtilities::HeaderKey, messageKey, {name});
    popup.AddTranslatedButton(YesKey, std::move(onYes));
    popup.AddCancelButton(NoKey, std::move(onNo));
}

void ShowServiceMissing() {
    View::ShowPopup<PopupView>().SetTranslatedErrorMessage("ServerError");
}

std::int32_t UserIDOf(const Friend& f) {
    return f.userID();
}

}  // namespace

// Reduces the account to its name and ID, so nothing in the waiting popup refers to the account
// itself.
void FriendsUtilities::ProcessAddFriend(const IAccount& account, std::function<void(bool)> onFinish) {
    ProcessAddFriend(account.friendlyUserName(), account.userID(), std::move(onFinish));
}

void FriendsUtilities::ProcessAddFriend(const std::string& friendlyUserName, std::int32_t userID,
                                        std::function<void(bool)> onFinish) {
    // Comes before the question: when the upgrade popup is shown, the caller hears false, and
    // neither the confirmation nor the analytics count below is reached.
    if (FeltboxPopups::TryShowGuestUpgradePopup()) {
        if (onFinish) onFinish(false);
        return;
    }
    Confirm("Confirmation/SendFriendRequest", friendlyUserName, [userID, onFinish] {
        // Looked up after Yes and not captured beforehand, because the popup may have been open
        // for a while.
        IFriendService* friends = FriendServiceOrNull();
        if (!friends) {
            ShowServiceMissing();
            if (onFinish) onFinish(false);
            return;
        }
        auto task = friends->Add(userID);
        task->ContinueWith([userID, onFinish](const std::shared_ptr<Task<std::shared_ptr<Friend>>>& t) {
            if (t->isSuccessful) {
                // The caller goes first, then the other player is told. A failed request notifies
                // nobody and reports false after the error popup.
                if (onFinish) onFinish(true);
                NotifyFriendStatusChanged(userID);
                return;
            }
            View::ShowPopup<PopupView>().SetTranslatedErrorMessage(t->error);
            if (onFinish) onFinish(false);
        });
    });
    // Counted when asked, whatever the answer.
    if (auto analytics = Services::Get<AnalyticsService>(false)) analytics->AddFriend();
}

// With a record, onFinish runs on each path below: after No, without a service, and after a
// successful or failed removal. onSuccess runs for a successful removal alone.
void FriendsUtilities::ProcessUnfriend(std::shared_ptr<Friend> friendRecord, std::function<void()> onSuccess,
                                       std::function<void()> onFinish) {
    // A null record ends here silently; neither callback runs.
    if (!friendRecord) return;
    const std::string name = friendRecord->userName();
    Confirm(
        "Confirmation/unfriend", name,
        [friendRecord, onSuccess, onFinish] {
            IFriendService* friends = FriendServiceOrNull();
            if (!friends) {
                ShowServiceMissing();
                if (onFinish) onFinish();
                return;
            }
            LoadingOverlay::ShowLoading();
            // Read before the removal, so the reply can notify the player without needing the
            // record.
            const std::int32_t userID = UserIDOf(*friendRecord);
            friends->Remove(friendRecord)
                ->ContinueWith([userID, onSuccess, onFinish](const std::shared_ptr<Task<bool>>& t) {
                    LoadingOverlay::HideLoading();
                    if (t->isSuccessful) {
                        // The order is onSuccess, the notice, then onFinish, so a caller may
                        // release in onFinish what onSuccess still uses.
                        if (onSuccess) onSuccess();
                        NotifyFriendStatusChanged(userID);
                    } else {
                        View::ShowPopup<PopupView>().SetErrorMessage(t->error);
                    }
                    if (onFinish) onFinish();
                });
        },
        [onFinish] {
            if (onFinish) onFinish();
        });
}

void FriendsUtilities::ProcessAcceptOrRejectFriend(std::shared_ptr<Friend> friendRecord, bool accept,
                                                   std::function<void()> onSuccess) {
    if (!friendRecord) return;
    // With accept true this gives "Confirmation/AcceptFriendRequest". The key serves twice: as the
    // popup's message and, captured below, in the failure text.
    const std::string key =
        std::string("Confirmation/") + (accept ? "AcceptFriendRequest" : "RejectFriendRequest");
    const std::string name = friendRecord->userName();
    Confirm(key, name, [friendRecord, accept, onSuccess, key, name] {
        IFriendService* friends = FriendServiceOrNull();
        if (!friends) {
            ShowServiceMissing();
            return;
        }
        LoadingOverlay::ShowLoading();
        const std::int32_t userID = UserIDOf(*friendRecord);
        // The answer is a plain bool, with no error text to show, so the failure message is built
        // from the captured key and name.
        friends->HandleFriendRequest(friendRecord, accept, [userID, onSuccess, key, name](bool ok) {
            LoadingOverlay::HideLoading();
            if (ok) {
                if (onSuccess) onSuccess();
                NotifyFriendStatusChanged(userID);
                return;
            }
            // The key goes in untranslated, as the term's first argument.
            View::ShowPopup<PopupView>().SetErrorMessage(
                TranslateUtility::TranslateFormat("AcceptRejectFriendFailed", {key, name}));
        });
    });
}

// Sends two requests in a row: the friendship is ended with the call that rejects a request, and
// the block starts from that reply. onUnfriend follows a successful first step and does not wait
// for the block.
void FriendsUtilities::ProcessBlockFriend(std::shared_ptr<Friend> friendRecord,
                                          std::function<void()> onUnfriend) {
    if (!friendRecord) return;
    Confirm("Confirmation/Block", friendRecord->userName(), [friendRecord, onUnfriend] {
        IFriendService* friends = FriendServiceOrNull();
        if (!friends) {
            ShowServiceMissing();
            return;
        }
        LoadingOverlay::ShowLoading();
        const std::int32_t userID = UserIDOf(*friendRecord);
        const std::string name = friendRecord->userName();
        friends->HandleFriendRequest(friendRecord, false, [userID, name, onUnfriend](bool ok) {
            if (ok) {
                NotifyFriendStatusChanged(userID);
                if (onUnfriend) onUnfriend();
            }
            // Blocked whether or not the friendship could be ended; the overlay stays until the
            // block answers.
            if (!ProcessBlockUser(userID, name)) LoadingOverlay::HideLoading();
        });
    });
}

std::shared_ptr<TypedAPIRequest<BlockedUser>> FriendsUtilities::ProcessBlockUser(
    const IThinAccount& account) {
    return ProcessBlockUser(account.userID(), account.userName());
}

// On the null path no overlay is raised or hidden here, so a caller that raised its own must hide
// it, as ProcessBlockFriend does.
std::shared_ptr<TypedAPIRequest<BlockedUser>> FriendsUtilities::ProcessBlockUser(
    std::int32_t userID, const std::string& userName) {
    AccountService* account = AccountServiceOrNull();
    if (!account) {
        ShowServiceMissing();
        return nullptr;
    }
    LoadingOverlay::ShowLoading();
    auto request = account->BlockUser(userID);
    // Hides the overlay on success and failure alike; a successful block shows no message. This
    // continuation is already attached when the caller receives the request.
    request->ContinueWith([userName](TypedAPIResponse<BlockedUser>& r) {
        LoadingOverlay::HideLoading();
        if (!r.isSuccess)
            View::ShowPopup<PopupView>().SetErrorMessage(
                TranslateUtility::TranslateFormat("BlockFailed", {userName}));
    });
    return request;
}

// Compares by friend status, online status, rank, XP and name, going on to the next key when the
// current one ties. It returns 0 when all five are equal.
int FriendsUtilities::SortPlayerCells(const PlayerCell& c1, const PlayerCell& c2) {
    const Friend* a = c1.playerInfo.get();
    const Friend* b = c2.playerInfo.get();
    // A cell without a record is compared as NotFriends with rank 0, XP 0 and an empty name, so
    // the comparison needs no special case for it.
    auto status = [](const Friend* f) {
        return f ? static_cast<int>(f->status()) : static_cast<int>(FriendStatus::NotFriends);
    };
    // Friend status sorts by ascending enum value; the three numeric keys after it sort
    // descending.
    if (status(a) != status(b)) return status(a) < status(b) ? -1 : 1;
    const int online1 = static_cast<int>(c1.onlineStatus);
    const int online2 = static_cast<int>(c2.onlineStatus);
    if (online1 != online2) return online1 > online2 ? -1 : 1;
    auto rank = [](const Friend* f) {
        auto info = f ? f->rankInfo() : std::nullopt;
        return info ? info->rankLevel : 0;
    };
    // Rank 12 against rank 9 gives -1, so the higher rank goes first. A player without rank info
    // ties with one at level 0, and XP decides.
    if (rank(a) != rank(b)) return rank(a) > rank(b) ? -1 : 1;
    const std::int32_t xp1 = a ? a->xp() : 0;
    const std::int32_t xp2 = b ? b->xp() : 0;
    if (xp1 != xp2) return xp1 > xp2 ? -1 : 1;
    const std::string n1 = a ? a->friendlyUserName() : std::string();
    const std::string n2 = b ? b->friendlyUserName() : std::string();
    // Compares character codes, so case matters: "Zed" comes before "abe".
    const int c = n1.compare(n2);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void FriendsUtilities::SortPlayerCells(const std::vector<PlayerCell*>& cells) {
    // Null cells, cells without a record and strangers are left out and get no index of their own.
    std::vector<PlayerCell*> friends;
    for (PlayerCell* cell : cells)
        if (cell && cell->playerInfo && cell->playerInfo->status() != FriendStatus::NotFriends)
            friends.push_back(cell);
    // Stable, so cells that tie on all keys keep their present order and do not swap places at
    // each status answer.
    std::stable_sort(friends.begin(), friends.end(),
                     [](const PlayerCell* x, const PlayerCell* y) { return SortPlayerCells(*x, *y) < 0; });
    // Indexes are given in ascending order, so placing one cell leaves those before it alone. With
    // siblings S, A, B, where S is a stranger and B sorts before A, B goes to 0 and A to 1, which
    // gives B, A, S.
    for (std::size_t i = 0; i < friends.size(); ++i)
        friends[i]->Object().SetSiblingIndex(static_cast<int>(i));
}

}  // namespace oudiro
