#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/PlayerTimeoutTracker.h"
#include "cards/PlayerType.h"
#include "cards/profile/IUserProfile.h"
#include "engine/Event.h"
#include "runtime/MatchmakerGroup.h"
#include "trix/driver/AiSettings.h"
#include "trix/driver/DelayedAction.h"
#include "trix/driver/ISeatEventSource.h"
#include "trix/driver/ITrixHandler.h"
#include "trix/driver/TrixDetailedState.h"
#include "trix/driver/TrixGameHistory.h"
#include "trix/driver/TrixPlayTimers.h"
#include "trix/rules/Game_Trix.h"
#include "trix/rules/ILegacyAIController.h"

namespace oudiro {

class CharacterCatalog;
class Round;

// The kinds of move a host may receive from a seat (see TrixGameCore::IsMoveAcceptable).
enum class TrixMoveKind : int32_t { SetDomains = 0, Declare = 1, PlayCard = 2 };

// The game driver: runs one Trix game in time over the stage-checked rules of Game_Trix. It
// deals, opens the contract choice, the declaring round and the playing stage, closes tricks,
// deals and the game, pauses between steps so a table can animate them, raises the events of
// ITrixEventHandler, asks computer seats and plays for absent people, and records the moves for a
// saved game and its replay.
//
// Every pause is one delayed slot on the shared frame clock of Routine: arming it replaces what
// was pending, and at most one due step runs per frame (from the global update, once StartGame
// has subscribed). A failing step is reported to onExceptionThrown (or, without one, to the
// engine log) and stops; it never stops the frame loop.
//
//   IControllerFactory::Set(&factory);                      // once, by the program
//   TrixGameCore game(seed, options, timers, aiSettings, true);
//   game.ReserveLocalSeatAtIndex(0, "Sara", 3);
//   auto s = game.OnPlayerWillPlay().Add(...);
//   game.StartGame();                                      // then PlayCard(card, LocalPlayer) ...
//
// All on the main thread. Handlers may call the driver's operations from inside its events; do
// not destroy the driver inside one of its own events (call DestroyGame and drop it later).
class TrixGameCore : protected Game_Trix, public ITrixHandler, public ISeatEventSource {
    friend class TrixGameCoreTestPeer;

public:
    using ExceptionCallback = std::function<void(const std::exception&)>;

    // ==== The host's face ====
    // What a host (the single-player table, the match host, the tester, the replayer) calls: build
    // the game, seat the people, start it, pass the people's moves, save or continue it, and
    // destroy it. A table follows the game through ITrixHandler (below) and nothing else. The
    // rules underneath are the driver's own: hosts only read them, through the queries below.

    TrixGameCore(int32_t seed, const TrixOptions& options, const TrixPlayTimers& timers,
                 const AiSettings& aiSettings, bool enableAI);
    ~TrixGameCore() override;

    // Where the driver reports its failures.
    ExceptionCallback onExceptionThrown;

