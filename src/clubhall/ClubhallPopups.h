/*
 * Declares the popups through which Clubhalls are viewed, found, founded, edited and joined, and
 * members are invited, given another role or kicked, with free functions that open some of them.
 * Popups reach their widgets through WeakRef members; where a popup keeps subscriptions it stores
 * the handles itself, so they are destroyed with it. The two list popups are also the providers of
 * their own cell pools, which call back into the popup to create, show and hide cells. The
 * RecordFields specialisation at the end names the permission toggles one by one, so that the
 * group can be registered as a single field.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/social/ClubhallService.h"
#include "clubhall/ClubhallCells.h"
#include "engine/tween/Tween.h"
#include "engine/ui/InputField.h"
#include "views/ObjectPool.h"
#include "views/Popup.h"
#include "widgets/CanvasToggle.h"
#include "widgets/FeltboxButton.h"
#include "widgets/SelectorToggle.h"

namespace oudiro {

class EditClubhallBadgePopup;

// The openers other screens use; each shows its popup and fills it.
void ShowClubhallSidePopup(const std::shared_ptr<Clubhall>& clubhall);
// The card opened over a popup that is hiding (the profile's Clubhall panel): its backdrop sits
// where that popup's backdrop sat.
void ShowClubhallSidePopupFrom(const std::shared_ptr<Clubhall>& clubhall, Loomwork::Popup& from);
void ShowMemberActionPicker(std::function<void()> changeRole, std::function<void()> viewProfile,
                            std::function<void()> kick, Vector2 worldPosition);
void ShowChangeRolePopup(const ClubhallMember& member);
void ShowClubhallLeaderboard();

// A small menu at a member's row: change role, view profile, kick (each only when given).
class ClubhallMemberActionPickerPopup : public Loomwork::Popup {
public:
    WeakRef<Button> changeRoleButton;
    WeakRef<Button> viewProfileButton;
    WeakRef<Button> kickMemberButton;

    // The three callbacks have the same type, so the compiler accepts them in any order. Keep
    // role, profile, kick, the order ShowMemberActionPicker uses too.
    void Set(std::function<void()> changeRoleAction, std::function<void()> viewProfileAction,
             std::function<void()> kickMemberAction, Vector2 position);

private:
    // Kept in the popup so that the handles live as long as the buttons may be pressed and go away
    // with the popup.
    std::vector<ScopedSubscription> clicks;
};

// Another role for a member: the role table as a list, the chosen role's permissions shown.
class ChangeClubhallRolePopup : public Loomwork::Popup {
public:
    // Each toggle added here also needs a line in the RecordFields specialisation below, which is
    // written by hand and does not follow this struct on its own.
    struct Permissions {
        WeakRef<oudiro::Toggle> editStatusPermissionToggle;
        WeakRef<oudiro::Toggle> editDescriptionPermissionToggle;
        WeakRef<oudiro::Toggle> kickMemberPermissionToggle;
        WeakRef<oudiro::Toggle> invitePermissionToggle;
        WeakRef<oudiro::Toggle> acceptRejectPermissionToggle;
        WeakRef<oudiro::Toggle> promoteDemotePermissionToggle;
        WeakRef<oudiro::Toggle> editBadgePermissionToggle;
    };

    WeakRef<ToggleGroup> rolesList;
    WeakRef<ClubhallRoleCell> roleCellTemplate;
    WeakRef<SimpleClubhallMemberPanel> clubhallMemberPanel;
    Permissions permissions;
    WeakRef<Button> cancelButton;
    WeakRef<Button> saveButton;

    // A copy of the member record, not a pointer into a member list, so the popup does not depend
    // on that list staying in place while it is open.
    ClubhallMember currentMember;
    // Empty means that no role is chosen, a state that a default ClubhallRole could not express.
    // The role is held by value, so it survives changes to the role cells.
    std::optional<ClubhallRole> selectedRole;
    static constexpr float HideAfterSave = 0.4f;

    void Set(const ClubhallMember& member);
    void RoleSelect(const ClubhallRole& role);
    void PopulateRolesList(const std::vector<ClubhallRole>& roles);
    void ValidateSaveButton();
    void OnSaved();
    void SaveMemberRole();
    // Only hides: SaveMemberRole is not called, so a role picked in the list is not sent.
    void OnCancel() { Hide(); }
    // Returns a new vector on each call. It is a snapshot of plain pointers, so it neither owns
    // the cells nor follows later changes to the list.
    std::vector<ClubhallRoleCell*> RoleCells() const;

private:
    std::vector<ScopedSubscription> clicks;
};

// The card of any Clubhall: badge, texts, accepted members, join or request, cancel a request.
class ClubhallSidePopup : public Loomwork::Popup {
public:
    WeakRef<PlayerBadge> clubhallBadge;
    WeakRef<Text> clubhallName;
    WeakRef<Text> clubhallScore;
    WeakRef<Text> description;
    WeakRef<Text> clubhallStatus;
    WeakRef<Text> approvalLabel;
    WeakRef<Text> membersLabel;
    WeakRef<EngineObject> cellsGrid;
    WeakRef<SimpleClubhallMemberCell> memberCellTemplate;
    WeakRef<Button> requestJoinButton;
    WeakRef<Button> cancelButton;
    WeakRef<Text> requestJoinButtonLabel;
    WeakRef<CanvasGroup> LoadingPanel;

    // Shared with whoever opened the popup: the Clubhall stays alive while it is referred to here,
    // and changes made through one pointer are seen through the other.
    std::shared_ptr<Clubhall> currentClubhall;

    void SetClubhall(const std::shared_ptr<Clubhall>& clubhall);
    void ManageButtons();
    void populateCells();
    void DisableAllButtons();
    void OnRequestJoin();
    void OnCancelRequest();

protected:
    void ViewWillShow() override;
    void ViewWillHide() override;

private:
    std::vector<ScopedSubscription> clicks;
    // A member and not a local, so the callback can outlive the call that sets it and still be
    // reached when the popup hides.
    CloudCachedObject<ClubhallMembers>::Callback pendingFetched;
};

// The season's best Clubhalls in the order the leaderboard gives them.
class ClubhallLeaderboardPopup : public Loomwork::Popup, public Loomwork::IObjectPoolProvider<ClubhallCell*> {
public:
    WeakRef<EngineObject> grid;
    WeakRef<ClubhallCell> cellTemplate;
    WeakRef<EngineObject> loadingPanel;
    WeakRef<EngineObject> noContentPanel;

    void Init();
    void SetFromClubhallScore(const std::vector<ClubhallScore>& scores);
    // The vector cannot be changed through this reference, but the cells it points to can. Copy it
    // before doing anything that may return cells to the pool.
    const std::vector<ClubhallCell*>& Cells() const;

    ClubhallCell* OnPoolNeedsNewObject() override;
    void OnPoolWillReuse(ClubhallCell* cell) override { cell->Object().SetActive(true); }
    // A pooled cell is deactivated, not destroyed or cleared. It may still hold what it last
    // showed, so it has to be filled again after reuse.
    void OnPoolWillPool(ClubhallCell* cell) override { cell->Object().SetActive(false); }

protected:
    void OnCreated() override;
    void ViewWillShow() override;

private:
    std::unique_ptr<Loomwork::ObjectPool<ClubhallCell*>> pool;
};

// The Clubhalls offered for joining, and a search by name. A newer list request replaces the one
// in flight, whose answer is then never shown.
class DiscoverClubhallsPopup : public Loomwork::Popup, public Loomwork::IObjectPoolProvider<ClubhallCell*> {
public:
    WeakRef<EngineObject> cellsGrid;
    WeakRef<ClubhallCell> cellTemplate;
    WeakRef<InputField> searchInput;
    WeakRef<Button> searchButton;
    WeakRef<EngineObject> loadingPanel;

    void GetAndPopulateClubhalls();
    void RequestNewList(std::shared_ptr<BaseAPIRequest> request, bool isSearch);
    void PopulateClubhalls(const std::vector<Clubhall>& clubhalls);
    // Without an argument no text is given at all, which is distinct from passing an empty string:
    // the optional lets the method tell the two apart.
    void OnSearch(std::optional<std::string> searchText = std::nullopt);
    void OnSearchFieldChanged(const std::string& text);
    const std::vector<ClubhallCell*>& Cells() const;
    // A reference to the popup's own slot, so it shows whichever request is there when it is read.
    // Copy the pointer to keep hold of one particular request.
    const std::shared_ptr<BaseAPIRequest>& currentRequest() const { return request; }

    ClubhallCell* OnPoolNeedsNewObject() override;
    void OnPoolWillReuse(ClubhallCell* cell) override { cell->Object().SetActive(true); }
    void OnPoolWillPool(ClubhallCell* cell) override { cell->Object().SetActive(false); }

protected:
    void OnCreated() override;
    void ViewDidShow() override;

private:
    void Lock(bool locked);
    std::unique_ptr<Loomwork::ObjectPool<ClubhallCell*>> pool;
    std::shared_ptr<BaseAPIRequest> request;
    std::vector<ScopedSubscription> subs;
};

// Invites a player by user name; rises above the keyboard while the name is typed.
class ClubhallInviteView : public Loomwork::Popup {
public:
    WeakRef<InputField> playerNameInput;
    WeakRef<Button> inviteButton;
    WeakRef<EngineObject> viewRoot;
    // Tells which of the two heights applies, while isMoving tells whether the tween is still
    // active. Neither can be derived from the other.
    bool isRaisedAboveKeyboard = false;
    // Raised and lowered lie 240 units apart, evenly around zero (120 and -120), so changing only
    // one of them shifts the middle of the movement.
    static constexpr float RaisedY = 120;
    static constexpr float LoweredY = -120;

    void OnPlayerNameInputChanged(const std::string& text);
    void OnInviteToClubhall();
    bool isMoving() const { return raiseTween.IsActive(); }

protected:
    void OnCreated() override;
    void Update() override;

private:
    int focusFrames = 3;
    Tween raiseTween;
    std::vector<ScopedSubscription> subs;
};

// Founds a Clubhall: name, description, public or private, auto-approve and a badge.
class CreateClubhallView : public Loomwork::Popup {
public:
    // EditClubhallPopup has the same two entries in the same order, public first and then private.
    // The list is not among the registered fields, so this initialiser supplies it.
    std::vector<std::string> clubhallTypes{"public", "private"};
    SelectorToggle typeSelector;
    WeakRef<oudiro::Toggle> autoApproveToggle;
    WeakRef<InputField> nameInput;
    WeakRef<InputField> descInput;
    WeakRef<PlayerBadge> clubhallBadge;
    WeakRef<Button> editBadgeButton;
    WeakRef<FeltboxButton> createButton;
    WeakRef<Text> costLabel;
    WeakRef<Button> backButton;
    WeakRef<EngineObject> insufficientGemsObject;

    bool IsPublicChosen() const;
    void TypeLabelValueChanged(const std::string& text);
    void OnEditBadge();
    void OnEditBadgeClosed(Loomwork::View& view);
    void ValidateCreateButton();
    void OnCreateClubhall();
    void OnBackButton() { Hide(); }

protected:
    void OnCreated() override;
    void ViewWillShow() override;
    void ViewDidShow() override;
    void ViewWillHide() override;

private:
    std::vector<ScopedSubscription> subs;
    // A single handle apart from subs, so the subscription to the badge editor can be replaced or
    // dropped without touching the others.
    ScopedSubscription editorHidden;
    std::function<void()> backAction;
};

// Changes what the player's role allows of the current Clubhall, sending only what changed.
class EditClubhallPopup : public Loomwork::Popup {
public:
    std::vector<std::string> clubhallTypes{"public", "private"};
    SelectorToggle typeSelector;
    WeakRef<oudiro::Toggle> autoApproveToggle;
    WeakRef<Text> clubhallNameLabel;
    WeakRef<InputField> descInput;
    WeakRef<PlayerBadge> clubhallBadge;
    WeakRef<FeltboxButton> editBadgeButton;
    WeakRef<Button> saveButton;
    WeakRef<Button> resetButton;
    WeakRef<Button> backButton;
    std::function<void()> onClubhallUpdated;

    // Replaces any callback set before and returns the popup, so the call can be chained. An empty
    // function is accepted here, but calling an empty std::function throws, so onClubhallUpdated
    // has to be tested before use.
    EditClubhallPopup& Set(std::function<void()> onUpdated) {
        onClubhallUpdated = std::move(onUpdated);
        return *this;
    }
    bool IsPrivateChosen() const;
    void SetInitialValues();
    void ValidateButtons();
    void TypeLabelValueChanged(const std::string& text);
    void OnEditBadge();
    void OnSaveClubhall();
    void OnResetClubhall();
    // Static, so it works from the answer alone and reads no widget or field of a popup; it needs
    // no open popup to be called.
    static void UpdateCurrentClubhall(const Clubhall& answer);
    void OnNoPermissionPressed();
    void OnBackButton() { Hide(); }

protected:
    void OnCreated() override;
    void ViewDidShow() override;
    void ViewWillHide() override;

private:
    std::vector<ScopedSubscription> subs;
    ScopedSubscription applied;
    std::function<void()> backAction;
};

}  // namespace oudiro

namespace oudiro {
// Has to follow the complete ChangeClubhallRolePopup class, since it takes the addresses of its
// members, and has to come before the first use of RecordFields for this type.
template <>
struct RecordFields<ChangeClubhallRolePopup::Permissions> {
    static constexpr bool isRecord = true;
    // Passes a name and a pointer to member, not a toggle, so one visitor can be applied to any
    // Permissions object. The callable is invoked once per toggle and must accept a
    // WeakRef<Toggle> member pointer.
    template <class F>
    static void Visit(F&& f) {
        using P = ChangeClubhallRolePopup::Permissions;
        f("editStatusPermissionToggle", &P::editStatusPermissionToggle);
        f("editDescriptionPermissionToggle", &P::editDescriptionPermissionToggle);
        f("kickMemberPermissionToggle", &P::kickMemberPermissionToggle);
        f("invitePermissionToggle", &P::invitePermissionToggle);
        f("acceptRejectPermissionToggle", &P::acceptRejectPermissionToggle);
        f("promoteDemotePermissionToggle", &P::promoteDemotePermissionToggle);
        f("editBadgePermissionToggle", &P::editBadgePermissionToggle);
    }
};
}  // namespace oudiro
