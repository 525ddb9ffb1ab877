/*
 * Drives the on-screen Trix table from the events of a game handler, either a TrixGameCore owned
 * here or an online match. InitializeGame stores the handler, sets up the seats and then
 * subscribes; from there events move cards, markers, sounds and voices, and the local player's
 * card goes back through the handler's PlayCard. Card plays and trick ends share one queue, so
 * they reach the screen in the order they happened even while a deal is still flying in. A deal
 * generation and a local turn number let delayed callbacks notice that their moment has passed.
 * While Reverting() holds, the handlers catch the table up with much of the show left out.
 */
#include "tablescene/TrixGameScene.h"

#include <algorithm>
#include <exception>
#include <set>
#include <stdexcept>

#include "ai/assets/TrixSharedConfig.h"
#include "appservices/Configs.h"
#include "appservices/Preferences.h"
#include "client/FeltboxDebugPreferences.h"
#include "client/FeltboxSceneUtility.h"
#include "client/Services.h"
#include "clientplatform/AnalyticsService.h"
#include "clientplatform/FeltboxDiag.h"
#include "cloud/IAccountService.h"
#include "engine/EngineLog.h"
#include "engine/EngineObject.h"
#include "engine/EngineRandom.h"
#include "engine/assets/TemplateIO.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "runtime/Routine.h"
#include "sound/SFXConfig.h"
#include "sound/Speakers.h"
#include "table/TrixDeclarationView.h"
#include "table/UITrixCardAnimations.h"
#include "tablescene/TweenUtility.h"
#include "trix/catalogue/CharacterCatalog.h"
#include "trix/catalogue/FeltboxCharacter.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/rules/StubController.h"
#include "trix/rules/TrixGameResults.h"
#include "trix/rules/TrixPlayer.h"
#include "trix/rules/TrixUtility.h"
#include "views/MobileDeviceShortcuts.h"
#include "views/Views.h"
#include "visuals/CardBackConfig.h"

