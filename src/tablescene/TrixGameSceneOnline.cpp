// The table scene's online side: binding to the match mirror, the pre-game panel, time-outs,
// kicks, lost connections and vanished matches, and leaving a match.
#include <algorithm>
#include <stdexcept>

#include "appservices/Preferences.h"
#include "client/FeltboxSceneUtility.h"
#include "client/LoadingOverlay.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "clientplatform/AnalyticsService.h"
#include "clientplatform/FeltboxDiag.h"
#include "cloud/IAccountService.h"
#include "cloud/ServiceRegistry.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/assets/TemplateIO.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "netclient/FeltboxNetworkService.h"
#include "runtime/Routine.h"
#include "sound/SoundBundle.h"
#include "tablescene/PreGamePanel.h"
#include "tablescene/SittingOutView.h"
#include "tablescene/TrixGameScene.h"
#include "trix/rules/TrixPlayer.h"
#include "trixclient/TrixClientMatchScope.h"
#include "trixeconomy/TrixVenue.h"
#include "views/Views.h"
#include "widgets/ProfilePopupOpener.h"

namespace oudiro {

namespace {
// Seconds between entering the matchmaker scope and testing whether the match is still active.
constexpr float matchGoneCheckDelay = 2.5f;
// Seconds an animated hide gets before the panel's object is destroyed.
constexpr float preGameDestroyDelay = 2.0f;
constexpr float fadeDuration = 0.4f;
// A pause shorter than this leaves the connection alone; one of exactly 15 seconds already counts
// as long.
constexpr std::chrono::seconds longPause{15};
constexpr const char* sittingOutTemplate = "ui/tablescene/SittingOutView.json";

// Gives null when the service is not registered, so callers test the result before use. Analytics
// below works the same way.
std::shared_ptr<FeltboxNetworkService> Network() {
    return Services::Get<FeltboxNetworkService>(false);
}

std::shared_ptr<AnalyticsService> Analytics() {
    return ServiceRegistry::GetService<AnalyticsService>(false);
}

std::string NameOf(const TrixPlayer* player) {
    return player ? player->name : std::string("?");
}
}  // namespace

void TrixGameScene::ShowTableForMatches(TrixClientMatchScope& scope) {
    // The callback captures nothing, so it can run long after this function has returned: the
    // match, the seat and the revert flag all arrive as arguments.
    scope.showTable = [](TrixClientMatchScope& m, std::int32_t seatIndex, bool revertGame) {
        // The match replaces what the menus had open (the matchmaking popup among them).
        Loomwork::View::HideAllPopups();
        auto& scene = Loomwork::Views::ShowScene<TrixGameScene>();
        scene.InitializeForMultiplayer(m, seatIndex, revertGame);
    };
}

// Throws before touching any state if the scope is of another type. match, gameOptions and type
// are set before InitializeGame, so whatever that starts already finds an online game. The third
// argument is ignored; whether the game is being reverted is asked of the scope itself.
void TrixGameScene::InitializeForMultiplayer(IClientMatchScope& scope, int seatIndex, bool) {
    auto* trix = dynamic_cast<TrixClientMatchScope*>(&scope);
    if (!trix) throw std::invalid_argument("The online table needs the Trix match scope.");
    match = trix;
    gameOptions = trix->Options();
    type = GameType::Multiplayer;
    InitializeGame(*trix);
    playTimers = trix->PlayTimers();
    if (UITrixPlayerHandler* seats = players.Get()) seats->enableAutoplayTimers = true;
    const std::vector<TrixPlayer*> all = trix->Players();
    // An index outside the player list, such as -1, seats nobody here and the rest of the setup
    // goes on.
    if (seatIndex >= 0 && static_cast<std::size_t>(seatIndex) < all.size())
        OnPlayerDidSitIn(all[static_cast<std::size_t>(seatIndex)]);
    if (!trix->IsReverting()) {
        if (PreGamePanel* panel = preGamePanel.Get(); panel && players.Get())
            panel->Initialize(*trix, *players.Get());
    } else {
        // A reverted match is already under way, so the panel goes at once, without its animation.
        HideAndDestroyPreGamePanel(false);
    }
    // The countdown's last seconds; it plays only when the local turn runs low.
    if (!tickTockSource) {
        AudioSource& tick = Object().AddComponent<AudioSource>();
        tick.playOnAwake = false;
        // The first bundle that has the sound wins. If none has it, the source still exists but
        // has no clip.
        for (SoundBundle* bundle : SoundBundle::globalBundles())
            if (const SoundAsset* sound = bundle ? bundle->GetSound("TickTock") : nullptr) {
                tick.clip = sound->clip;
                break;
            }
        tick.SetVolume(Preferences::Instance().sfxVolume);
        // The weak reference also marks the source as made, so a second initialisation does not
        // add another one.
        tickTockSource = MakeWeak(&tick);
    }

    // These handlers capture this, so their subscriptions are kept where UnregisterOnlineEvents
    // can drop them. The disconnect handler has a field of its own because
    // NetworkService_OnDisconnected removes it alone.
    auto& s = onlineSubscriptions;
    s.emplace_back(trix->OnPlayerEnteredTimeout.Add(
        [this](TrixClientMatchScope& m, TrixPlayer* p) { Match_OnPlayerEnteredTimeout(m, p); }));
    s.emplace_back(trix->OnPlayerExitedTimeout.Add(
        [this](TrixClientMatchScope& m, TrixPlayer* p) { Match_OnPlayerExitedTimeout(m, p); }));
    s.emplace_back(trix->OnLocalPlayerKicked.Add([this] { Match_OnLocalPlayerKicked(); }));
    enterScopeHandler = trix->matchmakerScope.OnEnterScopeEvent.Add([this] { OnEnteredMatchmakerScope(); });
    if (auto network = Network())
        disconnectHandler =
            network->OnDisconnected.Add([this](std::uint8_t r) { NetworkService_OnDisconnected(r); });
    if (Engine* engine = Engine::TryCurrent())
        s.emplace_back(engine->OnPause.Add([this](bool paused) { OnApplicationPause(paused); }));

    // May be null; the methods that charge, report or leave test it first.
    currentVenue = trix->Venue();
    if (auto analytics = Analytics()) {
        if (const auto* venue = dynamic_cast<const TrixVenue*>(currentVenue)) {
            analytics->SetCurrentView("Game-Multi - " + venue->name());
            ZideAnalyticsExtensions::SendPlayMultiplayer(*analytics, *venue, trix->IsReverting());
        }
    }
    FeltboxDiag::WriteGameEventStarted(GameEvent::Multi);
}

void TrixGameScene::UnregisterOnlineEvents() {
    onlineSubscriptions.clear();
    disconnectHandler.Remove();
    enterScopeHandler.Remove();
}

// The field is cleared before anything else, so a second call finds no panel and returns. Without
// animation the whole removal is left to the panel; with it, the object is destroyed here after
// the delay.
void TrixGameScene::HideAndDestroyPreGamePanel(bool animated) {
    PreGamePanel* panel = preGamePanel.Get();
    preGamePanel = WeakRef<PreGamePanel>();
    if (!panel) return;
    panel->HideAndDestroy(animated);
    if (!animated) return;
    // The panel may be gone by the time the delay ends, so the delayed call holds a weak reference
    // and does nothing if it is empty.
    WeakRef<PreGamePanel> late(panel, panel->Watch());
    Routine::GlobalDelay(preGameDestroyDelay, [late] {
        if (PreGamePanel* p = late.Get()) p->Object().Destroy();
    });
}

// Lowers the balance in the profile held in memory. If any link on the way to it is missing, the
// deduction is skipped, yet the spending is still reported to analytics.
void TrixGameScene::SpendVenueCoins() {
    if (!currentVenue) return;
    if (auto cloud = Services::Get<ICloudService>(false))
        if (IAccountService* account = cloud->Account())
            if (auto profile = account->currentProfile(); profile && profile->balance)
                profile->balance->coins -= currentVenue->costInCoins();
    if (auto analytics = Analytics()) analytics->SpendCoinsOnVenue(*currentVenue);
}

// False without a match or while the match offers no list of playable cards.
bool TrixGameScene::MatchOffers(const Card& card) const {
    if (!match || !match->PlayableCards()) return false;
    const CardBundle& offered = *match->PlayableCards();
    return std::find(offered.begin(), offered.end(), card) != offered.end();
}

// The pause stores the time and the resume measures the absence: after 14 seconds nothing happens,
// after 20 the connection is dropped on purpose. The stored time is reset on resume, so a resume
// without a pause before it is ignored.
void TrixGameScene::OnApplicationPause(bool paused) {
    if (IsSingleplayer()) return;
    if (paused) {
        lastPauseTime = localNow();
        return;
    }
    if (!lastPauseTime) return;
    const auto away = localNow() - *lastPauseTime;
    lastPauseTime.reset();
    if (away < longPause) return;
    // The reconnect and the rejoin bring the table up to date.
    if (auto network = Network()) network->Disconnect();
}

void TrixGameScene::NetworkService_OnDisconnected(std::uint8_t) {
    // Once: the table stays as it is while the service reconnects.
    disconnectHandler.Remove();
    if (CanvasGroup* group = noConnectionCanvas.Get()) {
        group->Object().SetActive(true);
        // The fade carries the group as its id, which lets this call stop one still running on the
        // same group.
        Tweens::Kill(group);
        Tweens::Fade(*group, 1, fadeDuration).SetId(group);
    }
}

void TrixGameScene::OnEnteredMatchmakerScope() {
    if (!routine) return;
    // The delay runs on the scene's own routine, which Match_OnLocalPlayerKicked clears, so a
    // kicked player does not also get this message. The state is tested when the delay ends: a
    // match that has become active by then, or a game that is over, is left alone.
    routine->Delay(matchGoneCheckDelay, [this] {
        if (!match || match->IsActive() || !handler || handler->IsGameOver()) return;
        LeaveGameImmediately();
        try {
            Loomwork::View::ShowPopup<PopupView>().SetTranslatedMessage("MatchDoesNotExist");
        } catch (const std::exception& e) {
            EngineLog::Exception(e);
        }
    });
}

// Any player's time-out is logged, but the flag and the overlay are for the local player. The flag
// is set first, so it holds even if the overlay cannot be built.
void TrixGameScene::Match_OnPlayerEnteredTimeout(TrixClientMatchScope& scope, TrixPlayer* player) {
    EngineLog::Log(NameOf(player) + " has gone idle.");
    if (!player || !player->isLocal()) return;
    isLocalPlayerTimedOut = true;
    // The overlay goes beside the scene when the scene has a parent, and inside it otherwise.
    EngineObject* parent = Object().Parent() ? Object().Parent() : &Object();
    Engine* engine = Engine::TryCurrent();
    EngineObject* overlay = engine ? engine->Templates().Instantiate(sittingOutTemplate, parent) : nullptr;
    SittingOutView* view = overlay ? overlay->GetComponent<SittingOutView>() : nullptr;
    if (!view) {
        EngineLog::Error(std::string("The sitting-out overlay is missing: ") + sittingOutTemplate);
        return;
    }
    view->Initialize(scope);
}

// Clears the flag and leaves the overlay untouched.
void TrixGameScene::Match_OnPlayerExitedTimeout(TrixClientMatchScope&, TrixPlayer* player) {
    if (player && player->isLocal()) isLocalPlayerTimedOut = false;
    EngineLog::Log(NameOf(player) + " has gone returned.");
}

void TrixGameScene::Match_OnLocalPlayerKicked() {
    // Cleared before the main menu is shown, for the reason given in PrepareOnlineLeave.
    if (match) match->matchmakerScope.EnterScopeSceneAction = ClientMatchmakerScope::ScopeAction::None;
    // The table is left: nothing of it runs any more.
    if (routine) {
        routine->ClearDelayedActions();
        routine->SetEnabled(false);
    }
    SittingOutView::ShowRemovedPopup();
    try {
        FeltboxSceneUtility::ShowMainMenuScene(true);
    } catch (const std::exception& e) {
        EngineLog::Exception(e);
    }
}

// Zero without an engine. ReportMatchResult subtracts matchStartTime from this, so both must come
// from the same clock.
double TrixGameScene::RealSecondsSinceStart() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->RealTimeSinceStartup() : 0.0;
}

