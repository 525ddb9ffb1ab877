#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "cards/profile/IUserProfile.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/assets/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "gameserver/matchmaking/MatchmakerProtocol.h"
#include "views/ObjectPool.h"
#include "views/Popup.h"
#include "widgets/PlayerPanel.h"

namespace oudiro {

// A row's online status: its label's colour and text. A new panel counts as Offline, so the
// authored label stays until another status arrives.
struct PlayerStatusPanel {
    WeakRef<Text> statusLabel;
    Color onlineColor{0.3f, 0.8f, 0.3f, 1};
    Color inGameColor{0.95f, 0.7f, 0.2f, 1};
    Color offlineColor{0.6f, 0.6f, 0.6f, 1};

    PlayerOnlineStatus Status() const { return _status; }
    // An unchanged value does nothing.
    void Status(PlayerOnlineStatus value);

private:
    PlayerOnlineStatus _status = PlayerOnlineStatus::Offline;
};

template <>
struct RecordFields<PlayerStatusPanel> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("statusLabel", &PlayerStatusPanel::statusLabel);
        f("onlineColor", &PlayerStatusPanel::onlineColor);
        f("inGameColor", &PlayerStatusPanel::inGameColor);
        f("offlineColor", &PlayerStatusPanel::offlineColor);
    }
};

// One player offered by the invite selector: the panel, the online status and the pick button.
class InviteSelectorCell : public Component {
public:
    PlayerPanel playerPanel;
    WeakRef<Button> actionButton;
    PlayerStatusPanel statusPanel;
    Event<InviteSelectorCell&> OnInviteCellSelected;

    const std::shared_ptr<const IUserProfile>& UserProfile() const { return _userProfile; }
    // Fills the panel and counts the player as offline until a status answer says otherwise.
    void UserProfile(std::shared_ptr<const IUserProfile> profile);
    std::string invitedUserName() const { return _userProfile ? _userProfile->userName() : std::string(); }
    std::int32_t invitedUserID() const { return _userProfile ? _userProfile->userID() : 0; }
    PlayerOnlineStatus OnlineStatus() const { return statusPanel.Status(); }
    void OnlineStatus(PlayerOnlineStatus status) { statusPanel.Status(status); }

protected:
    void Awake() override;

private:
    std::shared_ptr<const IUserProfile> _userProfile;
    ScopedSubscription click;
};

// Whom to invite into a lobby slot: the accepted friends and, with a Clubhall service, the accepted
// members of the player's Clubhall, without those already in the lobby and the player; a friend
// who is also a member is listed once. Rows sort by status (in game, online, offline), rank,
// experience, then user name by bytes ("Zed" before "adam"), again on every status answer. A pick
// closes the popup, then raises OnUserSelected.
//
//   auto& selector = View::ShowPopup<InviteSelectorPopup>();
//   selector.Init(true, lobbyIds);
//   selector.OnUserSelected.Add([](InviteSelectorCell& cell) { ... });
class InviteSelectorPopup : public Loomwork::Popup,
                            public Loomwork::IObjectPoolProvider<InviteSelectorCell*> {
public:
    static constexpr std::size_t PoolCapacity = 32;

    WeakRef<InviteSelectorCell> cellPrefab;
    WeakRef<EngineObject> grid;
    WeakRef<oudiro::Toggle> filterAllToggle;
    WeakRef<oudiro::Toggle> filterFriendsToggle;
    WeakRef<oudiro::Toggle> filterClubhallToggle;
    WeakRef<EngineObject> noFriendsCell;
    WeakRef<Button> findFriendsButton;
    WeakRef<Text> title;
    Event<InviteSelectorCell&> OnUserSelected;

    static bool allowClubhallFilter();

    void Init(bool inviteOpponent, const std::vector<std::int32_t>& invitedIDs);
    // The rows as shown, top first.
    std::vector<InviteSelectorCell*> Rows() const;

    InviteSelectorCell* OnPoolNeedsNewObject() override;
    void OnPoolWillReuse(InviteSelectorCell* obj) override;
    void OnPoolWillPool(InviteSelectorCell* obj) override;

    void UpdateGridCells();
    void OnPlayerStatusesReceived(const PlayerStatusCollection& statuses);
    void OnFindFriends();

protected:
    void OnCreated() override;
    void ViewDidShow() override;
    void ViewWillHide() override;

private:
    void OnFilterToggleChanged(bool on);
    void OnInviteCellSelected(InviteSelectorCell& cell);

    std::unique_ptr<Loomwork::ObjectPool<InviteSelectorCell*>> cellPool;
    std::set<std::int32_t> _invitedUserIDs;
    std::vector<ScopedSubscription> toggleChanges;
    ScopedSubscription findFriendsClick;
    ScopedSubscription statusAnswers;
    std::vector<std::pair<InviteSelectorCell*, ScopedSubscription>> cellChoices;
};

}  // namespace oudiro
