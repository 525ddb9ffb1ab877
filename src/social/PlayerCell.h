#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cloud/records/SocialRecords.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/Graphic.h"
#include "gameserver/matchmaking/MatchmakerProtocol.h"
#include "social/FriendsUtilities.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

// A cell of the tab-bar friends list: the player's panel, level and online status, a background
// coloured by friend status, and the buttons that fit that status. Taps go to `clickAction`.
class PlayerCell : public Component {
public:
    using ClickAction = std::function<void(PlayerCell&, FriendAction)>;

    WeakRef<Text> userLevel;
    PlayerPanelWithClubhall playerPanel;
    WeakRef<Graphic> backgroundImage;
    WeakRef<EngineObject> addFriendButton;
    WeakRef<EngineObject> unFriendButton;
    WeakRef<EngineObject> giftFriendButton;
    WeakRef<EngineObject> acceptFriendRequestButton;
    WeakRef<EngineObject> rejectFriendRequestButton;
    WeakRef<EngineObject> blockFriendRequestButton;
    WeakRef<EngineObject> cancelFriendRequestButton;
    WeakRef<Text> onlineStatusLabel;
    Color onlineStatusColor{0.35f, 0.85f, 0.35f, 1};
    Color inGameStatusColor{0.95f, 0.75f, 0.2f, 1};
    Color offlineStatusColor{0.6f, 0.6f, 0.6f, 1};
    Color friendCellColor{1, 1, 1, 1};
    Color pendingFriendColor{0.85f, 0.95f, 1, 1};
    Color waitingFriendColor{1, 0.95f, 0.85f, 1};
    Color nonFriendColor{0.9f, 0.9f, 0.9f, 1};

    std::shared_ptr<Friend> playerInfo;
    PlayerOnlineStatus onlineStatus = PlayerOnlineStatus::Offline;
    ClickAction clickAction = [](PlayerCell&, FriendAction) {};

    void Set(std::shared_ptr<Friend> friendRecord) { playerInfo = std::move(friendRecord); }
    void SetFriendsCell(std::shared_ptr<Friend> friendRecord, ClickAction onSelectPlayer);
    void SetCell(ClickAction onSelectPlayer);
    void UpdateEnabledActionButtons();
    void UpdateOnlineStatus(const PlayerStatusCollection& statuses);
    void SetOnlineStatus(PlayerOnlineStatus status);
    void UpdateCellColor();
    // Bound to the buttons, each with the exact name of its action; an unknown name throws.
    void OnCellClicked(const std::string& action);

    static FriendAction ParseAction(const std::string& name);

protected:
    // Each action button passes its action's name.
    void Awake() override;

private:
    std::vector<ScopedSubscription> buttonSubs;
};

}  // namespace oudiro
