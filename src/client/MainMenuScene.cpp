/*
 * Connects network events to the menu's popups, sounds, data fetches and reloads. OnCreated
 * subscribes to the matchmaker, the connection and the engine's pause event, and the handlers then
 * act through the service locator and the popup helpers. ViewWillShow and ViewWillHide pair the
 * back action, and hiding also drops the subscriptions. Maintenance, whether found at start or
 * reported later, leads to a reload unless the game is offline.
 */
#include "client/MainMenuScene.h"

#include "appservices/FeltboxRemoteSettings.h"
#include "appservices/NetworkTime.h"
#include "client/FeltboxPopups.h"
#include "client/FeltboxSceneUtility.h"
#include "client/MatchmakingPopup.h"
#include "client/Services.h"
#include "client/ShellFacades.h"
#include "client/ShellPopups.h"
#include "client/ShellSounds.h"
#include "client/StubViews.h"
#include "client/TextSafety.h"
#include "clientplatform/AdsService.h"
#include "cloud/IAccountService.h"
#include "cloud/economy/VenueService.h"
#include "cloud/social/FriendService.h"
#include "cloud/social/MessagesService.h"
#include "gameserver/FeltboxUser.h"
#include "netclient/FeltboxNetworkService.h"
#include "runtime/Routine.h"
#include "views/LoomworkEngine.h"