namespace oudiro {

namespace {

// The pause before the last card of a hand is played on the local player's behalf.
constexpr float lastCardDelay = 0.4f;
constexpr float autoPlayDelay = 0.5f;
// A voices volume at or below this value counts as muted, so ShouldPlayVoiceCue refuses the cue
// before it can take a place in the voice queue.
constexpr float voiceGate = 0.02f;

// Loads once, on the first call, and keeps the result for the rest of the run, so a failure is
// logged a single time. Callers must be ready for null and fall back to default settings, as
// InitializeForSingleplayer does.
const TrixSharedConfig* SharedConfig() {
    static const TrixSharedConfig::LoadResult loaded = [] {
        TrixSharedConfig::LoadResult r = TrixSharedConfig::Load();
        if (!r.error.empty()) EngineLog::Warning("The shared configuration is not available: " + r.error);
        return r;
    }();
    return loaded.config.get();
}

// A missing player gives -1, which ShouldPlayVoiceCue turns down before the voices array is
// indexed.
int SeatOf(const TrixPlayer* p) {
    return p ? p->seatingIndex : -1;
}

// Keeps a std::exception from a sound call inside this helper, so the event handler that asked for
// the sound carries on with its seat and card updates.
void SafeSound(const std::function<void()>& play) {
    try {
        play();
    } catch (const std::exception&) {
        // A table without its sound assets stays silent.
    }
}

}  // namespace

TrixGameScene::TrixGameScene() = default;
TrixGameScene::~TrixGameScene() = default;

void TrixGameScene::InitializeForSingleplayer(bool continueGame, const IOptions* options) {
    // The cast gives null both for null options and for options of another game, so one test
    // covers the two cases.
    const auto* trix = dynamic_cast<const TrixOptions*>(options);
    if (!trix) throw std::invalid_argument("The single-player table needs Trix options.");
    // The lower bound is written as a subtraction because 2147483648 does not fit an int before
    // the minus sign is applied.
    InitializeForSingleplayer(EngineRandom::Range(-2147483647 - 1, 2147483647), continueGame, true, *trix);
}

// The order matters here. The core must exist, and a saved game must be loaded, before
// InitializeGame reads its players and options. The local seat and the computer characters are set
// after the events are registered, so what those calls raise can reach the table. Dealing, or
// rebuilding a saved deal, comes last because it needs the seats in place.
void TrixGameScene::InitializeForSingleplayer(int32_t gameSeed, bool continueGame, bool enableAI,
                                              const TrixOptions& options) {
    LeaveServerForTheGame();
    gameOptions = options;
    type = GameType::Singleplayer;
    const TrixSharedConfig* config = SharedConfig();
    const AiSettings settings = config ? config->aiSettings : AiSettings();
    // The driver's pauses are the shared configuration's, as every other game's.
    const TrixPlayTimers timers = config ? config->timers : TrixPlayTimers();
    ownGame = std::make_unique<TrixGameCore>(gameSeed, options, timers, settings, enableAI);
    ownGame->onExceptionThrown = [](const std::exception& e) { EngineLog::Exception(e); };
    ownGame->isHistoryEnabled(true);
    if (continueGame) {
        ownGame->LoadGame();
        // A continued game keeps the options it was saved with, not the ones passed in.
        // InitializeGame lays out the seats from gameOptions, so the copy has to be taken before
        // that call.
        gameOptions = ownGame->Options();
    }
    InitializeGame(*ownGame);

    // These values stay when nobody is logged in or there is no profile.
    std::string name = "Player";
    int avatar = 0;
    try {
        IAccountService& account = Services::Account();
        if (std::shared_ptr<Profile> profile = account.isLoggedIn() ? account.currentProfile() : nullptr) {
            if (std::shared_ptr<Account> user = account.currentAccount()) name = user->friendlyUserName();
            avatar = profile->avatarID();
        }
    } catch (const std::exception&) {
        // No account service: a guest seat.
    }
    // The local player takes seat 0 in a single-player game, whether it is new or continued.
    ownGame->ReserveLocalSeatAtIndex(0, name, avatar);
    // A catalogue set on the scene wins over the shared one. With neither, or with an empty one,
    // the computer players keep the characters they have.
    std::shared_ptr<const CharacterCatalog> catalog =
        characters ? characters : TrixSharedConfig::SharedCharacterCatalog();
    if (catalog && catalog->NumberOfCharacters() > 0) ownGame->RandomizeComputerCharacters(*catalog);

    // A continued game is already past its start, so the table is built from its state; calling
    // StartGame is left to new games.
    if (continueGame)
        RebuildResumedGame();
    else
        ownGame->StartGame();

    if (auto analytics = Services::Get<AnalyticsService>(false)) {
        analytics->SetCurrentView(Services::isOfflineMode() ? AnalyticsScreens::GameSingleOffline
                                                            : AnalyticsScreens::GameSingle);
        ZideAnalyticsExtensions::SendPlaySingle(*analytics, options, continueGame);
    }
    FeltboxDiag::WriteSingleGameEventStarted(continueGame ? GameEvent::SingleContinue : GameEvent::SingleNew,
                                             ownGame->GameSeed());
}

void TrixGameScene::InitializeForTutorial() {
    throw std::logic_error("There is no tutorial table.");
}

// Binds the table to a game for as long as the view is shown. The handler is kept as a plain
// pointer and owned elsewhere, by ownGame for single-player, so ViewWillHide, OnDestroyed and
// LeaveGameImmediately set it to null. Seats are filled before the events are registered, because
// the event handlers look up their widgets by seat.
void TrixGameScene::InitializeGame(ITrixHandler& theHandler) {
    handler = &theHandler;
    routine = &Routine::Target(Object());
    // LeaveGameImmediately disables the routine, so it is switched on again for a new game.
    routine->SetEnabled(true);
    playTimers = ownGame ? ownGame->playTimers() : TrixPlayTimers();
    if (UITrixPlayerHandler* seats = players.Get()) {
        std::vector<Player*> list;
        for (TrixPlayer* p : handler->Players()) list.push_back(p);
        UITrixPlayerConfig fallback;
        seats->Initialize(list, gameOptions.isTeamGame, playerConfig ? *playerConfig.Get() : fallback,
                          pile.Get(),
                          [this](std::shared_ptr<IUserProfile> p) { OnPlayerUIClicked(std::move(p)); });
        for (Player* p : list) seats->UpdatePlayer(p);
    }
    RegisterEvents(*handler);
    if (EngineObject* calls = currentCallsObject.Get()) calls->SetActive(false);
    isLocalPlayerTimedOut = false;
    if (IsSingleplayer()) {
        if (Button* b = missionsButton.Get()) b->Object().SetActive(false);
        HideAndDestroyPreGamePanel(false);
    }
    if (UITrixCardLayout* hand = LocalHand())
        hand->OnCardPlayed = [this] { PlaySelectedCardForLocalPlayer(); };
    WirePersonViews();
    // One hidden copy of the effect is made for each domain ahead of time, with its mini card
    // already set, and OnPlayerDidSelectDomain plays these copies. The empty test keeps a second
    // initialization from making another set.
    if (const DomainEffect* tmpl = domainEffect.Get(); tmpl && preloadedDomainEffects.empty())
        for (Domains d : TrixUtility::GetAllDomains()) {
            DomainEffect& copy = oudiro::Instantiate(*tmpl, &Object(), false);
            copy.Object().SetActive(false);
            copy.EnableMiniCard(d);
            preloadedDomainEffects[d] = MakeWeak(&copy);
        }
}

// Routes the handler's events to the methods of the same purpose below. The lambdas hold this
// scene by plain pointer, so the stored subscriptions must be dropped before the scene goes, which
// UnregisterEvents does. Registering twice without that step would handle an event twice and, for
// example, queue the same card play two times.
void TrixGameScene::RegisterEvents(ITrixEventHandler& e) {
    auto& s = subscriptions;
    s.emplace_back(e.OnPlayerDidSitIn().Add([this](TrixPlayer* p) { OnPlayerDidSitIn(p); }));
    s.emplace_back(e.OnPlayerDidSitOut().Add([this](TrixPlayer* p) { OnPlayerDidSitOut(p); }));
    s.emplace_back(
        e.OnComputerCharacterChanged().Add([this](TrixPlayer* p) { OnComputerCharacterChanged(p); }));
    s.emplace_back(e.OnGameWillStart().Add([this] { OnGameWillStart(); }));
    s.emplace_back(e.OnStartDealing().Add([this](TrixPlayer* d) { OnStartDealing(d); }));
    s.emplace_back(e.OnGameWillRedeal().Add([this](const RedealCriteria& r) { OnGameWillRedeal(r); }));
    s.emplace_back(e.OnPlayersRevealedTwos().Add(
        [this](const std::vector<TrixTwoHolder>& h) { OnPlayersRevealedTwos(h); }));
    s.emplace_back(e.OnPlayerWillSelectDomains().Add(
        [this](TrixPlayer* k, const DomainSelector& sel) { OnPlayerWillSelectDomain(k, sel); }));
    s.emplace_back(
        e.OnPlayerDidSelectDomains().Add([this](TrixPlayer* k, const std::vector<Domains>& d,
                                                PlaySource src) { OnPlayerDidSelectDomain(k, d, src); }));
    s.emplace_back(e.OnPlayersWillDeclare().Add([this] { OnPlayersWillDeclare(); }));
    s.emplace_back(e.OnPlayerDidDeclare().Add(
        [this](const DeclareParams& dp, PlaySource src) { OnPlayerDidDeclare(dp, src); }));
    s.emplace_back(e.OnPlayerWillPlay().Add(
        [this](TrixPlayer* p, const CardBundle& playable) { OnPlayerWillPlay(p, playable); }));
    s.emplace_back(e.OnPlayerDidPlay().Add(
        [this](TrixPlayer* p, const Card& c, PlaySource src) { OnPlayerDidPlay(p, c, src); }));
    s.emplace_back(e.OnPlayerWillPass().Add([this](TrixPlayer* p) { OnPlayerWillPass(p); }));
    s.emplace_back(e.OnPlayerDidFinishTrix().Add([this](TrixPlayer* p) { OnPlayerDidFinishTrix(p); }));
    s.emplace_back(e.OnDiamondsDidBreak().Add([this] { OnDiamondsDidBreak(); }));
    s.emplace_back(e.OnGattaDidEnd().Add([this](const Eat& eat) { OnGattaDidEnd(eat); }));
    s.emplace_back(e.OnRoundWillEnd().Add([this] { OnRoundWillEnd(); }));
    s.emplace_back(e.OnNewRoundWillStart().Add([this] { OnNewRoundWillStart(); }));
    s.emplace_back(e.OnGameDidEnd().Add([this](const TrixGameResults& r) { OnGameDidEnd(r); }));
    s.emplace_back(
        e.OnGameDidEndWithRewards().Add([this](const TrixPlayerRewards& r) { OnGameDidEndWithRewards(r); }));
}

// Hiding, destroying and leaving the table each call this, so it has to work when there is nothing
// left to drop; clearing an empty list does nothing.
void TrixGameScene::UnregisterEvents() {
    subscriptions.clear();
    UnregisterOnlineEvents();
}

// Builds the table from the state of a loaded game, since the events that led to it are not raised
// again. Contract markers come first, then the hands without animation, then the open trick, and
// last the local player's turn or declaration. States other than playing only need the hands.
void TrixGameScene::RebuildResumedGame() {
    TrixGameCore& game = *ownGame;
    game.CheckAndQueueAI();
    const GameStates state = game.State();
    const bool declaringOrLater =
        state == GameStates::Declaring || state == GameStates::Playing || state == GameStates::FirstPlay;
    // Without a king no contract has been chosen yet, so there are no markers to show.
    if (declaringOrLater && game.Kingdom().King)
        SetPlayerViewDomainSelectionUI(game.Kingdom().King, game.Kingdom().currentDomains);
    if (state == GameStates::Playing || state == GameStates::FirstPlay) {
        // The open trick as pairs of player and card. It stays empty in a Trix deal, so the loops
        // below then do nothing. The pairing stops at the shorter of the two lists.
        std::vector<std::pair<TrixPlayer*, Card>> open;
        const Eat& eat = game.CurrentEat();
        if (!game.IsTrixGame())
            for (std::size_t i = 0; i < eat.cards.size() && i < eat.players.size(); ++i)
                open.emplace_back(dynamic_cast<TrixPlayer*>(eat.players[i]), eat.cards[i]);
        // Shown from the hands: the open trick's cards go back to their players for the deal.
        for (auto& [p, c] : open)
            if (p) p->cards.push_back(c);
        // Dealt without animation so the views are in the hands before AnimateCardPlay looks for
        // them. For example, a player holding 9 cards with 1 on the table is dealt 10 views here;
        // the card is then taken from the player's list again and its view moves to the pile.
        AnimateDealing(game.Kingdom().King ? game.Kingdom().King : game.players()[0], false);
        // Restores the true hands. This must follow the deal, which reads the players' card lists
        // to decide how many views to make and which faces to show.
        for (auto& [p, c] : open)
            if (p) {
                auto it = std::find(p->cards.begin(), p->cards.end(), c);
                if (it != p->cards.end()) p->cards.erase(it);
            }
        for (auto& [p, c] : open) AnimateCardPlay(p, c, game.IsTrixGame());
        // Four cards mean the trick was full when the game was saved, so it is sent to its taker.
        // With fewer, the cards stay on the pile for the next player.
        if (!game.IsTrixGame() && open.size() == 4) {
            TrixPlayer* taker = dynamic_cast<TrixPlayer*>(eat.GetEatingPlayer());
            AnimateTrickEnd(taker, 0.5f);
        }
        // The turn began before the save, so its handler is called directly to unlock the local
        // hand and mark the playable cards.
        TrixPlayer* active = game.ActivePlayer();
        if (active && active->isLocal())
            if (const CardBundle* playable = game.TurnPlayableCards(*active))
                OnPlayerWillPlay(active, *playable);
    } else {
        AnimateDealing(game.players()[0], false);
    }
    // Declare mode opens again only if the local player has not declared yet.
    if (state == GameStates::Declaring) {
        for (TrixPlayer* p : game.Players())
            if (p->isLocal() && !p->declares) OnPlayersWillDeclare();
    }
}

void TrixGameScene::ViewWillShow() {
    GameScene::ViewWillShow();
    Loomwork::MobileDeviceShortcuts::AddActionToStack(BackAction());
}

// Built afresh on each call with the same owner and name, because ViewWillShow adds the action and
// ViewWillHide removes it using separate copies.
Loomwork::BackAction TrixGameScene::BackAction() {
    return Loomwork::BackAction{this, "OnBackButtonPressed", [this] { OnBackButtonPressed(); }};
}

// Back closes one popup at a time; the question about leaving comes up only when no popup is open.
void TrixGameScene::OnBackButtonPressed() {
    if (!Loomwork::View::popups().empty())
        Loomwork::View::HideLastPopup();
    else
        ShowLeaveGamePopup(IsSingleplayer());
}

// Events are dropped and delayed actions cleared before the game is destroyed, so nothing raised
// while it closes reaches a table on its way out. Setting the handler to null keeps OnDestroyed
// from destroying the game a second time.
void TrixGameScene::ViewWillHide() {
    Loomwork::MobileDeviceShortcuts::RemoveActionFromStack(BackAction());
    UnregisterEvents();
    if (routine) routine->ClearDelayedActions();
    if (handler) handler->DestroyGame();
    handler = nullptr;
    match = nullptr;
    GameScene::ViewWillHide();
}

// Repeats the teardown for a scene that is destroyed without being hidden first. The deck takes
// its cards back before the base class finishes.
void TrixGameScene::OnDestroyed() {
    UnregisterEvents();
    if (handler) handler->DestroyGame();
    handler = nullptr;
    if (UIDeck* deck = uideck.Get()) deck->ResetAllCards();
    GameScene::OnDestroyed();
}

// Ends the table at once. The save is written while the handler is still in place, and the game is
// destroyed only after the events are dropped. A failed save is logged and does not stop the
// player from leaving.
void TrixGameScene::LeaveGameImmediately() {
    PrepareOnlineLeave();
    if (routine) {
        routine->ClearDelayedActions();
        // Disabling goes further than clearing: callbacks started with Routine::GlobalDelay are
        // not in this routine's list, but they test Enabled() before they touch the table.
        routine->SetEnabled(false);
    }
    if (TrixPlayer* local = nullptr; handler) {
        for (TrixPlayer* p : handler->Players())
            if (p->isLocal()) local = p;
        if (local && seatVoices[static_cast<std::size_t>(SeatOf(local))] &&
            seatVoices[static_cast<std::size_t>(SeatOf(local))]->ContainsCue("Goodbye"))
            if (const SoundAsset* clip =
                    seatVoices[static_cast<std::size_t>(SeatOf(local))]->GetCue("Goodbye"))
                if (onVoiceClip) onVoiceClip(SeatOf(local), *clip);
    }
    if (ownGame) {
        try {
            // An unfinished game stays to be continued; a finished one leaves no save behind.
            if (ownGame->IsGameOver())
                TrixGameCore::DeleteGameSave();
            else
                ownGame->SaveGame();
        } catch (const std::exception& e) {
            EngineLog::Exception(e);
        }
    }
    UnregisterEvents();
    if (handler) handler->DestroyGame();
    handler = nullptr;
    // An online match shows the menu as it is left; a single-player table shows it here.
    const bool wasOnline = match != nullptr;
    LeaveOnlineMatch();
    // The menu is shown only while this table is still the current scene, so a scene that has
    // already replaced it is not pushed aside.
    if (!wasOnline && Loomwork::Views::currentScene() == this) {
        if (Services::isOfflineMode())
            FeltboxSceneUtility::ShowMainMenuOfflineScene();
        else
            FeltboxSceneUtility::ShowMainMenuScene(true);
    }
    FeltboxDiag::WriteGameEventExited();
}

// Gives null when the seats' view is gone or there is no player, so callers test the result
// instead of checking both themselves.
UITrixPlayer* TrixGameScene::Seat(const TrixPlayer* player) const {
    UITrixPlayerHandler* seats = players.Get();
    return seats && player ? (*seats)[player->seatingIndex] : nullptr;
}

// Looked up again on each use rather than stored, because the seats are held by a weak reference
// and delayed callbacks may run after they are gone.
UITrixCardLayout* TrixGameScene::LocalHand() const {
    UITrixPlayerHandler* seats = players.Get();
    UITrixPlayer* seat = seats ? seats->LocalPlayer() : nullptr;
    return seat ? seat->trixCardLayout() : nullptr;
}

// A domain without a label here, or a label whose widget is gone, gives null, and
// ShowDomainMultipliers skips it.
Text* TrixGameScene::GetDomainMultiplierText(Domains domain) const {
    switch (domain) {
        case Domains::King:
            return kingMultiplierLabel.Get();
        case Domains::Queens:
            return queensMultiplierLabel.Get();
        case Domains::Diamonds:
            return diamondsMultiplierLabel.Get();
        case Domains::Eats:
            return eatsMultiplierLabel.Get();
        case Domains::Trix:
            return trixMultiplierLabel.Get();
        default:
            return nullptr;
    }
}

// Works like GetDomainMultiplierText: null means there is no marker to show, and
// SetPlayerViewDomainSelectionUI passes over that domain.
EngineObject* TrixGameScene::GetDomainIndicator(Domains domain) const {
    switch (domain) {
        case Domains::King:
            return kingCall.Get();
        case Domains::Queens:
            return queensCall.Get();
        case Domains::Diamonds:
            return diamondsCall.Get();
        case Domains::Eats:
            return eatsCall.Get();
        case Domains::Trix:
            return trixCall.Get();
        default:
            return nullptr;
    }
}

// ---- Seats ----

namespace {

// The character's voice: the catalogue names it and the bundle is bound late from the voices'
// template, which the template library keeps for the engine's life (so the pointer owns nothing).
std::shared_ptr<const VoiceBundle> BoundVoice(const FeltboxCharacter& c) {
    // A bundle already attached to the character wins. With no bundle and no name the result is
    // null, which leaves the character silent.
    if (c.voiceBundle || c.voiceBundleName.empty()) return c.voiceBundle;
    // The path follows from the name: a bundle called abc is loaded from ui/sound/voices/abc.json.
    const VoiceBundle* bundle =
        VoiceRef(c.voiceBundleName, "ui/sound/voices/" + c.voiceBundleName + ".json").LoadVoiceBundle();
    if (!bundle) return nullptr;
    return std::shared_ptr<const VoiceBundle>(bundle, [](const VoiceBundle*) {});
}

}  // namespace

// Gives the seat the voice and face of the player's current character. A character without a voice
// clears the one the seat had, while a missing catalogue or character leaves the seat as it was.
// Seats outside 0 to 3 are ignored because there are four voice slots.
void TrixGameScene::UpdateSeatVoice(TrixPlayer* player) {
    if (!player || player->seatingIndex < 0 || player->seatingIndex > 3) return;
    std::shared_ptr<const CharacterCatalog> catalog =
        characters ? characters : TrixSharedConfig::SharedCharacterCatalog();
    if (!catalog || catalog->NumberOfCharacters() == 0) return;
    try {
        std::shared_ptr<FeltboxCharacter> c = catalog->GetCharacter(player->avatarID, true);
        if (c) seatVoices[static_cast<std::size_t>(player->seatingIndex)] = BoundVoice(*c);
        if (c) ShowSeatFace(player, *c);
    } catch (const std::exception&) {
        // No character, no voice.
    }
}

// Sets a voice directly, and null silences the seat. It lasts until UpdateSeatVoice next finds a
// character for that seat; an index outside 0 to 3 is ignored.
void TrixGameScene::SetSeatVoice(int seatIndex, std::shared_ptr<const VoiceBundle> bundle) {
    if (seatIndex >= 0 && seatIndex < 4) seatVoices[static_cast<std::size_t>(seatIndex)] = std::move(bundle);
}

void TrixGameScene::OnPlayerDidSitIn(TrixPlayer* player) {
    // A sit-in replayed while the match catches up is not news, so it makes no sound.
    if (!Reverting()) SafeSound([] { Configs::SFX().PlaySound("PlayerReturned"); });
    if (UITrixPlayerHandler* seats = players.Get()) seats->UpdatePlayer(player);
    UpdateSeatVoice(player);
}

// The seat still holds the voice of the player who leaves, so the goodbye is spoken in it. That
// voice is not replaced here but when the seat is next given a character.
void TrixGameScene::OnPlayerDidSitOut(TrixPlayer* player) {
    PlayVoiceCue(player, VoiceCue::Goodbye);
    SafeSound([] { Configs::SFX().PlaySound("PlayerLeft"); });
    if (UITrixPlayerHandler* seats = players.Get()) seats->UpdatePlayer(player);
}

void TrixGameScene::OnComputerCharacterChanged(TrixPlayer* player) {
    if (UITrixPlayerHandler* seats = players.Get()) seats->UpdatePlayer(player);
    UpdateSeatVoice(player);
}

void TrixGameScene::OnGameWillStart() {
    IsGameStarted = true;
    matchStartTime = static_cast<float>(RealSecondsSinceStart());
    HideAndDestroyPreGamePanel(true);
    if (UITrixPlayerHandler* seats = players.Get())
        for (int s = 0; s < 4; ++s)
            if (UITrixPlayer* seat = (*seats)[s]) seat->ShowRoundScoreLabels();
    // Coins are spent only on a real start. A start replayed while the match is reverting must not
    // charge the player again.
    if (match) {
        if (Reverting())
            EngineLog::Log("Match is reverting...");
        else
            SpendVenueCoins();
    }
}

// ---- Dealing ----

void TrixGameScene::OnStartDealing(TrixPlayer* dealer) {
    if (UITrixCardLayout* hand = LocalHand()) hand->DeselectSelectedCard();
    if (UITrixPlayerHandler* seats = players.Get())
        seats->EnablePlayerTurn(dealer, true, std::nullopt, gameOptions.isTeamGame);
    // While the match is reverting the cards appear in the hands at once, so the replayed plays
    // that follow find them there.
    AnimateDealing(dealer, !Reverting());
    // A replayed deal may belong to a player who already has points in the round, so the labels
    // are filled from the players instead of waiting for a trick to end.
    if (Reverting())
        for (TrixPlayer* p : handler->Players())
            if (UITrixPlayer* seat = Seat(p)) seat->SetRoundScoreLabel(p->roundScore());
}

// Hands out card views from the pool, starting with the seat after the dealer and ending with the
// dealer. With dealer seat 2 the order is 3, 0, 1, 2. The views come from the players' current
// card lists, so those must be filled before the call. Nothing happens without seats, deck,
// handler or dealer.
void TrixGameScene::AnimateDealing(TrixPlayer* dealer, bool animated) {
    UITrixPlayerHandler* seats = players.Get();
    UIDeck* deck = uideck.Get();
    if (!seats || !deck || !handler || !dealer) return;
    UITrixPlayer* dealerSeat = Seat(dealer);
    // The views start 150 units from the dealer's seat along y, or at the zero point if the dealer
    // has no seat widget.
    const Vector2 origin =
        dealerSeat ? dealerSeat->Transform().WorldPosition() + Vector2{0, -150} : Vector2{};
    const CardBackConfig* backs = cardBacks.Get();
    const std::vector<TrixPlayer*> all = handler->Players();
    for (int i = 0; i < 4; ++i) {
        const int seatIndex = (dealer->seatingIndex + 1 + i) % 4;
        TrixPlayer* p = all[static_cast<std::size_t>(seatIndex)];
        UITrixPlayer* seat = Seat(p);
        UITrixCardLayout* hand = seat ? seat->trixCardLayout() : nullptr;
        if (!hand) continue;
        std::vector<UICardWidget*> views;
        const bool local = p->isLocal();
        // Only the local hand gets views of its real cards. Other hands get as many views as they
        // hold cards, with no card asked for, and ShowCardPlay gives one of them its face when a
        // card is played.
        if (local) {
            hand->ResetEnabledCards();
            views = deck->GetUICards(origin, std::vector<Card>(p->cards.begin(), p->cards.end()));
        } else {
            views = deck->GetAnyUICards(origin, static_cast<int>(p->cards.size()));
        }
        for (UICardWidget* w : views)
            if (backs) w->LoadBackSprite(backs);
        // Holds the seat's index instead of its widgets, since the seat and hand are looked up
        // again when the delay ends and may be gone by then.
        auto give = [this, seatIndex, views, local, animated, deal = dealGeneration] {
            // Cards of a deal the table has reset since (a quick redeal) went back to the pool.
            if (deal != dealGeneration) return;
            if (local) localDealPending = false;
            UITrixPlayerHandler* hs = players.Get();
            UITrixPlayer* st = hs ? (*hs)[seatIndex] : nullptr;
            UITrixCardLayout* h = st ? st->trixCardLayout() : nullptr;
            if (!h) return;
            h->AddCards(views, local, animated);
            if (local) {
                h->SortCards();
                h->isSelectionEnabled = true;
                // A turn that began before the deal reached the hand keeps to its playable cards.
                if (h->isPlayingEnabled()) h->SetEnabledCards(localPlayable);
            }
        };
        // The first hand is filled at once and the others follow 0.1 apart: 0.1, 0.2 and 0.3 for
        // the second, third and fourth. The pending flag is set only when the local hand has to
        // wait, and it tells StartLocalTurnActions and ShowCardPlay that cards are still to come.
        if (animated && i > 0) {
            if (local) localDealPending = true;
            routine->Delay(0.1f * static_cast<float>(i), give);
        } else {
            give();
        }
    }
}

// Picks one player and one domain to name in the message. With several entries the last gives the
// name, and the last that lists a domain gives the domain. The starting value, Eats, has no
// message, so entries without domains produce no notice, and neither does Diamonds.
std::optional<TrixGameScene::RedealNotice> TrixGameScene::RedealNoticeFor(const RedealCriteria& reasons) {
    if (reasons.empty()) return std::nullopt;
    TrixPlayer* named = nullptr;
    Domains domain = Domains::Eats;
    for (const auto& entry : reasons) {
        named = entry.first;
        if (!entry.second.empty()) domain = entry.second.begin()->first;
    }
    if (!named) return std::nullopt;
    switch (domain) {
        case Domains::King:
            return RedealNotice{"RedealMessageKing", named->name};
        case Domains::Queens:
            return RedealNotice{"RedealMessageQueens", named->name};
        case Domains::Trix:
            return RedealNotice{"RedealMessageTrix", named->name};
        default:
            return std::nullopt;
    }
}

void TrixGameScene::OnGameWillRedeal(const RedealCriteria& reasons) {
    // The deal starts over, so contracts chosen next must count as new; otherwise
    // OnPlayerDidSelectDomain would skip their effects as already announced.
    activeDomainEffects.clear();
    if (const std::optional<RedealNotice> notice = RedealNoticeFor(reasons))
        if (Toast* toast = toastMessage.Get()) toast->ShowTranslatedToast(notice->term, {notice->playerName});
}

void TrixGameScene::OnPlayersRevealedTwos(const std::vector<TrixTwoHolder>& holders) {
    UITrixPlayerHandler* seats = players.Get();
    if (!seats) return;
    for (const TrixTwoHolder& holder : holders)
        if (UITrixPlayer* seat = (*seats)[holder.playerIndex])
            seat->twoIndicators.Show(holder.suits, !Reverting());
}

// The marks for twos are set as played, and reset at the end of the round, only in such a deal.
// Without a handler the answer is false.
bool TrixGameScene::IsTeamTrixDeal() const {
    return gameOptions.isTeamGame && handler && handler->IsTrixGame();
}

// ---- Contracts ----

void TrixGameScene::OnPlayerWillSelectDomain(TrixPlayer* king, const DomainSelector& offer) {
    if (!king) return;
    if (UITrixPlayerHandler* seats = players.Get(); seats && !Reverting())
        seats->EnablePlayerTurn(king, true, playTimers.autoSetDomain, gameOptions.isTeamGame);
    StartTickTock(king, playTimers.autoSetDomain);
    // The selector is for a live choice only: a replayed one has already been made, and a local
    // player who has timed out is not asked.
    if (king->isLocal() && !Reverting() && !isLocalPlayerTimedOut) ShowDomainSelector(offer);
}

// Shows a choice of contracts as markers, then one effect per newly chosen contract, then a voice
// cue. A replayed choice stops after the markers.
void TrixGameScene::OnPlayerDidSelectDomain(TrixPlayer* king, const std::vector<Domains>& chosen,
                                            PlaySource) {
    // The event's list is the game's own: the table sorts a copy.
    std::vector<Domains> domains = chosen;
    StopTickTock(king);
    if (UITrixCardLayout* hand = LocalHand()) hand->isSelectionEnabled = true;
    // Outside the fast game the contracts are shown from the highest enum value to the lowest. The
    // fast game keeps the order of the list.
    if (!gameOptions.isFastTrixEnabled)
        std::sort(domains.begin(), domains.end(),
                  [](Domains a, Domains b) { return static_cast<int>(a) > static_cast<int>(b); });
    // Has to run before activeDomainEffects is extended below: it leaves alone the markers of
    // domains found there, so new contracts would otherwise never get their marker.
    SetPlayerViewDomainSelectionUI(king, domains);
    if (Reverting()) return;
    if (king && king->isLocal()) HideAllSubViews();
    if (UITrixPlayerHandler* seats = players.Get())
        seats->EnablePlayerTurn(king, false, std::nullopt, gameOptions.isTeamGame);
    const float perDomain = playTimers.delayDeclaringPerDomain;
    for (std::size_t x = 0; x < domains.size(); ++x) {
        const Domains d = domains[x];
        // Compares how often a domain has been announced with how often it is in the list, so a
        // repeated domain gets one effect per repeat. With Queens listed twice and announced once,
        // the first pass adds one and plays it, and the second finds two against two and skips.
        if (std::count(activeDomainEffects.begin(), activeDomainEffects.end(), d) >=
            std::count(domains.begin(), domains.end(), d))
            continue;
        // Recorded before the effect is looked up, so a contract counts as announced even when no
        // effect exists for it.
        activeDomainEffects.push_back(d);
        auto found = preloadedDomainEffects.find(d);
        if (found == preloadedDomainEffects.end() || !found->second) continue;
        WeakRef<DomainEffect> effect = found->second;
        // The same copy is played again in later deals, so it is made transparent before it waits
        // for its turn.
        if (CanvasGroup* group = effect->Object().GetComponent<CanvasGroup>()) group->alpha = 0;
        auto play = [effect] {
            if (DomainEffect* e = effect.Get()) e->Play();
        };
        // Effects are spaced by their place in the list. With a spacing of 0.5, the third
        // contract's effect starts after 1.0, even if an earlier one was skipped.
        if (x == 0 || !routine)
            play();
        else
            routine->Delay(perDomain * static_cast<float>(x), play);
    }
    PlayDomainVoiceCue(king, domains);
}

void TrixGameScene::SetPlayerViewDomainSelectionUI(TrixPlayer* king, const std::vector<Domains>& domains) {
    const std::vector<Domains> all{Domains::King, Domains::Queens, Domains::Diamonds, Domains::Eats,
                                   Domains::Trix};
    // In a fast game with several contracts, only visible markers missing from the new list are
    // zoomed away, so the contracts still in force stay on screen. In other cases the row is
    // cleared at once and rebuilt below.
    if (gameOptions.isFastTrixEnabled && domains.size() > 1) {
        for (Domains d : all)
            if (EngineObject* marker = GetDomainIndicator(d);
                marker && marker->ActiveSelf() &&
                std::find(domains.begin(), domains.end(), d) == domains.end())
                TweenUtility::ShowZoom(*marker, false, true);
    } else {
        for (Domains d : all)
            if (EngineObject* marker = GetDomainIndicator(d)) marker->SetActive(false);
    }
    const float d = playTimers.delayDeclaringPerDomain;
    // The row is opened slightly before its first marker. With a spacing of 0.5 it appears after
    // 0.8, and the markers follow after 0.87, 1.37 and so on.
    if (EngineObject* calls = currentCallsObject.Get(); calls && !calls->ActiveSelf()) {
        auto show = [ref = currentCallsObject] {
            if (EngineObject* o = ref.Get()) o->SetActive(true);
        };
        if (Reverting() || !routine)
            show();
        else
            routine->Delay(d + 0.3f, show);
    }
    for (std::size_t i = 0; i < domains.size(); ++i) {
        // A contract announced earlier in the deal keeps its marker as it is.
        if (std::find(activeDomainEffects.begin(), activeDomainEffects.end(), domains[i]) !=
            activeDomainEffects.end())
            continue;
        EngineObject* marker = GetDomainIndicator(domains[i]);
        if (!marker) continue;
        // Markers take the child positions from 1 upward in list order, which leaves position 0 to
        // another child of the row.
        marker->SetSiblingIndex(static_cast<int>(i) + 1);
        if (Reverting() || !routine) {
            marker->Transform().localScale = Vector3::One();
            marker->SetActive(true);
            continue;
        }
        // The marker is held by plain pointer during the delay, so the watch is asked before each
        // use, including after the tween call.
        LivenessWatch watch = marker->Watch();
        routine->Delay(0.37f + d * static_cast<float>(i + 1), [marker, watch] {
            if (watch.IsAlive()) TweenUtility::ShowPunchZoom(*marker, 1.2f, true, false);
            if (watch.IsAlive()) marker->SetActive(true);
        });
    }
    ShowDomainMultipliers();
    // The king mark follows the chooser in normal games only. A null king takes the mark off the
    // seats.
    if (!gameOptions.isFastTrixEnabled)
        if (UITrixPlayerHandler* seats = players.Get())
            for (TrixPlayer* p : handler->Players())
                if (UITrixPlayer* seat = (*seats)[p->seatingIndex]) seat->SetKingIndicatorEnabled(p == king);
}

// Marks contracts that were called more than once in a fast game: a domain with a count of 2 shows
// 2x, while a count of 1 or none hides the label. The parent object is switched rather than the
// text, so whatever surrounds the number goes with it. Counts come from the handler's kingdom, not
// from the list given to the caller.
void TrixGameScene::ShowDomainMultipliers() {
    if (!gameOptions.isFastTrixEnabled || !handler) return;
    const OrderedMap<Domains, int32_t> counts =
        TrixUtility::GetDomainMultipliers(handler->Kingdom().currentDomains, false);
    for (Domains d : TrixUtility::GetAllDomains()) {
        Text* label = GetDomainMultiplierText(d);
        EngineObject* holder = label ? label->Object().Parent() : nullptr;
        if (!label || !holder) continue;
        const int32_t* n = counts.TryGet(d);
        if (n && *n >= 2) {
            label->SetText(std::to_string(*n) + "x");
            holder->SetActive(true);
        } else {
            holder->SetActive(false);
        }
    }
}

// ---- Declarations ----

void TrixGameScene::OnPlayersWillDeclare() {
    if (!handler) return;
    TrixPlayer* local = nullptr;
    for (TrixPlayer* p : handler->Players())
        if (p->isLocal()) local = p;
    StartTickTock(local, playTimers.autoDeclare);
    if (UITrixPlayerHandler* seats = players.Get(); seats && !Reverting())
        for (int s = 0; s < gameOptions.numPlayers && s < 4; ++s)
            if (UITrixPlayer* seat = (*seats)[s])
                seat->EnableTurnIndicator(playTimers.autoDeclare, !IsSingleplayer());
    // Declare mode is opened only for a live round and for a local player who has not timed out.
    if (!Reverting() && !isLocalPlayerTimedOut) EnableDeclareMode();
}

void TrixGameScene::OnPlayerDidDeclare(const DeclareParams& params, PlaySource) {
    StopTickTock(params.declarer);
    // The declaration can arrive while the local player is still choosing, so the open views and
    // declare mode are closed from this event and not only from the player's own action.
    if (!Reverting() && params.declarer && params.declarer->isLocal())
        if (UITrixCardLayout* hand = LocalHand(); hand && hand->declareModeEnabled) {
            HideAllSubViews();
            hand->DisableDeclareMode();
        }
    UITrixPlayer* seat = Seat(params.declarer);
    // Clips already used in this declaration. Two pairs can lead to the same recording, and this
    // keeps it from being spoken twice in a row.
    std::set<const SoundAsset*> played;
    for (const DeclarePair& pair : params.declares) {
        // Indicators are set even in a replay, because they belong to the state of the table; the
        // voices below are skipped then.
        if (seat) seat->doubleIndicators.ShowDeclareIndicator(pair.declare);
        if (Reverting()) continue;
        std::optional<VoiceCue> cue;
        switch (pair.declare) {
            case Declares::NormalSQ:
            case Declares::SuperSQ:
                cue = VoiceCue::DoubleQS;
                break;
            case Declares::NormalHQ:
            case Declares::SuperHQ:
                cue = VoiceCue::DoubleQH;
                break;
            case Declares::NormalCQ:
            case Declares::SuperCQ:
                cue = VoiceCue::DoubleQC;
                break;
            case Declares::NormalDQ:
            case Declares::SuperDQ:
                cue = VoiceCue::DoubleQD;
                break;
            case Declares::NormalK:
                cue = VoiceCue::DoubleKing;
                break;
            default:
                break;
        }
        // A declaration without a cue of its own shows its indicator and stays silent.
        if (!cue) continue;
        const int s = SeatOf(params.declarer);
        const VoiceBundle* voice = s >= 0 && s < 4 ? seatVoices[static_cast<std::size_t>(s)].get() : nullptr;
        const SoundAsset* clip = voice ? voice->GetCue(VoiceCueName(*cue)) : nullptr;
        if (!clip || played.count(clip)) continue;
        played.insert(clip);
        PlayVoiceCue(params.declarer, *cue, 0.2f);
    }
}

// ---- Playing ----

void TrixGameScene::OnPlayerWillPlay(TrixPlayer* player, const CardBundle& playable) {
    // Turn timer and seat highlight are handled for whichever player is to act; only a live turn
    // of the local player goes on to unlock the hand.
    UITrixPlayerHandler* seats = players.Get();
    if (!player || !handler) return;
    StartTickTock(player, playTimers.autoPlayTimer);
    if (seats && !Reverting())
        seats->EnablePlayerTurn(player, true, playTimers.autoPlayTimer, gameOptions.isTeamGame);
    if (!player->isLocal() || Reverting()) return;
    UITrixCardLayout* hand = LocalHand();
    if (!hand) return;
    // Kept as a member because the deal may still be on its way: AnimateDealing and
    // StartLocalTurnActions apply the same list again once the views have landed.
    localPlayable.assign(playable.begin(), playable.end());
    hand->SetEnabledCards(localPlayable);
    hand->SetPlayingEnabled(true);
    // PlaySelectedCardForLocalPlayer clears this callback with each play, so it has to be set
    // again for each turn.
    hand->OnCardPlayed = [this] { PlaySelectedCardForLocalPlayer(); };
    // Raising the turn number outdates earlier waits. If turn 5 begins while a retry from turn 4
    // is pending, the retry sees that 4 is not the current turn and stops.
    StartLocalTurnActions(localPlayable, ++localTurn, 0);
}

// Covers both stages of a deal: the cards not yet handed over, and the cards handed over but still
// moving.
bool TrixGameScene::LocalHandBeingDealt() const {
    UITrixCardLayout* hand = LocalHand();
    return localDealPending || (hand && hand->isAddingCardsAnimated());
}

// The last card and auto-play act on the hand's views: while the deal still flies in, the
// offered card may not be there yet, and the turn would pass by unplayed.
void TrixGameScene::StartLocalTurnActions(std::vector<Card> playable, int turn, int waits) {
    UITrixCardLayout* hand = LocalHand();
    // Checked again on each retry, since the turn may have ended, the card may have been played or
    // the table may have closed during the wait.
    if (turn != localTurn || !hand || !handler || !routine || !hand->isPlayingEnabled()) return;
    // Asks again every 0.1 while cards are still arriving, up to maxDealWaits times. After that it
    // goes on with the hand as it is, so an animation that does not finish cannot hold up the turn
    // for good.
    if (LocalHandBeingDealt() && waits < maxDealWaits) {
        routine->Delay(0.1f, [this, playable = std::move(playable), turn, waits]() mutable {
            StartLocalTurnActions(std::move(playable), turn, waits + 1);
        });
        return;
    }
    // Views that landed since the ask take the one offered card's preselection too.
    if (waits > 0) hand->SetEnabledCards(localPlayable);
    // In Trix the hands shrink at different speeds, so the views in the hand are counted. In other
    // deals a trick takes one card from each player and the index starts at 0: with 13 cards
    // dealt, trick index 12 is the last.
    const bool lastCard = handler->IsTrixGame() ? hand->uicards().size() == 1
                                                : gameOptions.cardsToDeal == handler->CurrentTrickIndex() + 1;
    if (lastCard) {
        // The hand is looked up again after the pause because it may have been emptied. A turn
        // that ended meanwhile is caught by the checks in PlaySelectedCardForLocalPlayer.
        routine->Delay(lastCardDelay, [this] {
            UITrixCardLayout* h = LocalHand();
            if (!h || h->uicards().empty()) return;
            h->SelectFirstCard();
            PlaySelectedCardForLocalPlayer();
        });
        return;
    }
    if (FeltboxDebugPreferences::enableAutoPlay) {
        // A global delay can outlive the scene, so the watch must be tested before any member is
        // read. A disabled routine means the table has been left.
        Routine::GlobalDelay(autoPlayDelay, [this, watch = Watch(), cards = std::move(playable)] {
            if (!watch.IsAlive() || !routine || !routine->Enabled()) return;
            UITrixCardLayout* h = LocalHand();
            if (!h || !h->isPlayingEnabled() || cards.empty()) return;
            h->SelectCard(cards.front());
            PlaySelectedCardForLocalPlayer();
        });
    }
}

// Sends the selected card to the game. The hand is locked before PlayCard runs, because that call
// may raise further events before it returns; locking afterwards could shut a turn those events
// had just opened. Nothing is sent without a selected card that is enabled for playing.
void TrixGameScene::PlaySelectedCardForLocalPlayer() {
    UITrixCardLayout* hand = LocalHand();
    if (!hand || !handler || !hand->isPlayingEnabled() || !hand->HasCardSelected()) return;
    UICardWidget& view = hand->SelectedCard();
    if (!view.card || !view.isEnabledForPlaying()) return;
    // Copied because the view may be moved or returned to the pool while the game handles the
    // play.
    const Card card = *view.card;
    hand->DeselectSelectedCard();
    hand->OnCardPlayed = nullptr;
    hand->EnableAllCards(false);
    hand->SetPlayingEnabled(false);
    // Asked before the card is played, since the play itself may change what the match offers.
    const bool goesOut = IsSingleplayer() || MatchOffers(card);
    // A new turn means the server took the last card: nothing is pending any more.
    attemptedPlay.reset();
    try {
        handler->PlayCard(card, PlaySource::LocalPlayer);
    } catch (const std::exception& e) {
        EngineLog::Exception(e);
    }
    // Only a card the match sent waits for the server's word; a dropped one would later take
    // another seat's card back into this hand.
    if (!IsSingleplayer() && goesOut) attemptedPlay = card;
}

void TrixGameScene::OnPlayerDidPlay(TrixPlayer* player, const Card& card, PlaySource) {
    if (!player) return;
    StopTickTock(player);
    if (!Reverting()) {
        if (UITrixPlayerHandler* seats = players.Get())
            seats->EnablePlayerTurn(player, false, std::nullopt, gameOptions.isTeamGame);
        PlayFeedingVoiceQueue(true, player, card);
    }
    // The mark is updated in a replay too, only without its animation.
    if (card.Rank == CardRank::Num2 && IsTeamTrixDeal())
        if (UITrixPlayer* seat = Seat(player)) seat->twoIndicators.SetPlayed(card.Suit, !Reverting());
    try {
        AnimateCardPlay(player, card, handler->IsTrixGame());
    } catch (const std::exception& e) {
        EngineLog::Exception(e);
    }
}

void TrixGameScene::AnimateCardPlay(TrixPlayer* player, const Card& card, bool isTrix) {
    // The current local turn is stored with the step, so that a step shown late can tell whether a
    // newer turn has begun.
    QueueTableStep({player, card, isTrix, 0, localTurn});
}

// A step stays at the front of the queue until it is finished. One queued from inside a running
// step therefore finds the queue occupied and is left to the loop in RunPendingSteps, rather than
// being shown out of order.
void TrixGameScene::QueueTableStep(TableStep step) {
    pendingSteps.push_back(step);
    // A step still waiting ahead of this one runs it when its own turn comes.
    if (pendingSteps.size() == 1) RunPendingSteps();
}

// Shows steps from the front until the queue is empty or a card's hand has not been dealt yet. In
// that case the step stays in front and the method returns, which holds back the steps behind it
// until the retry.
void TrixGameScene::RunPendingSteps() {
    while (!pendingSteps.empty()) {
        const TableStep step = pendingSteps.front();
        // Stays true if the step throws, so a failing step is logged and removed instead of being
        // tried again or blocking the queue.
        bool shown = true;
        try {
            if (step.card)
                shown = ShowCardPlay(step.player, *step.card, step.isTrix, step.turn);
            else
                ShowTrickEnd(step.player, step.trickEndDelay);
        } catch (const std::exception& e) {
            EngineLog::Exception(e);
        }
        if (!shown) {
            // The deal has not reached this hand yet; a bounded retry that dies with the scene
            // and with the deal.
            if (playRetries < maxPlayRetries) {
                ++playRetries;
                Routine::GlobalDelay(0.1f, [watch = Watch(), this, deal = dealGeneration] {
                    if (watch.IsAlive() && handler && routine && routine->Enabled() && deal == dealGeneration)
                        RunPendingSteps();
                });
                return;
            }
            // Only a step with a card can end up here, because a trick end leaves shown at true.
            // The step is then dropped so that the rest of the queue can go on.
            EngineLog::Error("The card " + step.card->ToString() + " was not found on player " +
                             std::to_string(step.player ? step.player->seatingIndex : -1) + ".");
        }
        // The retries are counted per step, so a slow card does not use up the tries of the next
        // one.
        playRetries = 0;
        pendingSteps.pop_front();
    }
}

// Moves one card from a hand to the pile. False means only that the card may still arrive and the
// step should be tried again; true also covers a play with nothing left to show. A card that has
// no view in the end raises an exception, which RunPendingSteps logs.
bool TrixGameScene::ShowCardPlay(TrixPlayer* player, const Card& card, bool isTrix, int turn) {
    UITrixPlayer* seat = Seat(player);
    UITrixPile* thePile = pile.Get();
    UIDeck* deck = uideck.Get();
    if (!seat || !thePile || !deck) return true;
    UITrixPlayerHandler* seats = players.Get();
    const bool local = seats && player->seatingIndex == seats->localPlayerIndex;
    if (local && attemptedPlay) {
        // An attempted card is already on the pile. If the game confirms the same card there is
        // nothing to move. If it names another, say a queen where a seven was tried, the seven
        // goes back to the hand first and the queen is then played as usual.
        const Card pending = *attemptedPlay;
        attemptedPlay.reset();
        if (pending == card) return true;
        ReverseLastCardPlay();
    }
    UICardLayout* hand = seat->cardLayout();
    UICardWidget* view = hand ? hand->PlayCard(card) : nullptr;
    if (!view && hand) {
        // A hand still being dealt may yet receive the card.
        if (hand->uicards().empty() || (local && LocalHandBeingDealt())) return false;
        if (local) {
            // The own hand's views are its real cards: a card it does not hold (a rejoined Trix deal
            // leaves the own played cards out of the hand) gets a view of its own from the pool.
            const std::vector<UICardWidget*> fresh =
                deck->GetUICards(seat->Transform().WorldPosition(), std::vector<Card>{card});
            view = fresh.empty() ? nullptr : fresh.front();
            if (view && !view->isFacingUp) view->FlipImmediately(true);
        } else {
            const auto& views = hand->uicards();
            // An empty hand has already returned above, so there is at least one view to pick.
            // Which one does not matter, as these views stand for hidden cards; the chosen one
            // gets its face now and then leaves the hand.
            view = views[static_cast<std::size_t>(EngineRandom::Range(0, static_cast<int>(views.size())))];
            view->SetCard(card, deck->GetCardSprite(card));
            hand->RemoveCard(*view);
        }
    }
    if (!view)
        throw std::runtime_error("The card " + card.ToString() + " was not found on player " +
                                 std::to_string(player->seatingIndex) + ".");
    if (hand) hand->DeselectSelectedCard();
    if (!Reverting()) SafeSound([] { Configs::SFX().PlayRandomCardPlay(); });
    const Kingdom& k = handler->Kingdom();
    auto has = [&](Domains d) {
        return std::find(k.currentDomains.begin(), k.currentDomains.end(), d) != k.currentDomains.end();
    };
    // The pile is told about cards that count in the current contract: a queen when Queens is in
    // force, or the king of hearts when King is.
    const bool special = (has(Domains::Queens) && card.Rank == CardRank::Queen) ||
                         (has(Domains::King) && card == Card(CardRank::King, CardSuit::Hearts));
    // Locks the hand when the local card was played by other means than the hand itself. A step
    // from turn 4 that is shown during turn 5 must not do this, or the player could not act in the
    // new turn.
    if (local && turn == localTurn)
        if (UITrixCardLayout* mine = LocalHand()) {
            mine->SetPlayingEnabled(false);
            mine->EnableAllCards(false);
        }
    thePile->AddCard(*view, seat, seats ? seats->localPlayerIndex : 0, !Reverting(), special, isTrix);
    return true;
}

// Takes an attempted card off the pile and returns it to the hand it came from. PopLastCard fills
// in both the view and the seat; if either is missing there is nothing to return.
void TrixGameScene::ReverseLastCardPlay() {
    UITrixPile* thePile = pile.Get();
    if (!thePile || !handler) return;
    UICardWidget* view = nullptr;
    UITrixPlayer* seat = nullptr;
    thePile->PopLastCard(handler->IsTrixGame(), view, seat);
    if (!view || !seat || !seat->cardLayout()) return;
    seat->cardLayout()->AddCard(*view, true, true);
    // Back in the hand's own order.
    seat->cardLayout()->SortCards();
}

void TrixGameScene::AnimateTrickEnd(TrixPlayer* eatingPlayer, float animateOutDelay) {
    // A step without a card stands for a trick end. Going through the same queue makes it wait for
    // the plays ahead of it, so the trick is not swept away before its last card has landed.
    QueueTableStep({eatingPlayer, std::nullopt, false, animateOutDelay, localTurn});
}

void TrixGameScene::ShowTrickEnd(TrixPlayer* eatingPlayer, float animateOutDelay) {
    UITrixPile* thePile = pile.Get();
    if (!thePile) return;
    // The views leave the pile at once, before the pause, so cards of the next trick that land
    // meanwhile are not carried off with this one.
    const std::vector<UICardWidget*> views = thePile->PopAllCards();
    const int taker = SeatOf(eatingPlayer);
    auto out = [this, views, taker, deal = dealGeneration] {
        UITrixPile* p = pile.Get();
        UITrixPlayerHandler* seats = players.Get();
        // A new deal has taken the views back for its own hands.
        if (!p || !seats || !handler || deal != dealGeneration) return;
        // The score labels change at the moment the cards leave, not when the game counted the
        // points.
        for (TrixPlayer* pl : handler->Players())
            if (UITrixPlayer* s = (*seats)[pl->seatingIndex]) s->SetRoundScoreLabel(pl->roundScore());
        p->AnimateCardsOut(views, (*seats)[taker], true);
    };
    if (routine)
        routine->Delay(animateOutDelay, out);
    else
        out();
}

void TrixGameScene::OnPlayerWillPass(TrixPlayer* player) {
    // A player can pass many times in one deal, so the cue is not repeated for a seat within 6.0
    // of the last time.
    PlayVoiceCueInterval(player, VoiceCue::Pass, 6.0f);
}

void TrixGameScene::OnPlayerDidFinishTrix(TrixPlayer* player) {
    if (UITrixPlayer* seat = Seat(player)) seat->SetRoundScoreLabel(player->roundScore());
}

void TrixGameScene::OnDiamondsDidBreak() {
    if (EngineObject* effect = diamondBreakEffect.Get()) effect->SetActive(true);
}

void TrixGameScene::OnGattaDidEnd(const Eat& eat) {
    TrixPlayer* taker = nullptr;
    // If the taker cannot be determined, the whole handler gives up and the trick end is not
    // shown.
    try {
        taker = dynamic_cast<TrixPlayer*>(eat.GetEatingPlayer());
    } catch (const std::exception&) {
        return;
    }
    for (std::size_t i = 0; i < eat.cards.size() && i < eat.players.size(); ++i)
        PlayFeedingVoiceQueue(false, dynamic_cast<TrixPlayer*>(eat.players[i]), eat.cards[i]);
    AnimateTrickEnd(taker, playTimers.delayEndTrick);
}

void TrixGameScene::OnRoundWillEnd() {
    // Cleared in a replay as well, so that the next round's contracts count as new and get their
    // markers and effects.
    activeDomainEffects.clear();
    if (IsTeamTrixDeal())
        if (UITrixPlayerHandler* seats = players.Get())
            for (int i = 0; i < 4; ++i)
                if (UITrixPlayer* seat = (*seats)[i]) seat->twoIndicators.Reset();
    if (!handler || Reverting()) return;
    ShowRoundOverScore();
}

void TrixGameScene::OnNewRoundWillStart() {
    // SetPlayerViewDomainSelectionUI opens the row only when it finds it closed, so closing it
    // here lets the next choice bring it in with its delay.
    if (EngineObject* calls = currentCallsObject.Get()) calls->SetActive(false);
    ResetAllCards();
}

// Returns the card views of hands and pile to the deck before a new deal. Animations are stopped
// first, then the generation is raised so that callbacks still waiting with old views do nothing,
// and only then are the views collected.
void TrixGameScene::ResetAllCards() {
    UITrixPlayerHandler* seats = players.Get();
    UIDeck* deck = uideck.Get();
    // A trick still flying out must not carry off views the next deal takes from the pool.
    Tweens::Kill(UITrixCardAnimations::animationTarget());
    ++dealGeneration;
    // Steps still waiting belong to the deal that is over.
    pendingSteps.clear();
    playRetries = 0;
    // An outdated deal callback returns before it clears this flag, so it has to be cleared here;
    // otherwise the next turn would wait for cards that are not coming.
    localDealPending = false;
    if (seats && deck)
        for (int s = 0; s < 4; ++s) {
            UITrixPlayer* seat = (*seats)[s];
            if (!seat) continue;
            seat->ResetRoundScoreLabel();
            seat->doubleIndicators.Reset();
            if (UICardLayout* hand = seat->cardLayout()) {
                // Selection and dragging end while the views are still in the hand, so that no
                // view goes back to the pool selected or under the player's finger.
                hand->DeselectSelectedCard();
                hand->StopDraggingCard();
                const std::vector<UICardWidget*> views = hand->PopAllCards();
                deck->ReturnUICards(views);
            }
        }
    if (UITrixPile* p = pile.Get()) {
        const std::vector<UICardWidget*> rest = p->PopAllCards();
        if (deck) deck->ReturnUICards(rest);
    }
    // The deck is reset last, after hands and pile have let go of their views.
    if (deck) deck->ResetAllCards();
}

void TrixGameScene::OnGameDidEnd(const TrixGameResults& results) {
    if (ownGame) {
        try {
            // A finished game must not be offered for continuing. A failure is logged, and the
            // result is shown all the same.
            TrixGameCore::DeleteGameSave();
        } catch (const std::exception& e) {
            EngineLog::Exception(e);
        }
    }
    // Stays at its default values when the results hold no entry for the local player, so the
    // popup can still open.
    TrixPlayerRewards rewards;
    for (TrixPlayer* p : handler ? handler->Players() : std::vector<TrixPlayer*>())
        if (p->isLocal()) {
            auto it = results.playerResults.find(p);
            if (it != results.playerResults.end()) rewards = it->second;
        }
    ShowGameOverPopup(rewards);
    if (handler)
        TrixDiag::WriteGameEventFinished(
            TrixUtility::GetLocalPlayerFinishPlace(handler->Players(), gameOptions));
}

void TrixGameScene::OnGameDidEndWithRewards(const TrixPlayerRewards& rewards) {
    // The result is reported before the popup question is settled, so a banner that delays the
    // popup does not delay the report.
    ReportMatchResult(rewards);
    HideUnimportantView();
    // A banner on screen keeps the result until the last one has gone.
    if (missionPanelQueue.isRunning) {
        missionPanelQueue.playerRewards = rewards;
        return;
    }
    ShowGameOverPopup(rewards);
}

// ---- Voices ----

bool TrixGameScene::ShouldPlayVoiceCue(int seatIndex, std::string_view cueName) const {
    // Nothing is spoken in a replay. The range test comes before the array is read, which also
    // covers the -1 that SeatOf gives for a missing player.
    if (Reverting() || seatIndex < 0 || seatIndex > 3) return false;
    const VoiceBundle* voice = seatVoices[static_cast<std::size_t>(seatIndex)].get();
    return voice && voice->ContainsCue(cueName) && Preferences::Instance().voicesVolume > voiceGate;
}

// Plays a cue after whatever wait the voice queue asks for. The result tells whether the seat has
// such a cue, which lets PlayDomainVoiceCue fall back to a more general one.
bool TrixGameScene::PlayVoiceCue(TrixPlayer* player, std::string_view cueName,
                                 std::optional<float> modifier) {
    const int s = SeatOf(player);
    if (!ShouldPlayVoiceCue(s, cueName)) return false;
    const SoundAsset* clip = seatVoices[static_cast<std::size_t>(s)]->GetCue(cueName);
    if (!clip || !clip->clip) return false;
    const std::optional<float> wait = voiceCueQueue.GetQueueWaitDuration(*clip->clip, modifier);
    PlayVoiceClipInternal(s, *clip, wait);
    return true;
}

// Unlike PlayVoiceCue, this one does not wait: the cue plays now or, if the seat used it too
// recently, is dropped.
bool TrixGameScene::PlayVoiceCueInterval(TrixPlayer* player, VoiceCue cue, float minimumInterval) {
    const int s = SeatOf(player);
    const std::string name = VoiceCueName(cue);
    if (!ShouldPlayVoiceCue(s, name)) return false;
    const SoundAsset* clip = seatVoices[static_cast<std::size_t>(s)]->GetCue(name);
    if (!clip || !clip->clip) return false;
    if (!voiceCueQueue.ShouldPlayAtInterval(static_cast<std::size_t>(s), *clip->clip, minimumInterval))
        return false;
    PlayVoiceClipInternal(s, *clip, std::nullopt);
    return true;
}

void TrixGameScene::PlayVoiceClipInternal(int seatIndex, const SoundAsset& clip, std::optional<float> delay) {
    // onVoiceClip is called when the clip starts, not when it is queued, so whatever listens stays
    // in step with the sound. A sound that fails does not prevent the call.
    auto play = [this, seatIndex, &clip] {
        if (clip.clip) SafeSound([&] { Speakers::Play(*clip.clip, Preferences::Instance().voicesVolume); });
        if (onVoiceClip) onVoiceClip(seatIndex, clip);
    };
    if (!delay || !routine)
        play();
    else
        routine->Delay(*delay, play);
}

void TrixGameScene::PlayDomainVoiceCue(TrixPlayer* kingPlayer, std::vector<Domains> domains) {
    if (domains.empty()) return;
    if (!gameOptions.isFastTrixEnabled && domains.size() > 1) {
        // Joining the names in enum order gives one cue name for a set of contracts, whatever
        // order they were chosen in. The tries go from the exact combination to the general
        // MixDomains, and then to the first contract's own cue below.
        std::sort(domains.begin(), domains.end(),
                  [](Domains a, Domains b) { return static_cast<int>(a) < static_cast<int>(b); });
        std::string combined;
        for (Domains d : domains) combined += (combined.empty() ? "" : ",") + std::string(ToString(d));
        if (PlayVoiceCue(kingPlayer, combined) || PlayVoiceCue(kingPlayer, "MixDomains")) return;
    }
    try {
        PlayVoiceCue(kingPlayer, std::string(ToString(domains.front())));
    } catch (const std::exception& e) {
        EngineLog::Error("Failed to play voice cue for player id " +
                         std::to_string(kingPlayer ? kingPlayer->avatarID : -1) + " cue " +
                         std::string(ToString(domains.front())));
        EngineLog::Exception(e);
    }
}

}  // namespace oudiro
