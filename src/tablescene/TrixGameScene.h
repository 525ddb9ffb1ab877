#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/Card.h"
#include "cards/PlaySource.h"
#include "client/GameScene.h"
#include "cloud/economy/LegacyMission.h"
#include "engine/Event.h"
#include "engine/Liveness.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "sound/VoiceBundle.h"
#include "sound/VoiceCueQueue.h"
#include "table/DomainEffect.h"
#include "table/UIDeck.h"
#include "table/UITrixPile.h"
#include "table/UITrixPlayerConfig.h"
#include "table/UITrixPlayerHandler.h"
#include "tablescene/Toast.h"
#include "trix/driver/ITrixHandler.h"
#include "trix/driver/TrixPlayTimers.h"
#include "trix/rules/DomainSelector.h"
#include "trix/rules/TrixGameStyle.h"
#include "trix/rules/TrixOptions.h"
#include "trix/rules/TrixPlayerRewards.h"
#include "views/MobileDeviceShortcuts.h"

namespace oudiro {

class CardBackConfig;
class CharacterCatalog;
class CanvasGroup;
class IVenue;
class IUserProfile;
class PreGamePanel;
class TrixClientMatchScope;
class FeltboxCharacter;
class GameBackgroundConfig;
class MissionCompletePanel;
class PopupView;
class TrixRoundOverView;
class Routine;
class TrixGameCore;

// The table scene: shows one Trix game, bound to the local driver (single player) or to the
// online match mirror, through ITrixHandler alone. Its own delays run on the dispatcher bound to
// its object, which leaving disables, so no delayed table step outlives the table.
//
//   scene.InitializeForSingleplayer(seed, false, true, options);   // then frames
class TrixGameScene : public GameScene {
public:
    TrixGameScene();
    ~TrixGameScene() override;

    // Template references.
    WeakRef<UITrixPlayerHandler> players;
    WeakRef<UITrixPile> pile;
    WeakRef<UIDeck> uideck;
    WeakRef<UITrixPlayerConfig> playerConfig;
    WeakRef<CardBackConfig> cardBacks;
    WeakRef<EngineObject> currentCallsObject;
    WeakRef<EngineObject> trixCall, queensCall, kingCall, diamondsCall, eatsCall;
    // Each inside a holder object that shows only while the contract counts twice or more.
    WeakRef<Text> trixMultiplierLabel, queensMultiplierLabel, kingMultiplierLabel, diamondsMultiplierLabel,
        eatsMultiplierLabel;
    // The announcement template; one copy per contract is made when the game is bound.
    WeakRef<DomainEffect> domainEffect;
    std::map<Domains, WeakRef<DomainEffect>> preloadedDomainEffects;
    WeakRef<Toast> toastMessage;

    // Run-time state read by the table's other screens.
    TrixOptions gameOptions;
    TrixPlayTimers playTimers;
    VoiceCueQueue voiceCueQueue{4};
    bool isLocalPlayerTimedOut = false;
    bool reconnectOnExit = true;
    bool IsGameStarted = false;
    std::optional<Card> attemptedPlay;
    std::vector<Domains> activeDomainEffects;
    // The computer characters for single player; the shared catalogue when not set.
    std::shared_ptr<const CharacterCatalog> characters;
    // Raised once the bound game reports its end (after the scene's own handling).
    Event<> OnGameOverShown;

    GameType gameType() const override { return type; }
    bool IsSingleplayer() const { return type == GameType::Singleplayer; }
    ITrixHandler* trixGameHandler() const { return handler; }
    Routine* routiner() const { return routine; }
    // The driver the scene owns in single player; null online.
    TrixGameCore* singleplayerGame() const { return ownGame.get(); }
    std::size_t SubscriptionCount() const { return subscriptions.size(); }

    void InitializeForSingleplayer(bool continueGame, const IOptions* options) override;
    void InitializeForSingleplayer(int32_t gameSeed, bool continueGame, bool enableAI,
                                   const TrixOptions& options);
    void InitializeForMultiplayer(IClientMatchScope& match, int seatIndex, bool revertGame) override;
    void InitializeForTutorial() override;
    void InitializeGame(ITrixHandler& handler);

    // Leaves the table now: the scene's dispatcher is disabled, the game saved (single player,
    // unfinished) or deleted (over), then the table is hidden.
    void LeaveGameImmediately();