void TrixGameScene::ReportMatchResult(const TrixPlayerRewards& rewards) {
    if (IsSingleplayer() || !currentVenue) return;
    if (auto analytics = Analytics()) {
        // The subtraction is done in double and narrowed afterwards: a start at 120.0 and an end
        // at 720.5 report 600.5 seconds.
        analytics->SendVenueTime(currentVenue->name(),
                                 static_cast<float>(RealSecondsSinceStart() - matchStartTime));
        analytics->EarnCoinsFromMatch(rewards.coinReward, *currentVenue);
    }
}

void TrixGameScene::OnPlayerUIClicked(std::shared_ptr<IUserProfile> profile) {
    if (IsSingleplayer() || !profile) return;
    auto cloud = Services::Get<ICloudService>(false);
    IAccountService* account = cloud ? cloud->Account() : nullptr;
    auto own = account ? account->currentProfile() : nullptr;
    // The player's own name is at hand, so no lookup or loading overlay is needed.
    if (own && own->userID() == profile->userID()) {
        ProfilePopupOpener::FetchAndShowProfile(profile->userID(), profile->friendlyUserName());
        return;
    }
    if (!account) return;
    LoadingOverlay::ShowLoading();
    // The overlay goes with any answer, an empty one included: it must not stay up.
    const std::int32_t id = profile->userID();
    // The answer may come after the scene has gone. The overlay is hidden before that test, while
    // the popup needs both a found profile and a living scene.
    account->FindProfile(id, [watch = Watch(), id](std::shared_ptr<Profile> found) {
        LoadingOverlay::HideLoading();
        if (!found || !watch.IsAlive()) return;
        ProfilePopupOpener::FetchAndShowProfile(id, found->friendlyUserName());
    });
}