    // Once only: subscribes to the frame update, raises OnGameWillStart and deals.
    void StartGame();
    // Applies the king's choice, cancels the pending step, records it, raises
    // OnPlayerDidSelectDomains and ends the choice. Throws, changing nothing, outside the contract
    // choice and when the rules refuse the choice.
    void SetDomains(const DomainSelector& selector, PlaySource source) override;
    // Applies the seat's declarations and raises OnPlayerDidDeclare; the last one of the round
    // starts the next stage inside this call. Throws when the rules refuse them.
    void Declare(const DeclareParams& dp, PlaySource source) override;
    // Plays for the active seat, replacing a card that is not playable now by its first playable
    // one (reported, not thrown). Throws, changing nothing, outside the playing stage, between
    // tricks, during the diamonds pause and when the active seat has no playable card.
    void PlayCard(const std::optional<Card>& card, PlaySource source) override;
    // Whether a host should pass this move from that seat now: the game runs and the seat is
    // the one the stage waits for (the king in the contract choice, a seat that has not declared
    // in the declaring round, the active seat with a playable card outside the pauses). The
    // operations refuse a move their stage does not accept, but not a move from another seat.
    virtual bool IsMoveAcceptable(int32_t seatIndex, TrixMoveKind kind) const;
    // During the pause after a complete trick, runs the pending step now and answers true.
    bool ExecuteDelayedEndPlayingStageImmediately();
    // The seat's playable cards as its turn read them, while that list is current (until a card
    // is played or dealt); none otherwise. A computer player asked for that turn's card reads it
    // here instead of asking the rules again.
    const CardBundle* TurnPlayableCards(const TrixPlayer& seat) const {
        if (!IsTurnCurrent(seat)) return nullptr;
        if (turnListPending) WriteOutTurnList();
        return &turnPlayable.Kept();
    }
    // That list as places of the seat's hand (see TrixPlayer::CardsAt) while it is not written
    // out; false when it is written out or the seat has no current list.
    bool TurnPendingPlaces(const TrixPlayer& seat, uint64_t& places) const {
        if (!turnListPending || !IsTurnCurrent(seat)) return false;
        places = turnPlaces;
        return true;
    }
    // The first card of that list (none when it is empty), without writing it out; false when the
    // seat has no current list.
    bool TurnFirstPlayableCard(const TrixPlayer& seat, std::optional<Card>& first) const {
        if (!IsTurnCurrent(seat)) return false;
        if (turnListPending)
            first = seat.FirstCardAt(turnPlaces);
        else
            first =
                turnPlayable.Kept().empty() ? std::nullopt : std::optional<Card>(turnPlayable.Kept().front());
        return true;
    }
    // Unsubscribes from the frame update and drops every event handler and onExceptionThrown.
    void DestroyGame() override;

    // The rules' state, read only.
    using Game_Trix::gameState;
    using Game_Trix::getEatScore;
    using Game_Trix::HasDomain;
    using Game_Trix::isTrixGame;
    using Game_Trix::PlayableCards;
    using Game_Trix::players;
    const Eat& currentEat() const { return Game_Trix::currentEat(); }
    // Someone declared that card in this deal.
    using Game_Trix::CQDeclared;
    using Game_Trix::DQDeclared;
    using Game_Trix::HQDeclared;
    using Game_Trix::KDeclared;
    using Game_Trix::SQDeclared;

    // Switching it on asks CheckAndQueueAI (nothing is queued while the game is fresh).
    void isAIEnabled(bool value);
    // On: a new record with the game's seed. Off: the record is dropped.
    void isHistoryEnabled(bool value);
    bool isHistoryEnabled() const { return actionRecord != nullptr; }
    TrixGameHistory* history() { return actionRecord.get(); }
    // People's turns time out and are played for them (the game server turns it on, after
    // EnableAutoplayTimeouts); off by default.
    bool AutoPlayEnabled() const { return autoPlayEnabled; }
    void SetAutoPlayEnabled(bool value) { autoPlayEnabled = value; }
    // Creates the time-out tracker for four seats with that limit.
    void EnableAutoplayTimeouts(int32_t sitOutPlayersAfterTimeouts);
    // Re-arms what a computer seat owes the game now (after AI is switched on, a seat changes
    // hands, or a saved game was restored).
    void CheckAndQueueAI();
    // Cancels a pending time-out move; any other pending step stays.
    void PauseGame();

    // Seats. Reserve: type Local or Remote; throws for a person's seat and for Computer.
    bool IsSeatAvailable(int32_t seatIndex) const;
    void ReserveSeatAtIndex(int32_t seatIndex, std::shared_ptr<IUserProfile> playerUserProfile,
                            PlayerType type);
    void ReserveLocalSeatAtIndex(int32_t seatIndex, const std::string& playerName, int32_t avatar);
    // A person's seat goes back to the catalogue's character for its avatar.
    void ReleaseSeatAtIndex(int32_t seatIndex, const CharacterCatalog& characterCatalog);
    // A person has just taken the seat of `player` in a running game.
    void TakeOverAIDelayedAction(const TrixPlayer& player);
    // Gives every computer seat its own character, avoiding the people's avatars.
    void RandomizeComputerCharacters(const CharacterCatalog& config);
    int32_t FindTeamBalancingSeat(const IUserProfile* profile) const;
    bool CanFitMatchmadeGroup(const MatchmakerGroup& group) const;