    // Table operations.
    void AnimateDealing(TrixPlayer* dealer, bool animated);
    void AnimateCardPlay(TrixPlayer* player, const Card& card, bool isTrix);
    void AnimateTrickEnd(TrixPlayer* eatingPlayer, float animateOutDelay);
    void SetPlayerViewDomainSelectionUI(TrixPlayer* king, const std::vector<Domains>& domains);
    void ResetAllCards();
    void ReverseLastCardPlay();
    void PlaySelectedCardForLocalPlayer();
    EngineObject* GetDomainIndicator(Domains domain) const;
    Text* GetDomainMultiplierText(Domains domain) const;
    void ShowDomainMultipliers();
    // The notice a redeal shows: the term and the named player, or nothing (Diamonds, Eats, an
    // empty list). The player is the list's last; the contract the first one listed by the last
    // player who lists any.
    struct RedealNotice {
        std::string term;
        std::string playerName;
    };
    static std::optional<RedealNotice> RedealNoticeFor(const RedealCriteria& reasons);

    // Voices.
    bool ShouldPlayVoiceCue(int seatIndex, std::string_view cueName) const;
    bool PlayVoiceCue(TrixPlayer* player, std::string_view cueName,
                      std::optional<float> timeBetweenQueuedClipsModifier = std::nullopt);
    bool PlayVoiceCue(TrixPlayer* player, VoiceCue cue,
                      std::optional<float> timeBetweenQueuedClipsModifier = std::nullopt) {
        return PlayVoiceCue(player, VoiceCueName(cue), timeBetweenQueuedClipsModifier);
    }
    bool PlayVoiceCueInterval(TrixPlayer* player, VoiceCue cue, float minimumInterval);
    void PlayDomainVoiceCue(TrixPlayer* kingPlayer, std::vector<Domains> domains);
    // The seat's voice; tests and the seat-filling events set it.
    void SetSeatVoice(int seatIndex, std::shared_ptr<const VoiceBundle> bundle);
    // The voice a seat speaks with, or null.
    const VoiceBundle* SeatVoice(int seatIndex) const {
        return seatIndex >= 0 && seatIndex < 4 ? seatVoices[static_cast<std::size_t>(seatIndex)].get()
                                               : nullptr;
    }
    // Called for each clip the scene starts (seat, cue clip); for tests and the avatars' mouths.
    std::function<void(int, const SoundAsset&)> onVoiceClip;

    // ---- Online
    WeakRef<PreGamePanel> preGamePanel;
    WeakRef<CanvasGroup> noConnectionCanvas;
    const IVenue* currentVenue = nullptr;
    float matchStartTime = 0;
    std::optional<std::chrono::system_clock::time_point> lastPauseTime;
    // The local date and time pauses are measured in; tests set their own.
    std::function<std::chrono::system_clock::time_point()> localNow = [] {
        return std::chrono::system_clock::now();
    };
    // The bound online match; null in single player.
    TrixClientMatchScope* onlineMatch() const { return match; }
    // Every match the scope starts or resumes shows a new table scene bound to it.
    static void ShowTableForMatches(TrixClientMatchScope& scope);
    void HideAndDestroyPreGamePanel(bool animated);
    void NetworkService_OnDisconnected(std::uint8_t reason);
    void OnEnteredMatchmakerScope();
    void OnApplicationPause(bool paused);
    void Match_OnPlayerEnteredTimeout(TrixClientMatchScope& scope, TrixPlayer* player);
    void Match_OnPlayerExitedTimeout(TrixClientMatchScope& scope, TrixPlayer* player);
    void Match_OnLocalPlayerKicked();
    // A seat tapped: online only, the player's profile (fetched for another player).
    void OnPlayerUIClicked(std::shared_ptr<IUserProfile> profile);
    // ---- The person's turn, the side views, the deal's and the game's end ----
    WeakRef<EngineObject> popupsRoot;
    WeakRef<EngineObject> backgroundRoot;
    // The table backgrounds; the configuration's when not set.
    WeakRef<GameBackgroundConfig> backgrounds;
    WeakRef<MissionCompletePanel> missionCompletePanelTemplate;
    WeakRef<Button> closePanelsButton;
    WeakRef<Button> scorePadButton;
    WeakRef<Button> leaveButton;
    WeakRef<EngineObject> diamondBreakEffect;
    // Online only; made by the online entry.
    WeakRef<AudioSource> tickTockSource;
    // One banner at a time; end-of-game rewards wait while one shows.
    struct MissionPanelQueue {
        bool isRunning = false;
        std::deque<LegacyUserMission> pendingCompletedMissions;
        std::optional<TrixPlayerRewards> playerRewards;
    };
    MissionPanelQueue missionPanelQueue;
    // Sound effects the table starts by name (card plays aside); for tests.
    std::function<void(const std::string&)> onSoundEffect;

