#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cloud/records/ClubhallRecords.h"
#include "engine/assets/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "social/ProfileButtons.h"
#include "social/ProfilePopup.h"
#include "widgets/CanvasToggle.h"
#include "widgets/FeltboxButton.h"
#include "widgets/PlayerBadge.h"
#include "widgets/PlayerPanel.h"
#include "widgets/ProfilePopupOpener.h"

namespace oudiro {

class NewProfilePopup;

// The social form of the profile popup: a side panel with the player, his rank and best rank,
// his Clubhall and, for somebody else, the friend, block and gift actions and an invitation to
// the viewer's Clubhall. Another player is shown at once from what the opener knew, then again
// from his full profile; the friend and block lists decide the buttons, and the block list is
// fetched when the popup opens. Answers that come after the popup closed are dropped.
//
//   NewProfilePopup::FetchAndShowProfile(ProfileSnapshot::Of(account, profile));
class NewProfilePopup : public ProfilePopup {
public:
    struct MainPanel {
        PlayerPanel playerPanel;
        WeakRef<Text> rankLabel;
        WeakRef<EngineObject> buttonsPanel;
        WeakRef<EngineObject> pendingPanel;
        WeakRef<Button> addToFriendsButton;
        WeakRef<Button> removeFriendButton;
        WeakRef<Button> blockButton;
        WeakRef<Button> unBlockButton;
        WeakRef<EngineObject> blockedPanel;
        WeakRef<Button> sendGiftButton;
        std::shared_ptr<ProfileSnapshot> currentAccount;

        void Set(const IThinAccount& account, const IThinProfile& profile);
        void ManageButtons(bool requestSucceeded = true);
        void DisableInGameButtons();
        void AddFriend();
        void RemoveFriend();
        void BlockPlayer();
        void UnBlockPlayer();
        void GiftFriend();

        NewProfilePopup* owner = nullptr;
    };

    struct ClubhallPanel {
        WeakRef<CanvasToggle> clubhallToggle;
        WeakRef<Button> clubhallPanelButton;
        WeakRef<PlayerBadge> clubhallBadge;
        WeakRef<Text> clubhallLabel;
        WeakRef<Text> statusLabel;
        WeakRef<Text> seasonScoreLabel;
        WeakRef<Text> membersLabel;
        WeakRef<FeltboxButton> inviteClubhallButton;
        std::shared_ptr<Clubhall> currentClubhall;
        std::int32_t profileUserID = 0;

        void Set(std::shared_ptr<Clubhall> clubhall, std::int32_t userID, bool isGuest);
        void ShowClubhall();
        void InviteToClubhall();

        NewProfilePopup* owner = nullptr;
    };

    static constexpr float maxStretchWidth = 40;
    static constexpr float minWidthCloseThreshold = 80;
    static constexpr float loadingFadeDuration = 0.3f;

    MainPanel mainPanel;
    WeakRef<Text> highestRankLabel;
    WeakRef<Image> highestRankBadge;
    ClubhallPanel clubhallPanel;
    WeakRef<CanvasGroup> panelLoading;
    WeakRef<CanvasGroup> miniPanelLoading;
    WeakRef<CanvasGroup> fullPanelLoading;

    // Opens the Clubhall's card from the panel; the Clubhall screens set it, without them the
    // card does not open.
    static std::function<void(std::shared_ptr<Clubhall>, NewProfilePopup& from)>& ClubhallSidePopupOpener();

    static NewProfilePopup* FetchAndShowProfile(std::shared_ptr<ProfileSnapshot> player);
    static NewProfilePopup* FetchAndShowProfile(const IUserProfile& userProfile);
    static NewProfilePopup* FetchAndShowProfile(const IThinAccount& account, const IThinProfile& profile);

    void ShowCurrentProfile();
    void ShowProfile(Profile& profile) override;
    void ShowProfileNoStats(const IThinAccount& account, const IThinProfile& profile);
    void HandleProfileResponse(const std::shared_ptr<Profile>& profile);

    // Whether the full profile has been shown (the buttons follow it).
    bool HasFullProfile() const { return fullProfileShown; }

protected:
    void OnCreated() override;
    void ViewWillShow() override;
    void ViewWillHide() override;

private:
    // The block and friend lists the buttons read, fetched on opening; each answer re-decides
    // the buttons once the full profile is there.
    void FetchLists();

    bool fullProfileShown = false;
};

template <>
struct RecordFields<NewProfilePopup::MainPanel> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        using P = NewProfilePopup::MainPanel;
        f("playerPanel", &P::playerPanel);
        f("rankLabel", &P::rankLabel);
        f("buttonsPanel", &P::buttonsPanel);
        f("pendingPanel", &P::pendingPanel);
        f("addToFriendsButton", &P::addToFriendsButton);
        f("removeFriendButton", &P::removeFriendButton);
        f("blockButton", &P::blockButton);
        f("unBlockButton", &P::unBlockButton);
        f("blockedPanel", &P::blockedPanel);
        f("sendGiftButton", &P::sendGiftButton);
    }
};

template <>
struct RecordFields<NewProfilePopup::ClubhallPanel> {
    static constexpr bool isRecord = true;
    template <class F>
    static void Visit(F&& f) {
        using P = NewProfilePopup::ClubhallPanel;
        f("clubhallToggle", &P::clubhallToggle);
        f("clubhallPanelButton", &P::clubhallPanelButton);
        f("clubhallBadge", &P::clubhallBadge);
        f("clubhallLabel", &P::clubhallLabel);
        f("statusLabel", &P::statusLabel);
        f("seasonScoreLabel", &P::seasonScoreLabel);
        f("membersLabel", &P::membersLabel);
        f("inviteClubhallButton", &P::inviteClubhallButton);
    }
};

}  // namespace oudiro
