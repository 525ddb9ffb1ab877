/*
 * Shows a player's profile in two steps and keeps the action buttons in line with the friend and
 * block lists. For another player the opener's snapshot fills the panels first, with the buttons
 * hidden and a loading cover on, and the answer from the profile cache then goes through
 * HandleProfileResponse to ShowProfile, which fills them again. The viewer's own profile skips the
 * request. Each friend or block action disables its button, sends its request and comes back to
 * ManageButtons, which reads the lists anew instead of tracking the change itself. Callbacks hold
 * a LivenessWatch of the popup, since they may arrive after it is gone.
 */
#include "social/NewProfilePopup.h"

#include <algorithm>

#include "appservices/Preferences.h"
#include "client/FeltboxPopups.h"
#include "client/FeltboxSceneUtility.h"
#include "client/LoadingOverlay.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "clientplatform/AnalyticsService.h"
#include "cloud/Utilities.h"
#include "cloud/account/AccountService.h"
#include "cloud/account/ExtrasService.h"
#include "cloud/social/ClubhallService.h"
#include "cloud/social/FriendService.h"
#include "engine/EngineLog.h"
#include "runtime/TranslateUtility.h"
#include "social/FriendsUtilities.h"
#include "social/GiftPopup.h"
#include "social/ProfilePanelDrag.h"
#include "translation/TextExtensions.h"

