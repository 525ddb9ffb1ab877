#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cloud/economy/LegacyMission.h"
#include "engine/Event.h"
#include "netclient/ClientMatchScope.h"
#include "netclient/ClientMatchmakerScope.h"
#include "netclient/FeltboxNetworkService.h"
#include "trix/catalogue/CharacterCatalog.h"
#include "trix/driver/ITrixHandler.h"
#include "trix/driver/TrixPlayTimers.h"
#include "trix/rules/TrixPlayer.h"
#include "trixmatch/TrixMatchProtocol.h"
#include "trixmatch/TrixRoundCounter.h"

namespace oudiro {

class RoutineAction;

// The client's mirror of one online Trix match: the same handler as the local game driver, so the
// table plays an online match as it plays a local one. It applies no rule: the server's signals
// become state changes and the driver's events, the table's moves become requests. One object
// serves every match of the application's life; the server enters and leaves it.
//
//   auto& match = *net->MatchScope();
//   ScopedSubscription s = match.OnPlayerWillPlay().Add([&](TrixPlayer* seat, const CardBundle& ok) {
//       if (seat->isLocal()) match.PlayCard(ok.front(), PlaySource::LocalPlayer);
//   });
class TrixClientMatchScope : public TrixClientMatchScope_Abstract<ClientMatchScope<TrixMatchClientSender>>,
                             public ITrixHandler {
    using Half = TrixClientMatchScope_Abstract<ClientMatchScope<TrixMatchClientSender>>;

public:
    TrixClientMatchScope(ICloudService& cloudService, ClientMatchmakerScope& matchmakerScope);
    ~TrixClientMatchScope() override;

    // The play timers and computer characters of the game's shared configuration (the characters
    // of the shipped catalogue unless set otherwise).
    TrixPlayTimers playTimers;
    std::shared_ptr<const CharacterCatalog> characterCatalog;
    // The player's live missions, when the game has them.
    LegacyMissionService* missionService = nullptr;
    // Shows the table for a match the server starts (revert false) or resumes (true); called once
    // the seats exist and before the first event of the match, so the table sees all of them.
    std::function<void(TrixClientMatchScope&, std::int32_t seatIndex, bool revertGame)> showTable;

    const TrixPlayTimers& PlayTimers() const { return playTimers; }
    std::int32_t localPlayerIndex() const { return localSeat; }
    // The cards the server offered for the own seat's turn; none outside it and once a card was sent.
    const std::optional<CardBundle>& PlayableCards() const { return localPlayable; }

    // ---- ITrixOperationHandler
    bool IsReverting() const override { return isReverting; }
    bool isAIEnabled() const override { return true; }
    TrixOptions& Options() override { return options; }
    GameStates State() const override { return GameStates::New; }
    std::int32_t CurrentGameIndex() const override { return rounds.Current(); }
    std::int32_t CurrentTrickIndex() const override { return currentTrickIndex; }
    // Both exist from the first deal (or revert) on; before that they throw std::logic_error.
    const Eat& CurrentEat() const override;
    oudiro::Kingdom& Kingdom() override;
    std::vector<TrixPlayer*> Players() const override;
    TrixPlayer* ActivePlayer() const override { return nullptr; }
    bool IsTrixGame() const override;
    bool IsGameOver() const override { return isGameOver; }
    // The requests: nothing changes here until the server answers.
    void SetDomains(const DomainSelector& selector, PlaySource source) override;
    void Declare(const DeclareParams& dp, PlaySource source) override;
    // Shows the own card at once and sends it, only in the own seat's turn and only a card the
    // server offered, once per turn; any other card is dropped.
    void PlayCard(const std::optional<Card>& card, PlaySource source) override;
    void DestroyGame() override {}
    // The player leaves the match: the next entry into the matchmaker changes no screen.
    void LeaveMatch() override;

    // ---- ITrixEventHandler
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
    // Another seat's turn comes with an empty list: its cards are not known here.
    Event<TrixPlayer*, const CardBundle&>& OnPlayerWillPlay() override { return onPlayerWillPlay; }
    Event<TrixPlayer*, const Card&, PlaySource>& OnPlayerDidPlay() override { return onPlayerDidPlay; }
    Event<>& OnDiamondsDidBreak() override { return onDiamondsDidBreak; }
    Event<TrixPlayer*>& OnPlayerWillPass() override { return onPlayerWillPass; }
    Event<TrixPlayer*>& OnPlayerDidFinishTrix() override { return onPlayerDidFinishTrix; }
    Event<const Eat&>& OnGattaDidEnd() override { return onGattaDidEnd; }
    Event<>& OnRoundWillEnd() override { return onRoundWillEnd; }
    Event<>& OnNewRoundWillStart() override { return onNewRoundWillStart; }
    // Never raised here: the server's result arrives as OnGameDidEndWithRewards.
    Event<const TrixGameResults&>& OnGameDidEnd() override { return onGameDidEnd; }
    Event<const TrixPlayerRewards&>& OnGameDidEndWithRewards() override { return onGameDidEndWithRewards; }

    // The mirror's own events.
    Event<TrixPlayer*> OnPlayerReadied;
    Event<float> OnMatchWillStart;
    Event<TrixClientMatchScope&, TrixPlayer*> OnPlayerEnteredTimeout;
    Event<TrixClientMatchScope&, TrixPlayer*> OnPlayerExitedTimeout;
    // A single handler a subscriber sets; raised only when set.
    std::function<void(LegacyUserMission&)> OnMissionComplete;
    Event<> OnLocalPlayerKicked;

protected:
    // Where the leave request goes: the scope's own sender unless a test's scope answers it.
    virtual void SendLeaveMatch() { Half::LeaveMatch(); }
    void OnExitScope() override;

    void InitializeGame(std::int32_t seatIndex, TrixOptions options, std::string playerName,
                        std::int32_t avatarID, std::int32_t venueID) override;
    void RevertGame(TrixDetailedState detailedState, std::int32_t seatIndex, std::string playerName,
                    std::int32_t avatarID, CardBundle playerCards, std::int32_t currentTrickIndex,
                    std::int32_t currentGameIndex, std::int32_t venueID) override;
    void SitIn(std::int32_t seatIndex, FeltboxUser user) override;
    void SitOut(std::int32_t seatIndex) override;
    void SetComputerPlayer(std::int32_t seatIndex, std::string playerName, std::int32_t avatarID) override;
    void GameWillStart() override;
    void StartDealing(std::int32_t dealerIndex, CardBundle playerCards) override;
    void GameWillRedeal(RedealReasonsData reasons) override;
    void PlayersRevealedTwos(std::vector<TrixTwoHolder> twoHolders) override;
    void PlayerWillSelectDomains(std::int32_t seatIndex, TrixDomainList availableDomains) override;
    void PlayerDidSelectDomains(std::int32_t seatingIndex, TrixDomainList domains) override;
    void PlayersWillDeclare() override;
    void PlayerDidDeclare(DeclareParamsData declarationData) override;
    void RemotePlayerWillPlayCard(std::int32_t seatIndex) override;
    void LocalPlayerWillPlayCard(std::int32_t seatIndex, CardBundle playableCards) override;
    void PlayerDidPlayCard(std::int32_t seatIndex, Card cardPlayed) override;
    void PlayerWillPass(std::int32_t seatIndex) override;
    void PlayerDidFinishTrix(TrixScoreDelta scoreDelta, std::int32_t seatIndex) override;
    void DiamondsDidBreak() override;
    void GattaDidEnd(TrixScoreDelta scoreDelta) override;
    void RoundWillEnd(TrixRoundScores roundScores) override;
    void NewRoundWillStart() override;
    void GameDidEnd(TrixPlayerRewards playerRewards) override;
    void MissionProgressChanged(std::int32_t missionID, std::int32_t newProgress) override;
    void LocalPlayerKicked() override;
    void PlayerReadied(std::int32_t playerIndex) override;
    void MatchWillStart(float timeUntilStart, std::vector<std::int32_t> readySeatIndexes) override;
    void PlayerEnteredTimeout(std::int32_t playerIndex) override;
    void PlayerExitedTimeout(std::int32_t playerIndex) override;

private:
    // Missions of the server this table did not know, each logged once.
    static constexpr std::size_t MaxUnknownMissionsLogged = 64;
    std::set<std::int32_t> unknownMissions;
    // The seat of a signal; a seat outside the table throws (the messaging layer logs the signal).
    TrixPlayer& Seat(std::int32_t seatIndex) const;
    void SetUpMatch(std::int32_t seatIndex, const TrixOptions& matchOptions, const std::string& playerName,
                    std::int32_t avatarID, std::int32_t venueID);
    void PauseAfterDealing();
    void CancelPause();
    void HideOtherHands(std::size_t count);

    std::int32_t localSeat = 0;
    bool isReverting = false;
    bool isGameOver = false;
    TrixOptions options;
    TrixRoundCounter rounds;
    std::int32_t currentTrickIndex = 0;
    std::unique_ptr<Eat> currentEat;
    std::unique_ptr<oudiro::Kingdom> kingdom;
    std::vector<std::unique_ptr<TrixPlayer>> seats;
    std::optional<CardBundle> localPlayable;
    // The contract choice offered last: the selector refers to its list.
    std::vector<Domains> offeredDomains;
    std::unique_ptr<DomainSelector> offeredSelector;
    std::shared_ptr<RoutineAction> pauseEnd;

    Event<TrixPlayer*> onPlayerDidSitIn, onPlayerDidSitOut, onComputerCharacterChanged, onStartDealing;
    Event<> onGameWillStart, onPlayersWillDeclare, onDiamondsDidBreak, onRoundWillEnd, onNewRoundWillStart;
    Event<const RedealCriteria&> onGameWillRedeal;
    Event<const std::vector<TrixTwoHolder>&> onPlayersRevealedTwos;
    Event<TrixPlayer*, const DomainSelector&> onPlayerWillSelectDomains;
    Event<TrixPlayer*, const std::vector<Domains>&, PlaySource> onPlayerDidSelectDomains;
    Event<const DeclareParams&, PlaySource> onPlayerDidDeclare;
    Event<TrixPlayer*, const CardBundle&> onPlayerWillPlay;
    Event<TrixPlayer*, const Card&, PlaySource> onPlayerDidPlay;
    Event<TrixPlayer*> onPlayerWillPass, onPlayerDidFinishTrix;
    Event<const Eat&> onGattaDidEnd;
    Event<const TrixGameResults&> onGameDidEnd;
    Event<const TrixPlayerRewards&> onGameDidEndWithRewards;
};

// The game's network service: its match scope is the Trix mirror.
using TrixNetworkService = TypedFeltboxNetworkService<TrixClientMatchScope>;

}  // namespace oudiro
