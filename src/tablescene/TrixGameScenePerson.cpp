// The table scene's side of a person at the table: the contract selector and the declaration
// view on the local turn, the tick-tock, the feeding cues, the side views, the deal's summary,
// the game-over popup and the mission banners.
#include <algorithm>
#include <exception>
#include <string>
#include <typeinfo>

#include "appservices/Configs.h"
#include "appservices/Preferences.h"
#include "client/FeltboxDebugPreferences.h"
#include "client/FeltboxSceneUtility.h"
#include "client/PopupView.h"
#include "client/Services.h"
#include "clientplatform/AnalyticsService.h"
#include "cloud/IAccountService.h"
#include "cloud/records/MissionRecords.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/EngineRandom.h"
#include "engine/assets/AssetCache.h"
#include "netclient/FeltboxNetworkService.h"
#include "runtime/Routine.h"
#include "sound/SFXConfig.h"
#include "table/TrixDeclarationView.h"
#include "table/TrixDomainSelector.h"
#include "table/TrixMatchSummaryPopup.h"
#include "table/TrixRoundOverView.h"
#include "table/TrixScorePad.h"
#include "tablescene/TrixGameOverPopup.h"
#include "tablescene/TrixGameScene.h"
#include "trix/catalogue/FeltboxCharacter.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/rules/TrixGameResults.h"
#include "trix/rules/TrixPlayer.h"
#include "trix/rules/TrixUtility.h"
#include "trixeconomy/TrixVenue.h"
#include "views/Views.h"
#include "visuals/GameBackgroundConfig.h"