// Leaves match set, because LeaveOnlineMatch still needs it.
void TrixGameScene::PrepareOnlineLeave() {
    if (!match) return;
    HideAndDestroyPreGamePanel(false);
    // Entering the matchmaker later neither rejoins nor changes the scene.
    match->matchmakerScope.EnterScopeSceneAction = ClientMatchmakerScope::ScopeAction::None;
}

// The handlers are dropped and match is cleared before LeaveMatch, so nothing that call raises
// comes back through them. A second call finds match null and returns without changing the scene
// again.
void TrixGameScene::LeaveOnlineMatch() {
    TrixClientMatchScope* left = match;
    UnregisterOnlineEvents();
    match = nullptr;
    if (!left) return;
    // An inactive match is neither left nor reported as abandoned; the way to the menu is the same
    // for both.
    if (left->IsActive()) {
        left->LeaveMatch();
        if (auto analytics = Analytics(); analytics && currentVenue)
            analytics->SendAbandonMultiplayerMatch(*currentVenue, IsGameStarted);
    }
    try {
        if (Services::isOfflineMode())
            FeltboxSceneUtility::ShowMainMenuOfflineScene();
        else
            FeltboxSceneUtility::ShowMainMenuScene(true);
    } catch (const std::exception& e) {
        EngineLog::Exception(e);
    }
}

}  // namespace oudiro
