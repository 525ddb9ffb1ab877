/*
 * `friends` plays the server's list, and `answers` decides when and how each call finishes.
 * `allFriends` fetches a copy of that list at answer time, so a later removal from `friends` shows
 * there only after another fetch.
 */
#include "support/FakeFriendService.h"

#include <stdexcept>

namespace oudiro::testsupport {

std::shared_ptr<Friend> MakeFriend(std::int32_t userID, const std::string& userName) {
    auto f = std::make_shared<Friend>();
    f->friendID = userID;
    f->user = std::make_shared<Account>();
    f->user->userID = userID;
    f->user->userName = userName;
    f->status(FriendStatus::Accepted);
    return f;
}

FakeFriendService::FakeFriendService()
    : allFriends(false, answers.Fetcher<FriendList>(
                            "AllFriends", [this] { return std::make_shared<FriendList>(friends); })) {}

std::shared_ptr<Task<std::shared_ptr<Friend>>> FakeFriendService::Add(std::int32_t userID) {
    auto added = MakeFriend(userID, "user" + std::to_string(userID));
    // Replaces the Accepted that MakeFriend sets. The new record goes only to the caller;
    // `friends` is left as it is.
    added->status(FriendStatus::Pending);
    return answers.MakeTask("Add", added);
}

std::shared_ptr<Task<bool>> FakeFriendService::Remove(const std::shared_ptr<Friend>& friendRecord) {
    auto task = Task<bool>::Create();
    answers.Answer("Remove", [this, task, friendRecord](bool ok, const std::string& why) {
        if (!ok) return task->FinishWithFail(why);
        // Runs at answer time, so a failed or withheld answer leaves the list whole. Matching is
        // by pointer: another record with the same user id stays, and an absent record still
        // counts as success.
        std::erase(friends, friendRecord);
        task->FinishWithSuccess(true);
    });
    return task;
}

void FakeFriendService::HandleFriendRequest(const std::shared_ptr<Friend>& friendRecord, bool isAccepted,
                                            std::function<void(bool)> onFinish) {
    answers.Answer("HandleFriendRequest", [this, friendRecord, isAccepted, onFinish = std::move(onFinish)](
                                              bool ok, const std::string&) {
        // On failure neither branch runs, but onFinish still hears false.
        if (ok && isAccepted) friendRecord->status(FriendStatus::Accepted);
        if (ok && !isAccepted) std::erase(friends, friendRecord);
        if (onFinish) onFinish(ok);
    });
}

std::shared_ptr<Task<FriendList>> FakeFriendService::FindFriends(
    const std::string& userName, std::shared_ptr<TypedAPIRequest<ItemPage<Friend>>>& req) {
    req = nullptr;  // no request goes out
    FriendList found;
    // Searched at the time of the call, not of the answer. Case counts, and an empty name matches
    // every friend.
    for (const auto& f : friends)
        if (f->userName().find(userName) != std::string::npos) found.push_back(f);
    return answers.MakeTask("FindFriends", std::move(found));
}

std::vector<std::int32_t> FakeFriendService::GetFriendUserIDs() {
    // Reads the cached list, not `friends`, and throws while the cache holds none.
    auto list = allFriends.value();
    if (!list) throw std::runtime_error("Friends are not yet loaded.");
    std::vector<std::int32_t> ids;
    for (const auto& f : *list) ids.push_back(f->userID());
    return ids;
}

}  // namespace oudiro::testsupport
