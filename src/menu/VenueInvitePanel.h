#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appservices/IVenue.h"
#include "appservices/TeamMode.h"
#include "engine/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "gameserver/matchmaking/MatchmakerProtocol.h"
#include "runtime/TeamPreference.h"
#include "visuals/StaticAvatar.h"

namespace oudiro {

class FeltboxUser;
class ISuperThinProfile;

// Who sits in an invitation seat.
struct SlotUser {
    std::int32_t userID = 0;
    std::string userName;
    std::string friendlyUserName;
    std::int32_t avatarID = 0;

    template <class P>
    static SlotUser From(const P& profile) {
        return {profile.userID(), profile.userName(), profile.friendlyUserName(), profile.avatarID()};
    }
    bool HasName(const std::string& name) const { return name == userName || name == friendlyUserName; }
};

// One seat of the friendly side: empty (invite button), invited and waiting, or joined.
struct InviteSlot {
    WeakRef<Button> button;
    WeakRef<Image> placeholderImage;
    WeakRef<StaticAvatar> avatar;
    WeakRef<Image> noAvatarImage;
    WeakRef<Image> inviteButtonImage;
    WeakRef<CanvasGroup> inviteLoadingCanvas;
    WeakRef<Button> cancelInviteButton;
    std::optional<SlotUser> currentUser;
    bool isPendingJoin = false;

    void SetInvitedFriend(const SlotUser& user, bool pendingJoin, bool showCancelInviteButton);
    void ClearInvitedFriend();
    void ShowFriend(bool shown);
    void SetPendingJoin(bool pending);
};

template <>
struct RecordFields<InviteSlot> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        f("button", &InviteSlot::button);
        f("placeholderImage", &InviteSlot::placeholderImage);
        f("avatar", &InviteSlot::avatar);
        f("noAvatarImage", &InviteSlot::noAvatarImage);
        f("inviteButtonImage", &InviteSlot::inviteButtonImage);
        f("inviteLoadingCanvas", &InviteSlot::inviteLoadingCanvas);
        f("cancelInviteButton", &InviteSlot::cancelInviteButton);
    }
};

// The friendly side of the venue detail: seat 0 is the player, the others invite friends. In a
// team venue even seats are the player's own team and odd seats the other. The player leads the
// group until an accepted invitation makes them a member, and again once every seat is empty.
class VenueInvitePanel : public Component {
public:
    WeakRef<CanvasGroup> canvas;
    std::vector<InviteSlot> inviteSlots;
    const Sprite* redPlaceholderSprite = nullptr;
    const Sprite* bluePlaceholderSprite = nullptr;
    const Sprite* neutralPlaceholderSprite = nullptr;
    // The two small team pictures of the game assets; authored here.
    std::vector<const Sprite*> teamPlayerSmallPlaceholders;
    TeamPreference ownTeamPreference = TeamPreference::Team1;
    bool isGroupLeader = true;
    std::shared_ptr<IVenue> SelectedVenue;
    std::function<void(int)> onInvitedPlayerCountChanged;

    // Opens the friend picker with the ids not to offer; replaceable (the picker is its own screen).
    using InviteSelectorOpener =
        std::function<void(const std::vector<std::int32_t>&, std::function<void(const SlotUser&)>)>;
    static InviteSelectorOpener& OpenInviteSelector();

    bool AnySlotsOccupied() const;
    bool IsReady() const;
    int OccupiedCount() const;

    void Initialize(std::shared_ptr<IVenue> venue, std::function<void(int)> onCountChanged);
    void SetTeamMode(TeamMode mode);
    void SetOwnTeamPreference(TeamPreference pref);
    TeamPreference GetTeamPreference(int slotIndex) const;
    void RegisterInviteEvents();
    void UnregisterInviteEvents();
    void UninvitePendingUsers();
    void OnInvitePlayerInSlot(int slotIndex);
    void OnUninvitePlayerInSlot(int slotIndex);
    InviteSlot* FindSlotByUsername(const std::string& name);
    InviteSlot* FindSlotByUserID(std::int32_t id);
    InviteSlot* FindEmptySlotByTeamPreference(TeamPreference pref);

    void OnMatchInviteResult(std::int32_t userId, InviteResult result);
    void OnMatchInviteDeclined(const std::string& username);
    void OnPlayerJoinedGroup(const FeltboxUser& user, TeamPreference teamPreference);
    void OnPlayerLeftGroup(const FeltboxUser& user);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ReportCount();
    std::vector<ScopedSubscription> slotClicks;
    std::vector<ScopedSubscription> events;
};

}  // namespace oudiro
