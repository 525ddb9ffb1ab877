#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cloud/APIRequest.h"
#include "cloud/records/AccountRecords.h"
#include "cloud/records/SocialRecords.h"

namespace oudiro {

class PlayerCell;

// What a friend cell or a profile offers to do with a player.
enum class FriendAction : std::int32_t {
    SelectPlayer = 0,
    Unfriend = 1,
    Gift = 2,
    AcceptFriend = 3,
    RejectFriend = 4,
    BlockFriend = 5,
    CancelRequest = 6,
    AddFriend = 7,
};

// The friend actions every screen runs: each asks first in a "Friends" popup ("Yes"/"No"), then
// calls the friend or account service, and on success tells the other player through the
// matchmaker so that his list refreshes.
//
//   FriendsUtilities::ProcessUnfriend(friendRecord, [this] { Refresh(); }, nullptr);
class FriendsUtilities {
public:
    static void ProcessAddFriend(const IAccount& account, std::function<void(bool)> onFinish);
    static void ProcessAddFriend(const std::string& friendlyUserName, std::int32_t userID,
                                 std::function<void(bool)> onFinish);
    static void ProcessUnfriend(std::shared_ptr<Friend> friendRecord, std::function<void()> onSuccess,
                                std::function<void()> onFinish);
    static void ProcessAcceptOrRejectFriend(std::shared_ptr<Friend> friendRecord, bool accept,
                                            std::function<void()> onSuccess);
    static void ProcessBlockFriend(std::shared_ptr<Friend> friendRecord, std::function<void()> onUnfriend);
    // The block request, for the caller's own continuation; null when there is no account service.
    static std::shared_ptr<TypedAPIRequest<BlockedUser>> ProcessBlockUser(std::int32_t userID,
                                                                          const std::string& userName);
    static std::shared_ptr<TypedAPIRequest<BlockedUser>> ProcessBlockUser(const IThinAccount& account);

    // Negative when c1 goes first.
    static int SortPlayerCells(const PlayerCell& c1, const PlayerCell& c2);
    // Orders the friends' cells among their siblings; strangers' cells end up after them.
    static void SortPlayerCells(const std::vector<PlayerCell*>& cells);

    static constexpr const char* HeaderKey = "Friends";
};

}  // namespace oudiro
