#include "trixclient/TrixClientMatchScope.h"

#include <algorithm>
#include <stdexcept>

#include "ai/assets/TrixSharedConfig.h"
#include "engine/EngineLog.h"
#include "messaging/WirefoldDebug.h"
#include "runtime/RoutineAction.h"
#include "trix/rules/TrixUtility.h"

namespace oudiro {

namespace {
std::string WithoutCharacterPrefix(std::string name) {
    static const std::string prefix = "Character-";
    for (std::size_t at; (at = name.find(prefix)) != std::string::npos;) name.erase(at, prefix.size());
    return name;
}
}  // namespace

TrixClientMatchScope::TrixClientMatchScope(ICloudService& cloudService,
                                           ClientMatchmakerScope& matchmakerScope)
    : Half(cloudService, matchmakerScope), characterCatalog(TrixSharedConfig::SharedCharacterCatalog()) {}

TrixClientMatchScope::~TrixClientMatchScope() {
    CancelPause();
}

const Eat& TrixClientMatchScope::CurrentEat() const {
    if (!currentEat) throw std::logic_error("No trick before the first deal of a match.");
    return *currentEat;
}

Kingdom& TrixClientMatchScope::Kingdom() {
    if (!kingdom) throw std::logic_error("No kingdom before the first deal of a match.");
    return *kingdom;
}

std::vector<TrixPlayer*> TrixClientMatchScope::Players() const {
    std::vector<TrixPlayer*> out;
    out.reserve(seats.size());
    for (const auto& s : seats) out.push_back(s.get());
    return out;
}

bool TrixClientMatchScope::IsTrixGame() const {
    return kingdom && std::find(kingdom->currentDomains.begin(), kingdom->currentDomains.end(),
                                Domains::Trix) != kingdom->currentDomains.end();
}

TrixPlayer& TrixClientMatchScope::Seat(std::int32_t seatIndex) const {
    if (seatIndex < 0 || static_cast<std::size_t>(seatIndex) >= seats.size())
        throw std::out_of_range("Seat " + std::to_string(seatIndex) + " is not at this table.");
    return *seats[static_cast<std::size_t>(seatIndex)];
}

// ---- the table's moves

void TrixClientMatchScope::SetDomains(const DomainSelector& selector, PlaySource) {
    SendToServer().SetDomains(TrixDomainList{selector.selectedDomains});
}

void TrixClientMatchScope::Declare(const DeclareParams& dp, PlaySource) {
    SendToServer().Declare(dp.ToDeclareParamsData());
}

void TrixClientMatchScope::PlayCard(const std::optional<Card>& card, PlaySource source) {
    // The server asks for one card per turn: anything else would be refused there, after the table
    // had already shown it.
    if (!card || !localPlayable ||
        std::find(localPlayable->begin(), localPlayable->end(), *card) == localPlayable->end()) {
        WirefoldDebug::LogWarning("The card is not one the server offered for this turn; it is not sent.");
        return;
    }
    localPlayable.reset();
    onPlayerDidPlay.Invoke(&Seat(localSeat), *card, source);
    SendToServer().PlayCard(*card);
}

void TrixClientMatchScope::LeaveMatch() {
    matchmakerScope.EnterScopeSceneAction = ClientMatchmakerScope::ScopeAction::None;
    SendLeaveMatch();
}

// ---- the pause after dealing

void TrixClientMatchScope::PauseAfterDealing() {
    CancelPause();
    SetIsPaused(true);
    pauseEnd = RoutineAction::OneTimeAction([this] {
        pauseEnd.reset();
        SetIsPaused(false);
    });
    pauseEnd->ExecuteAfter(playTimers.delayAfterDealing);
}

void TrixClientMatchScope::CancelPause() {
    if (pauseEnd) {
        pauseEnd->Dispose();
        pauseEnd.reset();
    }
}

void TrixClientMatchScope::OnExitScope() {
    // What waited for the end of the pause belongs to the match just left.
    CancelPause();
    DropPausedSignals();
    localPlayable.reset();
    Half::OnExitScope();
}

// ---- the server's signals

void TrixClientMatchScope::SetUpMatch(std::int32_t seatIndex, const TrixOptions& matchOptions,
                                      const std::string& playerName, std::int32_t avatarID,
                                      std::int32_t venueID) {
    InitializeInternal(venueID);
    options = matchOptions;
    const int n = options.numPlayers > 0 ? options.numPlayers : 4;
    if (seatIndex < 0 || seatIndex >= n) throw std::out_of_range("The own seat is not at this table.");
    seats.clear();
    for (int i = 0; i < n; ++i) {
        seats.push_back(TrixPlayer::CreatePlayer("", PlayerType::Computer));
        seats.back()->seatingIndex = i;
    }
    for (int i = 0; i < n; ++i) {
        seats[static_cast<std::size_t>(i)]->SetNext(seats[static_cast<std::size_t>((i + 1) % n)].get());
        seats[static_cast<std::size_t>(i)]->previous = seats[static_cast<std::size_t>((i - 1 + n) % n)].get();
    }
    localSeat = seatIndex;
    localPlayable.reset();
    // A redeal of an earlier match is not this one's.
    rounds.Reset(rounds.Current());
    TrixPlayer& own = Seat(localSeat);
    own.SetToLocal(playerName, avatarID);
    onPlayerDidSitIn.Invoke(&own);
}

void TrixClientMatchScope::InitializeGame(std::int32_t seatIndex, TrixOptions matchOptions,
                                          std::string playerName, std::int32_t avatarID,
                                          std::int32_t venueID) {
    options = matchOptions;
    isReverting = false;
    isGameOver = false;
    matchmakerScope.LastMatchmakingVenueID = venueID;
    matchmakerScope.EnterScopeSceneAction = ClientMatchmakerScope::ScopeAction::AutoRejoinMatch;
    SetUpMatch(seatIndex, matchOptions, playerName, avatarID, venueID);
    rounds.Reset(0);
    if (showTable) showTable(*this, seatIndex, false);
}

void TrixClientMatchScope::RevertGame(TrixDetailedState detailedState, std::int32_t seatIndex,
                                      std::string playerName, std::int32_t avatarID, CardBundle playerCards,
                                      std::int32_t trickIndex, std::int32_t gameIndex, std::int32_t venueID) {
    isReverting = true;
    isGameOver = false;
    matchmakerScope.LastMatchmakingVenueID = venueID;
    matchmakerScope.EnterScopeSceneAction = ClientMatchmakerScope::ScopeAction::AutoRejoinMatch;
    SetUpMatch(seatIndex, detailedState.gameOptions(), playerName, avatarID, venueID);
    currentEat = std::make_unique<Eat>();
    kingdom = std::make_unique<oudiro::Kingdom>();
    const bool hasKing = detailedState.kingPlayerIndex != -1;
    // The contracts as a chosen contract leaves them (their multipliers, no longer remaining), the
    // same as a mirror that saw the choice.
    if (hasKing) {
        kingdom->King = &Seat(detailedState.kingPlayerIndex);
        kingdom->UpdateDomains(detailedState.currentDomains);
        rounds.Reset(gameIndex);
        currentTrickIndex = trickIndex;
    } else if (options.isFastTrixEnabled) {
        kingdom->UpdateDomains(detailedState.currentDomains);
    }
    for (std::size_t i = 0; i < seats.size(); ++i) {
        TrixPlayer& seat = *seats[i];
        if (i < detailedState.playerStates.size()) {
            seat.scores = detailedState.playerStates[i].scores();
            if (static_cast<std::int32_t>(i) != localSeat)
                seat.SetCardsInHand(std::vector<Card>(
                    static_cast<std::size_t>(std::max(0, detailedState.playerStates[i].numCardsInHand))));
        }
    }
    Seat(localSeat).SetCardsInHand(playerCards);
    const bool trixContract = IsTrixGame();
    for (const auto& [seat, card] : detailedState.playedCards)
        if (!(trixContract && seat == localSeat)) Seat(seat).AddToCardsInHand({card});
    if (showTable) showTable(*this, seatIndex, true);
    onStartDealing.Invoke(&Seat(0));
    if (hasKing || options.isFastTrixEnabled)
        onPlayerDidSelectDomains.Invoke(kingdom->King, kingdom->currentDomains, PlaySource::Unknown);
    const std::vector<TrixPlayer*> players = Players();
    for (const DeclareParamsData& data : detailedState.declares) {
        DeclareParams params = data.ToDeclareParams(players, options, kingdom->currentDomains);
        TrixPlayer& declarer = Seat(data.declarerSeat);
        declarer.declares = params;
        onPlayerDidDeclare.Invoke(*declarer.declares, PlaySource::Unknown);
    }
    try {
        for (const auto& [seat, card] : detailedState.playedCards) {
            TrixPlayer& who = Seat(seat);
            if (!trixContract) currentEat->AddCardToEat(card, &who);
            onPlayerDidPlay.Invoke(&who, card, PlaySource::Unknown);
        }
    } catch (const std::exception& e) {
        EngineLog::Error("Failed to show played cards when reverting.");
        EngineLog::Exception(e);
    }
    isReverting = false;
}

void TrixClientMatchScope::SitIn(std::int32_t seatIndex, FeltboxUser user) {
    TrixPlayer& seat = Seat(seatIndex);
    seat.SetToRemote(std::make_shared<FeltboxUser>(std::move(user)));
    onPlayerDidSitIn.Invoke(&seat);
}

void TrixClientMatchScope::SitOut(std::int32_t seatIndex) {
    TrixPlayer& seat = Seat(seatIndex);
    std::string name;
    if (characterCatalog && !characterCatalog->characters.empty())
        if (auto character = characterCatalog->GetCharacter(seat.avatarID, true))
            name = WithoutCharacterPrefix(character->name);
    seat.SetToComputer(name, seat.avatarID);
    onPlayerDidSitOut.Invoke(&seat);
}

void TrixClientMatchScope::SetComputerPlayer(std::int32_t seatIndex, std::string playerName,
                                             std::int32_t avatarID) {
    TrixPlayer& seat = Seat(seatIndex);
    seat.SetToComputer(playerName, avatarID);
    onComputerCharacterChanged.Invoke(&seat);
}

void TrixClientMatchScope::GameWillStart() {
    onGameWillStart.Invoke();
}

void TrixClientMatchScope::HideOtherHands(std::size_t count) {
    for (std::size_t i = 0; i < seats.size(); ++i)
        if (static_cast<std::int32_t>(i) != localSeat) seats[i]->SetCardsInHand(std::vector<Card>(count));
}

void TrixClientMatchScope::StartDealing(std::int32_t dealerIndex, CardBundle playerCards) {
    TrixPlayer& dealer = Seat(dealerIndex);
    PauseAfterDealing();
    for (const auto& seat : seats) {
        seat->SetCardsInHand({});
        seat->ResetVars();
    }
    HideOtherHands(playerCards.size());
    Seat(localSeat).SetCardsInHand(playerCards);
    localPlayable.reset();
    onStartDealing.Invoke(&dealer);
    currentEat = std::make_unique<Eat>();
    kingdom = std::make_unique<oudiro::Kingdom>();
    currentTrickIndex = 0;
}

void TrixClientMatchScope::GameWillRedeal(RedealReasonsData reasons) {
    const std::vector<TrixPlayer*> players = Players();
    RedealCriteria criteria = reasons.toRedealReasons(players);
    TrixUtility::RemoveLastScores(players);
    rounds.Redealt();
    onGameWillRedeal.Invoke(criteria);
}

void TrixClientMatchScope::PlayersRevealedTwos(std::vector<TrixTwoHolder> twoHolders) {
    onPlayersRevealedTwos.Invoke(twoHolders);
}

void TrixClientMatchScope::PlayerWillSelectDomains(std::int32_t seatIndex, TrixDomainList availableDomains) {
    TrixPlayer& king = Seat(seatIndex);
    oudiro::Kingdom& k = Kingdom();
    k.King = &king;
    offeredSelector.reset();
    offeredDomains = std::move(availableDomains.domains);
    offeredSelector = std::make_unique<DomainSelector>(options, offeredDomains);
    onPlayerWillSelectDomains.Invoke(&king, *offeredSelector);
}

void TrixClientMatchScope::PlayerDidSelectDomains(std::int32_t seatingIndex, TrixDomainList domains) {
    TrixPlayer& king = Seat(seatingIndex);
    oudiro::Kingdom& k = Kingdom();
    k.King = &king;
    k.ResetKingdom();
    k.UpdateDomains(domains.domains);
    for (const auto& seat : seats) {
        if (!options.isFastTrixEnabled) seat->scores.setKing(king);
        seat->scores.AppendToLastScore(ScoreDetails::RoundScore, 0);
        seat->scores.setDomains(domains.domains);
    }
    onPlayerDidSelectDomains.Invoke(&king, domains.domains, PlaySource::Unknown);
}

void TrixClientMatchScope::PlayersWillDeclare() {
    Seat(localSeat).checkForQsAndK();
    onPlayersWillDeclare.Invoke();
}

void TrixClientMatchScope::PlayerDidDeclare(DeclareParamsData declarationData) {
    const std::vector<TrixPlayer*> players = Players();
    DeclareParams params = declarationData.ToDeclareParams(players, options, Kingdom().currentDomains);
    TrixPlayer& declarer = Seat(declarationData.declarerSeat);
    declarer.declares = params;
    onPlayerDidDeclare.Invoke(*declarer.declares, PlaySource::Unknown);
}

void TrixClientMatchScope::RemotePlayerWillPlayCard(std::int32_t seatIndex) {
    static const CardBundle unknown;
    onPlayerWillPlay.Invoke(&Seat(seatIndex), unknown);
}

void TrixClientMatchScope::LocalPlayerWillPlayCard(std::int32_t seatIndex, CardBundle playableCards) {
    TrixPlayer& seat = Seat(seatIndex);
    if (seatIndex == localSeat) localPlayable = playableCards;
    onPlayerWillPlay.Invoke(&seat, playableCards);
}

void TrixClientMatchScope::PlayerDidPlayCard(std::int32_t seatIndex, Card cardPlayed) {
    TrixPlayer& seat = Seat(seatIndex);
    if (seatIndex == localSeat) localPlayable.reset();
    if (!currentEat) throw std::logic_error("A played card before the first deal of a match.");
    currentEat->AddCardToEat(cardPlayed, &seat);
    onPlayerDidPlay.Invoke(&seat, cardPlayed, PlaySource::Unknown);
}

void TrixClientMatchScope::PlayerWillPass(std::int32_t seatIndex) {
    onPlayerWillPass.Invoke(&Seat(seatIndex));
}

void TrixClientMatchScope::PlayerDidFinishTrix(TrixScoreDelta scoreDelta, std::int32_t seatIndex) {
    TrixPlayer& seat = Seat(seatIndex);
    scoreDelta.appendPlayerSocres(Players());
    onPlayerDidFinishTrix.Invoke(&seat);
}

void TrixClientMatchScope::DiamondsDidBreak() {
    onDiamondsDidBreak.Invoke();
}

void TrixClientMatchScope::GattaDidEnd(TrixScoreDelta scoreDelta) {
    scoreDelta.appendPlayerSocres(Players());
    if (!currentEat) throw std::logic_error("A finished trick before the first deal of a match.");
    onGattaDidEnd.Invoke(*currentEat);
    currentEat->Dispose();
    ++currentTrickIndex;
}

void TrixClientMatchScope::RoundWillEnd(TrixRoundScores) {
    onRoundWillEnd.Invoke();
    currentTrickIndex = -1;
}

void TrixClientMatchScope::NewRoundWillStart() {
    if (options.isFastTrixEnabled)
        for (const auto& seat : seats)
            seat->scores.AddProcessedScores(seat->scores.GetLastScore(), {{ScoreDetails::RoundScore, 0}});
    rounds.RoundStarts();
    onNewRoundWillStart.Invoke();
}

void TrixClientMatchScope::GameDidEnd(TrixPlayerRewards playerRewards) {
    isGameOver = true;
    onGameDidEndWithRewards.Invoke(playerRewards);
}

void TrixClientMatchScope::MissionProgressChanged(std::int32_t missionID, std::int32_t newProgress) {
    std::shared_ptr<LegacyUserMission> mission;
    if (missionService)
        mission = missionService->FindUserMission(
            [missionID](const LegacyUserMission& m) { return m.MissionID() == missionID; });
    if (!mission) {
        // Every step of it would say the same; the set stays small (the server's missions).
        // A table without a mission service (a load-test bot) follows none: not worth a warning.
        if (unknownMissions.size() < MaxUnknownMissionsLogged && unknownMissions.insert(missionID).second) {
            const std::string line = "Could not find User Mission with ID " + std::to_string(missionID);
            if (missionService)
                EngineLog::Warning(line);
            else
                EngineLog::Log(line);
        }
        return;
    }
    mission->progress = newProgress;
    EngineLog::Log("Finished mission step (" + std::to_string(newProgress) + "/" +
                   std::to_string(mission->maximumProgress()) + ") for Mission " + std::to_string(missionID) +
                   ": " + (mission->condition ? mission->condition->name.english : std::string()));
    if (OnMissionComplete && mission->IsCompleted()) OnMissionComplete(*mission);
}

void TrixClientMatchScope::LocalPlayerKicked() {
    OnLocalPlayerKicked.Invoke();
}

void TrixClientMatchScope::PlayerReadied(std::int32_t playerIndex) {
    OnPlayerReadied.Invoke(&Seat(playerIndex));
}

void TrixClientMatchScope::MatchWillStart(float timeUntilStart, std::vector<std::int32_t> readySeatIndexes) {
    OnMatchWillStart.Invoke(timeUntilStart);
    for (std::int32_t seat : readySeatIndexes) PlayerReadied(seat);
}

void TrixClientMatchScope::PlayerEnteredTimeout(std::int32_t playerIndex) {
    OnPlayerEnteredTimeout.Invoke(*this, &Seat(playerIndex));
}

void TrixClientMatchScope::PlayerExitedTimeout(std::int32_t playerIndex) {
    OnPlayerExitedTimeout.Invoke(*this, &Seat(playerIndex));
}

}  // namespace oudiro
