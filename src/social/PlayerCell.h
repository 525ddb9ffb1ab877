#pragma once

#include <memory>

#include "cloud/records/SocialRecords.h"
#include "engine/Component.h"
#include "gameserver/matchmaking/MatchmakerProtocol.h"

namespace oudiro {

// A cell of the older friends list: the friend it shows and the friend's last known online
// status (kept from the last status answer, so the list can be ordered by it).
class PlayerCell : public Component {
public:
    std::shared_ptr<Friend> playerInfo;
    PlayerOnlineStatus onlineStatus = PlayerOnlineStatus::Offline;

    void Set(std::shared_ptr<Friend> friendRecord) { playerInfo = std::move(friendRecord); }
};

}  // namespace oudiro
