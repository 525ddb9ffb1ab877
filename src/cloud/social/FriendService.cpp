/*
 * Loads the player's friends into one cached list and keeps that list in step as friends are
 * added, removed, accepted or rejected. A fetch on the cached object runs GetFriends, which passes
 * its result back through the completion. The changing calls send a request first and touch the
 * list only in the success continuation, then raise the fetched event so that listeners see the
 * new state. In legacy mode the responses pass through ConvertLegacyFriend before any continuation
 * reads them, so the code behind it handles one record type. Search results go to the caller's
 * task and never enter the cached list.
 */
#include "cloud/social/FriendService.h"

#include <algorithm>
#include <stdexcept>

#include "cloud/CloudUrls.h"
#include "cloud/Utilities.h"

namespace oudiro {

namespace {

// The task is finished before it is returned, so a caller gets a refusal through the same task it
// would use for a reply from the backend.
template <class T>
std::shared_ptr<Task<T>> FailedTask(const std::string& reason) {
    auto task = Task<T>::Create();
    task->FinishWithFail(reason);
    return task;
}

// Parses the body as a page of legacy records and converts it item by item. GetFriends and
// FindFriends install it as the request's converter, so their continuations read an ordinary page
// of Friend.
std::shared_ptr<ItemPage<Friend>> ReadLegacyPage(const APIResponse& r) {
    auto page = std::make_shared<ItemPage<LegacyFriend>>(
        CloudJsonUtility::Parse(r.ResponseText).get<ItemPage<LegacyFriend>>());
    return std::make_shared<ItemPage<Friend>>(
        page->Convert<Friend>([](const LegacyFriend& f) { return *FriendService::ConvertLegacyFriend(f); }));
}

}  // namespace

FriendService::FriendService(APIRequestProvider& provider, ISocialAccount& account)
    : provider(provider), account(account) {
    // The cached object does not know how to load itself; this hook has to be set before the first
    // fetch.
    allFriends.FetchObjectAction = [this](CloudCachedObject<FriendList>::Completion done) {
        GetFriends(std::move(done));
    };
}

// Builds the nested user and profile afresh, so callers may read both without a null check on a
// converted record. A record without a friend URL gets friendID 0, and a missing avatar becomes 0.
std::shared_ptr<Friend> FriendService::ConvertLegacyFriend(const LegacyFriend& legacyFriend) {
    auto converted = std::make_shared<Friend>();
    converted->friendID = legacyFriend.friendUrl.empty() ? 0 : IdOf(legacyFriend.friendUrl);
    auto user = std::make_shared<Account>();
    user->userID = legacyFriend.userId();
    user->userName = legacyFriend.userName();
    user->country = legacyFriend.country;
    user->isGuest = false;
    converted->user = std::move(user);
    auto profile = std::make_shared<ThinProfile>();
    profile->xp = legacyFriend.xp;
    profile->avatarID(legacyFriend.avatarID.value_or(0));
    converted->profile = std::move(profile);
    converted->status(legacyFriend.status());
    return converted;
}

// Builds the query key from the current app's name: a name of "abc" gives "has_abc_profile". It is
// computed per call, so it follows a change of CurrentApp.
std::string FriendService::HasProfileKey() const {
    return "has_" + CloudUrls::AppName(provider.CurrentApp) + "_profile";
}

void FriendService::GetFriends(CloudCachedObject<FriendList>::Completion onFetchComplete) {
    if (!account.IsLoggedIn()) {
        // The completion hears of the failure before the exception leaves, so whoever waits on the
        // fetch is answered even though the caller also has to deal with the throw.
        onFetchComplete(false, nullptr);
        throw std::runtime_error("Failed to fetch Friends because you are not logged in.");
    }
    const Profile* profile = account.CurrentProfile();
    // Just one page is requested, so its size must cover the whole list. With perPage 50 and 120
    // friends in the profile it asks for 120; with 8 friends or no profile it asks for 50.
    const std::int32_t pageSize = std::max(perPage, profile ? profile->friendsCount : 0);
    auto request = provider.Get<ItemPage<Friend>>(CloudUrls::AccountFriendV2, account.Token());
    request->AddPostfix("page_size", std::to_string(pageSize));
    request->AddPostfix(HasProfileKey(), "True");
    request->AddAppPostfix();
    if (legacy) request->ConvertUsing(ReadLegacyPage);
    request->ContinueWith([onFetchComplete](TypedAPIResponse<ItemPage<Friend>>& r) {
        std::shared_ptr<ItemPage<Friend>> page = r.isSuccess ? r.Read() : nullptr;
        if (!page) {
            onFetchComplete(false, nullptr);
            return;
        }
        auto list = std::make_shared<FriendList>();
        // Each item is copied into its own shared object. A new fetch therefore yields new
        // objects, and records held from an earlier list no longer match by pointer.
        for (const auto& f : page->items) list->push_back(std::make_shared<Friend>(f));
        onFetchComplete(true, std::move(list));
    });
}

std::shared_ptr<Task<std::shared_ptr<Friend>>> FriendService::Add(std::int32_t userID) {
    if (!account.IsLoggedIn())
        return FailedTask<std::shared_ptr<Friend>>("You must be logged in to add a friend.");
    auto task = Task<std::shared_ptr<Friend>>::Create();
    auto request = provider.Post<Friend>(CloudUrls::AccountFriendV2, account.Token());
    request->AddAppPostfix();
    // The two formats name the user differently: for user 57 the legacy payload carries a full URL
    // ending in "api/account/user/57/", the current one the number 57. The server URL must end in
    // a slash for the joined address to be right.
    if (legacy) {
        request->AddPayloadParameter(
            "friend", provider.CurrentAPIServerUrl + "api/account/user/" + std::to_string(userID) + "/");
        request->ConvertUsing([](const APIResponse& r) {
            return ConvertLegacyFriend(CloudJsonUtility::Parse(r.ResponseText).get<LegacyFriend>());
        });
    } else {
        request->AddPayloadParameter("friend", userID);
    }
    request->AddAppPaylodParameter();
    request->ContinueWith([this, task](TypedAPIResponse<Friend>& r) {
        std::shared_ptr<Friend> added = r.isSuccess ? r.Read() : nullptr;
        if (!added) {
            task->FinishWithFail(r.ResponseText);
            return;
        }
        // A list that has not been loaded is left alone; starting one here would make a single
        // friend look like the complete list.
        if (auto list = allFriends.value()) {
            list->insert(list->begin(), added);
            allFriends.RaiseObjectFetchedEvent();
        }
        task->FinishWithSuccess(added);
    });
    return task;
}

// The search compares pointers, not friend IDs, so an equal record from another fetch or a search
// removes nothing. The event is raised for any loaded list, whether or not something was erased.
void FriendService::DropFromList(const std::shared_ptr<Friend>& friendRecord) {
    auto list = allFriends.value();
    if (!list) return;
    auto it = std::find(list->begin(), list->end(), friendRecord);
    if (it != list->end()) list->erase(it);
    allFriends.RaiseObjectFetchedEvent();
}

std::shared_ptr<Task<bool>> FriendService::Remove(const std::shared_ptr<Friend>& friendRecord) {
    auto task = Task<bool>::Create();
    auto request = provider.Delete(CloudUrls::FriendByID(friendRecord->friendID), account.Token());
    // Capturing the record keeps it alive until the reply, when DropFromList needs the same
    // pointer. On failure the list stays as it was.
    request->ContinueWith([this, task, friendRecord](const APIResponse& r) {
        if (!r.isSuccess) {
            task->FinishWithFail(r.GetFailureReason());
            return;
        }
        DropFromList(friendRecord);
        task->FinishWithSuccess(true);
    });
    return task;
}

void FriendService::HandleFriendRequest(const std::shared_ptr<Friend>& friendRecord, bool isAccepted,
                                        std::function<void(bool)> onFinish) {
    const std::string path = isAccepted ? CloudUrls::AcceptFriend(friendRecord->friendID)
                                        : CloudUrls::RejectFriend(friendRecord->friendID);
    auto request = provider.Patch(path, account.Token());
    request->ContinueWith([this, friendRecord, isAccepted, onFinish](const APIResponse& r) {
        if (r.isSuccess) {
            if (isAccepted) {
                // The status is written to the shared record itself, so a list holding that object
                // shows the change without being rebuilt.
                friendRecord->status(FriendStatus::Accepted);
                if (allFriends.value()) allFriends.RaiseObjectFetchedEvent();
            } else {
                DropFromList(friendRecord);
            }
        }
        // Runs after the list is updated, so the callback already sees the outcome there. An empty
        // callback is allowed.
        if (onFinish) onFinish(r.isSuccess);
    });
}

std::shared_ptr<Task<FriendList>> FriendService::FindFriends(
    const std::string& userName, std::shared_ptr<TypedAPIRequest<ItemPage<Friend>>>& req) {
    if (!account.IsLoggedIn()) return FailedTask<FriendList>("You are not logged in.");
    auto task = Task<FriendList>::Create();
    // Hands the live request to the caller besides the task. When nobody is signed in the function
    // has returned before this, and req keeps its previous value.
    req = provider.Get<ItemPage<Friend>>(legacy ? CloudUrls::AccountUser : CloudUrls::FriendSearch,
                                         account.Token());
    req->AddAppPostfix();
    req->AddPostfix("username", userName);
    req->AddPostfix("page_size", "25");
    req->AddPostfix(HasProfileKey(), "True");
    if (legacy) req->ConvertUsing(ReadLegacyPage);
    // Copied now because the legacy flag may be switched before the reply arrives, while the reply
    // still has the format that was asked for.
    const bool readExactMatch = !legacy;
    req->ContinueWith([task, readExactMatch](TypedAPIResponse<ItemPage<Friend>>& r) {
        std::shared_ptr<ItemPage<Friend>> page = r.isSuccess ? r.Read() : nullptr;
        if (!page) {
            task->FinishWithFail(r.GetFailureReason());
            return;
        }
        FriendList list;
        for (const auto& f : page->items) list.push_back(std::make_shared<Friend>(f));
        if (readExactMatch) {
            std::shared_ptr<Friend> exact;
            // The exact match sits beside the page's items, so the body is parsed a second time. A
            // failure here is logged and the ordinary results are still delivered.
            try {
                CloudJson body = CloudJsonUtility::Parse(r.ResponseText);
                if (auto it = body.find("exact_match"); it != body.end() && it->is_object())
                    exact = std::make_shared<Friend>(it->get<Friend>());
            } catch (const std::exception& e) {
                EngineLog::Error(std::string("The exact match of a search could not be read: ") + e.what());
            }
            if (exact) {
                const std::string name = exact->userName();
                auto same = std::find_if(list.begin(), list.end(), [&](const std::shared_ptr<Friend>& f) {
                    return f->userName() == name;
                });
                // Removes the page's own copy before putting the exact match first: results A, B,
                // C with exact match B become B, A, C. If the page lacks it, the list grows by
                // one.
                if (same != list.end()) list.erase(same);
                list.insert(list.begin(), exact);
            }
        }
        task->FinishWithSuccess(std::move(list));
    });
    return task;
}

std::vector<std::int32_t> FriendService::GetFriendUserIDs() {
    auto list = allFriends.value();
    if (!list) throw std::runtime_error("Friends are not yet loaded.");
    std::vector<std::int32_t> ids;
    ids.reserve(list->size());
    // A record without a user yields 0 rather than being skipped, so positions match those in the
    // friend list.
    for (const auto& f : *list) ids.push_back(f->user ? f->user->userID : 0);
    return ids;
}

}  // namespace oudiro