    // The saved single-player game.
    static constexpr const char* SaveFileName = "TrixGameHistory.data";
    static constexpr const char* OptionsFileName = "TrixOptions_Single.data";
    static std::string SavePath();
    static std::string OptionsPath();
    static bool HasSavedGame();
    // Written atomically (a temporary file, then a rename).
    static void SaveOptions(const TrixOptions& options);
    // Default options with the five stored switches; a missing file gives the defaults, a damaged
    // one a warning and the defaults.
    static TrixOptions LoadOptions();
    // Deletes the save file once the game is over, else writes it (the final deal included).
    void SaveGame();
    static void DeleteGameSave();
    // Writes the options and the record; throws when the history is off.
    void SaveGameData();
    // Reads the save file and replays it with AI off; the loaded record becomes the history.
    // A missing, damaged or unplayable file is warned about and gives false: the game is left
    // untouched (fresh, options as they were), so it can start as a new game.
    bool LoadGame();
    // The record of the save file; the five switches go into the options. Throws on a damaged file.
    TrixGameHistory LoadGameData();
    // Rebuilds the game from the seed and the recorded moves.
    virtual void RevertGame(const TrixGameHistory& record);

    // ==== What a table and the computer players read ====
    bool IsReverting() const override { return isReverting; }
    bool isAIEnabled() const override { return aiEnabled; }
    const AiSettings& aiSettings() const { return computerSettings; }
    // The legacy computer player; nullptr unless the options ask for it.
    ILegacyAIController* AIController() const { return aiController.get(); }
    bool isFreshGame() const { return freshGame; }
    bool IsProcessingBreakDiamonds() const { return isProcessingBreakDiamonds; }
    TrixDetailedState& DetailedState() { return detailedState; }
    const TrixDetailedState& DetailedState() const { return detailedState; }
    TrixPlayTimers& playTimers() { return playDelays; }
    int32_t GameSeed() const { return gameSeedGenerator.baseSeed(); }
    // The card would take the trick as it stands (the led suit, above every card of it so far).
    bool CardWillEat(const Card& card) const;

    // ---- ITrixOperationHandler ----
    TrixOptions& Options() override { return options; }
    GameStates State() const override { return gameState(); }
    int32_t CurrentGameIndex() const override { return currentGameIndex; }
    int32_t CurrentTrickIndex() const override { return trickIndex(); }
    const Eat& CurrentEat() const override { return currentEat(); }
    std::vector<TrixPlayer*> Players() const override { return players(); }
    TrixPlayer* ActivePlayer() const override { return ActiveTrixPlayer(); }
    oudiro::Kingdom& Kingdom() override { return kingdom; }
    bool IsTrixGame() const override { return isTrixGame(); }
    bool IsGameOver() const override { return isGameOver; }

