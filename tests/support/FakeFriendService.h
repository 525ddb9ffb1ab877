#pragma once

// The friend service as a screen test wants it: a list the test fills, every call noted and
// answered as its FakeAnswers says (at once, later, never, or failing).
//
//   FakeFriendService friends;
//   friends.friends.push_back(MakeFriend(7, "Sami"));
//   friends.answers.AnswerLater(3);

#include <memory>
#include <string>

#include "cloud/social/FriendService.h"
#include "support/FakeAnswers.h"

namespace oudiro::testsupport {

std::shared_ptr<Friend> MakeFriend(std::int32_t userID, const std::string& userName);

class FakeFriendService final : public IFriendService {
public:
    FakeFriendService();

    FakeAnswers answers;
    FriendList friends;  // what AllFriends fetches and FindFriends searches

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

private:
    std::int32_t perPage = 50;
    bool legacy = false;
    CloudCachedObject<FriendList> allFriends;
};

}  // namespace oudiro::testsupport
