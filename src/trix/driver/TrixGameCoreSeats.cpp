// The game driver's computer seats, auto-play time-outs and seating.
#include <algorithm>
#include <string>

#include "runtime/StringFormattingExtensions.h"
#include "trix/catalogue/CharacterCatalog.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/driver/TrixGameException.h"

namespace oudiro {

namespace {

// Supplies the player kind for the refusal text in ReserveSeatAtIndex. The return after the switch
// covers a value outside the three enumerators, which a cast could produce.
const char* NameOf(PlayerType type) {
    switch (type) {
        case PlayerType::Computer:
            return "Computer";
        case PlayerType::Local:
            return "Local";
        case PlayerType::Remote:
            return "Remote";
    }
    return "Unknown";
}

// After an erase the search resumes at the same position, because the rest of the name has moved
// there: "Character-Character-Ann" becomes "Character-Ann" and then "Ann". A name without the
// prefix comes back unchanged.
std::string WithoutCharacterPrefix(std::string name) {
    static const std::string prefix = "Character-";
    for (size_t at = name.find(prefix); at != std::string::npos; at = name.find(prefix, at))
        name.erase(at, prefix.size());
    return name;
}

}  // namespace

// ---- Computer seats and auto-play ----

void TrixGameCore::EnableAutoplayTimeouts(int32_t sitOutPlayersAfterTimeouts) {
    // A second call replaces the tracker, and with it whatever the old one had recorded for the
    // four seats.
    timeoutTracker = std::make_unique<PlayerTimeoutTracker>(4, sitOutPlayersAfterTimeouts);
}

// Without a tracker no seat counts as timed out, so OfferTurn then picks a person's wait from the
// hand alone.
bool TrixGameCore::CheckPlayerTimedOut(const TrixPlayer& player) const {
    return timeoutTracker != nullptr && timeoutTracker->IsPlayerTimedOut(player.seatingIndex);
}

// The event is raised only when the tracker answers true. The auto-play methods call this before
// they force the move, so subscribers hear of the time-out first.
void TrixGameCore::TimeoutSeat(TrixPlayer& player) {
    if (timeoutTracker != nullptr && timeoutTracker->TimeoutPlayer(player.seatingIndex))
        onPlayerWillEnterTimeout.Invoke(&player);
}

// Finds the computer seat that has to act in the current state. Contracts and cards are armed in
// the delayed slot, while declarations are made at once inside the loop.
void TrixGameCore::CheckAndQueueAI() {
    if (!aiEnabled || freshGame) return;
    switch (gameState()) {
        case GameStates::DomainSelection:
            if (IsDomainChoiceOpen() && kingdom.King->isAI())
                SetDelayedAction(DelayedAction::AISelectDomains, playDelays.delayAISelectDomains);
            break;
        case GameStates::Declaring:
            for (TrixPlayer* player : players()) {
                // A forced declaration can complete the round and leave this state in the middle
                // of the loop; the seats after it must then not declare any more.
                if (gameState() != GameStates::Declaring) break;
                if (player->isAI() && !player->declares.has_value()) ForceDeclare(*player, true);
            }
            break;
        case GameStates::FirstPlay:
        case GameStates::Playing: {
            TrixPlayer* active = ActiveTrixPlayer();
            if (active == nullptr || !active->isAI() || !CanPlayNow(*active)) break;
            // In a Trix game the seat may have to pass, so the step goes through
            // ProcessTrixPlayer, which reads the playable cards again. In the other games a card
            // is armed directly, but not during the diamonds pause, whose own pending step would
            // be replaced.
            if (isTrixGame())
                SetDelayedAction(DelayedAction::ProcessTrixPlayer, playDelays.delayAIPlay);
            else if (!isProcessingBreakDiamonds)
                SetDelayedAction(DelayedAction::AIPlayCard, playDelays.delayAIPlay);
            break;
        }
        default:
            break;
    }
}

// Inline, as OfferTurn: every turn reads and offers once, from the two callers below.
inline bool TrixGameCore::ReadTurnPlaces(TrixPlayer& active, TurnRead& read) {
    // Nothing runs between this read and the turn's event, so an event without subscribers now
    // has none when it would be raised.
    if (turnPlayable.IsLent() || !onPlayerWillPlay.Empty()) return false;
    turnPlayableSeat = nullptr;  // a failing read leaves no list that looks current
    turnListPending = false;
    const std::optional<uint64_t> places = PlayablePlaces(active);
    if (!places) return false;
    // The places, the hand's stamp and the pending mark are stored before the seat, so
    // turnPlayableSeat names a seat only once the values beside it belong to that seat's turn.
    // Only the places are known here; no card list has been built.
    turnPlaces = *places;
    turnHandStamp = active.cards.Stamp();
    turnListPending = true;
    turnPlayableSeat = &active;
    // Clearing the lowest set bit leaves zero exactly when one bit was set: 0100 & 0011 is 0, a
    // single playable card, while 0110 & 0101 leaves 0100, more than one. Zero has to be excluded
    // first, since it would pass the same test.
    read = TurnRead{nullptr, turnPlaces == 0, turnPlaces != 0 && (turnPlaces & (turnPlaces - 1)) == 0};
    return true;
}

// Builds the real card list, for turns that ReadTurnPlaces declines. The result points into the
// loan's value, so the caller must keep the loan alive until OfferTurn has returned.
inline TrixGameCore::TurnRead TrixGameCore::ReadTurnList(TrixPlayer& active,
                                                         KeptArgument<CardBundle>::Loan& turn) {
    // Only a kept loan touches the shared turn fields. They are cleared before the list is filled
    // and the seat is set afterwards, so an exception in PlayableCards leaves no seat marked as
    // current.
    if (turn.IsKept()) {
        turnPlayableSeat = nullptr;
        turnListPending = false;
    }
    PlayableCards(active, turn.value());
    if (turn.IsKept()) turnPlayableSeat = &active;
    const CardBundle& list = turn.value();
    return TurnRead{&list, list.empty(), list.size() == 1};
}

[[gnu::always_inline]] inline void TrixGameCore::OfferTurn(TrixPlayer* active, const TurnRead& playable) {
    // The short wait needs both conditions: one playable card and one card in hand. A seat with
    // five cards of which one is playable still gets the normal delay.
    const bool quick = playable.single && active->GetActualCardCount() == 1;
    // Remembered because a subscriber may play a card from inside the event; a changed count
    // afterwards shows that this turn is already over.
    const uint64_t before = cardsPlayed;
    if (playable.list != nullptr) onPlayerWillPlay.Invoke(active, *playable.list);
    // A handler that played at once has moved the game on; arming now would replace its next step.
    if (cardsPlayed != before || destroyed) return;
    if (active->isAI()) {
        if (aiEnabled) SetDelayedAction(DelayedAction::AIPlayCard, quick ? 0.25f : playDelays.delayAIPlay);
    } else if (autoPlayEnabled) {
        // The order of the tests matters: a seat already timed out gets the computer's delay even
        // for its last card, then the last card gets 0.25, and any other turn gets the full
        // auto-play timer.
        const float wait = CheckPlayerTimedOut(*active) ? playDelays.delayAIPlay
                           : quick                      ? 0.25f
                                                        : playDelays.autoPlayTimer;
        SetDelayedAction(DelayedAction::AutoPlayCard, wait);
    }
}

// Offers the active seat's turn, trying the cheap read of places first and borrowing turnPlayable
// for a full list only when that read declines. Unlike ProcessTrixPlayer it offers even an empty
// read and does not pass.
void TrixGameCore::TriggerPlayAction() {
    TrixPlayer* active = ActiveTrixPlayer();
    if (active == nullptr) return;
    TurnRead read;
    if (ReadTurnPlaces(*active, read)) {
        OfferTurn(active, read);
        return;
    }
    KeptArgument<CardBundle>::Loan turn(turnPlayable);
    OfferTurn(active, ReadTurnList(*active, turn));
}

void TrixGameCore::ProcessTrixPlayer() {
    TrixPlayer* active = ActiveTrixPlayer();
    if (active == nullptr) return;
    // The turn's read also tells whether the seat can lay a card at all.
    TurnRead read;
    if (ReadTurnPlaces(*active, read)) {
        if (!read.empty) {
            OfferTurn(active, read);
            return;
        }
    } else {
        // The loan ends with this block, so read.list must not be used below it; the pass that
        // follows needs no list.
        KeptArgument<CardBundle>::Loan turn(turnPlayable);
        read = ReadTurnList(*active, turn);
        if (!read.empty) {
            OfferTurn(active, read);
            return;
        }
    }
    // Reached only with nothing to lay. The turn event is not raised for a pass, and moving to the
    // next seat is left to the delayed action.
    onPlayerWillPass.Invoke(active);
    SetDelayedAction(DelayedAction::ProcessNextTrixPlayer, playDelays.delayTrixPass);
}

// Makes a choice without asking any player. With forced complex contracts it takes Trix if that is
// still selectable and otherwise all the others together; without them it takes the first
// selectable entry, in list order.
void TrixGameCore::ChooseForcedDomains(DomainSelector& selector) const {
    const std::vector<Domains>& selectable = *selector.selectableDomains;
    // A refused contract is simply not chosen; SetDomains then refuses the choice and reports it.
    if (options.isComplexEnabled && options.isForceComplexEnabled) {
        if (selector.IsSelectable(Domains::Trix))
            static_cast<void>(selector.AddDomain(Domains::Trix));
        else
            static_cast<void>(selector.AddAllNonTrixDomains());
        return;
    }
    auto first = std::find_if(selectable.begin(), selectable.end(),
                              [&](Domains d) { return selector.IsSelectable(d); });
    if (first != selectable.end()) static_cast<void>(selector.AddDomain(*first));
}

// Chooses for the king, either by the fixed rule or through the computer player. The source passed
// to SetDomains tells the two apart, and a computer choice that had to be replaced by the fixed
// rule still counts as AIPlayer.
void TrixGameCore::ForceSetDomains(bool useAI) {
    TrixPlayer* king = kingdom.King;
    if (king == nullptr) ThrowException("Could not set domains because there is no king.");
    DomainSelector selector(options, kingdom.remainingDomains);
    if (!useAI) {
        ChooseForcedDomains(selector);
        SetDomains(selector, PlaySource::RemotePlayerTimeout);
        return;
    }
    // A failing computer player must not stall the game: its seat falls back to the forced choice.
    try {
        if (aiController != nullptr)
            aiController->getAIDomain(selector, *king, options);
        else
            king->GetDomain(selector, options);
        if (selector.selectedDomains.empty())
            LogException("AI Error: no contract was chosen; the first selectable contract is set instead.");
    } catch (const std::exception& e) {
        ReportFailure(TrixGameException(std::string("AI Error: ") + e.what(), std::current_exception()));
        // The computer player may have added contracts before it threw; clearing them makes the
        // emptiness test below lead to the forced choice instead of a half-made one.
        selector.ClearSelectedDomains();
    }
    if (selector.selectedDomains.empty()) ChooseForcedDomains(selector);
    SetDomains(selector, PlaySource::AIPlayer);
}

// Without the computer player the seat declares nothing: the parameters carry just the player and
// the current contracts. The same empty declaration stands in when the computer player gives no
// answer.
void TrixGameCore::ForceDeclare(TrixPlayer& player, bool useAI) {
    if (!useAI) {
        Declare(DeclareParams(&player, kingdom.currentDomains), PlaySource::RemotePlayerTimeout);
        return;
    }
    std::optional<DeclareParams> dp;
    try {
        if (aiController != nullptr)
            dp = aiController->getAIDeclare(player, options, this);
        else
            dp = player.GetDeclare(options, this);
    } catch (const std::exception& e) {
        // As with a card: a failing computer player declares nothing rather than stall the round.
        ReportFailure(TrixGameException(std::string("AI Error: ") + e.what(), std::current_exception()));
    }
    if (!dp.has_value()) dp.emplace(&player, kingdom.currentDomains);
    Declare(*dp, PlaySource::AIPlayer);
}

// Finds the seat whose turn it is and leaves the work to the overload below; a missing active seat
// is refused here because that overload takes a reference.
void TrixGameCore::ForcePlayCard(bool useAI) {
    TrixPlayer* active = ActiveTrixPlayer();
    if (!IsPlayingState() || active == nullptr) ThrowException("Failed to play. Reason: StageInvalid");
    ForcePlayCard(*active, useAI);
}

// Plays for the given seat. A time-out takes the card from GetForcePlayCard, while the computer
// path asks the controller if there is one and otherwise the player itself.
void TrixGameCore::ForcePlayCard(TrixPlayer& active, bool useAI) {
    if (!IsPlayingState()) ThrowException("Failed to play. Reason: StageInvalid");
    if (!useAI) {
        PlayCard(GetForcePlayCard(), PlaySource::RemotePlayerTimeout);
        return;
    }
    std::optional<Card> card;
    try {
        if (aiController != nullptr)
            card = aiController->getAICard(active, this);
        else
            card = active.GetCard(this);
    } catch (const std::exception& e) {
        ReportFailure(TrixGameException(std::string("AI Error: ") + e.what(), std::current_exception()));
        card.reset();
    }
    // No answer (or a failure) leaves the card to the driver: the forced one, asked only then.
    if (!card.has_value()) card = GetForcePlayCard();
    // PlayCard's checks, on the seat already found (the computer player moves nothing).
    if (IsPlayingState() && playerActive == &active && !isProcessingBreakDiamonds)
        PlayActiveCard(&active, card, PlaySource::AIPlayer);
    else
        PlayCard(card, PlaySource::AIPlayer);
}

// Meant for a person's seat only: a missing king or a computer king is refused before a time-out
// is recorded.
void TrixGameCore::AutoPlaySelectDomains() {
    TrixPlayer* king = kingdom.King;
    if (king == nullptr || king->isAI())
        ThrowException("Auto select domains failed because the active player is AI");
    TimeoutSeat(*king);
    ForceSetDomains(false);
}

// One timer serves the whole table, so this walks over every person who has not finished
// declaring. A declaration that exists but is not done is forced too.
void TrixGameCore::AutoPlayDeclare() {
    for (TrixPlayer* player : players()) {
        // The declaration that completes the round moves the game on inside Declare.
        if (gameState() != GameStates::Declaring) break;
        if (player->isAI()) continue;
        if (player->declares.has_value() && player->declares->isDone) continue;
        TimeoutSeat(*player);
        ForceDeclare(*player, false);
    }
}

void TrixGameCore::AutoPlayCard() {
    TrixPlayer* active = ActiveTrixPlayer();
    if (active == nullptr || active->isAI())
        ThrowException("Auto play failed because the active player is AI");
    // A person who cannot lay a card in Trix is not timed out: ProcessTrixPlayer makes the pass,
    // and the return keeps the forced card below from being asked for.
    if (isTrixGame() && !CanPlayNow(*active)) {
        ProcessTrixPlayer();
        return;
    }
    // A last single card played for the person is no time-out.
    if (active->GetActualCardCount() != 1) TimeoutSeat(*active);
    PlayCard(GetForcePlayCard(), PlaySource::RemotePlayerTimeout);
}

// Gives the seat's current step a person's action and waiting time in place of the computer's. A
// seat that is neither the king choosing nor the one to play changes nothing.
void TrixGameCore::TakeOverAIDelayedAction(const TrixPlayer& player) {
    if (gameState() == GameStates::DomainSelection && &player == kingdom.King) {
        SetDelayedAction(DelayedAction::AutoPlaySelectDomains, playDelays.autoSetDomain);
    } else if (IsPlayingState() && &player == ActiveTrixPlayer() && !isProcessingBreakDiamonds) {
        // During the diamonds pause the seat has already played: its next step is the pending one.
        SetDelayedAction(DelayedAction::AutoPlayCard, playDelays.autoPlayTimer);
    }
}

// Card and contract timers belong to one seat, so they are cancelled only for the active player or
// the king. Computer steps and passes fall to the default case and stay armed.
void TrixGameCore::ClearDelayedAutoPlayAction(const TrixPlayer& player) {
    if (!delayedSlot.isSet) return;
    switch (delayedSlot.timerAction) {
        case DelayedAction::AutoPlayCard:
            if (&player == ActiveTrixPlayer()) delayedSlot.Cancel();
            break;
        case DelayedAction::AutoPlayDeclare:
            if (!player.declares.has_value() || player.declares->isDone) delayedSlot.Cancel();
            break;
        case DelayedAction::AutoPlaySelectDomains:
            if (&player == kingdom.King) delayedSlot.Cancel();
            break;
        default:
            break;
    }
}

// Stops only the timers that would act for a person; a pending computer move or pass still runs.
// The cancelled action is not remembered here.
void TrixGameCore::PauseGame() {
    if (!delayedSlot.isSet) return;
    const DelayedAction pending = delayedSlot.timerAction;
    if (pending == DelayedAction::AutoPlaySelectDomains || pending == DelayedAction::AutoPlayDeclare ||
        pending == DelayedAction::AutoPlayCard)
        delayedSlot.Cancel();
}

// ---- Seats ----

TrixPlayer& TrixGameCore::SeatAt(int32_t seatIndex, const char* what) {
    // The sign is tested before the cast, which would turn -1 into a huge index. With four seats,
    // 0 to 3 pass, and the caller's name goes into the message for the rest.
    if (seatIndex < 0 || static_cast<size_t>(seatIndex) >= players().size())
        ThrowException(
            StringFormattingExtensions::Format("{0}: {1} is not a seat of this game.", what, seatIndex));
    return *players()[static_cast<size_t>(seatIndex)];
}

// A seat is free when a computer player holds it; an index outside the table answers false instead
// of throwing.
bool TrixGameCore::IsSeatAvailable(int32_t seatIndex) const {
    return seatIndex >= 0 && static_cast<size_t>(seatIndex) < players().size() &&
           players()[static_cast<size_t>(seatIndex)]->isAI();
}

void TrixGameCore::ReserveSeatAtIndex(int32_t seatIndex, std::shared_ptr<IUserProfile> playerUserProfile,
                                      PlayerType type) {
    if (!IsSeatAvailable(seatIndex))
        ThrowException(StringFormattingExtensions::Format("Could not reserve seat {0} for {1} player.",
                                                          seatIndex, NameOf(type)));
    TrixPlayer& seat = SeatAt(seatIndex, "ReserveSeatAtIndex");
    switch (type) {
        case PlayerType::Local:
            seat.SetToLocal(std::move(playerUserProfile));
            break;
        case PlayerType::Remote:
            seat.SetToRemote(std::move(playerUserProfile));
            break;
        case PlayerType::Computer:
            // Thrown before the sit-in event, so a refused request leaves the seat as it was and
            // subscribers hear nothing.
            ThrowException("Can not reserve seat for an AI player.");
    }
    onPlayerDidSitIn.Invoke(&seat);
}

void TrixGameCore::ReserveLocalSeatAtIndex(int32_t seatIndex, const std::string& playerName, int32_t avatar) {
    if (!IsSeatAvailable(seatIndex))
        ThrowException(
            StringFormattingExtensions::Format("Could not reserve seat {0} for Local player.", seatIndex));
    TrixPlayer& seat = SeatAt(seatIndex, "ReserveLocalSeatAtIndex");
    seat.SetToLocal(playerName, avatar);
    onPlayerDidSitIn.Invoke(&seat);
}

// Hands a person's seat back to a computer player. For a seat the computer already holds it does
// nothing and raises no event, so a repeated call is harmless.
void TrixGameCore::ReleaseSeatAtIndex(int32_t seatIndex, const CharacterCatalog& characterCatalog) {
    TrixPlayer& seat = SeatAt(seatIndex, "ReleaseSeatAtIndex");
    if (seat.isAI()) return;
    // Looked up from the person's avatar before the seat is changed, so that a failed lookup
    // leaves the person seated.
    const std::shared_ptr<FeltboxCharacter> character = characterCatalog.GetCharacter(seat.avatarID, true);
    if (character == nullptr) ThrowException("Could not release the seat: the character catalogue is empty.");
    seat.SetToComputer(character->LocalizedName(), character->Identifier());
    ClearDelayedAutoPlayAction(seat);
    // Resets the tracker's entry for this seat, so the next person to sit here does not inherit
    // the leaver's time-outs.
    if (autoPlayEnabled && timeoutTracker != nullptr) timeoutTracker->ResetPlayer(seatIndex, 0);
    onPlayerDidSitOut.Invoke(&seat);
}

// People's avatars are collected first, each once, so that no computer seat is offered one of
// them. The computer seats' present characters are not excluded and can be drawn again.
void TrixGameCore::RandomizeComputerCharacters(const CharacterCatalog& config) {
    std::vector<int32_t> exclusions;
    for (const TrixPlayer* player : players())
        if (!player->isAI() &&
            std::find(exclusions.begin(), exclusions.end(), player->avatarID) == exclusions.end())
            exclusions.push_back(player->avatarID);
    for (TrixPlayer* player : players()) {
        if (!player->isAI()) continue;
        const std::shared_ptr<FeltboxCharacter> character = config.GetRandomCharacter(exclusions, GameSeed());
        if (character == nullptr) continue;
        player->SetToComputer(WithoutCharacterPrefix(character->name), character->Identifier());
        // Each pick joins the exclusions at once; this keeps the next computer seat, drawn with
        // the same seed call, from being offered the same character. A seat for which none was
        // found keeps its old one and raises no event.
        exclusions.push_back(character->Identifier());
        onComputerCharacterChanged.Invoke(player);
    }
}

// Teams alternate around the table: seats 0 and 2 are team 0, seats 1 and 3 team 1. If seat 1 is
// taken by a person and seat 3 is not, team 1 gets 3; -1 means no free seat. A negative player
// count is treated as zero.
int32_t TrixGameCore::FindEmptySeatAtTeam(int32_t teamIndex) const {
    const auto n = std::min(static_cast<size_t>(std::max(options.numPlayers, 0)), players().size());
    for (size_t i = 0; i < n; ++i)
        if (static_cast<int32_t>(i % 2) == teamIndex && players()[i]->isAI()) return static_cast<int32_t>(i);
    return -1;
}

// Counts people only. teamIndex() is used directly as an array index, so it must be 0 or 1 for
// every seated person.
std::array<int32_t, 2> TrixGameCore::GetTeamPlayerCounts() const {
    std::array<int32_t, 2> counts{0, 0};
    for (const TrixPlayer* player : players())
        if (!player->isAI()) ++counts[static_cast<size_t>(player->teamIndex())];
    return counts;
}

// A person without a profile or a rank adds nothing, so an unranked player weighs as much as an
// empty seat in the comparison.
std::array<int32_t, 2> TrixGameCore::GetTeamRankScoreSums() const {
    std::array<int32_t, 2> sums{0, 0};
    for (const TrixPlayer* player : players()) {
        if (player->isAI() || player->userProfile == nullptr) continue;
        if (const std::optional<RankInfo> rank = player->userProfile->rankInfo())
            sums[static_cast<size_t>(player->teamIndex())] += rank->score;
    }
    return sums;
}

// Compares the number of people first and the rank sums only on a tie. The profile of the newcomer
// does not take part.
int32_t TrixGameCore::FindTeamBalancingSeat(const IUserProfile*) const {
    std::array<int32_t, 2> values = GetTeamPlayerCounts();
    if (values[0] == values[1]) values = GetTeamRankScoreSums();
    // The side with the smaller value is preferred, and a full tie goes to team 1. Counts {2, 1}
    // prefer team 1; counts {1, 1} with sums {900, 1200} prefer team 0. If that side is full the
    // other is tried, and -1 means neither has a seat.
    const int32_t preferred = values[0] >= values[1] ? 1 : 0;
    const int32_t seat = FindEmptySeatAtTeam(preferred);
    if (seat != -1 && IsSeatAvailable(seat)) return seat;
    return FindEmptySeatAtTeam(1 - preferred);
}

// Counts the free seats per side and lets each peer use one up; nothing is reserved. An empty
// group fits.
bool TrixGameCore::CanFitMatchmadeGroup(const MatchmakerGroup& group) const {
    int32_t freeEven = 0;
    int32_t freeOdd = 0;
    const auto n = std::min(static_cast<size_t>(std::max(options.numPlayers, 0)), players().size());
    for (size_t i = 0; i < n; ++i) {
        if (!players()[i]->isAI()) continue;
        if (i % 2 == 0)
            ++freeEven;
        else
            ++freeOdd;
    }
    for (int32_t peer = 0; peer < group.PeerCount(); ++peer) {
        // The reference makes the decrement count for later peers too. With one odd seat free, a
        // first Team2 peer brings it to 0 and a second to -1, which refuses the group. Any
        // preference other than Team2 draws on the even seats.
        int32_t& free = group.GetTeamPreference(peer) == TeamPreference::Team2 ? freeOdd : freeEven;
        if (--free < 0) return false;
    }
    return true;
}

}  // namespace oudiro