    // ---- ITrixEventHandler ----
    Event<TrixPlayer*>& OnPlayerDidSitIn() override { return onPlayerDidSitIn; }
    Event<TrixPlayer*>& OnPlayerDidSitOut() override { return onPlayerDidSitOut; }
    Event<TrixPlayer*>& OnComputerCharacterChanged() override { return onComputerCharacterChanged; }
    Event<>& OnGameWillStart() override { return onGameWillStart; }
    Event<TrixPlayer*>& OnStartDealing() override { return onStartDealing; }
    Event<const RedealCriteria&>& OnGameWillRedeal() override { return onGameWillRedeal; }
    Event<const std::vector<TrixTwoHolder>&>& OnPlayersRevealedTwos() override {
        return onPlayersRevealedTwos;
    }
    Event<TrixPlayer*, const DomainSelector&>& OnPlayerWillSelectDomains() override {
        return onPlayerWillSelectDomains;
    }
    Event<TrixPlayer*, const std::vector<Domains>&, PlaySource>& OnPlayerDidSelectDomains() override {
        return onPlayerDidSelectDomains;
    }
    Event<>& OnPlayersWillDeclare() override { return onPlayersWillDeclare; }
    Event<const DeclareParams&, PlaySource>& OnPlayerDidDeclare() override { return onPlayerDidDeclare; }
    Event<TrixPlayer*, const CardBundle&>& OnPlayerWillPlay() override { return onPlayerWillPlay; }
    Event<TrixPlayer*, const Card&, PlaySource>& OnPlayerDidPlay() override { return onPlayerDidPlay; }
    Event<>& OnDiamondsDidBreak() override { return onDiamondsDidBreak; }
    Event<TrixPlayer*>& OnPlayerWillPass() override { return onPlayerWillPass; }
    Event<TrixPlayer*>& OnPlayerDidFinishTrix() override { return onPlayerDidFinishTrix; }
    Event<const Eat&>& OnGattaDidEnd() override { return onGattaDidEnd; }
    Event<>& OnRoundWillEnd() override { return onRoundWillEnd; }
    Event<>& OnNewRoundWillStart() override { return onNewRoundWillStart; }
    Event<const TrixGameResults&>& OnGameDidEnd() override { return onGameDidEnd; }
    Event<const TrixPlayerRewards&>& OnGameDidEndWithRewards() override { return onGameDidEndWithRewards; }
    // Auto-play: the seat's time-out count has just reached the limit.
    Event<TrixPlayer*>& OnPlayerWillEnterTimeout() { return onPlayerWillEnterTimeout; }
    // Never raised by the driver (the match host announces a return itself).
    Event<TrixPlayer*>& OnPlayerWillExitTimeout() { return onPlayerWillExitTimeout; }

    // ---- ISeatEventSource (the seats' computer players) ----
    void AddOnPlayerDidPlay(PlayerDidPlayHandler handler) override;
    // The driver's seats are its own for its life: while nothing else has subscribed to
    // OnPlayerDidPlay (and before the game starts) a seat's controller is called directly.
    void AddSeatOnPlayerDidPlay(TrixPlayer& seat, PlayerDidPlayHandler handler) override;
    void AddOnPlayerDidSelectDomains(PlayerDidSelectDomainsHandler handler) override;
    void AddOnStartDealing(StartDealingHandler handler) override;
    void AddOnPlayersRevealedTwos(PlayersRevealedTwosHandler handler) override;

protected:
    // ---- Stages and delayed steps (the driver's own chain; the voted style adds to it) ----
    // Per frame: runs the pending step once the frame clock reaches its due time.
    void TimerUpdate();
    // Arms the slot (replacing what was pending); while reverting the step runs at once. Inline:
    // a step is armed once a card.
    void SetDelayedAction(DelayedAction action, float delay) {
        delayedSlot.Set(action, delay);
        if (isReverting) ExecuteDelayedAction();
    }
    // Takes the pending step and runs it; a failure is reported and stops the step.
    void ExecuteDelayedAction();
    const DelayedActionStruct& delayedAction() const { return delayedSlot; }
    // The next stage, chosen from the previous state. Throws "Invalid state …" from Idle,
    // FirstPlay and Working, and "Could not start the next stage …" when the rules refuse it.
    void StartNextStage();

    Errors DealCards() override;
    Errors StartDomainSelectionRound() override;
    Errors StartDeclaringRound() override;
    Errors StartPlayingStage() override;
    Errors EndPlayingStage() override;

    void EndPlayCard();
    void ProcessTrixPlayer();
    void ProcessNextTrixPlayer();
    void Redeal();
    void EndRoundOrGame();
    // Without the playing stage: the next deal, or the game's end after the last contract.
    void EndDealWithoutPlay();
    void RaiseGameOverEvent();
    void RaiseEndRoundEvent();
    void RevealTrixTwos();
    virtual bool ShouldRedeal();
    virtual RedealCriteria getFilteredRedealCriteria();
    virtual void EndRound();

