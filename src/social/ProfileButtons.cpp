/*
 * Derives each control's visibility from the friend entry's status and three flags, without
 * changing any state.
 */
#include "social/ProfileButtons.h"

namespace oudiro {

ProfileButtons ProfileButtons::Decide(const IFriend* friendEntry, bool blocked, bool atTable,
                                      bool shownIsGuest) {
    ProfileButtons b;
    const bool isFriendEntry = friendEntry != nullptr;
    const FriendStatus status = isFriendEntry ? friendEntry->status() : FriendStatus::NotFriends;
    b.addToFriends = !isFriendEntry && !blocked && !shownIsGuest;
    b.removeFriend = isFriendEntry && !blocked;
    // Covers each status but Accepted, so an entry marked NotFriends counts as pending too.
    b.pending = isFriendEntry && status != FriendStatus::Accepted;
    b.sendGift = !atTable && isFriendEntry && status == FriendStatus::Accepted;
    // Away from the table and not yet blocked, a Pending entry can be blocked, a Waiting or
    // Accepted one cannot.
    b.block = !atTable && !blocked &&
              (!isFriendEntry || status == FriendStatus::NotFriends || status == FriendStatus::Pending);
    b.unBlock = blocked && !shownIsGuest && !atTable;
    b.blockedPanel = b.unBlock;
    b.removeUsable = !atTable;
    return b;
}

}  // namespace oudiro
