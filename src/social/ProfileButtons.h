#pragma once

#include <memory>
#include <string>

#include "cloud/records/SocialRecords.h"

namespace oudiro {

// Which friend and block controls a profile shows for another player, from his friend entry (any
// status, or none), whether the viewer blocked him, whether the viewer sits at the table, and
// whether the shown player is a guest.
struct ProfileButtons {
    bool addToFriends = false;
    bool removeFriend = false;
    bool pending = false;
    bool sendGift = false;
    bool block = false;
    bool unBlock = false;
    bool blockedPanel = false;
    // At the table these stay visible but cannot be used.
    bool removeUsable = true;

    static ProfileButtons Decide(const IFriend* friendEntry, bool blocked, bool atTable, bool shownIsGuest);
    // The whole buttons panel: never on the viewer's own profile, nor for a guest viewer at the
    // table.
    static bool ShowPanel(bool ownProfile, bool viewerIsGuest, bool atTable) {
        return !ownProfile && !(viewerIsGuest && atTable);
    }
};

}  // namespace oudiro