    // Reports the failure to onExceptionThrown, then throws it.
    [[noreturn]] void ThrowException(const std::string& message);
    // Reports the failure to onExceptionThrown only.
    void LogException(const std::string& message);
    // A refused internal step fails through ThrowException: "Could not {what}. Reason: {error}".
    void RequireStep(Errors error, const char* what);

    // ---- Computer seats and auto-play ----
    bool CheckPlayerTimedOut(const TrixPlayer& player) const;
    // Starts a turn: OnPlayerWillPlay, then the computer's or the time-out's card is armed.
    void TriggerPlayAction();
    void ForceSetDomains(bool useAI);
    void ForceDeclare(TrixPlayer& player, bool useAI);
    void ForcePlayCard(bool useAI);
    void ClearDelayedAutoPlayAction(const TrixPlayer& player);
    // nullptr until EnableAutoplayTimeouts.
    PlayerTimeoutTracker* autoplayTimeoutTracker() { return timeoutTracker.get(); }
    int32_t FindEmptySeatAtTeam(int32_t teamIndex) const;
    std::array<int32_t, 2> GetTeamPlayerCounts() const;
    std::array<int32_t, 2> GetTeamRankScoreSums() const;

    void SetIsReverting(bool value) { isReverting = value; }
    // Whether the king is asked to choose now (the voted style sets its last contract itself).
    virtual bool IsDomainChoiceOpen() const;
    // Whether SetDomains records the choice (the voted style records each vote instead).
    virtual bool RecordsContractChoice() const { return true; }
    // A driver of the same kind, options and seed, for a trial replay.
    virtual std::unique_ptr<TrixGameCore> MakeReplayTrial(const TrixOptions& trialOptions, int32_t seed);
    // Reports a failure: to onExceptionThrown, or to the engine log when none is set.
    void ReportFailure(const std::exception& e);
    // Runs a step from a timer, reporting whatever it throws instead of letting it escape. A
    // template, so that the step a frame runs is called directly, not through a std::function.
    // `what` names the step (a text or a DelayedAction), looked up only when a failure needs it.
    template <class Step, class What>
    void RunGuarded(const Step& step, What what) {
        try {
            step();
        } catch (const std::exception& e) {
            ReportFailure(e);
        } catch (...) {
            ReportUnknownFailure(what);
        }
    }
    // Reports a failure that is not a std::exception, naming the step it came from.
    void ReportUnknownFailure(const char* what);
    void ReportUnknownFailure(DelayedAction what) { ReportUnknownFailure(ToString(what)); }

private:
    // An event argument kept for its room: the outermost dispatch borrows the kept value, a
    // dispatch started inside it (a handler that moves the game on) gets a value of its own.
    template <class T>
    class KeptArgument {
    public:
        class Loan {
        public:
            explicit Loan(KeptArgument& kept) : owner(kept.lent ? nullptr : &kept) {
                if (owner != nullptr)
                    owner->lent = true;
                else
                    own.emplace();
            }
            ~Loan() {
                if (owner != nullptr) owner->lent = false;
            }
            Loan(const Loan&) = delete;
            Loan& operator=(const Loan&) = delete;
            T& value() { return owner != nullptr ? owner->value : *own; }
            // The loan is of the kept value (no dispatch of this argument was under way).
            bool IsKept() const { return owner != nullptr; }

        private:
            KeptArgument* owner;
            std::optional<T> own;
        };

        const T& Kept() const { return value; }
        // A dispatch has borrowed the kept value.
        bool IsLent() const { return lent; }
        // The kept value itself, for an owner that writes it outside a dispatch.
        T& KeptForWriting() { return value; }

    private:
        T value;
        bool lent = false;
    };

