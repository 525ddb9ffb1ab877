#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "appservices/ILevelConfig.h"
#include "appservices/LegacyRankStructure.h"
#include "cloud/economy/LegacyMission.h"
#include "cloud/economy/VenueService.h"
#include "trix/catalogue/CharacterCatalog.h"
#include "trix/driver/AiSettings.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/driver/TrixPlayTimers.h"
#include "trixeconomy/TrixMissionTracker.h"
#include "trixeconomy/TrixVenue.h"
#include "trixmatch/TrixMatchHistory.h"
#include "trixmatch/TrixMatchProtocol.h"
#include "trixmatch/TrixRoundCounter.h"

namespace oudiro {

class TrixHistorySimulator;

// What a Trix match takes from the server around it. Absent services switch their part off: no
// venue service posts nothing, no mission service tracks no missions.
struct TrixMatchServices {
    IVenueService* venues = nullptr;
    LegacyMissionService* missions = nullptr;
    Account adminAccount;
    std::shared_ptr<const ILevelConfig> levels;
    // The most experience a player can have; rewards stop there. None: no cap.
    std::optional<std::int32_t> maxExperience;
    std::optional<LegacyRankStructure> ranks;
    std::shared_ptr<const CharacterCatalog> characters;
    TrixPlayTimers timers;
    AiSettings aiSettings;
    // Where an abandoner's booked result is announced (the matchmaker's OutOfGameRewardsReceived to
    // that user's peer there); none by default.
    std::function<void(std::int32_t userID, std::int32_t coins, std::int32_t xp, std::int32_t score)>
        notifyOutOfGameRewards;
};

// One online Trix match on the server: the host base over a game driver with computer players
// and autoplay time-outs. It seats people at the driver's seats, turns the driver's events into
// signals for the right peers and into match-log records, checks every request against the
// driver's stage and the sender's seat before the driver sees it, sits idle players out and
// kicks them, books entry fees and rewards, and writes the match log when asked or on error.
//
// Requests from a peer without the acting seat, or in the wrong stage, are dropped without an
// answer; what the rules refuse is a match error (logged, forces the match log). No client ever
// receives another seat's hand.
class TrixServerMatchScope : public TrixServerMatchScope_Abstract {
public:
    TrixServerMatchScope(ServerConfig& serverConfig, TrixMatchServices services);
    ~TrixServerMatchScope() override;

    bool CanSeatGroup(MatchmakerGroup& group) override;
    void LogWarning(const std::string& text) override { LogError(text); }
    void LogError(const std::string& text) override;

    TrixGameCore* Game() { return game.get(); }
    TrixMatchHistoryWriter* History() { return history.get(); }
    TrixMissionTracker* MissionTracker() { return missionTracker.get(); }
    bool MatchHasErrors() const { return matchHasErrors; }
    const TrixMatchServices& Services() const { return services; }

    // Only the match-log replayer makes one: it alone may choose the deal.
    class ReplayKey {
        friend class TrixHistorySimulator;
        ReplayKey() = default;
    };
    // Remakes the fresh, empty match's game so that it deals from `seed`, as the recorded match
    // did. Throws once the game has started or someone is seated.
    void DealFromSeed(std::int32_t seed, ReplayKey);

    using TrixServerMatchScope_Abstract::InitializeGame;  // the message to a seat

protected:
    std::int32_t InitializeGame() override;
    void DestroyGame() override;
    void StartGame() override;
    TrixPlayer* SeatPlayer(const PeerPtr& peer, const std::shared_ptr<IVenue>& playerVenue,
                           TeamPreference teamPreference) override;
    TrixPlayer* SeatPlayer(const PeerPtr& peer, const std::shared_ptr<IVenue>& playerVenue,
                           std::optional<std::int32_t> seat) override;
    void UnseatPlayer(TrixPlayer& player, bool isAbandoner, bool isAllowedRejoin, bool wasKicked) override;
    void ProcessStartVenue() override;
    void ProcessEndVenue() override;
    void ProcessAbandonedPlayer(std::int32_t userID, const AbandonedPlayer& abandoner) override;
    void SendMatchWillStart(const PeerPtr& joinedPeer, bool wasTimerRunning, float timeUntilStart,
                            const std::vector<std::int32_t>& readySeatIndexes) override;

    void ReceiveVoteStartMatch() override;
    void RejoinAfterTimeout() override;
    void SetDomains(TrixDomainList domains) override;
    void Declare(DeclareParamsData dpdata) override;
    void PlayCard(Card card) override;
    void LeaveMatch() override;

private:
    void AttachGameEvents();
    void OnPlayerWillEnterTimeout(TrixPlayer* player);
    void KickPlayer(Entry& entry);
    void RemovePeerFromMatchAndRedirectToMatchmaker(const PeerPtr& peer, bool wasKicked);
    void PostEndVenue(const std::shared_ptr<Profile>& profile, const std::shared_ptr<IVenue>& playerVenue,
                      FinishPlace place, bool notifyPeer);
    void OnMissionStepCompleted(TrixPlayer* player, const LegacyUserMission& mission);
    // The seat of the sender, when the sender holds one.
    TrixPlayer* SenderSeat() const;
    // The seated peers now, in a list the scope keeps for its room (a turn's prompt goes to them on
    // every card): valid until the next call; cleared after the send, so it holds no peer.
    const std::vector<PeerPtr>& SeatedPeers();
    TrixPlayer* SeatAt(std::int32_t seat) const;
    std::int32_t RankChange(std::int32_t zeroBasedPlace, std::int32_t score, bool teamMode) const;
    std::int32_t CappedXP(std::int32_t xp, std::int32_t reward) const;
    CharacterCatalog& Characters();
    void ResetTimeouts(std::int32_t seat, std::int32_t grace);
    // A move of the seat's own person that passed the checks: the time-out count starts again, and
    // a seat in time-out leaves it (its kick countdown stopped, the scope told).
    void CountPersonsMove(const TrixPlayer& seat);

    TrixMatchServices services;
    // The seed the next game deals from; none: a random one.
    std::optional<std::int32_t> replaySeed;
    std::unique_ptr<TrixGameCore> game;
    // The driver's own steps a host may take that are not on its public face.
    std::function<void()> forceKingChoice;
    std::function<PlayerTimeoutTracker*()> timeoutTracker;
    std::unique_ptr<TrixMissionTracker> missionTracker;
    std::unique_ptr<TrixMatchHistoryWriter> history;
    bool matchHasErrors = false;
    std::unordered_set<std::int32_t> startVenueUserIds;
    std::unordered_set<std::int32_t> endVenueUserIds;
    std::vector<ScopedSubscription> gameSubscriptions;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    CharacterCatalog fallbackCharacters;
    std::vector<PeerPtr> seatedPeers;
    // Each seat's cards played in the current deal.
    std::array<std::vector<Card>, 4> playedThisDeal;
    // Each seat's first refused declaration of the current declaring round has been logged.
    std::array<bool, 4> declarationRefusalLogged{};
    // The driver's failure reports are not logged (a repeated refusal the scope has logged once).
    bool muteDriverReports = false;
    // The trick in play as the clients count it from the signals: 0 from the deal on, one more
    // after each finished trick, -1 once the deal is scored. The driver's own index still names a
    // finished trick until the next one opens, and is -1 until the first one opens.
    std::int32_t trickInPlay = 0;
    // The round as the clients count it. The driver's deal index moves only when a deal's play
    // opens, so from the end of a deal to the next deal's first card it is one behind them.
    TrixRoundCounter roundInPlay;
};

}  // namespace oudiro