namespace oudiro {

using Loomwork::View;

// Returns a reference to the stored function, so assigning to it replaces the quit behaviour. The
// default does nothing when no engine is current.
std::function<void()>& MainMenuScene::QuitApplication() {
    static std::function<void()> quit = [] {
        if (Engine* e = Engine::TryCurrent()) e->Quit();
    };
    return quit;
}

// Built anew for both adding and removing, so owner and name must be the same each time. The
// function is looked up when the action runs, so a later replacement takes effect, and an empty
// one is skipped.
Loomwork::BackAction MainMenuScene::QuitAction() {
    return {this, "QuitApplication", [] {
                if (QuitApplication()) QuitApplication()();
            }};
}

void MainMenuScene::OnCreated() {
    Scene::OnCreated();
    Subscribe();
    pauseSub = Loomwork::LoomworkEngine::OnPause().Add([this](bool paused) { OnPause(paused); });
    if (FeltboxRemoteSettings::enableMaintenanceMode()) {
        // The delay is global and can outlast the scene, hence the weak reference instead of a
        // captured this. Offline mode is checked when the second is over, not now.
        WeakRef<MainMenuScene> self = MakeWeak(this);
        Routine::GlobalDelay(1.0f, [self] {
            if (MainMenuScene* s = self.Get()) s->OnMaintenance();
        });
    }
}

// Without a network service nothing is subscribed; without a matchmaker scope only the disconnect
// event is. Most handlers capture this, so their subscriptions must not outlive the scene.
void MainMenuScene::Subscribe() {
    auto network = Services::Get<FeltboxNetworkService>(false);
    if (!network) return;
    if (auto mm = network->MatchmakerScope()) {
        subscriptions.emplace_back(
            mm->OnMatchFound.Add([](const std::string&) { PlayShellSound(SoundEffects::MatchFound); }));
        subscriptions.emplace_back(mm->OnMatchmakingRequestSent.Add([this] { ShowMatchmakingPopup(); }));
        subscriptions.emplace_back(mm->OnMatchInviteReceived.Add(
            [this](const std::string& name, std::int32_t inviter, std::int32_t avatar, std::int32_t exp,
                   std::int32_t venue,
                   TeamPreference team) { OnInviteReceived(name, inviter, avatar, exp, venue, team); }));
        subscriptions.emplace_back(
            mm->OnPlayerLeftGroup.Add([this](const FeltboxUser& u) { OnPlayerLeftGroup(u); }));
        subscriptions.emplace_back(
            mm->OnMatchmakingResultReceived.Add([this](MatchmakingResult r) { OnMatchmakingResult(r); }));
        subscriptions.emplace_back(
            mm->OnMatchRejoinAvailable.Add([this](const IVenue* v) { OnRejoinAvailable(v); }));
        subscriptions.emplace_back(mm->OnMatchRejoinFailed.Add(
            [] { View::ShowPopup<PopupView>().SetTranslatedMessage("MatchDoesNotExist"); }));
        subscriptions.emplace_back(mm->OnMaintenanceModeEntered.Add([this] { OnMaintenance(); }));
        subscriptions.emplace_back(
            mm->OnOutOfGameRewardsReceived.Add([this](std::int32_t coins, std::int32_t xp,
                                                      std::int32_t score) { OnRewards(coins, xp, score); }));
        subscriptions.emplace_back(
            mm->OnFeltboxEventReceived.Add([this](FeltboxEvent ev) { OnFeltboxEventReceived(ev); }));
    }
    subscriptions.emplace_back(
        network->OnDisconnected.Add([this](std::uint8_t reason) { OnDisconnected(reason); }));
}

void MainMenuScene::Unsubscribe() {
    subscriptions.clear();
}

void MainMenuScene::ShowMatchmakingPopup() {
    if (!View::IsPopupShown<MatchmakingPopup>()) View::ShowPopup<MatchmakingPopup>(false);
}

// Event, method and popup helper order the inviter, avatar and experience numbers differently. All
// are integers, so a swap would compile without complaint.
void MainMenuScene::OnInviteReceived(const std::string& playerName, int inviterUserID, int avatarID, int exp,
                                     int venueId, TeamPreference teamPref) {
    IVenueService* venues = Services::Cloud().Venues();
    if (!venues) {
        FeltboxPopups::ShowMatchInvite(playerName, exp, avatarID, inviterUserID, nullptr, teamPref);
        return;
    }
    // The callback captures copies and not this, so it stays valid if the fetch completes after
    // the scene is gone. A missing collection or an unmatched id still shows the invitation, with
    // a null venue.
    venues->VenueCollection().Fetch(
        [playerName, inviterUserID, avatarID, exp, venueId, teamPref](const auto& collection) {
            const IVenue* found = nullptr;
            if (collection)
                for (const auto& v : collection->GetAllVenues())
                    if (v && v->id() == venueId) {
                        found = v.get();
                        break;
                    }
            FeltboxPopups::ShowMatchInvite(playerName, exp, avatarID, inviterUserID, found, teamPref);
        },
        FetchStyle::Cached);
}

// Reacts only when the player who left is the local account. An open invitation is handled first
// and ends the method, so at most one message appears.
void MainMenuScene::OnPlayerLeftGroup(const FeltboxUser& user) {
    auto account = Services::Account().currentAccount();
    if (!account || user.userID() != account->userID) return;
    if (View::HidePopup<MatchInvitePopup>()) {
        FeltboxPopups::ShowMatchInviteCanceled();
        return;
    }
    // The lobby's real type derives from FriendlyMatchPopup, so it is found by cast. Returning
    // right after the hide matters, as closing a popup may change the list being walked.
    for (Loomwork::Popup* p : View::popups())
        if (auto* lobby = dynamic_cast<FriendlyMatchPopup*>(p)) {
            lobby->HideNoConfirmation();
            FeltboxPopups::ShowLocalizedPopup("Game", "MatchInviteUninvited");
            return;
        }
}

// Values below 2 open the matchmaking popup, which ShowMatchmakingPopup skips if it is already up.
// Results other than these and MaintenanceMode are ignored.
void MainMenuScene::OnMatchmakingResult(MatchmakingResult result) {
    if (static_cast<int>(result) < 2) {
        ShowMatchmakingPopup();
    } else if (result == MatchmakingResult::MaintenanceMode) {
        if (!Services::isOfflineMode()) FeltboxSceneUtility::ReloadGame();
    }
}

// A null venue is shown as "Unknown". Both buttons look up the matchmaker scope when pressed,
// since it may have changed or gone while the popup was open; without one the press sends nothing.
void MainMenuScene::OnRejoinAvailable(const IVenue* venue) {
    const std::string name = venue ? NeutraliseTags(venue->nameLocalized()) : std::string("Unknown");
    PopupView& popup = FeltboxPopups::ShowLocalizedPopup("Game", "MatchRejoinAvailable", {name});
    popup.AddConfirmButton("Join", [] {
        if (auto mm = Services::Network().MatchmakerScope()) mm->RejoinMatch();
    });
    popup.AddConfirmButton("Abandon", [] {
        if (auto mm = Services::Network().MatchmakerScope()) mm->AbandonMatch();
    });
}

void MainMenuScene::OnMaintenance() {
    if (!Services::isOfflineMode()) FeltboxSceneUtility::ReloadGame();
}

// The arguments are differences, not totals: with 100 coins, a change of 50 gives 150 and one of
// -30 gives 70. The update is triggered last so that listeners see coins, experience and score
// changed together.
void MainMenuScene::OnRewards(int coinChange, int xpChange, int scoreChange) {
    IAccountService& account = Services::Account();
    auto profile = account.currentProfile();
    if (!profile) return;
    // A profile may come without a balance; one is created so the coins have somewhere to go.
    if (!profile->balance) profile->balance = std::make_shared<Balance>();
    profile->balance->coins += coinChange;
    profile->xp += xpChange;
    profile->rankInfo().score += scoreChange;
    account.TriggerProfileUpdated();
}

void MainMenuScene::OnFeltboxEventReceived(FeltboxEvent ev) {
    switch (ev) {
        case FeltboxEvent::CancelMatchInvite:
            if (View::HidePopup<MatchInvitePopup>()) FeltboxPopups::ShowMatchInviteCanceled();
            break;
        case FeltboxEvent::FriendSentGift:
            PlayShellSound(SoundEffects::FriendRequest);
            // FetchNow is used here, unlike the Cached venue lookup for invitations, because the
            // event reports that the data has changed.
            if (IMessagesService* m = Services::Cloud().Messages())
                m->AllMessages().Fetch(FetchStyle::FetchNow);
            break;
        case FeltboxEvent::FriendStatusChanged:
            PlayShellSound(SoundEffects::FriendRequest);
            if (IFriendService* f = Services::Cloud().Friends()) f->AllFriends().Fetch(FetchStyle::FetchNow);
            break;
    }
}

void MainMenuScene::OnShowAd() {
    if (auto ads = Services::Get<AdsService>(false)) ads->ShowVideoAd(nullptr);
}

// The reconnecting popup appears only for a logged-in player and a reason after which the network
// service will reconnect.
void MainMenuScene::OnDisconnected(std::uint8_t reason) {
    if (!Services::Account().isLoggedIn()) return;
    if (Services::Network().WillReconnectAfterDisconnect(reason)) View::ShowPopup<ReconnectingPopup>();
}

void MainMenuScene::OnPause(bool paused) {
    if (paused) {
        pausedAt = NetworkTime::ServerTime();
        return;
    }
    // A resume with no recorded pause is ignored. The time is cleared once read, so each pause is
    // measured at most once.
    if (!pausedAt) return;
    const std::int64_t elapsed = NetworkTime::ServerTime().ticks - pausedAt->ticks;
    pausedAt.reset();
    // Widened before multiplying so the tick count does not overflow 32 bits. With a setting of 10
    // the limit is 600 seconds in ticks; an absence of exactly that long does not reload.
    const std::int64_t limit = static_cast<std::int64_t>(FeltboxRemoteSettings::reloadTimeoutInMinutes()) *
                               60 * DateTime::TicksPerSecond;
    if (elapsed > limit) FeltboxSceneUtility::ReloadGame();
}

void MainMenuScene::ViewWillShow() {
    Scene::ViewWillShow();
    Loomwork::MobileDeviceShortcuts::AddActionToStack(QuitAction());
    IShellFacades::Current().DiagWriteNavigation(Services::isOfflineMode() ? ShellNavigation::MainMenuOffline
                                                                           : ShellNavigation::MainMenu);
}

// Takes the quit action off the stack so the back key cannot reach a hidden menu, then ends the
// event and pause subscriptions so that neither calls into it.
void MainMenuScene::ViewWillHide() {
    Scene::ViewWillHide();
    Loomwork::MobileDeviceShortcuts::RemoveActionFromStack(QuitAction());
    HideAllSubViews();
    Unsubscribe();
    pauseSub.Remove();
}

void HubMenuScene::ShowIAPView() {
    StubPopup::Openings().push_back("IAPView");
}

}  // namespace oudiro