    void RunDelayedAction(DelayedAction action);
    // RunDelayedAction's rare ends, out of line: what they keep on the stack (the results, a
    // failure's text) would otherwise give every step a frame of its own.
    [[gnu::noinline]] void EndGameStep();
    [[noreturn, gnu::noinline]] void ThrowRefusedStep(const char* message);
    // OnPlayerDidPlay: the seats' controllers first, then the event's subscribers. Inline up to the
    // first seat that hears plays: with none (computer seats that ignore plays) a card costs only
    // this scan. Who hears is read on every card, as a seat's controller and its flag may change.
    void RaisePlayerDidPlay(TrixPlayer* active, const Card& played, PlaySource source) {
        const size_t seats = seatsHearingPlays.size();
        for (size_t i = 0; i < seats; ++i) {
            const Controller* controller = seatsHearingPlays[i]->controller.get();
            if (controller != nullptr && controller->hearsPlays) {
                RaiseSeatsPlayerDidPlay(i, active, played, source);
                return;
            }
        }
        // As for the event: a game destroyed before the card calls no one.
        if (seats != 0 && destroyed) return;
        onPlayerDidPlay.Invoke(active, played, source);
    }
    // RaisePlayerDidPlay from `first`, the first seat that hears plays.
    void RaiseSeatsPlayerDidPlay(size_t first, TrixPlayer* active, const Card& played, PlaySource source);
    // The seat has a playable card: from its turn's list while that is current, else from the rules.
    bool CanPlayNow(const TrixPlayer& seat) const {
        if (IsTurnCurrent(seat)) return turnListPending ? turnPlaces != 0 : !turnPlayable.Kept().empty();
        return FirstPlayableCard(seat).has_value();
    }
    // The turn's list was read for this seat and no card has been played or dealt since (and, while
    // it is kept as places, the seat's hand is the one they were read from).
    bool IsTurnCurrent(const TrixPlayer& seat) const {
        return turnPlayableSeat == &seat && seat.game == this &&
               (!turnListPending || seat.cards.Stamp() == turnHandStamp);
    }
    // Writes the pending turn list out from its places.
    void WriteOutTurnList() const;
    // What a turn's read gives OfferTurn: the list, or none while it is kept as places.
    struct TurnRead {
        const CardBundle* list;
        bool empty;
        bool single;
    };
    // ForcePlayCard for the active seat the caller has already found.
    void ForcePlayCard(TrixPlayer& active, bool useAI);
    // A turn's read of the active seat's playable cards, as places of its hand when no one hears
    // the turn and no dispatch has borrowed the kept list (the list is then written out only if
    // someone asks for it); false when the read needs a list. The kept list is not borrowed for
    // it, as every card starts a turn.
    bool ReadTurnPlaces(TrixPlayer& active, TurnRead& read);
    // The read into the turn's list, where ReadTurnPlaces gave false.
    TurnRead ReadTurnList(TrixPlayer& active, KeptArgument<CardBundle>::Loan& turn);
    // TriggerPlayAction once the active seat's playable cards are known; OnPlayerWillPlay is raised
    // with the list (a turn without one has no subscriber to hear it).
    void OfferTurn(TrixPlayer* active, const TurnRead& playable);
    // PlayCard once its checks have passed for `active`, the active seat.
    void PlayActiveCard(TrixPlayer* active, const std::optional<Card>& card, PlaySource source);
    // EndPlayCard once the trick is complete (or EndGatta failed). Out of line, so the step that
    // only passes the turn, three cards of four, keeps a small frame.
    [[gnu::noinline]] void EndTrick(Errors error);
    // The answer of EndPlayingStage after a card or a trick: anything but StageNotOver fails.
    void EndTrickStep(Errors error);
    void AutoPlaySelectDomains();
    void AutoPlayDeclare();
    void AutoPlayCard();
    // Counts a time-out for the seat and raises OnPlayerWillEnterTimeout when it reaches the limit.
    void TimeoutSeat(TrixPlayer& player);
    void ChooseForcedDomains(DomainSelector& selector) const;
    TrixPlayer& SeatAt(int32_t seatIndex, const char* what);
    static std::optional<TrixGameHistory> ReadSaveFile(TrixOptions& switches);
    // A selector over the kingdom's remaining contracts with a recorded choice; throws when the
    // selector refuses it.
    DomainSelector RecordedSelector(const std::vector<Domains>& domains);