namespace oudiro {

using Loomwork::View;

namespace {

// Autoplay waits this many seconds before it confirms a contract, and autoDeclareDelay before it
// confirms a declaration.
constexpr float autoConfirmDelay = 0.5f;
constexpr float autoDeclareDelay = 1.0f;
// Seconds before the end of the turn at which the tick-tock starts.
constexpr float tickTockLead = 3.7f;
constexpr float roundSummaryTime = 5.0f;
constexpr float scoreCueInterval = 60.0f;
constexpr int maxTaunts = 8;

// Null when there is no handler or no local player at the table, so callers test the result.
TrixPlayer* LocalOf(ITrixHandler* handler) {
    if (handler)
        for (TrixPlayer* p : handler->Players())
            if (p->isLocal()) return p;
    return nullptr;
}

bool Has(const std::vector<Domains>& list, Domains d) {
    return std::find(list.begin(), list.end(), d) != list.end();
}

// The child of `root` that holds `object`, or null.
EngineObject* ChildHolding(EngineObject& root, EngineObject* object) {
    while (object && object->Parent() != &root) object = object->Parent();
    // Null means the climb ran out of parents: the object is not below root. Passing root itself
    // gives null too, since it is not its own parent.
    return object;
}

}  // namespace

void TrixGameScene::PlaySoundEffect(const std::string& name) {
    // The listener is told before playback is tried, so it hears of the effect even when the sound
    // cannot be played.
    if (onSoundEffect) onSoundEffect(name);
    try {
        Configs::SFX().PlaySound(name);
    } catch (const std::exception&) {
        // A table without its sound assets stays silent.
    }
}

void TrixGameScene::WirePersonViews() {
    // Filled only while empty, so wiring the views again does not stack a second background on the
    // first.
    if (EngineObject* root = backgroundRoot.Get(); root && root->ChildCount() == 0) {
        try {
            // The scene's own set comes first; the shared configuration is the fallback.
            const GameBackgroundConfig* config =
                backgrounds ? backgrounds.Get() : &Configs::BackgroundConfig();
            config->InstantiateBackground(Preferences::Instance().currentBackgroundIdentifier, true, root);
        } catch (const std::exception&) {
            // No backgrounds: the table's own felt shows.
        }
    }
    // Old subscriptions go first, or a second wiring would make one click run its action twice.
    personClicks.clear();
    if (Button* b = closePanelsButton.Get()) {
        personClicks.emplace_back(b->onClick.Add([this] { HideUnimportantView(); }));
        // Starts hidden; ShowUnimportantView brings it up together with a side view.
        b->Object().SetActive(false);
    }
    if (Button* b = scorePadButton.Get()) personClicks.emplace_back(b->onClick.Add([this] { OnScorePad(); }));
    if (Button* b = leaveButton.Get()) personClicks.emplace_back(b->onClick.Add([this] { OnLeaveGame(); }));
    if (Button* b = volumeButton.Get()) personClicks.emplace_back(b->onClick.Add([this] { OnInGameMenu(); }));
    if (Button* b = missionsButton.Get())
        personClicks.emplace_back(b->onClick.Add([this] { OnMissionsClicked(); }));
}

// Drops the server connection for the length of a game and arranges its return when this view
// hides. KeepAlive is turned off before the disconnect and on again before any reconnect.
void TrixGameScene::LeaveServerForTheGame() {
    auto network = Services::Get<FeltboxNetworkService>(false);
    if (!network) return;
    network->KeepAlive = false;
    if (network->IsConnected()) network->Disconnect();
    // Clearing first keeps a single hook however often this is called.
    serverHooks.clear();
    serverHooks.emplace_back(OnViewWillHide.Add([this](View&) {
        // The service is looked up afresh, since it may have gone during the game. KeepAlive is
        // restored in any case, but a reconnect also needs online mode and reconnectOnExit.
        auto n = Services::Get<FeltboxNetworkService>(false);
        if (!n) return;
        n->KeepAlive = true;
        if (!Services::isOfflineMode() && reconnectOnExit) n->Reconnect(std::chrono::milliseconds(0));
    }));
}

// The seat's face picture when the table shows faces as pictures.
void TrixGameScene::ShowSeatFace(TrixPlayer* player, const FeltboxCharacter& character) {
    UITrixPlayer* seat = Seat(player);
    EngineObject* parent = seat ? seat->avatarParent.Get() : nullptr;
    Image* face = parent ? parent->GetComponent<Image>() : nullptr;
    // An empty sprite name means the character has no picture, and the seat keeps the face it has.
    if (!face || character.avatarReference.faceSprite.empty()) return;
    if (const Sprite* sprite = Engine::Current().Resources().GetSprite(character.avatarReference.faceSprite))
        face->sprite = sprite;
}

// ---- Contract choice ----

void TrixGameScene::ShowDomainSelector(const DomainSelector& selector) {
    HideUnimportantView();
    if (!handler) return;
    // The selector edits the scene's copy; the game's own stays as it was offered.
    offeredDomains = *selector.selectableDomains;
    // The copied domains and selector are kept in fields because the view and the delayed autoplay
    // still use them after this method returns.
    offeredSelector = std::make_unique<DomainSelector>(selector.options, offeredDomains);
    offeredSelector->selectedDomains = selector.selectedDomains;
    TrixDomainSelector* view = nullptr;
    try {
        view = &ShowSubView<TrixDomainSelector>(true);
        view->Initialize(*offeredSelector, *handler);
    } catch (const std::exception& e) {
        EngineLog::Exception(e);
        return;
    }
    // The view takes the position of the scene child that holds the local seat: if that child is
    // at index 3, the view is given index 3. Without such a child it stays where it was added.
    if (UITrixPlayerHandler* seats = players.Get())
        if (UITrixPlayer* seat = seats->LocalPlayer())
            if (EngineObject* holder = ChildHolding(Object(), &seat->Object()))
                view->Object().SetSiblingIndex(holder->GetSiblingIndex());
    if (FeltboxDebugPreferences::enableAutoPlay) {
        WeakRef<TrixDomainSelector> ref = MakeWeak(view);
        // The delay does not belong to the scene, so the scene, the view and the offered selector
        // are all tested again when it ends. A person may also have confirmed by then, which the
        // visibility test catches.
        Routine::GlobalDelay(autoConfirmDelay, [this, ref, watch = Watch()] {
            TrixDomainSelector* v = ref.Get();
            if (!watch.IsAlive() || !v || !v->isVisible() || !offeredSelector) return;
            DomainSelector& choice = *offeredSelector;
            const std::vector<Domains>& selectable = *choice.selectableDomains;
            // Autoplay starts from an empty choice. With isForceComplexEnabled it takes all the
            // non-Trix domains if exactly five are selectable, or else the whole selectable list;
            // without it, the first selectable domain.
            choice.selectedDomains.clear();
            if (choice.options.isForceComplexEnabled) {
                if (selectable.size() == 5)
                    (void)choice.AddAllNonTrixDomains();
                else
                    (void)choice.AddDomains(selectable);
            } else if (!selectable.empty()) {
                (void)choice.AddDomain(selectable.front());
            }
            v->OnConfirmSelection();
        });
    }
    // Reached only when the view came up; after a failure the hand's selection is left as it was.
    if (UITrixCardLayout* hand = LocalHand()) hand->isSelectionEnabled = false;
}

// ---- Declarations ----

void TrixGameScene::EnableDeclareMode() {
    // Does nothing unless the handler has its AI enabled and the local player has not declared
    // yet. The hand counts the cards that can be declared, and that count decides between an
    // immediate answer and the declaration view.
    if (!handler || !handler->isAIEnabled()) return;
    TrixPlayer* local = LocalOf(handler);
    UITrixCardLayout* hand = LocalHand();
    if (!local || local->declares) return;
    // A copy, so the parameters and the hand work from the same list even if the kingdom changes
    // meanwhile.
    const std::vector<Domains> domains = handler->Kingdom().currentDomains;
    const DeclareParams params(local, domains);
    // A missing hand counts as zero, so past the next block hand is known not to be null and can
    // be dereferenced.
    const int declarable = hand ? hand->EnableDeclareMode(domains) : 0;
    if (declarable == 0) {
        // Nothing to offer: the game is not kept waiting for an empty view.
        if (hand) hand->DisableDeclareMode();
        try {
            handler->Declare(params, PlaySource::LocalPlayer);
        } catch (const std::exception& e) {
            EngineLog::Exception(e);
        }
        return;
    }
    HideUnimportantView();
    TrixDeclarationView* view = nullptr;
    try {
        view = &ShowSubView<TrixDeclarationView>(true);
        view->Initialize(*handler, params, *hand);
    } catch (const std::exception& e) {
        EngineLog::Exception(e);
        return;
    }
    if (UITrixPlayerHandler* seats = players.Get())
        if (UITrixPlayer* seat = seats->LocalPlayer())
            if (EngineObject* holder = ChildHolding(Object(), &seat->Object()))
                view->Object().SetSiblingIndex(holder->GetSiblingIndex());
    if (FeltboxDebugPreferences::enableAutoPlay) {
        WeakRef<TrixDeclarationView> ref = MakeWeak(view);
        // Captures just the weak view, so it does nothing once the view is gone or hidden.
        Routine::GlobalDelay(autoDeclareDelay, [ref] {
            if (TrixDeclarationView* v = ref.Get(); v && v->isVisible()) v->OnConfirm();
        });
    }
}

// ---- Tick-tock ----

void TrixGameScene::StartTickTock(TrixPlayer* player, float timeUntilFinished) {
    // Online and for the local player only. With 15 seconds left the sound waits 11.3 seconds;
    // with 2 seconds left the difference is negative, max makes it 0 and the sound starts without
    // further wait.
    if (IsSingleplayer() || !player || !player->isLocal() || !routine) return;
    AudioSource* source = tickTockSource.Get();
    if (!source || !source->Enabled() || !source->Object().ActiveInHierarchy()) return;
    // Each start and stop raises the counter, which cancels older delays without removing them. If
    // a start takes number 4 and a stop makes it 5, the delayed call compares 4 with 5 and stays
    // silent.
    const int generation = ++tickTockGeneration;
    routine->Delay(std::max(0.0f, timeUntilFinished - tickTockLead), [this, generation] {
        if (generation != tickTockGeneration) return;
        if (AudioSource* s = tickTockSource.Get()) s->Play();
    });
}

void TrixGameScene::StopTickTock(TrixPlayer* player) {
    if (IsSingleplayer() || !player || !player->isLocal()) return;
    // Raised even when nothing is playing yet, because a delayed start may still be pending.
    ++tickTockGeneration;
    if (AudioSource* s = tickTockSource.Get()) s->Stop();
}

// ---- Feeding ----

void TrixGameScene::PlayFeedingVoiceQueue(bool mustCut, TrixPlayer* player, const Card& card) {
    // Decides whether a card just played deserves the feeding cue. Candidates are a queen while
    // Queens is among the current domains, and the king of hearts while King is.
    if (!handler || !player || Reverting()) return;
    const std::vector<Domains>& domains = handler->Kingdom().currentDomains;
    const bool queen = card.Rank == CardRank::Queen && Has(domains, Domains::Queens);
    const bool king = card == Card(CardRank::King, CardSuit::Hearts) && Has(domains, Domains::King);
    if (!queen && !king) return;
    const Eat& eat = handler->CurrentEat();
    // The card must already lie in the current eat when this is called; if it is not found there,
    // no cue plays.
    const auto at = std::find(eat.cards.begin(), eat.cards.end(), card);
    // The card that opened the trick never counts.
    if (at == eat.cards.end() || at == eat.cards.begin()) return;
    const CardSuit led = eat.cards.front().Suit;
    // With mustCut the cue needs a card off the led suit. Otherwise the card must follow suit and
    // lie under a greater one: the king of hearts on a led ace of hearts gets the cue, on a led
    // ten with no ace there it does not.
    if (mustCut) {
        if (card.Suit == led) return;
    } else if (card.Suit != led || !eat.FindIfGreaterCardExistsinEat(card.Rank, card.Suit)) {
        return;
    }
    PlayPlayerFeededCue(player, card.Rank);
}

// Pairs the table effect with the player's voice line; ranks other than king and queen are silent.
void TrixGameScene::PlayPlayerFeededCue(TrixPlayer* player, CardRank rank) {
    if (rank == CardRank::King) {
        PlaySoundEffect("KingEffect");
        PlayVoiceCue(player, VoiceCue::FeedKing);
    } else if (rank == CardRank::Queen) {
        PlaySoundEffect("QueenEffect");
        PlayVoiceCue(player, VoiceCue::FeedQueen);
    }
}

// ---- Side views ----

void TrixGameScene::ShowUnimportantView(View& view, bool autoShow) {
    // Keeps at most one side view open. Views are compared by their concrete type, so a second
    // view of the type already open is ignored and the open one stays.
    View* open = unimportantView.Get();
    if (open && typeid(*open) == typeid(view)) return;
    // Must come before the new view is recorded, since it clears the reference and hides the close
    // button.
    HideUnimportantView();
    // autoShow is false for a view that the caller has already shown, as ShowRoundSummary does.
    if (autoShow) ShowSubView(view, true);
    if (Button* b = closePanelsButton.Get()) b->Object().SetActive(true);
    unimportantHide = view.OnViewWillHide.Add([this](View& v) { OnUnimportantViewWillHide(v); });
    unimportantView = MakeWeak(&view);
}

// Compares types and not instances, so a second click closes the view even if the maker returned
// another object.
void TrixGameScene::ToggleUnimportantView(View& view) {
    View* open = unimportantView.Get();
    if (open && typeid(*open) == typeid(view)) {
        HideUnimportantView();
        return;
    }
    ShowUnimportantView(view, true);
}

void TrixGameScene::OnInGameMenu() {
    if (!volumeSettingsMaker) return;
    try {
        // A maker may return null, in which case the click has no effect.
        if (View* view = volumeSettingsMaker(*this)) ToggleUnimportantView(*view);
    } catch (const std::exception& e) {
        EngineLog::Exception(e);
    }
}

void TrixGameScene::OnMissionsClicked() {
    if (!missionsListMaker) return;
    try {
        if (View* view = missionsListMaker(*this)) ToggleUnimportantView(*view);
    } catch (const std::exception& e) {
        EngineLog::Exception(e);
    }
}

void TrixGameScene::HideUnimportantView() {
    View* open = unimportantView.Get();
    // The handler and the reference go before Hide, so hiding does not come back through
    // OnUnimportantViewWillHide. With nothing open, the call just makes sure the close button is
    // hidden.
    unimportantHide.Remove();
    unimportantView = {};
    if (Button* b = closePanelsButton.Get()) b->Object().SetActive(false);
    if (open && open->isVisible()) open->Hide();
}

// For a view that hides by itself. It is already on its way out, so this clears the bookkeeping
// and does not call Hide.
void TrixGameScene::OnUnimportantViewWillHide(View&) {
    unimportantHide.Remove();
    unimportantView = {};
    if (Button* b = closePanelsButton.Get()) b->Object().SetActive(false);
}

TrixRoundOverView* TrixGameScene::ShowRoundSummary() {
    // An older summary has to be closed first: if it still counted as open, ShowUnimportantView
    // would return early on the matching type and not track the new one.
    HideUnimportantView();
    if (!handler) return nullptr;
    try {
        TrixRoundOverView& view = ShowSubView<TrixRoundOverView>(true);
        view.Initialize(*handler);
        ShowUnimportantView(view, false);
        return &view;
    } catch (const std::exception& e) {
        EngineLog::Exception(e);
        return nullptr;
    }
}

void TrixGameScene::ShowRoundOverScore() {
    if (!handler) return;
    const std::vector<TrixPlayer*> all = handler->Players();
    const std::vector<TrixPlayer*> sorted = TrixUtility::GetPlayersSortedByRoundScore(all);
    // The player sorted first by round score gets a random taunt, provided the seat is one of the
    // four and has a voice.
    if (!sorted.empty()) {
        const int s = sorted.front()->seatingIndex;
        if (s >= 0 && s < 4 && seatVoices[static_cast<std::size_t>(s)])
            PlayVoiceCue(sorted.front(),
                         seatVoices[static_cast<std::size_t>(s)]->GetRandomTauntName(maxTaunts));
    }
    const int place = TrixUtility::GetLocalPlayerFinishPlace(all, gameOptions);
    // The place picks the sound: second place plays RoundOver2. A place outside 1 to 4 plays
    // nothing.
    if (place >= 1 && place <= 4) PlaySoundEffect("RoundOver" + std::to_string(place));
    if (TrixRoundOverView* summary = ShowRoundSummary()) {
        summary->SetLastRoundSummary();
        // At the end of a round the summary closes by itself; opened from the score pad it has no
        // such timer.
        summary->CloseAfter(roundSummaryTime);
    }
}

void TrixGameScene::OnScorePad() {
    if (!handler || handler->Players().empty()) return;
    // The button works as a toggle: an open pad is closed and nothing more happens.
    if (dynamic_cast<TrixScorePad*>(unimportantView.Get())) {
        HideUnimportantView();
        return;
    }
    try {
        // The pad is only prepared here; ShowUnimportantView shows it, after closing any other
        // side view.
        TrixScorePad& pad = PreCacheSubView<TrixScorePad>();
        ShowUnimportantView(pad, true);
        pad.ShowScorePad(*handler, [this] { return ShowRoundSummary(); });
    } catch (const std::exception& e) {
        EngineLog::Exception(e);
        return;
    }
    // Reached only when a pad was opened without error. The interval keeps repeated openings from
    // repeating the cue within a minute.
    PlayVoiceCueInterval(LocalOf(handler), VoiceCue::Score, scoreCueInterval);
}

// ---- Leaving ----

void TrixGameScene::OnLeaveGame() {
    HideUnimportantView();
    // A finished game has nothing left to lose, so it is left without a question.
    if (handler && handler->IsGameOver())
        LeaveGameImmediately();
    else
        ShowLeaveGamePopup(IsSingleplayer());
}

// Returns null when there is no popup to work with: either an online game was already over and has
// been left at once, or the popup could not be shown.
PopupView* TrixGameScene::ShowLeaveGamePopup(bool isSingle) {
    if (!isSingle && handler && handler->IsGameOver()) {
        LeaveGameImmediately();
        return nullptr;
    }
    try {
        PopupView& popup = View::ShowPopup<PopupView>();
        popup.SetTranslatedMessage(isSingle ? "ExitGameMsgSingle" : "ExitGameMsgMulti");
        // The popup may outlive the scene, so the answer is acted on only while the scene is
        // alive.
        popup.AddTranslatedButton("Yes", [this, watch = Watch()] {
            if (watch.IsAlive()) LeaveGameImmediately();
        });
        popup.AddCancelButton("No");
        return &popup;
    } catch (const std::exception& e) {
        EngineLog::Exception(e);
        return nullptr;
    }
}

// ---- The game's end ----

void TrixGameScene::ShowGameOverPopup(const TrixPlayerRewards& rewards) {
    HideUnimportantView();
    try {
        TrixGameOverPopup& popup = ShowSubView<TrixGameOverPopup>(false);
        // May be null when there is no asset cache; the popup is initialised with it either way.
        const TrixMatchSummaryPopup* summary =
            assetCache ? assetCache->GetAsset<TrixMatchSummaryPopup>(true) : nullptr;
        popup.Initialize(*this, rewards, summary);
    } catch (const std::exception& e) {
        EngineLog::Exception(e);
    }
    // Raised even if the popup failed, so whoever waits for the end of the game is not held up.
    OnGameOverShown.Invoke();
}

void TrixGameScene::StartSingleplayerRematch(const TrixOptions& options) {
    if (Loomwork::Views::currentScene() == this) {
        // A managed table is replaced by a new scene, which gets the options; this scene does no
        // further work.
        GameScene& next = FeltboxSceneUtility::ShowGameScene();
        next.InitializeForSingleplayer(false, &options);
        return;
    }
    // A table outside the view manager (tools, tests) starts the next game in place.
    if (!ownGame) return;
    // The order matters: events are cut before the cards and views are cleared, so the old game no
    // longer drives them. The handler is set to null once its game is destroyed, before the new
    // game sets up.
    UnregisterEvents();
    ResetAllCards();
    HideAllSubViews();
    ownGame->DestroyGame();
    handler = nullptr;
    // The first argument is drawn from the range of a 32-bit int. Its lowest value is written as a
    // subtraction because 2147483648 itself does not fit that type.
    InitializeForSingleplayer(EngineRandom::Range(-2147483647 - 1, 2147483647), false, true, options);
}

// The second argument marks a continued game, whose options are loaded; InitSingleplayerScene
// passes false there and builds its options from the chosen style.
void TrixGameScene::Initializer_ContinueGame() {
    InitializeForSingleplayer(0, true, true, TrixGameCore::LoadOptions());
}

void TrixGameScene::InitSingleplayerScene(TrixGameStyle gameStyle) {
    TrixVenueSettings settings;
    settings.gameStyle(gameStyle);
    InitializeForSingleplayer(0, false, true, *settings.options);
}

// ---- Mission banners ----

void TrixGameScene::OnMissionComplete(const LegacyUserMission& mission) {
    // Banners appear one at a time. If three missions complete together, the first is shown and
    // the other two wait, in order, until OnMissionPanelDestroyed takes them.
    if (missionPanelQueue.isRunning)
        missionPanelQueue.pendingCompletedMissions.push_back(mission);
    else
        ShowMissionPanel(mission);
}

void TrixGameScene::ShowMissionPanel(const LegacyUserMission& mission) {
    // Set before anything else, so a mission completed while this one is being handled joins the
    // queue.
    missionPanelQueue.isRunning = true;
    try {
        if (std::shared_ptr<Profile> profile = Services::Account().currentProfile()) {
            // A profile may come without a balance; one is created so that the reward has
            // somewhere to go.
            if (!profile->balance) profile->balance = std::make_shared<Balance>();
            profile->balance->coins += mission.coinReward;
            profile->xp += mission.xpReward;
        }
    } catch (const std::exception&) {
        // Nobody logged in: nothing to credit.
    }
    if (appRatingMission) appRatingMission(false);
    // Reported even when no profile was credited.
    if (auto analytics = Services::Get<AnalyticsService>(false)) {
        UserMission reported;
        reported.coinReward = mission.coinReward;
        reported.xpReward = mission.xpReward;
        analytics->EarnCoinsFromMission(reported);
    }
    const MissionCompletePanel* tmpl = missionCompletePanelTemplate.Get();
    EngineObject* parent = popupsRoot ? popupsRoot.Get() : &Object();
    if (!tmpl) {
        // No banner to show: the queue moves on at once.
        OnMissionPanelDestroyed();
        return;
    }
    MissionCompletePanel& panel = oudiro::Instantiate(*tmpl, parent, false);
    panel.Object().SetActive(true);
    panel.SetMission(mission);
    // The panel may be destroyed after the scene, so the queue moves on only while the scene is
    // alive.
    panel.OnPanelDestroyed.Add([this, watch = Watch()] {
        if (watch.IsAlive()) OnMissionPanelDestroyed();
    });
}

void TrixGameScene::OnMissionPanelDestroyed() {
    // Cleared first, so the rewards step below finds the queue idle; ShowMissionPanel sets it
    // again if another mission is waiting.
    missionPanelQueue.isRunning = false;
    if (!missionPanelQueue.pendingCompletedMissions.empty()) {
        // A copy, because pop_front destroys the element before the mission is shown.
        const LegacyUserMission next = missionPanelQueue.pendingCompletedMissions.front();
        missionPanelQueue.pendingCompletedMissions.pop_front();
        ShowMissionPanel(next);
        return;
    }
    // The game's end waits here until the last banner has gone. The rewards are copied and reset
    // before the call, so they are handed on once.
    if (missionPanelQueue.playerRewards) {
        const TrixPlayerRewards rewards = *missionPanelQueue.playerRewards;
        missionPanelQueue.playerRewards.reset();
        OnGameDidEndWithRewards(rewards);
    }
}

}  // namespace oudiro
