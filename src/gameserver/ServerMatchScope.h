/*
 * Carries an online match from its setup through a start countdown to its teardown, leaving the
 * game's own steps to virtual methods. InitializeMatch has to run first, because it creates the
 * seat collection and the two timed actions that AddPeerToMatch uses without checks.
 * AddPeerToMatch seats people and starts or shortens the countdown, whose action calls StartMatch;
 * RemovePeerFromMatch schedules destroyAction when the last seat empties, and that ends in
 * DestroyMatch. The flags isGameFresh and isGameOver decide whether a leaver is recorded as an
 * abandoner and whether an empty match waits for its players.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "gameserver/FeltboxServer.h"
#include "gameserver/IServerMatchScope.h"
#include "gameserver/MatchPlayerCollection.h"
#include "gameserver/ServerConfigs.h"
#include "messaging/ServerScope.h"
#include "messaging/WirefoldDebug.h"
#include "runtime/RoutineAction.h"

namespace oudiro {

// The authoritative host of one online match: the seats and their people, the records of those who
// left the running game and may come back, the ready votes and start countdown, and the match's
// destruction once it is over or empty. It knows nothing of the card game: a game's match scope
// derives from it and implements the abstract steps (make the game, seat and unseat, start it,
// book fees and results). TPlayer is the game's seat object (it has `seatingIndex`); the
// collection holds pointers to the game's own seats. Main thread only.
template <class TPlayer, class TScopeSender>
class ServerMatchScope : public ServerScope<FeltboxPeer, TScopeSender>, public IServerMatchScope {
public:
    using Base = ServerScope<FeltboxPeer, TScopeSender>;
    using PeerPtr = std::shared_ptr<FeltboxPeer>;
    using Players = MatchPlayerCollection<TPlayer*>;
    using Entry = typename Players::Entry;

    explicit ServerMatchScope(ServerConfig& serverConfig) : config(serverConfig) {}
    ~ServerMatchScope() override {
        // Both callbacks capture this, so the actions are disposed before the object goes. They
        // are null when InitializeMatch never ran.
        if (startAction) startAction->Dispose();
        if (destroyAction) destroyAction->Dispose();
    }

    // The rejoin records this match writes; the server's own by default.
    IMatchCache* matchCache = FeltboxServer::matchCache;
    // Where peers go back to when this process is a matchmaker; the server's matchmaker scope when unset.
    IServerScopeOf<FeltboxPeer>* matchmakerScope = nullptr;

    IServerScopeOf<FeltboxPeer>& Scope() override { return *this; }

    std::shared_ptr<IVenue> Venue() const override { return venue; }
    std::int32_t NumberOfConnectedPlayers() const override {
        return MatchPlayers ? MatchPlayers->CurrentPlayerCount() : 0;
    }
    std::int32_t NumberOfEmptySeats() const override { return MatchPlayers ? MatchPlayers->EmptySeats() : 0; }
    std::int32_t NumberOfConnectedAndAbandonedPlayers() const override {
        return MaxPlayers() - NumberOfEmptySeats();
    }
    std::int32_t MaxPlayers() const override { return venue ? venue->MaxPlayers() : 0; }
    std::int32_t GameSeed() const override { return gameSeed; }
    const std::string& JoinCode() const override { return joinCode; }
    bool IsGameFresh() const override { return isGameFresh; }
    bool IsGameOver() const override { return isGameOver; }
    DateTime StartTime() const override { return startTime; }
    bool IsGameRunning() const { return !isGameFresh && !isGameOver; }

    Event<IServerMatchScope&>& OnMatchStarted() override { return onMatchStarted; }
    Event<IServerMatchScope&, const FeltboxUser&>& OnPlayerJoined() override { return onPlayerJoined; }
    Event<IServerMatchScope&, const FeltboxUser&, bool>& OnPlayerLeft() override { return onPlayerLeft; }
    Event<IServerMatchScope&>& OnMatchDestroyed() override { return onMatchDestroyed; }

    void InitializeMatch(std::shared_ptr<IVenue> matchVenue, std::int32_t /*matchmakerMaximumPlayers*/,
                         const std::string& code) override {
        isGameFresh = true;
        venue = std::move(matchVenue);
        joinCode = code;
        MatchPlayers = std::make_unique<Players>(venue->MaxPlayers());
        readyPeers.clear();
        startAction = RoutineAction::OneTimeAction([this] { StartMatch(); });
        destroyAction = RoutineAction::OneTimeAction([this] { DestroyMatch(); });
        // Running last, InitializeGame finds the venue, the seat collection and the actions in
        // place. Lines logged meanwhile still carry the previous gameSeed, 0 for a new object.
        gameSeed = InitializeGame();
    }

    bool CanSeatGroup(MatchmakerGroup& group) override = 0;

    void AddPeerToMatch(const PeerPtr& peer, std::shared_ptr<IVenue> overrideVenue,
                        IServerScopeOf<FeltboxPeer>& handoverFromScope) override {
        // The handover comes first because the overload below counts this->Peers() to cancel a
        // destruction and to see whether the match is full. Code that calls that overload directly
        // must have moved the peer here already.
        handoverFromScope.HandoverPeer(peer, *this);
        AddPeerToMatch(peer, std::move(overrideVenue), TeamPreference::None);
    }

    void AddPeerToMatch(const PeerPtr& peer, std::shared_ptr<IVenue> overrideVenue,
                        TeamPreference teamPreference) override {
        if (peer->IsDestroyed()) {
            LogWarning("AddPeerToMatch: ignoring destroyed player");
            return;
        }
        const std::int32_t userID = UserID(*peer);
        std::shared_ptr<IVenue> playerVenue = std::move(overrideVenue);
        TPlayer* player = nullptr;
        // A returning player gets the recorded seat and venue back: the passed venue and the team
        // preference are ignored, and the check for a full match is skipped.
        if (AbandonedPlayer* record = MatchPlayers->GetAbandonedPlayer(userID)) {
            playerVenue = record->venue;
            const std::int32_t seat = record->playerSeat;
            player = SeatPlayer(peer, playerVenue, std::optional<std::int32_t>(seat));
            MatchPlayers->ClearAbandonedState(userID);
        } else {
            if (NumberOfEmptySeats() == 0) {
                LogError("Can't add peer " + peer->playerName() + " because the match is already full.");
                return;
            }
            player = SeatPlayer(peer, playerVenue, teamPreference);
        }
        if (!player) {
            LogError("AddPeerToMatch: Could not seat player");
            return;
        }
        MatchPlayers->SetPlayer(player, peer, playerVenue);
        if (matchCache) matchCache->QueueUser(*this, userID, playerVenue);
        if (auto user = peer->user()) onPlayerJoined.Invoke(*this, *user);
        // The first peer back calls off a destruction scheduled when the match emptied.
        if (this->Peers().size() == 1) destroyAction->Cancel();
        if (!isGameFresh) return;

        // Read before ExecuteAfter changes the action, since SendMatchWillStart is told whether
        // the countdown ran before this join.
        const bool wasTimerRunning = startAction->isRunning();
        std::vector<std::int32_t> readySeatIndexes;
        for (const PeerPtr& ready : readyPeers)
            if (Entry* e = MatchPlayers->FindPlayer(*ready))
                readySeatIndexes.push_back(e->player->seatingIndex);
        // The join that starts the countdown gives it the full preStartMatchWaitTime. Later joins
        // leave the remaining time alone until the match fills: with 4 seats, peers two and three
        // change nothing and the fourth sets the wait to half a second.
        if (wasTimerRunning) {
            if (static_cast<std::int32_t>(this->Peers().size()) == venue->MaxPlayers())
                startAction->TimeUntilExecution(0.5f);
        } else {
            startAction->ExecuteAfter(config.preStartMatchWaitTime);
        }
        SendMatchWillStart(peer, wasTimerRunning, startAction->TimeUntilExecution(), readySeatIndexes);
    }

    void RemovePeerFromMatch(const PeerPtr& peer, bool addToAbandoners, bool allowRejoin,
                             bool wasKicked) override {
        Entry* entry = MatchPlayers ? MatchPlayers->FindPlayer(*peer) : nullptr;
        if (!entry) {
            LogWarning("UnseatPlayer: Failed because peer was not in the match scope");
            return;
        }
        const std::int32_t userID = UserID(*peer);
        // Only a running game leaves a record of the leaver, and it is made while the peer still
        // has its seat. Without permission to rejoin the record is closed at once, so
        // ProcessAbandonedPlayer runs before UnseatPlayer.
        if (addToAbandoners && IsGameRunning()) {
            MatchPlayers->SetAbandonedPeer(userID, *peer);
            if (!allowRejoin)
                RemoveAbandonedPeerPermanently(peer,
                                               wasKicked ? EndVenueOutcome::Kicked : EndVenueOutcome::Exit);
        }
        TPlayer* player = entry->player;
        if (!MatchPlayers->ClearPlayer(*entry)) {
            LogWarning("UnseatPlayer: Player was not found in the match.");
            return;
        }
        // The cached rejoin entry survives only when rejoining is allowed and the game has
        // started; leaving during the countdown drops it in either case.
        if ((!allowRejoin || isGameFresh) && matchCache) matchCache->UnqueueUser(*this, userID);
        UnseatPlayer(*player, addToAbandoners, allowRejoin, wasKicked);
        if (auto user = peer->user()) onPlayerLeft.Invoke(*this, *user, allowRejoin);
        // VoteStartMatch compares the number of votes with the number of peers, so a leaver's vote
        // must not stay behind.
        if (isGameFresh) std::erase(readyPeers, peer);
        if (MatchPlayers->CurrentPlayerCount() == 0) {
            // An empty match outlives its last player only while the game runs and someone may
            // still return. With destroyStaleMatchesAfterSeconds at 60 it then waits 60 seconds;
            // otherwise the delay is 0.
            const bool keepForRejoin =
                !isGameFresh && !isGameOver && matchCache && matchCache->MatchContainsAnyQueuedUsers(*this);
            const float delay =
                keepForRejoin ? static_cast<float>(config.destroyStaleMatchesAfterSeconds) : 0.0f;
            startAction->Cancel();
            destroyAction->ExecuteAfter(delay);
        }
    }

    bool RemoveAbandonedPeerPermanently(const PeerPtr& peer, EndVenueOutcome abandonOutcome) override {
        const std::int32_t userID = UserID(*peer);
        AbandonedPlayer* record = MatchPlayers ? MatchPlayers->GetAbandonedPlayer(userID) : nullptr;
        // An outcome is set once per record, so ProcessAbandonedPlayer runs for it at most once
        // from here; a repeated call returns false.
        if (!record || record->abandonedState) return false;
        record->abandonedState = abandonOutcome;
        ProcessAbandonedPlayer(userID, *record);
        return true;
    }

    MatchmakingSortData GetMatchmakingSortData() const override {
        MatchmakingSortData data;
        const std::int32_t count = NumberOfConnectedPlayers();
        if (count == 0) return data;
        std::int64_t rank = 0, xp = 0;
        for (const auto& entry : MatchPlayers->AllMatchPlayers()) {
            // A peer without a profile adds nothing to the sums but still counts in the divisor:
            // one player with 900 xp and one without a profile average 450. The division drops any
            // fraction, so scores of 1500 and 1601 give 1550.
            if (const auto& profile = entry->peer->profile) {
                rank += std::as_const(*profile).rankInfo().value_or(RankInfo{}).score;
                xp += profile->xp;
            }
        }
        data.rankScore = static_cast<std::int32_t>(rank / count);
        data.xp = static_cast<std::int32_t>(xp / count);
        data.venueId = venue->id();
        return data;
    }

    void IncrementVenuePlayerCounts(VenueCounts& counts) const override {
        if (!MatchPlayers) return;
        // Counted by the venue stored for each player, which can differ from the match's own.
        for (const auto& entry : MatchPlayers->AllMatchPlayers())
            if (entry->venue) counts.IncrementVenuePlayers(entry->venue->id(), 1);
    }

    // A client's vote to start now; false, changing nothing, outside the countdown or when repeated.
    bool VoteStartMatch(const PeerPtr& peer) {
        if (!isGameFresh || !startAction || !startAction->isRunning()) return false;
        if (std::find(readyPeers.begin(), readyPeers.end(), peer) != readyPeers.end()) return false;
        readyPeers.push_back(peer);
        // Votes are measured against everyone in the scope, not against the seats: with 3 peers, 2
        // votes leave the countdown alone and the third sets it to half a second.
        if (readyPeers.size() == this->Peers().size()) startAction->TimeUntilExecution(0.5f);
        return true;
    }

    void EndMatchNow(const std::string& reason) override {
        // DestroyMatch disposes this action, so a repeated call ends here, as does one before
        // InitializeMatch.
        if (!destroyAction || destroyAction->IsDestroyed()) return;
        if (IsGameRunning()) LogError(reason);
        DestroyMatch();
    }

    virtual void LogWarning(const std::string& text) {
        WirefoldDebug::LogRaw(fmt::format("[Match {} Warning] {}", gameSeed, text),
                              WirefoldDebug::LogType::Error);
    }
    virtual void LogError(const std::string& text) {
        WirefoldDebug::LogRaw(fmt::format("[Match {} Error] {}", gameSeed, text),
                              WirefoldDebug::LogType::Error);
    }

    std::unique_ptr<Players> MatchPlayers;
    ServerConfig& config;