    bool autoPlayEnabled = false;
    bool aiEnabled = false;
    bool started = false;
    bool destroyed = false;
    AiSettings computerSettings;
    std::shared_ptr<Round> sharedRound;
    std::unique_ptr<ILegacyAIController> aiController;
    bool freshGame = true;
    bool isProcessingBreakDiamonds = false;
    std::unique_ptr<TrixGameHistory> actionRecord;
    TrixDetailedState detailedState;
    bool isReverting = false;
    TrixPlayTimers playDelays;
    std::unique_ptr<PlayerTimeoutTracker> timeoutTracker;
    DelayedActionStruct delayedSlot;
    int32_t currentGameIndex = -1;
    bool isGameOver = false;
    // Counts the cards played, so a turn can tell that it was played inside its own event.
    uint64_t cardsPlayed = 0;
    // PlayCard's playable list, kept for its room.
    CardBundle movePlayable;
    // The arguments of OnPlayerWillPlay and OnGattaDidEnd. The turn's list is written out late
    // (from const queries) when it was kept as places.
    mutable KeptArgument<CardBundle> turnPlayable;
    // The seat the kept turn list was read for, until a card is played or dealt: meanwhile it is
    // still that seat's playable list, and PlayCard need not ask the rules again.
    const TrixPlayer* turnPlayableSeat = nullptr;
    // A turn no one hears keeps its list as places of the seat's hand (and the hand's stamp): the
    // computer players and PlayCard mostly need its first card or one look-up, and every card
    // starts a turn.
    mutable bool turnListPending = false;
    uint64_t turnPlaces = 0;
    uint64_t turnHandStamp = 0;
    KeptArgument<Eat> endedTrick;
    // The argument of OnPlayerDidSelectDomains.
    KeptArgument<std::vector<Domains>> chosenDomains;
    ScopedSubscription timerSubscription;
    // The seats that hear each card by a direct call to their controller, in the order they
    // asked; they come before every subscriber of OnPlayerDidPlay.
    std::vector<TrixPlayer*> seatsHearingPlays;

    Event<TrixPlayer*> onPlayerDidSitIn;
    Event<TrixPlayer*> onPlayerDidSitOut;
    Event<TrixPlayer*> onComputerCharacterChanged;
    Event<> onGameWillStart;
    Event<TrixPlayer*> onStartDealing;
    Event<const RedealCriteria&> onGameWillRedeal;
    Event<const std::vector<TrixTwoHolder>&> onPlayersRevealedTwos;
    Event<TrixPlayer*, const DomainSelector&> onPlayerWillSelectDomains;
    Event<TrixPlayer*, const std::vector<Domains>&, PlaySource> onPlayerDidSelectDomains;
    Event<> onPlayersWillDeclare;
    Event<const DeclareParams&, PlaySource> onPlayerDidDeclare;
    Event<TrixPlayer*, const CardBundle&> onPlayerWillPlay;
    Event<TrixPlayer*, const Card&, PlaySource> onPlayerDidPlay;
    Event<> onDiamondsDidBreak;
    Event<TrixPlayer*> onPlayerWillPass;
    Event<TrixPlayer*> onPlayerDidFinishTrix;
    Event<const Eat&> onGattaDidEnd;
    Event<> onRoundWillEnd;
    Event<> onNewRoundWillStart;
    Event<const TrixGameResults&> onGameDidEnd;
    Event<const TrixPlayerRewards&> onGameDidEndWithRewards;
    Event<TrixPlayer*> onPlayerWillEnterTimeout;
    Event<TrixPlayer*> onPlayerWillExitTimeout;
};

}  // namespace oudiro