    void ShowDomainSelector(const DomainSelector& selector);
    void EnableDeclareMode();
    void StartTickTock(TrixPlayer* player, float timeUntilFinished);
    void StopTickTock(TrixPlayer* player);
    void PlayFeedingVoiceQueue(bool mustCut, TrixPlayer* player, const Card& card);
    void PlayPlayerFeededCue(TrixPlayer* player, CardRank rank);
    void ShowRoundOverScore();
    TrixRoundOverView* ShowRoundSummary();
    // At most one side view (score pad, round summary, ...) is open; the close-panels button
    // shows while one is.
    void ShowUnimportantView(Loomwork::View& view, bool autoShow);
    void ToggleUnimportantView(Loomwork::View& view);
    void HideUnimportantView();
    Loomwork::View* currentUnimportantView() const { return unimportantView.Get(); }
    void OnScorePad();
    void OnLeaveGame();
    // The volume settings and the missions list live in screens above the table: the program
    // installs how to make each (the scene's cached sub-view); a table without them shows nothing.
    using SideViewMaker = std::function<Loomwork::View*(TrixGameScene&)>;
    static inline SideViewMaker volumeSettingsMaker;
    static inline SideViewMaker missionsListMaker;
    // The app-rating prompt's counters live with the account screens: the program installs how a
    // won game and a mission reward count (never showing the prompt from the table).
    static inline std::function<void(bool andShowPopup)> appRatingWin;
    static inline std::function<void(bool andShowPopup)> appRatingMission;
    void OnInGameMenu();
    void OnMissionsClicked();
    WeakRef<Button> volumeButton;
    WeakRef<Button> missionsButton;
    PopupView* ShowLeaveGamePopup(bool isSingle);
    void ShowGameOverPopup(const TrixPlayerRewards& rewards);
    void OnMissionComplete(const LegacyUserMission& mission);
    // The game-over popup's play-again in single player: a fresh table with the same options.
    void StartSingleplayerRematch(const TrixOptions& options);
    // Entries for controls: the saved game, or a new game of a style.
    void Initializer_ContinueGame();
    void InitSingleplayerScene(TrixGameStyle gameStyle);
    void Initializer_Classic() { InitSingleplayerScene(TrixGameStyle::Classic); }
    void Initializer_Mixed() { InitSingleplayerScene(TrixGameStyle::Mixed); }
    void Initializer_Complex() { InitSingleplayerScene(TrixGameStyle::Complex); }
    void Initializer_Super() { InitSingleplayerScene(TrixGameStyle::Super); }

protected:
    void ViewWillShow() override;
    void ViewWillHide() override;
    void OnDestroyed() override;

private:
    void RegisterEvents(ITrixEventHandler& events);
    void UnregisterEvents();
    void RebuildResumedGame();
    UITrixPlayer* Seat(const TrixPlayer* player) const;
    UITrixCardLayout* LocalHand() const;
    bool Reverting() const { return handler && handler->IsReverting(); }
    bool IsTeamTrixDeal() const;
    void UpdateSeatVoice(TrixPlayer* player);
    void PlayVoiceClipInternal(int seatIndex, const SoundAsset& clip, std::optional<float> delay);

