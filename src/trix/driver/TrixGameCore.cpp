/*
 * Drives one Trix game forward over the Game_Trix rules. A step asks the rules to change the
 * state, raises the matching event and then either goes straight on or arms the single delayed
 * slot; TimerUpdate later takes the slot and RunDelayedAction picks the next step. Moves enter
 * through SetDomains, Declare and PlayCard, which feed the same chain and keep the late joiner's
 * snapshot and the optional move record in step with the rules. Handlers may move the game on from
 * inside an event, so several methods look at the state again after raising one. While a saved
 * game is replayed, arming a step runs it at once, inside the call.
 */
#include "trix/driver/TrixGameCore.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/EngineLog.h"
#include "runtime/Routine.h"
#include "runtime/StringFormattingExtensions.h"
#include "trix/driver/IRoundFactory.h"
#include "trix/driver/TrixGameException.h"
#include "trix/rules/IControllerFactory.h"
#include "trix/rules/TrixUtility.h"

namespace oudiro {

namespace {

// ToString gives null for a value without a name; the number stands in then, so a failure text can
// still be built.
std::string NameOf(Errors error) {
    const char* name = ToString(error);
    return name != nullptr ? name : std::to_string(static_cast<int32_t>(error));
}

std::string NameOf(GameStates state) {
    const char* name = ToString(state);
    return name != nullptr ? name : std::to_string(static_cast<int32_t>(state));
}

}  // namespace

TrixGameCore::TrixGameCore(int32_t seed, const TrixOptions& gameOptions, const TrixPlayTimers& timers,
                           const AiSettings& settings, bool enableAI)
    : Game_Trix(gameOptions, seed), computerSettings(settings), playDelays(timers) {
    // Set before isAIEnabled below, which may call CheckAndQueueAI: nothing is queued for a
    // computer seat while the game is fresh.
    freshGame = true;
    currentGameIndex = -1;
    isAIEnabled(enableAI);
    SetGameState(GameStates::New);

    IControllerFactory& factory = IControllerFactory::Get();
    if (options.useLegacyAI) {
        for (int32_t i = 0; i < options.numPlayers; ++i)
            RequireStep(AddPlayer(TrixPlayer::CreatePlayer("", PlayerType::Computer)), "seat the players()");
        // Made after the seats, because it is given the list of players; the other branch hands
        // each seat its own controller while seating it.
        aiController = factory.CreateLegacyController(players());
    } else {
        // The shared round comes first, so it hears every event before the seats' controllers.
        if (auto* roundFactory = dynamic_cast<IRoundFactory*>(&factory))
            sharedRound = roundFactory->CreateRound(*this);
        for (int32_t i = 0; i < options.numPlayers; ++i)
            RequireStep(AddAIPlayer("", PlayerType::Computer, this, *this, sharedRound.get()),
                        "seat the players()");
    }
    RequireStep(EndSetupStage(), "seat the players()");

    // The snapshot keeps pointers to the driver's options and to each seat's score sheet, so later
    // score changes show in it without a copy. Hand counts, contracts and played cards are not
    // shared and must be updated by hand wherever they change. The loop stops at the shorter of
    // the two lists, since the snapshot has room for four seats.
    detailedState.ShareOptions(options);
    for (size_t i = 0; i < players().size() && i < detailedState.playerStates.size(); ++i)
        detailedState.playerStates[i].ShareScores(players()[i]->scores);
}

TrixGameCore::~TrixGameCore() = default;

// ---- Properties ----

void TrixGameCore::isAIEnabled(bool value) {
    if (aiEnabled == value) return;
    aiEnabled = value;
    if (value) CheckAndQueueAI();
}

void TrixGameCore::isHistoryEnabled(bool value) {
    if (value == isHistoryEnabled()) return;
    if (value)
        actionRecord = std::make_unique<TrixGameHistory>(GameSeed());
    else
        actionRecord.reset();
}

// ---- Failures ----

void TrixGameCore::ReportFailure(const std::exception& e) {
    // RunGuarded calls this from its catch blocks, so nothing may escape from here into the frame
    // loop: an exception thrown by the listener itself is caught and goes to the engine log.
    if (!onExceptionThrown) {
        // Never silent: without a listener the failure goes to the engine log.
        EngineLog::Exception(e);
        return;
    }
    try {
        onExceptionThrown(e);
    } catch (...) {
        EngineLog::CurrentException();
    }
}

// Without a listener the failure is not reported here, only thrown. For a step run from the timer,
// RunGuarded then catches it and ReportFailure writes it to the engine log; for a move, the caller
// receives it.
void TrixGameCore::ThrowException(const std::string& message) {
    TrixGameException failure(message);
    if (onExceptionThrown) ReportFailure(failure);
    throw failure;
}

void TrixGameCore::LogException(const std::string& message) {
    if (onExceptionThrown) ReportFailure(TrixGameException(message));
}

void TrixGameCore::RequireStep(Errors error, const char* what) {
    if (error != Errors::NoErrors)
        ThrowException(std::string("Could not ") + what + ". Reason: " + NameOf(error));
}

void TrixGameCore::ReportUnknownFailure(const char* what) {
    ReportFailure(TrixGameException(std::string("Unknown failure in the step ") + (what ? what : "?")));
}

// ---- Events for the seats' computer players() ----

void TrixGameCore::AddOnPlayerDidPlay(PlayerDidPlayHandler handler) {
    onPlayerDidPlay.Add(std::move(handler));
}

// In the direct case the handler is not stored. The card goes to whatever controller the seat
// holds at that moment, so a controller replaced later is the one that hears it, and its
// OnPlayerDidPlay has to do what the handler would have done.
void TrixGameCore::AddSeatOnPlayerDidPlay(TrixPlayer& seat, PlayerDidPlayHandler handler) {
    // Only seats that come before every subscriber of the event (and before any card can be
    // played) are called directly, so the order in which all of them hear a card stays as added.
    if (!started && onPlayerDidPlay.Empty())
        seatsHearingPlays.push_back(&seat);
    else
        onPlayerDidPlay.Add(std::move(handler));
}

void TrixGameCore::RaiseSeatsPlayerDidPlay(size_t first, TrixPlayer* active, const Card& played,
                                           PlaySource source) {
    // As for the event: a game destroyed inside a handler calls no seat after it. Only a call can
    // destroy it, so the flag is read before the first seat and after each call.
    const size_t seats = seatsHearingPlays.size();
    if (destroyed) return;
    for (size_t i = first; i < seats; ++i) {
        // Read anew for each seat, because the call before it may have changed a controller or its
        // hearsPlays flag.
        Controller* controller = seatsHearingPlays[i]->controller.get();
        if (controller == nullptr || !controller->hearsPlays) continue;
        controller->OnPlayerDidPlay(active, played, source);
        // After the last seat there is no early return: DestroyGame has cleared the event by then,
        // so the Invoke below reaches no subscriber.
        if (destroyed && i + 1 < seats) return;
    }
    onPlayerDidPlay.Invoke(active, played, source);
}

void TrixGameCore::AddOnPlayerDidSelectDomains(PlayerDidSelectDomainsHandler handler) {
    onPlayerDidSelectDomains.Add(std::move(handler));
}

void TrixGameCore::AddOnStartDealing(StartDealingHandler handler) {
    onStartDealing.Add(std::move(handler));
}

void TrixGameCore::AddOnPlayersRevealedTwos(PlayersRevealedTwosHandler handler) {
    onPlayersRevealedTwos.Add(std::move(handler));
}

// ---- The delayed slot ----

void TrixGameCore::StartGame() {
    if (started || destroyed || previusGameState() != GameStates::New) return;
    // Set before the first event, so a handler that calls StartGame again is turned away by the
    // check above. From here on AddSeatOnPlayerDidPlay also sends new handlers to the event
    // instead of the direct list.
    started = true;
    timerSubscription = Routine::OnGlobalUpdate().Add([this] { TimerUpdate(); });
    onGameWillStart.Invoke();
    StartNextStage();
    // Cleared last, so CheckAndQueueAI called by a handler during the start queues nothing on top
    // of the step that dealing has armed.
    freshGame = false;
}

// The slot is emptied before the step runs, because the step usually arms its successor in the
// same slot; emptying it afterwards would drop that successor and stall the game. It also means a
// step that throws is not tried again on the next frame.
void TrixGameCore::TimerUpdate() {
    if (!delayedSlot.isSet || Routine::currentTime() < delayedSlot.timerActionExectionTime) return;
    // ExecuteDelayedAction, written out: a step runs from here nearly every frame.
    const DelayedAction action = delayedSlot.GetAndClear();
    RunGuarded([this, action] { RunDelayedAction(action); }, action);
}

void TrixGameCore::ExecuteDelayedAction() {
    const DelayedAction action = delayedSlot.GetAndClear();
    RunGuarded([this, action] { RunDelayedAction(action); }, action);
}

// An empty active seat tells the pause after a complete trick from the diamonds pause: EndTrick
// resets the active player, while after broken diamonds the seat that played stays active. The
// answer is false, with nothing run, in the diamonds pause and during a turn.
bool TrixGameCore::ExecuteDelayedEndPlayingStageImmediately() {
    // Only a pending step may run: the slot keeps the last action's value after it ran.
    if (gameState() != GameStates::Playing || playerActive != nullptr || !delayedSlot.isSet) return false;
    ExecuteDelayedAction();
    return true;
}

void TrixGameCore::RunDelayedAction(DelayedAction action) {
    // A computer's card is most of a game's steps: tested ahead of the table.
    if (action == DelayedAction::AIPlayCard) [[likely]] {
        // Checked when the step runs, not when it was armed, as a person may have taken the seat
        // during the delay.
        TrixPlayer* active = ActiveTrixPlayer();
        if (active == nullptr || !active->isAI())
            ThrowRefusedStep("AI failed to play card because the active player isn't AI.");
        ForcePlayCard(*active, true);
        return;
    }
    switch (action) {
        case DelayedAction::StartNextStage:
            StartNextStage();
            break;
        case DelayedAction::EndPlayingStage:
            detailedState.ResetTrick();
            EndTrickStep(EndPlayingStage());
            break;
        case DelayedAction::StartNewHand:
            onNewRoundWillStart.Invoke();
            StartNextStage();
            break;
        case DelayedAction::EndPlayCard:
            EndPlayCard();
            break;
        case DelayedAction::ProcessTrixPlayer:
            ProcessTrixPlayer();
            break;
        case DelayedAction::ProcessNextTrixPlayer:
            ProcessNextTrixPlayer();
            break;
        case DelayedAction::AutoPlaySelectDomains:
            AutoPlaySelectDomains();
            break;
        case DelayedAction::AutoPlayDeclare:
            AutoPlayDeclare();
            break;
        case DelayedAction::AutoPlayCard:
            AutoPlayCard();
            break;
        case DelayedAction::AISelectDomains:
            if (kingdom.King == nullptr || !kingdom.King->isAI())
                ThrowRefusedStep("AI failed to select domains because the King player isn't AI.");
            ForceSetDomains(true);
            break;
        case DelayedAction::AIPlayCard:  // taken above
            break;
        case DelayedAction::EndRoundOrGame:
            EndRoundOrGame();
            break;
        case DelayedAction::EndGame:
            EndGameStep();
            break;
        case DelayedAction::Redeal:
            Redeal();
            break;
        case DelayedAction::None:
            break;
    }
}

void TrixGameCore::EndGameStep() {
    // Set before the event, so handlers already see the game as over and IsMoveAcceptable refuses
    // further moves.
    isGameOver = true;
    const TrixGameResults results(players(), options);
    onGameDidEnd.Invoke(results);
}

void TrixGameCore::ThrowRefusedStep(const char* message) {
    ThrowException(message);
}

// ---- Stages ----

void TrixGameCore::StartNextStage() {
    // A refused stage start arms nothing: it is reported, so the game never stalls silently.
    constexpr const char* what = "start the next stage";
    // The case names the stage that has just finished, and its body starts the one that follows. A
    // full deal goes from Dealing to DomainSelection, then Declaring, then Playing, and Playing
    // leads back to a deal. Declaring is left out for Trix or when the options switch it off;
    // without the playing stage the deal ends right after the contracts or the declarations.
    switch (previusGameState()) {
        case GameStates::New:
            RequireStep(DealCards(), what);
            break;
        case GameStates::Dealing:
            RequireStep(StartDomainSelectionRound(), what);
            break;
        case GameStates::DomainSelection:
            // Asked before anything else starts, since a redeal throws this hand away.
            // ShouldRedeal changes scores and raises an event when it says yes, so it must be
            // asked once per contract choice.
            if (ShouldRedeal()) {
                SetDelayedAction(DelayedAction::Redeal, playDelays.delayBeforeRedealing);
            } else if (options.isDeclaringEnabled && !isTrixGame()) {
                RequireStep(StartDeclaringRound(), what);
            } else if (options.isPlayingEnabled) {
                if (isTrixGame() && options.isTeamGame) RevealTrixTwos();
                RequireStep(StartPlayingStage(), what);
            } else {
                EndDealWithoutPlay();
            }
            break;
        case GameStates::Declaring:
            if (options.isPlayingEnabled)
                RequireStep(StartPlayingStage(), what);
            else
                EndDealWithoutPlay();
            break;
        case GameStates::Playing:
            RequireStep(DealCards(), what);
            break;
        default:
            ThrowException("Invalid state " + NameOf(previusGameState()) + " current " + NameOf(gameState()));
    }
}

Errors TrixGameCore::DealCards() {
    // The turn's list belongs to the old hand. Forgetting its seat makes IsTurnCurrent false, so
    // no query can answer from cards that are no longer held.
    turnPlayableSeat = nullptr;
    const Errors error = Game_Trix::DealCards();
    if (error != Errors::NoErrors) return error;
    onStartDealing.Invoke(AsTrixPlayer(playerDealer));
    SetDelayedAction(DelayedAction::StartNextStage, playDelays.delayAfterDealing);
    return Errors::NoErrors;
}

Errors TrixGameCore::StartDomainSelectionRound() {
    const Errors error = Game_Trix::StartDomainSelectionRound();
    if (error != Errors::NoErrors) return error;
    TrixPlayer* king = kingdom.King;
    detailedState.kingPlayerIndex = king != nullptr ? king->seatingIndex : -1;
    const DomainSelector selector(options, kingdom.remainingDomains);
    onPlayerWillSelectDomains.Invoke(king, selector);
    // A handler may already have chosen (or voted) inside the event.
    if (king == nullptr || kingdom.King != king || !IsDomainChoiceOpen()) return Errors::NoErrors;
    // Exactly one kind of step is armed for the king, or none: with AI off for a computer king, or
    // auto-play off for a person, the game waits for a call to SetDomains. A person who has
    // already timed out gets the computer's delay instead of the full time limit.
    if (king->isAI()) {
        if (aiEnabled) SetDelayedAction(DelayedAction::AISelectDomains, playDelays.delayAISelectDomains);
    } else if (autoPlayEnabled) {
        SetDelayedAction(DelayedAction::AutoPlaySelectDomains, CheckPlayerTimedOut(*king)
                                                                   ? playDelays.delayAISelectDomains
                                                                   : playDelays.autoSetDomain);
    }
    return Errors::NoErrors;
}

Errors TrixGameCore::StartDeclaringRound() {
    const Errors error = Game_Trix::StartDeclaringRound();
    if (error != Errors::NoErrors) return error;
    onPlayersWillDeclare.Invoke();
    if (gameState() != GameStates::Declaring) return Errors::NoErrors;  // completed inside the event
    // Armed before the computer seats declare. The last declaration can start the playing stage
    // inside the loop below and arm that stage's first step in the same slot; arming the time-out
    // after the loop would replace it.
    if (autoPlayEnabled) SetDelayedAction(DelayedAction::AutoPlayDeclare, playDelays.autoDeclare);
    if (!aiEnabled) return Errors::NoErrors;
    // The seats are fixed once the setup is over, so their list is walked in place.
    for (TrixPlayer* player : players()) {
        // The last declaration starts the next stage inside Declare.
        if (gameState() != GameStates::Declaring) break;
        if (player->declares.has_value()) continue;
        if (player->isAI() || (autoPlayEnabled && CheckPlayerTimedOut(*player))) ForceDeclare(*player, true);
    }
    return Errors::NoErrors;
}

Errors TrixGameCore::StartPlayingStage() {
    Errors error = Game_Trix::StartPlayingStage();
    if (error != Errors::NoErrors) return error;
    // Counted only once the rules have accepted the stage. The index starts at -1, so the first
    // playing stage of a game has index 0, and a deal thrown away by a redeal is not counted.
    ++currentGameIndex;
    if (isTrixGame()) {
        error = NewPile();
        if (error != Errors::NoErrors) return error;
        // The turn moves on silently to the first seat that can lay a card.
        for (int32_t i = 0; i < options.numPlayers && !FirstPlayableCard(*ActiveTrixPlayer()); ++i)
            GoToNextActivePlayer();
    } else {
        error = NewGatta();
        if (error != Errors::NoErrors) return error;
    }
    TriggerPlayAction();
    return Errors::NoErrors;
}

// Seats without a two are left out of the list. The event is raised even if the list ends up
// empty, so handlers must accept that.
void TrixGameCore::RevealTrixTwos() {
    std::vector<TrixTwoHolder> holders;
    for (TrixPlayer* player : players()) {
        TrixTwoHolder holder(*player, player->cards);
        if (!holder.suits.empty()) holders.push_back(std::move(holder));
    }
    onPlayersRevealedTwos.Invoke(holders);
}

void TrixGameCore::EndPlayCard() {
    // Cleared first, because PlayCard refuses every card while the flag is set and the next turn
    // may be played inside this call.
    isProcessingBreakDiamonds = false;
    const Errors error = EndGatta();
    // RoundNotEnded means the trick still lacks cards, so the turn simply passes on. Any other
    // answer goes to EndTrick, which throws for a real error and closes the trick for NoErrors.
    if (error != Errors::RoundNotEnded) {
        EndTrick(error);
        return;
    }
    GoToNextActivePlayer();
    TriggerPlayAction();
}

void TrixGameCore::EndTrick(Errors error) {
    RequireStep(error, "end the trick");
    KeptArgument<Eat>::Loan finished(endedTrick);
    // A copy, so handlers of OnGattaDidEnd keep a stable trick even if the rules' current one
    // changes. It is taken before the active player is reset.
    finished.value() = currentEat();
    ResetActivePlayer();
    onGattaDidEnd.Invoke(finished.value());
    detailedState.ResetTrick();
    SetDelayedAction(DelayedAction::EndPlayingStage, playDelays.delayEndTrick);
}

// Reached after a complete trick and, in Trix, after each card. StageNotOver is the normal answer
// while cards remain: the next turn or trick has then been started here, and EndTrickStep lets it
// pass. NoErrors means the contract is finished and the end of the round is armed.
Errors TrixGameCore::EndPlayingStage() {
    const Errors error = Game_Trix::EndPlayingStage();
    if (error == Errors::StageNotOver) {
        if (isTrixGame()) {
            ProcessNextTrixPlayer();
            return Errors::StageNotOver;
        }
        if (const Errors opened = NewGatta(); opened != Errors::NoErrors) return opened;
        TriggerPlayAction();
        return Errors::StageNotOver;
    }
    if (error != Errors::NoErrors) return error;
    // PlayActiveCard raises the finish event for the seat that has just played. A seat marked Last
    // did not get there by its own card, so its event is raised here, at the end of the stage.
    if (isTrixGame() && currentPile.has_value()) {
        const auto& results = currentPile->playerResults;
        for (size_t i = 0; i < results.size() && i < players().size(); ++i)
            if (results[i] == TrixPlayerResult::Last) onPlayerDidFinishTrix.Invoke(players()[i]);
    }
    SetDelayedAction(DelayedAction::EndRoundOrGame, playDelays.delayEndRoundOrGame);
    return Errors::NoErrors;
}

void TrixGameCore::ProcessNextTrixPlayer() {
    GoToNextActivePlayer();
    // With four seats the turn moves once, then at most three times more, so the search ends back
    // at the starting seat at the latest. Only empty hands are passed over: a seat that holds
    // cards but can lay none is still handed to ProcessTrixPlayer.
    for (int32_t i = 1; i < options.numPlayers && !ActiveTrixPlayer()->HasUnplayedCards(); ++i)
        GoToNextActivePlayer();
    ProcessTrixPlayer();
}

// During a replay the next deal runs inside EndRound, before the reset below. The king's index set
// by that deal survives, as ResetRound leaves the king alone.
void TrixGameCore::EndRoundOrGame() {
    if (AreAllKingdomsOver())
        RaiseGameOverEvent();
    else
        EndRound();
    detailedState.ResetRound();
}

void TrixGameCore::EndDealWithoutPlay() {
    // Without play the deal ends at once; the last contract of the last kingdom ends the game.
    if (AreAllKingdomsOver()) {
        RaiseGameOverEvent();
        detailedState.ResetRound();
        return;
    }
    detailedState.ResetRound();
    RequireStep(DealCards(), "deal");
}

void TrixGameCore::RaiseGameOverEvent() {
    onRoundWillEnd.Invoke();
    SetDelayedAction(DelayedAction::EndGame, playDelays.delayNewHand);
}

void TrixGameCore::EndRound() {
    onRoundWillEnd.Invoke();
    SetDelayedAction(DelayedAction::StartNewHand, playDelays.delayNewHand);
}

void TrixGameCore::RaiseEndRoundEvent() {
    onRoundWillEnd.Invoke();
}

void TrixGameCore::EndTrickStep(Errors error) {
    // StageNotOver: the play goes on (next trick or next Trix turn), already armed.
    if (error != Errors::StageNotOver) RequireStep(error, "end the playing stage");
}

// More than a question: when it answers true it has already taken the last scores back and raised
// OnGameWillRedeal, and the caller must follow with the Redeal step.
bool TrixGameCore::ShouldRedeal() {
    if (!options.isRedealEnabled) return false;
    const RedealCriteria criteria = getFilteredRedealCriteria();
    if (criteria.empty()) return false;
    TrixUtility::RemoveLastScores(players());
    onGameWillRedeal.Invoke(criteria);
    return true;
}

RedealCriteria TrixGameCore::getFilteredRedealCriteria() {
    // The king chose the contracts for this hand, so the king's own entry does not count. If the
    // criteria hold only the king, the list becomes empty and the hand is played.
    RedealCriteria criteria = getRedealCriteria(kingdom.currentDomains);
    if (kingdom.King != nullptr) criteria.erase(kingdom.King);
    return criteria;
}

void TrixGameCore::Redeal() {
    kingdom.ResetDomains();
    // SetDomains appends to the snapshot's contracts, so the old choice has to go here; otherwise
    // the choice after the new deal would be added behind it.
    detailedState.ResetDomains();
    onNewRoundWillStart.Invoke();
    RequireStep(DealCards(), "redeal");
}

// Example: with the 7 and 9 of the led suit on the table, the 10 of that suit gives true, the 8
// gives false, and a card of another suit gives false whatever its rank.
bool TrixGameCore::CardWillEat(const Card& card) const {
    const Eat& eat = currentEat();
    if (card.Suit != eat.eatSuit) return false;
    return std::none_of(eat.cards.begin(), eat.cards.end(),
                        [&](const Card& c) { return c.Suit == eat.eatSuit && c.Rank >= card.Rank; });
}

// ---- The moves ----

void TrixGameCore::SetDomains(const DomainSelector& selector, PlaySource source) {
    // A repeated choice (a double tap, a late message) must not cancel the step that follows the
    // first one: the stage is checked before anything changes.
    if (gameState() != GameStates::DomainSelection)
        ThrowException("Could not set domains because " + NameOf(Errors::StageInvalid));
    const Errors error = SetDomainsInternally(selector);
    if (error != Errors::NoErrors) ThrowException("Could not set domains because " + NameOf(error));
    // Only after the rules have accepted the choice: a refused one leaves the king's time-out or
    // computer step pending, so the game still moves on.
    delayedSlot.Cancel();
    // A copy for the handlers (one may change the selector); its room is kept from deal to deal.
    KeptArgument<std::vector<Domains>>::Loan chosenLoan(chosenDomains);
    std::vector<Domains>& chosen = chosenLoan.value();
    chosen = selector.selectedDomains;
    detailedState.currentDomains.insert(detailedState.currentDomains.end(), chosen.begin(), chosen.end());
    if (actionRecord && RecordsContractChoice()) actionRecord->AddSetDomains(selector);
    onPlayerDidSelectDomains.Invoke(kingdom.King, chosen, source);
    if (EndDomainSelectionRound() != Errors::NoErrors) return;
    // With no declaring round ahead the next stage starts inside this call. Otherwise the pause
    // grows with the choice, so two contracts wait twice as long as one.
    if (!options.isDeclaringEnabled || isTrixGame())
        StartNextStage();
    else
        SetDelayedAction(DelayedAction::StartNextStage,
                         playDelays.delayDeclaringPerDomain * static_cast<float>(chosen.size()));
}

// Unlike SetDomains and PlayCard, this does not cancel the pending step: the declaring time-out
// serves all seats, and must stay armed for those that have not declared yet.
void TrixGameCore::Declare(const DeclareParams& dp, PlaySource source) {
    const Errors error = Game_Trix::Declare(dp);
    if (error != Errors::NoErrors)
        ThrowException(StringFormattingExtensions::Format("Failed to declare in state {0}. Reason: {1}",
                                                          NameOf(gameState()), NameOf(error)));
    // The seat keeps the applied form (forced declarations added, marked done).
    const DeclareParams applied = dp.declarer->declares.value_or(dp);
    detailedState.AddDeclare(applied);
    if (actionRecord) actionRecord->AddDeclare(applied);
    onPlayerDidDeclare.Invoke(applied, source);
    // The state is read again because a handler may have made the last declaration inside the
    // event. That inner call has then ended the round, and ending it twice would be refused and
    // throw.
    if (gameState() == GameStates::Declaring && IsDeclaringRoundEnded()) {
        RequireStep(EndDeclaringRound(), "end the declaring round");
        StartNextStage();
    }
}

void TrixGameCore::PlayCard(const std::optional<Card>& card, PlaySource source) {
    TrixPlayer* active = ActiveTrixPlayer();
    // During the diamonds pause the seat that just played is still active; a second card from it
    // would join the same trick and cancel the trick's pending step.
    if (!IsPlayingState() || active == nullptr || isProcessingBreakDiamonds)
        ThrowException("Failed to play. Reason: " + NameOf(Errors::StageInvalid));
    PlayActiveCard(active, card, source);
}

// Finds the card to play, applies it to the rules, updates the snapshot and record, raises the
// events and starts what follows. A missing or unplayable card is replaced by the first playable
// one: if the list is 5, 8 and the caller sends a king, the 5 is played and the change is logged.
// An empty list throws before anything has changed.
void TrixGameCore::PlayActiveCard(TrixPlayer* active, const std::optional<Card>& card, PlaySource source) {
    // Only read before anything is raised, so one list serves every move: the turn's own while
    // it is current (as a list or as places of the hand), else one read now.
    Card played;
    bool playable = false;
    if (turnListPending && IsTurnCurrent(*active)) {
        // A card in the list (mostly its first one) needs no look-up of the first card.
        playable = card.has_value() && active->HasCardAt(*card, turnPlaces);
        if (!playable) {
            const std::optional<Card> first = active->FirstCardAt(turnPlaces);
            if (!first) ThrowException("Failed to play. Reason: " + NameOf(Errors::PlayerDoesNotHaveCard));
            played = *first;
        }
    } else {
        const CardBundle* known = &turnPlayable.Kept();
        // A list still pending here failed the check above, so its places belong to another seat
        // or to a hand that has changed since. The kept list was never written for this turn
        // either, hence the fresh read from the rules.
        if (turnPlayableSeat != active || turnListPending) {
            PlayableCards(*active, movePlayable);
            known = &movePlayable;
        }
        const CardBundle& list = *known;
        if (list.empty()) ThrowException("Failed to play. Reason: " + NameOf(Errors::PlayerDoesNotHaveCard));
        played = list.front();
        playable = card.has_value() && std::find(list.begin(), list.end(), *card) != list.end();
    }
    if (playable) {
        played = *card;
    } else {
        LogException(StringFormattingExtensions::Format(
            "The selected card ({0}) wasn't playable - fixing to a playable card ({1}).",
            card.has_value() ? card->ToString() : std::string("none"), played.ToString()));
    }

    // Remembered before the card is applied, since the rules may set areDiamondsBroken while
    // playing it. The break is announced once, on the card that changes the flag, and only when
    // Diamonds is among the contracts.
    const bool wereDiamondsBroken = areDiamondsBroken;
    // Dropped before the hand changes. A turn list left current would still offer the card that is
    // about to be played.
    turnPlayableSeat = nullptr;
    const Errors error = PlayActiveSeatCard(*active, played);
    if (error != Errors::NoErrors) ThrowException("Failed to play. Reason: " + NameOf(error));
    ++cardsPlayed;
    delayedSlot.Cancel();
    const bool brokeDiamonds = !wereDiamondsBroken && areDiamondsBroken && HasDomain(Domains::Diamonds);
    if (brokeDiamonds) onDiamondsDidBreak.Invoke();
    // Snapshot and record are written before OnPlayerDidPlay, so a handler that reads or sends
    // them finds this card included.
    detailedState.AddPlayedCard(played, *active);
    if (actionRecord) actionRecord->AddPlay(played);
    RaisePlayerDidPlay(active, played, source);

    if (isTrixGame()) {
        const size_t seat = IndexOf(active);
        if (currentPile.has_value() && seat < currentPile->playerResults.size() &&
            currentPile->playerResults[seat] != TrixPlayerResult::init)
            onPlayerDidFinishTrix.Invoke(active);
        EndTrickStep(EndPlayingStage());
    } else if (brokeDiamonds) {
        // The trick is left open during this pause: the EndPlayCard step closes it or passes the
        // turn when the delay is over. Until then PlayCard refuses cards.
        isProcessingBreakDiamonds = true;
        SetDelayedAction(DelayedAction::EndPlayCard, playDelays.delayAfterBreakingDiamonds);
    } else {
        EndPlayCard();
    }
}

// Callable only while a list is pending and current, because the places mean nothing for another
// hand. After the flag is cleared the written cards stand on their own, and IsTurnCurrent no
// longer compares the hand's stamp.
void TrixGameCore::WriteOutTurnList() const {
    turnPlayableSeat->CardsAt(turnPlaces, turnPlayable.KeptForWriting());
    turnListPending = false;
}

void TrixGameCore::DestroyGame() {
    // Set first, as it is what stops the direct calls to the seats' controllers; those are not
    // subscribers and clearing the events does not reach them.
    destroyed = true;
    timerSubscription.Remove();
    delayedSlot.Cancel();
    onPlayerDidSitIn.Clear();
    onPlayerDidSitOut.Clear();
    onComputerCharacterChanged.Clear();
    onGameWillStart.Clear();
    onStartDealing.Clear();
    onGameWillRedeal.Clear();
    onPlayersRevealedTwos.Clear();
    onPlayerWillSelectDomains.Clear();
    onPlayerDidSelectDomains.Clear();
    onPlayersWillDeclare.Clear();
    onPlayerDidDeclare.Clear();
    onPlayerWillPlay.Clear();
    onPlayerDidPlay.Clear();
    onDiamondsDidBreak.Clear();
    onPlayerWillPass.Clear();
    onPlayerDidFinishTrix.Clear();
    onGattaDidEnd.Clear();
    onRoundWillEnd.Clear();
    onNewRoundWillStart.Clear();
    onGameDidEnd.Clear();
    onGameDidEndWithRewards.Clear();
    onPlayerWillEnterTimeout.Clear();
    onPlayerWillExitTimeout.Clear();
    onExceptionThrown = nullptr;
}

bool TrixGameCore::IsDomainChoiceOpen() const {
    return gameState() == GameStates::DomainSelection && kingdom.King != nullptr &&
           kingdom.currentDomains.empty();
}

// Game-wide refusals come first, then the seat's range, so the seat is looked up only with a valid
// index. Between tricks no seat is active, so a card is refused from everyone. This looks at the
// seat, not at the move's content: a card that is not playable passes here and is replaced in
// PlayCard.
bool TrixGameCore::IsMoveAcceptable(int32_t seatIndex, TrixMoveKind kind) const {
    if (!started || destroyed || isGameOver || isReverting) return false;
    if (seatIndex < 0 || static_cast<size_t>(seatIndex) >= players().size()) return false;
    const TrixPlayer* seat = players()[static_cast<size_t>(seatIndex)];
    switch (kind) {
        case TrixMoveKind::SetDomains:
            return IsDomainChoiceOpen() && kingdom.King == seat;
        case TrixMoveKind::Declare:
            return gameState() == GameStates::Declaring && !seat->declares.has_value();
        case TrixMoveKind::PlayCard:
            // During the diamonds pause the seat that just played is still the active one.
            if (!IsPlayingState() || isProcessingBreakDiamonds || ActiveTrixPlayer() != seat) return false;
            return CanPlayNow(*seat);
    }
    return false;
}

}  // namespace oudiro