namespace oudiro {

using Loomwork::View;

namespace {

// The cast yields null when the account object is of another type, so callers treat that the same
// as having no cloud service.
AccountService* AccountServiceOrNull() {
    auto cloud = Services::Get<ICloudService>(false);
    return cloud ? dynamic_cast<AccountService*>(cloud->Account()) : nullptr;
}

IFriendService* FriendServiceOrNull() {
    auto cloud = Services::Get<ICloudService>(false);
    return cloud ? cloud->Friends() : nullptr;
}

IClubhallService* ClubhallServiceOrNull() {
    auto cloud = Services::Get<ICloudService>(false);
    return cloud ? cloud->Clubhalls() : nullptr;
}

// Gives 0 as long as the extras constants are not there.
std::int32_t ClubhallPlayerLimit() {
    auto cloud = Services::Get<ICloudService>(false);
    IExtrasService* extras = cloud ? cloud->ExtrasService() : nullptr;
    auto constants = extras ? extras->Constants().value() : nullptr;
    return constants ? constants->clubhallPlayerLimit : 0;
}

// With no current account the viewer does not count as a guest.
bool ViewerIsGuest() {
    AccountService* account = AccountServiceOrNull();
    auto current = account ? account->currentAccount() : nullptr;
    return current && current->isGuest;
}

// Gives 0 with no current account; the own-profile checks compare against this value.
std::int32_t ViewerUserID() {
    AccountService* account = AccountServiceOrNull();
    auto current = account ? account->currentAccount() : nullptr;
    return current ? current->userID : 0;
}

void SetShown(const WeakRef<EngineObject>& ref, bool show) {
    if (EngineObject* o = ref.Get()) o->SetActive(show);
}

template <class T>
void SetShown(const WeakRef<T>& ref, bool show) {
    if (T* c = ref.Get()) c->Object().SetActive(show);
}

void Interactable(const WeakRef<Button>& ref, bool on) {
    if (Button* b = ref.Get()) b->interactable = on;
}

// Clearing first matters because the panels are set twice for another player, once from the
// snapshot and once from the full profile. Without it one click would run the action twice.
void Wire(const WeakRef<Button>& ref, std::function<void()> action) {
    if (Button* b = ref.Get()) {
        b->onClick.Clear();
        b->onClick.Add(std::move(action));
    }
}

// Looks the player up by user name, not by ID. Null means either that he is not in the list or
// that the list is not loaded, so ManageButtons tests the list itself before it trusts a null.
std::shared_ptr<Friend> FriendEntry(const std::string& userName) {
    IFriendService* friends = FriendServiceOrNull();
    auto list = friends ? friends->AllFriends().value() : nullptr;
    if (!list) return nullptr;
    for (const auto& f : *list)
        if (f && f->userName() == userName) return f;
    return nullptr;
}

// Matches by user name like FriendEntry, and null has the same two meanings.
std::shared_ptr<BlockedUser> BlockEntry(const std::string& userName) {
    AccountService* account = AccountServiceOrNull();
    auto list = account ? account->blockedUsers().value() : nullptr;
    if (!list) return nullptr;
    for (const auto& b : *list)
        if (b && b->userName == userName) return b;
    return nullptr;
}

bool HasMember(const std::vector<ClubhallMember>& members, std::int32_t userID) {
    return std::any_of(members.begin(), members.end(),
                       [userID](const ClubhallMember& m) { return m.userID == userID; });
}

}  // namespace

// The static sits inside the function, so it is built on first use and can be set from other
// static initialisers whatever their order.
std::function<void(std::shared_ptr<Clubhall>, NewProfilePopup&)>& NewProfilePopup::ClubhallSidePopupOpener() {
    static std::function<void(std::shared_ptr<Clubhall>, NewProfilePopup&)> opener;
    return opener;
}

NewProfilePopup* NewProfilePopup::FetchAndShowProfile(const IUserProfile& userProfile) {
    return FetchAndShowProfile(userProfile, userProfile);
}

NewProfilePopup* NewProfilePopup::FetchAndShowProfile(const IThinAccount& account,
                                                      const IThinProfile& profile) {
    return FetchAndShowProfile(ProfileSnapshot::Of(account, profile));
}

// Returns null when there is no player to show or no account service; in the second case the popup
// has already been opened and is hidden again through the failure path. Otherwise the returned
// popup may still be waiting for its full profile.
NewProfilePopup* NewProfilePopup::FetchAndShowProfile(std::shared_ptr<ProfileSnapshot> player) {
    if (!player) return nullptr;
    View::HidePopup<NewProfilePopup>();
    NewProfilePopup& popup = View::ShowPopup<NewProfilePopup>();
    AccountService* account = AccountServiceOrNull();
    // The viewer's own profile is already held by the account service, so it needs neither a
    // snapshot nor a request.
    if (account && account->currentAccount() && player->userID() == account->currentAccount()->userID) {
        popup.ShowCurrentProfile();
        return &popup;
    }
    popup.ShowProfileNoStats(*player, *player);
    // ShowProfile fades out whichever cover panelLoading points to, so it has to be chosen before
    // the request, whose answer could come at once.
    popup.panelLoading = popup.miniPanelLoading;
    if (CanvasGroup* loading = popup.panelLoading.Get()) {
        loading->alpha = 1;
        loading->Object().SetActive(true);
    }
    if (!account) {
        popup.HandleProfileResponse(nullptr);
        return nullptr;
    }
    LivenessWatch alive = popup.Watch();
    NewProfilePopup* shown = &popup;
    // The watch covers a popup that was destroyed; HandleProfileResponse itself checks for one
    // that still exists but is hidden.
    account->profileCache().GetProfile(player->userID(), [alive, shown](const std::shared_ptr<Profile>& p) {
        if (alive.IsAlive()) shown->HandleProfileResponse(p);
    });
    return &popup;
}

void NewProfilePopup::OnCreated() {
    ProfilePopup::OnCreated();
    // The panels are plain structs without a watch of their own. They borrow the popup's through
    // owner, so it must be set before a button can be pressed.
    mainPanel.owner = this;
    clubhallPanel.owner = this;
    if (auto* drag = Object().GetComponent<ProfilePanelDrag>()) drag->onClose = [this] { Hide(); };
}

void NewProfilePopup::ViewWillShow() {
    ProfilePopup::ViewWillShow();
    if (auto analytics = Services::Get<AnalyticsService>(false)) analytics->ShowPlayerProfile();
    FetchLists();
}

void NewProfilePopup::ViewWillHide() {
    ProfilePopup::ViewWillHide();
    Preferences::Instance().Save();
}

void NewProfilePopup::FetchLists() {
    LivenessWatch alive = Watch();
    // Does nothing until the full profile is shown, because ShowProfileNoStats keeps the buttons
    // hidden until then. A list that arrives earlier is not lost: MainPanel::Set calls
    // ManageButtons when the full profile comes and reads the list there. The viewer's own profile
    // is left out as it has no actions.
    auto redecide = [this, alive] {
        if (alive.IsAlive() && isVisible() && fullProfileShown && mainPanel.currentAccount &&
            mainPanel.currentAccount->userID() != ViewerUserID())
            mainPanel.ManageButtons(true);
    };
    // The block list is asked for only when logged in, whereas the friend list below is fetched
    // whenever its service exists.
    if (AccountService* account = AccountServiceOrNull(); account && account->isLoggedIn())
        account->blockedUsers().Fetch(
            [redecide](const std::shared_ptr<AccountService::BlockedUsers>&) { redecide(); },
            FetchStyle::Cached);
    if (IFriendService* friends = FriendServiceOrNull())
        friends->AllFriends().Fetch([redecide](const std::shared_ptr<FriendList>&) { redecide(); },
                                    FetchStyle::Cached);
}

void NewProfilePopup::ShowCurrentProfile() {
    panelLoading = fullPanelLoading;
    AccountService* account = AccountServiceOrNull();
    auto profile = account ? account->currentProfile() : nullptr;
    if (profile) ShowProfile(*profile);
}

void NewProfilePopup::HandleProfileResponse(const std::shared_ptr<Profile>& profile) {
    // A popup closed meanwhile takes no answer.
    if (!isVisible()) return;
    // A failed load closes the popup, so the snapshot is not left standing under a loading cover.
    if (!profile) {
        Hide();
        EngineLog::Log("Could not load profile");
        return;
    }
    ShowProfile(*profile);
}

void NewProfilePopup::ShowProfile(Profile& profile) {
    // From here on the answers of FetchLists may change the buttons.
    fullProfileShown = true;
    if (mainPanel.playerPanel.nameLabel.Get() || mainPanel.playerPanel.avatarImage.Get())
        mainPanel.Set(profile, profile);
    const std::int32_t best = profile.bestRankInfo().rankLevel;
    if (Text* t = highestRankLabel.Get()) t->SetText(std::to_string(best));
    if (Image* badge = highestRankBadge.Get()) badge->overrideSprite = PlayerPanelSources::RankSprite(best);
    clubhallPanel.Set(profile.clubhall(), profile.userID(), profile.isGuest());
    // Only an active cover is faded; the viewer's own profile may be shown with none up.
    if (CanvasGroup* loading = panelLoading.Get(); loading && loading->Object().ActiveSelf())
        Utilities::FadeOutAndDeactivate(*loading, loadingFadeDuration);
}

void NewProfilePopup::ShowProfileNoStats(const IThinAccount& account, const IThinProfile& profile) {
    fullProfileShown = false;
    mainPanel.Set(account, profile);
    // Must follow mainPanel.Set, which turns this panel on for another player. The buttons stay
    // hidden until ShowProfile calls Set again.
    SetShown(mainPanel.buttonsPanel, false);
    // The best-rank label gets the current rank for now, and 0 if there is none. A player now at
    // 12 whose best is 15 shows 12 here and 15 once ShowProfile reads bestRankInfo.
    const std::int32_t level = profile.rankInfo() ? profile.rankInfo()->rankLevel : 0;
    if (Text* t = highestRankLabel.Get()) t->SetText(std::to_string(level));
    if (Image* badge = highestRankBadge.Get()) badge->overrideSprite = PlayerPanelSources::RankSprite(level);
    const PlayerPanelSources::Facts facts = PlayerPanelSources::FactsOf(profile);
    clubhallPanel.Set(facts.clubhall, account.userID(), account.isGuest());
}

// ---- main panel ----

void NewProfilePopup::MainPanel::Set(const IThinAccount& account, const IThinProfile& profile) {
    // A panel with neither a name label nor an avatar image is taken as not laid out and is
    // skipped whole, so currentAccount and the button handlers stay as they were.
    if (!playerPanel.nameLabel.Get() && !playerPanel.avatarImage.Get()) return;
    playerPanel.SetPlayer(account, profile);
    const std::int32_t rankLevel = profile.rankInfo() ? profile.rankInfo()->rankLevel : 0;
    if (Text* r = rankLabel.Get()) TranslateUtility::SetTranslationTerm(*r, "RankNum", {rankLevel});
    const bool own = account.userID() == ViewerUserID();
    // The buttons are hidden on the viewer's own profile, and also for a guest viewer in a game
    // scene. A guest outside a game still sees them; adding or blocking then offers him the
    // account upgrade.
    SetShown(buttonsPanel, !own && !(ViewerIsGuest() && FeltboxSceneUtility::IsInGameScene()));
    // Hidden up front because ManageButtons leaves visibility alone while a list is missing.
    SetShown(blockedPanel, false);
    // Has to come before ManageButtons, which looks the player up through currentAccount.
    currentAccount = ProfileSnapshot::Of(account, profile);
    if (!own) ManageButtons(true);
    Wire(addToFriendsButton, [this] { AddFriend(); });
    Wire(removeFriendButton, [this] { RemoveFriend(); });
    Wire(blockButton, [this] { BlockPlayer(); });
    Wire(unBlockButton, [this] { UnBlockPlayer(); });
    Wire(sendGiftButton, [this] { GiftFriend(); });
}

// Works in two parts. Which buttons are visible is decided anew only after a success and with both
// lists loaded; otherwise the present choice stays. The second part runs in every case, so a
// failed request still gives the pressed button back.
void NewProfilePopup::MainPanel::ManageButtons(bool requestSucceeded) {
    const bool atTable = FeltboxSceneUtility::IsInGameScene();
    if (requestSucceeded && currentAccount) {
        IFriendService* friends = FriendServiceOrNull();
        AccountService* account = AccountServiceOrNull();
        // A missing list must not be read as "not a friend" or "not blocked", which would offer
        // the wrong actions. FetchLists calls again when the list arrives.
        if (!friends || !friends->AllFriends().value()) {
            EngineLog::Log("Friends not yet loaded.");
        } else if (!account || !account->isLoggedIn()) {
            EngineLog::Log("Not logged in.");
        } else if (!account->blockedUsers().value()) {
            EngineLog::Log("Blocked users not loaded.");
        } else {
            const std::string name = currentAccount->userName();
            std::shared_ptr<Friend> entry = FriendEntry(name);
            const bool blocked = BlockEntry(name) != nullptr;
            const ProfileButtons b =
                ProfileButtons::Decide(entry.get(), blocked, atTable, currentAccount->isGuest());
            SetShown(addToFriendsButton, b.addToFriends);
            SetShown(removeFriendButton, b.removeFriend);
            SetShown(pendingPanel, b.pending);
            SetShown(sendGiftButton, b.sendGift);
            SetShown(blockButton, b.block);
            SetShown(unBlockButton, b.unBlock);
            SetShown(blockedPanel, b.blockedPanel);
        }
    }
    // Undoes the disabling done by the action that led here.
    Interactable(addToFriendsButton, true);
    Interactable(removeFriendButton, true);
    Interactable(unBlockButton, true);
    Interactable(blockButton, true);
    // Must come after the lines above, which would otherwise enable these buttons again. Adding a
    // friend is the one action of the five that stays usable at a table.
    if (atTable) DisableInGameButtons();
    // Ends the overlay that UnBlockPlayer put up.
    LoadingOverlay::HideLoading();
}

void NewProfilePopup::MainPanel::DisableInGameButtons() {
    Interactable(removeFriendButton, false);
    Interactable(blockButton, false);
    Interactable(unBlockButton, false);
    Interactable(sendGiftButton, false);
}

void NewProfilePopup::MainPanel::AddFriend() {
    if (!currentAccount || FeltboxPopups::TryShowGuestUpgradePopup()) return;
    // Disabled until the answer, so a second press cannot send the request twice. ManageButtons
    // enables it again whether or not the request succeeded.
    Interactable(addToFriendsButton, false);
    LivenessWatch alive = owner ? owner->Watch() : LivenessWatch();
    FriendsUtilities::ProcessAddFriend(currentAccount->friendlyUserName(), currentAccount->userID(),
                                       [this, alive](bool ok) {
                                           if (alive.IsAlive()) ManageButtons(ok);
                                       });
}

void NewProfilePopup::MainPanel::RemoveFriend() {
    if (!currentAccount) return;
    std::shared_ptr<Friend> entry = FriendEntry(currentAccount->userName());
    // Unfriending needs the list's own entry, so without one nothing is sent and the button stays
    // enabled.
    if (!entry) return;
    Interactable(removeFriendButton, false);
    LivenessWatch alive = owner ? owner->Watch() : LivenessWatch();
    auto again = [this, alive] {
        if (alive.IsAlive()) ManageButtons(true);
    };
    // The same handler serves as both callbacks: either way the lists are read again and the
    // button is freed.
    FriendsUtilities::ProcessUnfriend(entry, again, again);
}

void NewProfilePopup::MainPanel::BlockPlayer() {
    if (!currentAccount || FeltboxPopups::TryShowGuestUpgradePopup()) return;
    Interactable(blockButton, false);
    auto request = FriendsUtilities::ProcessBlockUser(*currentAccount);
    // No request means no answer will ever come, so the button has to be freed here.
    if (!request) {
        ManageButtons(true);
        return;
    }
    LivenessWatch alive = owner ? owner->Watch() : LivenessWatch();
    // The response is not examined, because the block list decides what is shown: if the player is
    // not in it, the block button's state follows from that.
    request->ContinueWith([this, alive](TypedAPIResponse<BlockedUser>&) {
        if (alive.IsAlive()) ManageButtons(true);
    });
}

void NewProfilePopup::MainPanel::UnBlockPlayer() {
    if (!currentAccount) return;
    AccountService* account = AccountServiceOrNull();
    std::shared_ptr<BlockedUser> entry = BlockEntry(currentAccount->userName());
    if (!account || !entry) return;
    Interactable(unBlockButton, false);
    LoadingOverlay::ShowLoading();
    LivenessWatch alive = owner ? owner->Watch() : LivenessWatch();
    account->UnblockUser(entry)->ContinueWith([this, alive](const APIResponse&) {
        // With the popup gone ManageButtons cannot run, and it is what normally hides the overlay.
        // It must therefore be hidden here, or it would stay over the screen.
        if (alive.IsAlive())
            ManageButtons(true);
        else
            LoadingOverlay::HideLoading();
    });
}

void NewProfilePopup::MainPanel::GiftFriend() {
    if (!currentAccount) return;
    std::shared_ptr<Friend> entry = FriendEntry(currentAccount->userName());
    if (!entry) return;
    // Closes a gift popup that is already open before one is shown for this friend.
    View::HidePopup<GiftPopup>();
    View::ShowPopup<GiftPopup>().Init(false, true, entry);
}

// ---- Clubhall panel ----

void NewProfilePopup::ClubhallPanel::Set(std::shared_ptr<Clubhall> clubhall, std::int32_t userID,
                                         bool isGuest) {
    if (CanvasToggle* t = clubhallToggle.Get()) t->SetIsOn(clubhall != nullptr);
    // Kept for InviteToClubhall, which runs later from a click and has no other way to know the
    // player.
    profileUserID = userID;
    IClubhallService* service = ClubhallServiceOrNull();
    const bool viewerInClubhall = service && service->isInClubhall();
    // A player counts as already in if he is among the pending members or the members of the
    // viewer's Clubhall. Either list may be absent and is then passed over.
    bool alreadyIn = false;
    if (viewerInClubhall) {
        auto pending = service->PendingMembers().value();
        if (pending && HasMember(*pending, userID)) alreadyIn = true;
        auto own = service->currentClubhall();
        if (own && own->members && HasMember(*own->members, userID)) alreadyIn = true;
    }
    // Stays false unless the viewer's member record, a known role and that role's permission are
    // all found.
    bool mayInvite = false;
    if (viewerInClubhall)
        if (ClubhallMember* me = service->currentClubhallMember())
            if (const ClubhallRole* role = ClubhallRole::TryGetRole(me->roleID))
                mayInvite = role->HasPermission("invite-user");
    if (FeltboxButton* invite = inviteClubhallButton.Get()) {
        // Visible only if the shown player has no Clubhall and is no guest, and the viewer is in
        // one with the right to invite. A pending player passes this test too, so for him the
        // button is visible but disabled by the next line.
        invite->Object().SetActive(!clubhall && viewerInClubhall && !isGuest && mayInvite);
        if (alreadyIn) invite->InteractionDisabled(true);
        invite->onClick.Clear();
        invite->onClick.Add([this] { InviteToClubhall(); });
    }
    // The rest describes the player's Clubhall, so the invite button had to be settled before this
    // return.
    if (!clubhall) return;
    currentClubhall = clubhall;
    Wire(clubhallPanelButton, [this] { ShowClubhall(); });
    if (Text* label = clubhallLabel.Get())
        TextExtensions::SetMultilingualText(*label, clubhall->name, AlignmentType::DontChange, true, true);
    const std::int32_t limit = ClubhallPlayerLimit();
    if (Text* status = statusLabel.Get()) {
        // Private wins over the member count. With a limit of 50, an open Clubhall of 49 gives
        // "public", or "Public (approval required)" if requests are not approved automatically,
        // and one of 50 gives "full".
        std::string key;
        if (clubhall->isPrivate)
            key = "invite-only";
        else if (clubhall->memberCount() < limit)
            key = clubhall->autoApproveMemberRequests ? "public" : "Public (approval required)";
        else
            key = "full";
        TranslateUtility::SetTranslationTerm(*status, key);
    }
    if (Text* members = membersLabel.Get())
        members->SetText(std::to_string(clubhall->memberCount()) + "/" + std::to_string(limit));
    if (Text* score = seasonScoreLabel.Get()) score->SetText(std::to_string(clubhall->rankInfo().score));
    if (PlayerBadge* badge = clubhallBadge.Get()) badge->SetEmblem(clubhall.get());
}

void NewProfilePopup::ClubhallPanel::ShowClubhall() {
    auto& opener = ClubhallSidePopupOpener();
    // Checked before anything is closed, so without an opener the profile stays up and the click
    // has no effect.
    if (!opener || !currentClubhall || !owner) return;
    // Stops a second tap from opening the card again; the next Set with a Clubhall wires the
    // button anew.
    if (Button* b = clubhallPanelButton.Get()) b->onClick.Clear();
    NewProfilePopup& from = *owner;
    // The local copy keeps the Clubhall alive and spares reading the panel's field after the popup
    // is hidden.
    std::shared_ptr<Clubhall> clubhall = currentClubhall;
    View::HideLastPopup();
    opener(clubhall, from);
}

void NewProfilePopup::ClubhallPanel::InviteToClubhall() {
    FeltboxButton* invite = inviteClubhallButton.Get();
    // Disabled before sending, so one press sends one invitation.
    if (invite) invite->InteractionDisabled(true);
    IClubhallService* service = ClubhallServiceOrNull();
    if (!service) return;
    // The handler captures nothing of the popup, so it needs no watch and can report a failure
    // even after the profile was closed. A success shows nothing.
    service->SendClubhallInvite(profileUserID)->ContinueWith([](const APIResponse& r) {
        if (!r.isSuccess) View::ShowPopup<PopupView>().SetTranslatedErrorMessage(r.GetFailureReason());
    });
}

}  // namespace oudiro
