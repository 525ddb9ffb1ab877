#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/FriendlyMatchPopup.h"
#include "engine/Event.h"
#include "engine/RoutineHandle.h"
#include "engine/assets/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "gameserver/matchmaking/MatchmakerProtocol.h"
#include "tabmenu/MaxPlayersIndicator.h"
#include "widgets/CanvasToggle.h"
#include "widgets/FeltboxButton.h"
#include "widgets/PlayerPanel.h"
#include "widgets/Spinner.h"

namespace oudiro {

class FeltboxUser;
class InviteSelectorCell;

// One seat of the lobby: empty (its invite button), pending (invited, waiting for the answer) or
// joined (the server reported the player in the group).
struct PlayerSlot {
    WeakRef<CanvasToggle> canvasToggle;  // its object is the slot's root
    PlayerPanelWithClubhall playerPanel;
    WeakRef<Button> uninviteButton;
    WeakRef<Spinner> waitingSpinner;
    WeakRef<Button> inviteButton;

    std::optional<std::int32_t> currentUserID;
    bool isOccupied = false;
    bool isPendingJoin = false;
    // The friendly user name while pending, the group's user name once joined.
    std::string occupyingUsername;

    bool IsEmptyOrPending() const { return !isOccupied || isPendingJoin; }
    // Shown on screen: slots the venue's seat count leaves out are hidden.
    bool IsShown() const;
    void SetEmptySeat();
    void SetPendingInvite(const IUserProfile& invitee);
    void SetAcceptedInvite(const FeltboxUser& member, bool isGroupLeader);
};

template <>
struct RecordFields<PlayerSlot> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("canvasToggle", &PlayerSlot::canvasToggle);
        f("playerPanel", &PlayerSlot::playerPanel);
        f("uninviteButton", &PlayerSlot::uninviteButton);
        f("waitingSpinner", &PlayerSlot::waitingSpinner);
        f("inviteButton", &PlayerSlot::inviteButton);
    }
};

// The local player's panel and the five slots: 0 and 1 the player's team, 2 to 4 the opponents.
struct PlayerInvitePanel {
    PlayerPanelWithClubhall localPlayer;
    std::vector<PlayerSlot> slots;
};

template <>
struct RecordFields<PlayerInvitePanel> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("localPlayer", &PlayerInvitePanel::localPlayer);
        f("slots", &PlayerInvitePanel::slots);
    }
};

struct VenueInfo {
    WeakRef<Text> venueNameLabel;
    WeakRef<Text> venueCostValue;
    WeakRef<Text> venueRewardValue;
    WeakRef<Text> venueScoreValue;
};

template <>
struct RecordFields<VenueInfo> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("venueNameLabel", &VenueInfo::venueNameLabel);
        f("venueCostValue", &VenueInfo::venueCostValue);
        f("venueRewardValue", &VenueInfo::venueRewardValue);
        f("venueScoreValue", &VenueInfo::venueScoreValue);
    }
};

// The tab design's friendly-match lobby. All group state lives on the game server: the lobby
// mirrors the matchmaker scope's group events and changes the group only through its signals.
// The leader (who opened it from the venues page) invites into empty slots; an invitee who joins
// fills the slot that waited for them; one joined player makes the find-match button usable.
// Closing asks first whenever others are or were invited, or when the player is a member.
//
//   FeltboxPopups::ShowFriendlyMatchPopup(venue, TeamPreference::Team1, true);
class TabFriendlyMatchPopup : public FriendlyMatchPopup {
public:
    static constexpr int FirstOpponentTeamSlotIndex = 2;
    // How much shorter the content is when slots 1 and 4 are hidden.
    static constexpr float FourSeatShrink = 110;

    WeakRef<MaxPlayersIndicator> maxPlayersIndicator;
    PlayerInvitePanel invitePanel;
    WeakRef<FeltboxButton> findMatchButton;
    bool isTeamInvites = false;
    VenueInfo venueInfo;
    WeakRef<EngineObject> contentPanel;

    void Initialize(const IVenue* venue, TeamPreference teamPref, bool groupLeader) override;
    void SetVenue(const IVenue& venue);
    // The closing rules: at once while matchmaking; a leader alone leaves the group; otherwise the
    // abandon confirmation.
    void Hide() override;
    void HideNoConfirmation() override;

    bool isGroupLeader() const { return groupLeader; }
    TeamPreference teamPreference() const { return team; }
    std::int32_t venueID() const { return venue.id; }

    // The slot actions (what the slots' buttons run).
    void OnInvitePlayer(int slotIndex);
    void OnUninvitePlayer(int slotIndex);
    void OnFindMatch();
    // The invite selector's choice for a slot.
    void OnUserSelected(int slotIndex, const InviteSelectorCell& cell);

    // The matchmaker scope's group events.
    void AddPlayerToGroup(const FeltboxUser& user, TeamPreference prefs);
    void RemovePlayerFromGroup(const FeltboxUser& user);
    void OnMatchInviteResult(std::int32_t userID, InviteResult result);
    void OnMatchInviteDeclined(const std::string& name);
    void OnMatchmakingResultReceived(MatchmakingResult result);

    // The slot holding a user id, or -1.
    int FindSlot(std::int32_t userID) const;
    // From the start index: the shown occupied slot of that name, else the first shown free one; -1.
    int FindSlot(const std::string& userName, bool orFirstFree, int startIndex) const;
    std::vector<std::int32_t> GetInvitedIds() const;

protected:
    void OnCreated() override;
    void OnEnable() override;
    void OnDisabled() override;

private:
    // What the lobby keeps of the venue: the cached record may be replaced while it is open.
    struct VenueFacts {
        std::int32_t id = 0;
        int maxPlayers = 4;
    };

    void RegisterSlotEvents();
    void ValidateButton();
    void EmptySlot(int index);
    void UninvitePendingUsers();
    void AbandonGroup();
    bool AnySlotOccupied() const;

    VenueFacts venue;
    bool groupLeader = false;
    TeamPreference team = TeamPreference::None;
    bool shrunk = false;
    std::vector<ScopedSubscription> slotClicks;
    ScopedSubscription findMatchClick;
    std::vector<ScopedSubscription> groupEvents;
    ScopedSubscription selectorChoice;
    RoutineHandle statusPolling;
};

}  // namespace oudiro
