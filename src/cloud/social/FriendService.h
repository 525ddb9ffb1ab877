#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cloud/APIRequestProvider.h"
#include "cloud/CloudCachedObject.h"
#include "cloud/ItemPage.h"
#include "cloud/records/SocialRecords.h"
#include "cloud/social/ISocialAccount.h"
#include "runtime/Task.h"

namespace oudiro {

// Every friendship the backend lists for the player: accepted friends and requests both ways.
using FriendList = std::vector<std::shared_ptr<Friend>>;

class IFriendService {
public:
    virtual ~IFriendService() = default;
    virtual std::int32_t friendsPerPage() const = 0;
    virtual void friendsPerPage(std::int32_t value) = 0;
    virtual bool useLegacyFriends() const = 0;
    virtual void useLegacyFriends(bool value) = 0;
    virtual std::shared_ptr<Task<std::shared_ptr<Friend>>> Add(std::int32_t userID) = 0;
    virtual std::shared_ptr<Task<bool>> Remove(const std::shared_ptr<Friend>& friendRecord) = 0;
    virtual CloudCachedObject<FriendList>& AllFriends() = 0;
    virtual void HandleFriendRequest(const std::shared_ptr<Friend>& friendRecord, bool isAccepted,
                                     std::function<void(bool)> onFinish) = 0;
    virtual std::shared_ptr<Task<FriendList>> FindFriends(
        const std::string& userName, std::shared_ptr<TypedAPIRequest<ItemPage<Friend>>>& req) = 0;
    virtual void ResetAccountSpecificData() = 0;
    // Throws std::runtime_error while the list is not loaded.
    virtual std::vector<std::int32_t> GetFriendUserIDs() = 0;
};

// The player's friends over the backend's friend interface, in the older record format
// (useLegacyFriends, what the game uses) or the current one; it always hands out Friend records.
// Operations that need a signed-in player and find none give a task already failed with the
// reason, and send nothing.
//
//   FriendService friends(provider, account);
//   friends.useLegacyFriends(true);
//   friends.AllFriends().Fetch(onFriends, FetchStyle::FetchNow);
class FriendService : public IFriendService {
public:
    FriendService(APIRequestProvider& provider, ISocialAccount& account);

    std::int32_t friendsPerPage() const override { return perPage; }
    void friendsPerPage(std::int32_t value) override { perPage = value; }
    bool useLegacyFriends() const override { return legacy; }
    void useLegacyFriends(bool value) override { legacy = value; }
    std::shared_ptr<Task<std::shared_ptr<Friend>>> Add(std::int32_t userID) override;
    std::shared_ptr<Task<bool>> Remove(const std::shared_ptr<Friend>& friendRecord) override;
    CloudCachedObject<FriendList>& AllFriends() override { return allFriends; }
    void HandleFriendRequest(const std::shared_ptr<Friend>& friendRecord, bool isAccepted,
                             std::function<void(bool)> onFinish) override;
    std::shared_ptr<Task<FriendList>> FindFriends(
        const std::string& userName, std::shared_ptr<TypedAPIRequest<ItemPage<Friend>>>& req) override;
    void ResetAccountSpecificData() override { allFriends.SetDirty(false); }
    std::vector<std::int32_t> GetFriendUserIDs() override;

    static std::shared_ptr<Friend> ConvertLegacyFriend(const LegacyFriend& legacyFriend);

private:
    void GetFriends(CloudCachedObject<FriendList>::Completion onFetchComplete);
    std::string HasProfileKey() const;
    // Removes that very object from the loaded list and tells the listeners.
    void DropFromList(const std::shared_ptr<Friend>& friendRecord);

    APIRequestProvider& provider;
    ISocialAccount& account;
    std::int32_t perPage = 50;
    bool legacy = false;
    CloudCachedObject<FriendList> allFriends;
};

}  // namespace oudiro