protected:
    virtual std::int32_t InitializeGame() = 0;
    virtual void DestroyGame() = 0;
    virtual void StartGame() = 0;
    // A seat of the preferred side for a newcomer; null when none can be found.
    virtual TPlayer* SeatPlayer(const PeerPtr& peer, const std::shared_ptr<IVenue>& playerVenue,
                                TeamPreference teamPreference) = 0;
    // The given seat (a returning abandoner), or one of the game's choosing without one.
    virtual TPlayer* SeatPlayer(const PeerPtr& peer, const std::shared_ptr<IVenue>& playerVenue,
                                std::optional<std::int32_t> seat) = 0;
    virtual void UnseatPlayer(TPlayer& player, bool isAbandoner, bool isAllowedRejoin, bool wasKicked) = 0;
    virtual void ProcessStartVenue() = 0;
    virtual void ProcessEndVenue() = 0;
    virtual void ProcessAbandonedPlayer(std::int32_t userID, const AbandonedPlayer& abandoner) = 0;
    virtual void SendMatchWillStart(const PeerPtr& joinedPeer, bool wasTimerRunning, float timeUntilStart,
                                    const std::vector<std::int32_t>& readySeatIndexes) = 0;

    void StartMatch() {
        if (!isGameFresh) {
            LogError("Match has already started.");
            return;
        }
        readyPeers.clear();
        // StartGame still sees a fresh game, so a peer removed during it leaves no abandoner
        // record. ProcessStartVenue and the listeners of onMatchStarted see a started one with
        // startTime set.
        StartGame();
        isGameFresh = false;
        startTime = DateTime::UtcNow();
        ProcessStartVenue();
        onMatchStarted.Invoke(*this);
    }

    // Teardown depends on its order: the timers go first so that neither fires midway,
    // ProcessEndVenue still finds the remaining players in MatchPlayers, and DestroyGame comes
    // after the seats are released because MatchPlayers points to the game's own seats.
    void DestroyMatch() {
        startAction->Dispose();
        destroyAction->Dispose();
        ProcessEndVenue();
        // Walks backwards because each removal shrinks the collection, and checks the index again
        // because UnseatPlayer or a listener may remove others. From 4 players, if removing the
        // one at 3 takes another along, 2 remain, index 2 is skipped and the walk goes on at 1.
        for (std::int32_t i = MatchPlayers->CurrentPlayerCount() - 1; i >= 0; --i) {
            if (i >= MatchPlayers->CurrentPlayerCount()) continue;
            PeerPtr peer = (*MatchPlayers)[i].peer;
            RemovePeerFromMatch(peer, false, false, false);
        }
        // Deals with the rejoin entries of people who have already left, whom the loop over seated
        // players does not reach.
        if (matchCache) matchCache->ClearMatchQueue(*this);
        // Copied, because each handover changes the list of peers being walked.
        std::vector<PeerPtr> remaining = this->Peers();
        for (auto it = remaining.rbegin(); it != remaining.rend(); ++it) HandoverPeerToNearestMatchmaker(*it);
        DestroyGame();
        onMatchDestroyed.Invoke(*this);
        onMatchStarted.Clear();
        onPlayerJoined.Clear();
        onPlayerLeft.Clear();
        onMatchDestroyed.Clear();
    }

    // Into this process's matchmaker scope, or redirected to the remote matchmaker.
    virtual void HandoverPeerToNearestMatchmaker(const PeerPtr& peer) {
        // A matchmaker process that has no matchmaker scope falls through to the redirect.
        if (FeltboxServer::IsMatchmaker) {
            IServerScopeOf<FeltboxPeer>* matchmaker = matchmakerScope;
            if (!matchmaker) matchmaker = FeltboxServer::Matchmaker();
            if (matchmaker) {
                this->HandoverPeer(peer, *matchmaker);
                return;
            }
        }
        const HostAddress& address = FeltboxServer::RemoteMatchmakerHostAddress;
        peer->Redirect(address.hostName, address.port);
    }

    // A peer of a running game lost its connection: it may come back.
    void OnPeerDisconnected(NetworkPeer& peer) override {
        // Finds the shared pointer behind the raw reference, because RemovePeerFromMatch takes
        // one. The copy keeps the peer alive during the removal, and the loop stops right after
        // it, since Peers() may have changed.
        for (const PeerPtr& p : this->Peers()) {
            if (p.get() != &peer) continue;
            PeerPtr keep = p;
            RemovePeerFromMatch(keep, true, IsGameRunning(), false);
            break;
        }
        Base::OnPeerDisconnected(peer);
    }

    // 0 stands for a peer without a profile; Profile::FromJson refuses ids below 1, so no profile
    // it reads shares that value.
    static std::int32_t UserID(const FeltboxPeer& peer) { return peer.profile ? peer.profile->userID() : 0; }

    bool isGameFresh = false;
    // This class reads the flag but does not set it. While it is true, leavers get no abandoner
    // record and an emptied match gets no waiting time.
    bool isGameOver = false;
    DateTime startTime;
    std::string joinCode;
    std::shared_ptr<IVenue> venue;
    std::int32_t gameSeed = 0;
    std::shared_ptr<RoutineAction> startAction;
    std::shared_ptr<RoutineAction> destroyAction;
    std::vector<PeerPtr> readyPeers;

private:
    Event<IServerMatchScope&> onMatchStarted;
    Event<IServerMatchScope&, const FeltboxUser&> onPlayerJoined;
    Event<IServerMatchScope&, const FeltboxUser&, bool> onPlayerLeft;
    Event<IServerMatchScope&> onMatchDestroyed;
};

}  // namespace oudiro
