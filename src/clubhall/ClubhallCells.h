#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "cloud/social/ClubhallService.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "gameserver/matchmaking/MatchmakerProtocol.h"
#include "visuals/StaticAvatar.h"
#include "widgets/PlayerBadge.h"

namespace oudiro {

// One Clubhall in a list (discover, leaderboard): badge, name, score, rank, type and members; the
// player's own is painted apart. A tap opens the Clubhall's card.
class ClubhallCell : public Component {
public:
    WeakRef<Image> cellImage;
    WeakRef<PlayerBadge> clubhallBadge;
    WeakRef<Text> clubhallName;
    WeakRef<Text> score;
    WeakRef<Text> rank;
    WeakRef<Text> status;
    WeakRef<Text> members;
    WeakRef<Button> cellButton;
    Color ownColor{0.85f, 0.65f, 0.2f, 1};

    const std::shared_ptr<Clubhall>& clubhall() const { return shown; }
    bool isOwn() const { return own; }

    void SetClubhallScore(const ClubhallScore& row) { SetClubhall(row.clubhall); }
    void SetClubhall(std::shared_ptr<Clubhall> clubhall);
    void SetFields(Clubhall& clubhall, bool isOwn);
    void ViewClubhall();

protected:
    void Awake() override;

private:
    std::shared_ptr<Clubhall> shown;
    bool own = false;
    ScopedSubscription click;
};

// One of the player's own invitations or join requests, on the no-Clubhall page.
class ClubhallInviteRequestCell : public Component {
public:
    WeakRef<PlayerBadge> clubhallBadge;
    WeakRef<Text> clubhallName;
    WeakRef<Text> goldenCards;
    WeakRef<Button> cellButton;
    WeakRef<Button> acceptButton;
    WeakRef<Button> rejectButton;
    WeakRef<Button> cancelButton;

    ClubhallMember cellMember;
    std::function<void()> actionFinishedCallback;
    std::function<void()> clubhallFetchedCallback;

    void SetMember(const ClubhallMember& member, std::function<void()> actionCallback,
                   std::function<void()> clubhallCallback);
    void SetClubhall(const std::shared_ptr<Clubhall>& clubhall);
    void OnAccept() { React(ClubhallInviteReaction::Accept); }
    void OnReject() { React(ClubhallInviteReaction::Reject); }
    void OnCancel() { React(ClubhallInviteReaction::Cancel); }
    void OpenClubhallPopup();

private:
    void React(ClubhallInviteReaction reaction);
    std::vector<ScopedSubscription> clicks;
};

// A member's avatar, name, role, level and rank picture inside a cell or popup.
class SimpleClubhallMemberPanel : public Component {
public:
    WeakRef<StaticAvatar> avatar;
    WeakRef<Text> nameLabel;
    WeakRef<Text> roleLabel;  // optional
    WeakRef<Text> level;
    WeakRef<Image> rankImage;

    void Set(const ClubhallMember& member);
    void SetActive(bool active);
    void ClearAvatar();
};

class SimpleClubhallMemberCell : public Component {
public:
    WeakRef<SimpleClubhallMemberPanel> clubhallMemberPanel;
    WeakRef<Button> cellButton;
    ClubhallMember cellMember;

    virtual void Set(const ClubhallMember& member, bool autoHandleClicks);
    void OnCellClicked();

protected:
    ScopedSubscription cellClick;
};

// A member row of the details page: position, score and live status of accepted members, the
// answers to requests and invitations, and the actions the viewer's role permits.
class ClubhallMemberCell : public SimpleClubhallMemberCell {
public:
    WeakRef<Image> backgroundImage;
    WeakRef<Image> positionBG;
    WeakRef<Text> positionLabel;
    WeakRef<Text> scoreLabel;
    WeakRef<EngineObject> acceptedMemberPanel;
    WeakRef<Button> giftButton;
    std::vector<const Sprite*> topRankingImages;
    WeakRef<Text> onlineStatusLabel;
    Color ownPlayerColor{0.33f, 0.27f, 0.1f, 1};
    Color otherPlayerColor{0.16f, 0.22f, 0.3f, 1};
    Color pendingInvitedPlyarColor{0.25f, 0.25f, 0.25f, 1};
    Color onlineStatusColor{0.35f, 0.85f, 0.35f, 1};
    Color inGameStatusColor{0.95f, 0.75f, 0.2f, 1};
    Color offlineStatusColor{0.6f, 0.6f, 0.6f, 1};
    WeakRef<EngineObject> rejectAcceptPanel;
    WeakRef<Button> acceptButton;
    WeakRef<Button> rejectButton;
    WeakRef<Button> pendingButton;
    PlayerOnlineStatus onlineStatus = PlayerOnlineStatus::Offline;

    void Set(const ClubhallMember& member, bool autoHandleClicks) override;
    void Set(IClubhallService& service, const ClubhallMember& member, int position);
    bool IsViewer() const;
    void UpdateOnlineStatus(const PlayerStatusCollection& statuses);
    void SetOnlineStatus(PlayerOnlineStatus status);
    void OnMemberActions();
    void OnPending();
    // The gift popup with only its gem store, for this member.
    void OnGift();
    void ChangeRole();
    void Kick();

protected:
    void Awake() override;

private:
    void React(ClubhallInviteReaction reaction);
    IClubhallService* service = nullptr;
    std::vector<ScopedSubscription> clicks;
    ScopedSubscription giftClick;
};

// One choice of the role picker.
class ClubhallRoleCell : public Component {
public:
    WeakRef<Text> RoleLabel;
    WeakRef<oudiro::Toggle> roleToggle;
    WeakRef<Image> cellImage;
    Color cellNormalColor{0.2f, 0.25f, 0.32f, 1};
    Color cellSelectedColor{0.25f, 0.45f, 0.3f, 1};
    Color cellCurrentRoleColor{0.4f, 0.33f, 0.15f, 1};

    const ClubhallRole& currentRole() const { return role; }
    void Set(const ClubhallRole& role, std::function<void(const ClubhallRole&)> onToggled, ToggleGroup* group,
             bool isCurrent);

private:
    ClubhallRole role;
    std::function<void(const ClubhallRole&)> callback;
    std::vector<ScopedSubscription> listeners;
};

// One permission switch of the role editor; the label follows the switch.
class PermissionToggleCell : public Component {
public:
    WeakRef<oudiro::Toggle> toggle;
    WeakRef<Text> permissionLabel;
    Color permissionLabelColorDefault{1, 1, 1, 1};
    Color permissionLabelColorDisabled{0.5f, 0.5f, 0.5f, 1};

protected:
    void Awake() override;

private:
    ScopedSubscription changed;
};

}  // namespace oudiro