    // The 21 handlers.
    void OnPlayerDidSitIn(TrixPlayer* player);
    void OnPlayerDidSitOut(TrixPlayer* player);
    void OnComputerCharacterChanged(TrixPlayer* player);
    void OnGameWillStart();
    void OnStartDealing(TrixPlayer* dealer);
    void OnGameWillRedeal(const RedealCriteria& reasons);
    void OnPlayersRevealedTwos(const std::vector<TrixTwoHolder>& holders);
    void OnPlayerWillSelectDomain(TrixPlayer* king, const DomainSelector& selector);
    void OnPlayerDidSelectDomain(TrixPlayer* king, const std::vector<Domains>& domains, PlaySource source);
    void OnPlayersWillDeclare();
    void OnPlayerDidDeclare(const DeclareParams& params, PlaySource source);
    void OnPlayerWillPlay(TrixPlayer* player, const CardBundle& playable);
    void OnPlayerDidPlay(TrixPlayer* player, const Card& card, PlaySource source);
    void OnDiamondsDidBreak();
    void OnPlayerWillPass(TrixPlayer* player);
    void OnPlayerDidFinishTrix(TrixPlayer* player);
    void OnGattaDidEnd(const Eat& eat);
    void OnRoundWillEnd();
    void OnNewRoundWillStart();
    void OnGameDidEnd(const TrixGameResults& results);
    void OnGameDidEndWithRewards(const TrixPlayerRewards& rewards);

    GameType type = GameType::Singleplayer;
    ITrixHandler* handler = nullptr;
    std::unique_ptr<TrixGameCore> ownGame;
    Routine* routine = nullptr;
    std::vector<ScopedSubscription> subscriptions;
    std::array<std::shared_ptr<const VoiceBundle>, 4> seatVoices{};
    // Online: the leave request and abandonment (only while the match scope is active), the
    // menu; the hooks go first.
    void PrepareOnlineLeave();
    void LeaveOnlineMatch();
    void UnregisterOnlineEvents();
    void SpendVenueCoins();
    bool MatchOffers(const Card& card) const;
    void ReportMatchResult(const TrixPlayerRewards& rewards);
    static double RealSecondsSinceStart();
    TrixClientMatchScope* match = nullptr;
    std::vector<ScopedSubscription> onlineSubscriptions;
    ScopedSubscription disconnectHandler, enterScopeHandler;
    // Counts the deals the cards were reset for; a trick's delayed flight belongs to one.
    int dealGeneration = 0;
    static constexpr int maxPlayRetries = 50;
    int playRetries = 0;
    // Plays and trick ends are shown in the order the game raised them: a play whose hand is
    // still being dealt waits (the bounded 0.1 s retry) and holds back every step after it, so a
    // Trix column or a trick never takes a card before the one played ahead of it.
    struct TableStep {
        TrixPlayer* player = nullptr;
        std::optional<Card> card;  // none: the trick ends, taken by `player`
        bool isTrix = false;
        float trickEndDelay = 0;
        // The own turn counter when the step came: a play shown after a later own turn began
        // leaves that turn's hand alone.
        int turn = 0;
    };
    std::deque<TableStep> pendingSteps;
    void QueueTableStep(TableStep step);
    void RunPendingSteps();
    // False while the player's hand has no card to take yet.
    bool ShowCardPlay(TrixPlayer* player, const Card& card, bool isTrix, int turn);
    void ShowTrickEnd(TrixPlayer* eatingPlayer, float animateOutDelay);
    // The local hand's deal still lands card by card; a turn asked meanwhile waits for it.
    bool localDealPending = false;
    int localTurn = 0;
    static constexpr int maxDealWaits = 40;
    bool LocalHandBeingDealt() const;
    void StartLocalTurnActions(std::vector<Card> playable, int turn, int waits);

    void WirePersonViews();
    void ShowSeatFace(TrixPlayer* player, const FeltboxCharacter& character);
    Loomwork::BackAction BackAction();
    void OnBackButtonPressed();
    void ShowMissionPanel(const LegacyUserMission& mission);
    void OnMissionPanelDestroyed();
    void OnUnimportantViewWillHide(Loomwork::View& view);
    void PlaySoundEffect(const std::string& name);
    void LeaveServerForTheGame();
    // The offered contracts, kept while the selector edits its copy.
    std::vector<Domains> offeredDomains;
    std::vector<Card> localPlayable;
    std::unique_ptr<DomainSelector> offeredSelector;
    WeakRef<Loomwork::View> unimportantView;
    ScopedSubscription unimportantHide;
    int tickTockGeneration = 0;
    std::vector<ScopedSubscription> personClicks;
    std::vector<ScopedSubscription> serverHooks;
};

}  // namespace oudiro
