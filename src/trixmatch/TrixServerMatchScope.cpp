/*
 * Runs one match on the server: it builds a seeded game driver, turns the driver's events into
 * signals for the tables and entries in the match history, and turns the players' signals back
 * into driver moves. A move signal is first traced to the sender's seat and checked against the
 * driver's state; the tables then learn of the move from the driver's own events, not from the
 * handler. Game, history and event handlers all come from InitializeGame, so it has to run before
 * anyone is seated or the game starts. At the end, results are booked per user and profiles change
 * only when the venue service confirms.
 */
#include "trixmatch/TrixServerMatchScope.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "engine/EngineRandom.h"
#include "gameserver/FeltboxNetworkLog.h"
#include "runtime/Log.h"
#include "trix/driver/TrixMetaGameCore.h"
#include "trix/rules/TrixGameResults.h"

namespace oudiro {

namespace {

// The driver with the two steps a host takes that are not on its public face: the computer
// player's contract choice for the king, and the seats' time-out counts.
template <class Core>
class HostedGame final : public Core {
public:
    using Core::Core;
    // The explicit this-> is needed because Core is a template parameter: an unqualified call
    // would not be looked up in the base class.
    void ForceKingChoice() { this->ForceSetDomains(true); }
    PlayerTimeoutTracker* Timeouts() { return this->autoplayTimeoutTracker(); }
};

// One Nothing entry is enough for true; an empty list gives false.
bool HoldsNothing(const DeclareParams& dp) {
    return std::any_of(dp.declares.begin(), dp.declares.end(),
                       [](const DeclarePair& p) { return p.declare == Declares::Nothing; });
}

// A seat declares each of its five cards at most once, normally or super, or declares nothing
// (one Nothing entry alone). Anything else on the wire is refused before the rules see it.
bool IsWellFormedDeclaration(const DeclareParamsData& data) {
    const auto& types = data.declareTypes;
    // An empty list is refused too: declaring nothing has to be said with an explicit Nothing
    // entry.
    if (types.empty() || types.size() > 5) return false;
    // Only a lone Nothing leaves here; the loop below accepts just the values 1 to 10.
    if (types.size() == 1 && types.front() == Declares::Nothing) return true;
    bool cards[5] = {};
    for (Declares type : types) {
        const auto v = static_cast<std::uint8_t>(type);
        // This bound also protects the table lookup: 11 would read SlotOfSuper[5], past its five
        // entries.
        if (v == 0 || v > 10) return false;
        // NormalSQ..NormalK are 1..5 and SuperK..SuperDQ 6..10: one card per slot.
        static constexpr std::uint8_t SlotOfSuper[] = {4, 0, 1, 2, 3};
        // Normal and super forms of one card share a slot. Value 5 gives slot 4 and value 6 gives
        // SlotOfSuper[0], also 4, so the list {5, 6} is refused at its second entry; 7 falls on
        // slot 0 together with 1.
        const std::uint8_t slot = v <= 5 ? v - 1 : SlotOfSuper[v - 6];
        if (cards[slot]) return false;
        cards[slot] = true;
    }
    return true;
}

// Throws std::bad_cast for a null venue as well as for one of another type. The reference is valid
// only while the venue itself is alive.
const TrixVenue& AsTrixVenue(const std::shared_ptr<IVenue>& venue) {
    const auto* trix = dynamic_cast<const TrixVenue*>(venue.get());
    if (!trix) throw std::bad_cast();
    return *trix;
}

// Null when the seat has no profile or holds one of another kind, so callers test the result.
std::shared_ptr<FeltboxUser> UserOf(const TrixPlayer& seat) {
    return std::dynamic_pointer_cast<FeltboxUser>(seat.userProfile);
}

TrixDomainList ListOf(const std::vector<Domains>& domains) {
    return TrixDomainList{domains};
}

}  // namespace

// The fallback catalog gets one character here, so Characters() has something to offer even when
// the services bring no catalog.
TrixServerMatchScope::TrixServerMatchScope(ServerConfig& serverConfig, TrixMatchServices matchServices)
    : TrixServerMatchScope_Abstract(serverConfig), services(std::move(matchServices)) {
    startVenueUserIds.reserve(6);
    endVenueUserIds.reserve(6);
    fallbackCharacters.AddCharacter(std::make_shared<FeltboxCharacter>("Character-Default", 0));
}

TrixServerMatchScope::~TrixServerMatchScope() {
    *alive = false;
    // The handlers capture this scope, so they are unhooked before the driver is torn down and can
    // no longer send signals from a dying match. The mission tracker was built on *game and
    // therefore goes before it too.
    gameSubscriptions.clear();
    missionTracker.reset();
    if (game) game->DestroyGame();
}

// A missing catalog and an empty one are treated alike: both lead to the built-in single
// character.
CharacterCatalog& TrixServerMatchScope::Characters() {
    if (services.characters && services.characters->NumberOfCharacters() > 0)
        return const_cast<CharacterCatalog&>(*services.characters);
    return fallbackCharacters;
}

std::int32_t TrixServerMatchScope::InitializeGame() {
    // The argument of value_or is evaluated in either case, so a number is drawn from the engine's
    // generator even when a replay seed is set and wins.
    const std::int32_t seed = replaySeed.value_or(EngineRandom::Range(
        std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    const TrixVenue& trixVenue = AsTrixVenue(venue);
    TrixOptions& options = *trixVenue.settings().options;
    // This writes into the venue's own options object, and only ever switches team play on. It has
    // to happen before the driver is constructed with these options.
    if (trixVenue.teamSelectionEnabled()) options.isTeamGame = true;
    if (options.isFastTrixEnabled) {
        auto hosted = std::make_unique<HostedGame<TrixMetaGameCore>>(seed, options, services.timers,
                                                                     services.aiSettings, true);
        // HostedGame's extra methods are not reachable through the type that game holds, so the
        // concrete pointer is kept for the two callbacks. Moving the unique_ptr does not move the
        // object, and the pointer stays good as long as game owns it; each run of this method
        // replaces game and both callbacks together.
        auto* raw = hosted.get();
        forceKingChoice = [raw] { raw->ForceKingChoice(); };
        timeoutTracker = [raw] { return raw->Timeouts(); };
        game = std::move(hosted);
    } else {
        auto hosted = std::make_unique<HostedGame<TrixGameCore>>(seed, options, services.timers,
                                                                 services.aiSettings, true);
        auto* raw = hosted.get();
        forceKingChoice = [raw] { raw->ForceKingChoice(); };
        timeoutTracker = [raw] { return raw->Timeouts(); };
        game = std::move(hosted);
    }
    game->EnableAutoplayTimeouts(config.sitOutPlayersAfterTimeouts);
    game->SetAutoPlayEnabled(true);
    game->isHistoryEnabled(true);
    // This only wires the handlers. Several of them write to history, which is created further
    // down, so the driver must not raise those events before this method is done.
    AttachGameEvents();
    // Without a mission service there is no tracker, which is why its other users test
    // missionTracker first.
    if (services.missions) {
        missionTracker = std::make_unique<TrixMissionTracker>(
            *game, services.adminAccount, *services.missions, services.levels,
            [this](TrixPlayer* player, const LegacyUserMission& mission) {
                OnMissionStepCompleted(player, mission);
            },
            [this](const std::string& error) { LogError(error); });
    }
    history = std::make_unique<TrixMatchHistoryWriter>(seed, trixVenue.id(), options.useLegacyAI, true);
    // The caller receives the seed as the driver reports it, while the history above was given the
    // one passed in.
    return game->GameSeed();
}

void TrixServerMatchScope::DealFromSeed(std::int32_t seed, ReplayKey) {
    if (!game || !IsGameFresh() || NumberOfConnectedPlayers() > 0)
        throw std::logic_error("A match deals from a chosen seed only while it is fresh and empty.");
    // Same teardown order as in the destructor: handlers, then the tracker built on the game, then
    // the game.
    gameSubscriptions.clear();
    missionTracker.reset();
    game->DestroyGame();
    game.reset();
    // Has to be set before InitializeGame, which reads it. It stays set, so a further
    // InitializeGame would deal from the same seed.
    replaySeed = seed;
    gameSeed = InitializeGame();
}

// Each subscription is kept in gameSubscriptions, and clearing that list is how the scope stops
// listening. A handler added without being stored there would escape the teardown.
void TrixServerMatchScope::AttachGameEvents() {
    TrixGameCore& g = *game;
    auto& subs = gameSubscriptions;
    // The first round start makes this 1. If that deal is redealt, the next start leaves it at 1
    // and the one after makes it 2.
    roundInPlay.Reset(0);
    subs.push_back(g.OnGameWillStart().Add([this] { SendToAll().GameWillStart(); }));
    subs.push_back(g.OnStartDealing().Add([this](TrixPlayer* dealer) {
        // PlayCard ignores cards found in these lists. Without clearing them, a card dealt to the
        // same seat again in a later deal could not be played by its owner.
        for (auto& cards : playedThisDeal) cards.clear();
        // Counts the closed tricks of the deal; a returning player receives it in RevertGame.
        trickInPlay = 0;
        // Each person gets a separate signal holding only the cards of his own seat; seats without
        // a match entry get none.
        for (const auto& entry : MatchPlayers->AllMatchPlayers())
            SendToPeer(entry->peer).StartDealing(dealer->seatingIndex, entry->player->cards);
    }));
    subs.push_back(g.OnGameWillRedeal().Add([this](const RedealCriteria& reasons) {
        roundInPlay.Redealt();
        SendToAll().GameWillRedeal(RedealReasonsData(reasons));
    }));
    subs.push_back(g.OnPlayersRevealedTwos().Add(
        [this](const std::vector<TrixTwoHolder>& holders) { SendToAll().PlayersRevealedTwos(holders); }));
    subs.push_back(g.OnComputerCharacterChanged().Add([this](TrixPlayer* player) {
        SendToAll().SetComputerPlayer(player->seatingIndex, player->name, player->avatarID);
    }));
    subs.push_back(
        g.OnPlayerWillSelectDomains().Add([this](TrixPlayer* king, const DomainSelector& selector) {
            SendToAll().PlayerWillSelectDomains(king->seatingIndex, ListOf(*selector.selectableDomains));
        }));
    subs.push_back(g.OnPlayerDidSelectDomains().Add(
        [this](TrixPlayer* king, const std::vector<Domains>& domains, PlaySource source) {
            history->AddPlayerSetDomains(king->seatingIndex, domains, source);
            SendToAll().PlayerDidSelectDomains(king->seatingIndex, ListOf(domains));
        }));
    subs.push_back(g.OnPlayersWillDeclare().Add([this] {
        // Gives each seat a fresh log line for this declaring phase, and with it lets the driver's
        // reports through again, since Declare mutes them by the same flag.
        declarationRefusalLogged.fill(false);
        SendToAll().PlayersWillDeclare();
    }));
    subs.push_back(g.OnPlayerDidDeclare().Add([this](const DeclareParams& dp, PlaySource source) {
        // The history records a declaration of nothing right away, although the tables do not hear
        // of it yet.
        history->AddPlayerDeclare(dp.declarer->seatingIndex, dp, source);
        // Who declared nothing is told only once everyone has declared, all together.
        if (!HoldsNothing(dp)) SendToAll().PlayerDidDeclare(dp.ToDeclareParamsData());
        // Checked after each declaration. If seats 0 and 2 declare nothing and seats 1 and 3
        // declare a card, the tables hear of 1 and 3 as they happen, and of 0 and 2 only after the
        // fourth declaration is in.
        const auto& seats = game->Players();
        const bool allDeclared = std::all_of(seats.begin(), seats.end(),
                                             [](const TrixPlayer* p) { return p->declares.has_value(); });
        if (!allDeclared) return;
        for (const TrixPlayer* seat : seats)
            if (HoldsNothing(*seat->declares))
                SendToAll().PlayerDidDeclare(seat->declares->ToDeclareParamsData());
    }));
    subs.push_back(g.OnPlayerWillPlay().Add([this](TrixPlayer* player, const CardBundle& playable) {
        const std::int32_t seat = player->seatingIndex;
        Entry* entry = MatchPlayers->FindPlayerDataBySeat(seat);
        // No entry means that no person sits here, so every table just learns whose turn it is.
        if (!entry) {
            SendToPeers(SeatedPeers()).RemotePlayerWillPlayCard(seat);
        } else {
            // Only the player whose turn it is receives the playable cards. The others get the
            // seat number alone, because the list would tell them about his hand.
            SendToPeer(entry->peer).LocalPlayerWillPlayCard(seat, playable);
            SendToPeersExcept(SeatedPeers(), entry->peer).RemotePlayerWillPlayCard(seat);
        }
        // The list keeps its room, not the peers.
        seatedPeers.clear();
    }));
    subs.push_back(g.OnPlayerDidPlay().Add([this](TrixPlayer* player, const Card& card, PlaySource source) {
        history->AddPlayerPlayCard(player->seatingIndex, card, source);
        // Moves are recorded whatever their source, so a card the computer played for a person is
        // also recognised if that person's own signal for it arrives late. The range check guards
        // the four-element array.
        if (player->seatingIndex >= 0 && player->seatingIndex < 4)
            playedThisDeal[static_cast<std::size_t>(player->seatingIndex)].push_back(card);
        SendToAll().PlayerDidPlayCard(player->seatingIndex, card);
    }));
    subs.push_back(g.OnPlayerWillPass().Add(
        [this](TrixPlayer* player) { SendToAll().PlayerWillPass(player->seatingIndex); }));
    subs.push_back(g.OnPlayerDidFinishTrix().Add([this](TrixPlayer* player) {
        SendToAll().PlayerDidFinishTrix(TrixScoreDelta(*player), player->seatingIndex);
    }));
    subs.push_back(g.OnDiamondsDidBreak().Add([this] { SendToAll().DiamondsDidBreak(); }));
    subs.push_back(g.OnNewRoundWillStart().Add([this] {
        roundInPlay.RoundStarts();
        SendToAll().NewRoundWillStart();
    }));
    subs.push_back(g.OnGattaDidEnd().Add([this](const Eat& trick) {
        ++trickInPlay;
        SendToAll().GattaDidEnd(TrixScoreDelta(game->getEatScore(trick)));
    }));
    subs.push_back(g.OnRoundWillEnd().Add([this] {
        // Marks the time between rounds, when no trick is in play; the next deal sets it back to
        // 0.
        trickInPlay = -1;
        SendToAll().RoundWillEnd(TrixRoundScores::CreateLastScores(game->Players()));
    }));
    subs.push_back(g.OnGameDidEnd().Add([this](const TrixGameResults&) {
        // Set before the destroy action is triggered, because UnseatPlayer reads it to skip the
        // SitOut signal and to leave a finished game unpaused.
        isGameOver = true;
        if (destroyAction) destroyAction->ExecuteAfter(0);
    }));
    subs.push_back(
        g.OnPlayerWillEnterTimeout().Add([this](TrixPlayer* player) { OnPlayerWillEnterTimeout(player); }));
    g.onExceptionThrown = [this](const std::exception& e) {
        // Declare sets this flag while it handles a seat whose refusal is already logged, so
        // repeated bad declarations do not fill the log through this path.
        if (muteDriverReports) return;
        LogError(e.what());
        try {
            // Does nothing unless e carries a nested exception, in which case it throws that one.
            // The line after it is therefore reached only when there is no inner exception.
            std::rethrow_if_nested(e);
            LogError("No Inner Message");
        } catch (const std::exception& inner) {
            LogError(inner.what());
        } catch (...) {
            LogError("No Inner Message");
        }
    };
}

void TrixServerMatchScope::OnPlayerWillEnterTimeout(TrixPlayer* player) {
    const std::int32_t seat = player->seatingIndex;
    history->AddTimeout(seat);
    SendToAll().PlayerEnteredTimeout(seat);
    // A seat without a person has no countdown. For a person, the kick comes three seconds after
    // the configured idle time, so 30 configured seconds would mean 33, unless CountPersonsMove or
    // RejoinAfterTimeout stops it first.
    if (Entry* entry = MatchPlayers->FindPlayerDataBySeat(seat))
        entry->StartKickCountdown(services.timers.kickAfterSecondsOfIdle + 3.0f,
                                  [this](Entry& e) { KickPlayer(e); });
}

void TrixServerMatchScope::KickPlayer(Entry& entry) {
    // The peer is copied out because the entry may not outlive the removal below. The kick signal
    // goes out first, while the peer still belongs to this match.
    PeerPtr peer = entry.peer;
    SendToPeer(peer).LocalPlayerKicked();
    RemovePeerFromMatchAndRedirectToMatchmaker(peer, true);
}

void TrixServerMatchScope::RemovePeerFromMatchAndRedirectToMatchmaker(const PeerPtr& peer, bool wasKicked) {
    RemovePeerFromMatch(peer, true, false, wasKicked);
    // Looked up after the removal, so a peer who is no longer in this scope is not handed over.
    const auto& inScope = Peers();
    if (std::find(inScope.begin(), inScope.end(), peer) != inScope.end())
        HandoverPeerToNearestMatchmaker(peer);
}

// Closes the history and stops the driver, but keeps both objects, so the match log can still be
// written from the history. Does nothing if no game was made.
void TrixServerMatchScope::DestroyGame() {
    if (!game) return;
    history->AddDestroyMatch();
    gameSubscriptions.clear();
    game->DestroyGame();
    // Every errored match leaves its log; AllMatches keeps the others too.
    if (config.matchLogType == MatchLogType::AllMatches || matchHasErrors) {
        // A log that cannot be written must not stop the teardown, so the failure ends here.
        try {
            FeltboxNetworkLog::DumpMatchHistory(*history, GameSeed());
        } catch (const std::exception& e) {
            // Reported directly and not through this class's LogError, which would add to the very
            // history that has just been dumped.
            WirefoldDebug::LogError(std::string("Could not write the match log: ") + e.what());
        }
    }
}

void TrixServerMatchScope::LogError(const std::string& text) {
    // One logged error is enough to make DestroyGame write the match log, whatever log type is
    // configured.
    matchHasErrors = true;
    // Errors can arrive before InitializeGame has made the history.
    if (history) history->WriteLog(text);
    TrixServerMatchScope_Abstract::LogError(text);
}

// Tries the group as it came, then with its teams swapped. On success the group stays in the order
// that fits, so the caller must seat it as it now is; on failure the second swap restores the
// original order.
bool TrixServerMatchScope::CanSeatGroup(MatchmakerGroup& group) {
    if (game->CanFitMatchmadeGroup(group)) return true;
    group.SwapTeams();
    if (game->CanFitMatchmadeGroup(group)) return true;
    group.SwapTeams();
    return false;
}

TrixPlayer* TrixServerMatchScope::SeatAt(std::int32_t seat) const {
    const auto& seats = game->Players();
    // The sign is tested before the cast, since -1 would become a huge unsigned index. Callers can
    // pass a seat number they have not checked and get null.
    if (seat < 0 || static_cast<std::size_t>(seat) >= seats.size()) return nullptr;
    return seats[static_cast<std::size_t>(seat)];
}

TrixPlayer* TrixServerMatchScope::SeatPlayer(const PeerPtr& peer, const std::shared_ptr<IVenue>& playerVenue,
                                             TeamPreference teamPreference) {
    std::optional<std::int32_t> seat;
    if (teamPreference != TeamPreference::None) {
        const std::int32_t team = teamPreference == TeamPreference::Team1 ? 0 : 1;
        // Partners sit opposite each other: Team1 tries seats 0 and 2, the other team 1 and 3. If
        // both are taken, seat stays empty and the overload below picks a balancing seat instead.
        for (std::int32_t s = team; s < 4 && !seat; s += 2)
            if (game->IsSeatAvailable(s)) seat = s;
    }
    return SeatPlayer(peer, playerVenue, seat);
}

TrixPlayer* TrixServerMatchScope::SeatPlayer(const PeerPtr& peer, const std::shared_ptr<IVenue>& playerVenue,
                                             std::optional<std::int32_t> chosenSeat) {
    // Null tells the caller that nobody was seated; up to the seat check below, nothing has been
    // recorded or reserved.
    if (!peer->profile) return nullptr;
    const std::int32_t seat = chosenSeat ? *chosenSeat : game->FindTeamBalancingSeat(peer->profile.get());
    TrixPlayer* player = SeatAt(seat);
    if (!player) return nullptr;
    history->AddSeatPlayer(peer->profile->userID(), playerVenue ? playerVenue->id() : 0, seat);
    auto user = std::make_shared<FeltboxUser>(*peer->profile);
    game->ReserveSeatAtIndex(seat, user, PlayerType::Remote);
    player->userProfile = user;
    // Following every card for a seat the person plays would cost on every card of the match; the
    // computer catches up once the seat is handed back to it.
    if (player->controller) player->controller->PauseFollowing();

    // 0 on the wire stands for no venue.
    const std::int32_t venueID = playerVenue ? playerVenue->id() : 0;
    // Before the start a table needs only the options and its seat. Later it gets a snapshot with
    // the detailed state, its cards, the trick and the round count, so it can go on in the middle
    // of a deal.
    if (isGameFresh) {
        SendToPeer(peer).InitializeGame(seat, game->Options(), user->friendlyUserName(), user->avatarID(),
                                        venueID);
    } else {
        // In the Trix layout the whole dealt hand, else the cards not yet played.
        const CardBundle cards = game->IsTrixGame() ? player->cards : player->CardsActuallyInHand();
        SendToPeer(peer).RevertGame(game->DetailedState(), seat, user->friendlyUserName(), user->avatarID(),
                                    cards, trickInPlay, roundInPlay.Current(), venueID);
    }
    for (const TrixPlayer* other : game->Players()) {
        if (other == player) continue;
        if (other->isRemote()) {
            // The newcomer's table knows nobody yet, so the people already seated are introduced
            // to it one by one.
            if (auto otherUser = UserOf(*other)) SendToPeer(peer).SitIn(other->seatingIndex, *otherUser);
        } else if (other->isAI() && !game->isFreshGame()) {
            // Computer seats are named only once the game is under way; before that, StartGame
            // still draws their characters and announces them to everyone.
            SendToPeer(peer).SetComputerPlayer(other->seatingIndex, other->name, other->avatarID);
        }
    }
    SendToPeers(MatchPlayers->Peers()).SitIn(seat, *user);
    if (missionTracker) missionTracker->TrackPlayer(player, MissionPeer{peer->profile, peer->ToString()});

    if (IsGameRunning()) {
        // Undoes the switch-off that UnseatPlayer makes when the last person leaves a running
        // game.
        game->isAIEnabled(true);
        // The driver asked its current question before this player arrived, and that signal will
        // not come again. It is repeated here for him alone.
        switch (game->State()) {
            case GameStates::Declaring:
                // The seat may already have declared before he took it over, and then there is
                // nothing left to ask.
                if (!player->declares.has_value()) SendToPeer(peer).PlayersWillDeclare();
                break;
            case GameStates::DomainSelection:
                // Without a king there is nobody to name in the signal yet.
                if (game->Kingdom().King)
                    SendToPeer(peer).PlayerWillSelectDomains(game->Kingdom().King->seatingIndex,
                                                             ListOf(game->Kingdom().remainingDomains));
                break;
            case GameStates::FirstPlay:
            case GameStates::Playing:
                if (TrixPlayer* active = game->ActivePlayer()) {
                    // As in the turn signal for the whole table, the playable cards go out only if
                    // it is his own turn.
                    if (active == player)
                        SendToPeer(peer).LocalPlayerWillPlayCard(seat, game->PlayableCards(*player));
                    else
                        SendToPeer(peer).RemotePlayerWillPlayCard(active->seatingIndex);
                }
                break;
            default:
                break;
        }
        game->TakeOverAIDelayedAction(*player);
    }
    return player;
}

void TrixServerMatchScope::UnseatPlayer(TrixPlayer& player, bool isAbandoner, bool isAllowedRejoin,
                                        bool wasKicked) {
    // Read before the seat is released and its profile reset, because the history entry needs the
    // user's id; a seat without a user is recorded as 0.
    const auto user = UserOf(player);
    history->AddUnseatPlayer(user ? user->userID() : 0, isAbandoner, isAllowedRejoin, wasKicked);
    game->ReleaseSeatAtIndex(player.seatingIndex, Characters());
    player.userProfile.reset();
    if (player.controller) {
        try {
            // Counterpart of PauseFollowing in SeatPlayer. If the computer cannot catch up, the
            // error is logged and the unseating goes on, since the other tables still have to hear
            // of it.
            player.controller->ResumeFollowing();
        } catch (const std::exception& e) {
            LogError(e.what());
        }
    }
    if (missionTracker) missionTracker->UntrackPlayer(&player);
    if (!isGameOver) SendToPeers(MatchPlayers->Peers()).SitOut(player.seatingIndex);
    if (MatchPlayers->CurrentPlayerCount() > 0) {
        // Other people are still playing, so the computer has to answer for the seat that was just
        // given up.
        game->CheckAndQueueAI();
    } else if (!isGameOver) {
        // An empty running game waits for a rejoin.
        game->isAIEnabled(false);
        game->PauseGame();
    }
}

void TrixServerMatchScope::SendMatchWillStart(const PeerPtr& joinedPeer, bool wasTimerRunning,
                                              float timeUntilStart,
                                              const std::vector<std::int32_t>& readySeatIndexes) {
    // With the timer already running, the others know the start time and only the newcomer is
    // told. Otherwise the countdown is new to everyone.
    if (wasTimerRunning)
        SendToPeer(joinedPeer).MatchWillStart(timeUntilStart, readySeatIndexes);
    else
        SendToAll().MatchWillStart(timeUntilStart, readySeatIndexes);
}

void TrixServerMatchScope::StartGame() {
    history->AddStartMatch();
    // Characters are drawn and announced before the driver starts, so the tables can name every
    // seat by the time the first game events reach them.
    game->RandomizeComputerCharacters(Characters());
    for (const TrixPlayer* seat : game->Players())
        if (seat->isAI())
            SendToPeers(MatchPlayers->Peers())
                .SetComputerPlayer(seat->seatingIndex, seat->name, seat->avatarID);
    game->StartGame();
}

// Refills one member list on each call to save an allocation per turn. The returned reference is
// good only until the next call or until the turn handler clears the list, so it must not be
// stored.
const std::vector<TrixServerMatchScope::PeerPtr>& TrixServerMatchScope::SeatedPeers() {
    seatedPeers.assign(MatchPlayers->begin(), MatchPlayers->end());
    return seatedPeers;
}

// Null for a signal from someone without a seat in this match. The move handlers start with this
// test, which is how such signals are dropped.
TrixPlayer* TrixServerMatchScope::SenderSeat() const {
    if (!SenderPeer || !MatchPlayers) return nullptr;
    const Entry* entry = MatchPlayers->FindPlayer(*SenderPeer);
    return entry ? entry->player : nullptr;
}

void TrixServerMatchScope::ResetTimeouts(std::int32_t seat, std::int32_t grace) {
    // The callback is empty until InitializeGame has run, and the driver may have no tracker to
    // give.
    if (PlayerTimeoutTracker* tracker = timeoutTracker ? timeoutTracker() : nullptr)
        tracker->ResetPlayer(seat, grace);
}

void TrixServerMatchScope::CountPersonsMove(const TrixPlayer& seat) {
    PlayerTimeoutTracker* tracker = timeoutTracker ? timeoutTracker() : nullptr;
    // Has to be read before the reset, which would wipe out the state that decides whether the
    // tables are told.
    const bool wasTimedOut = tracker && tracker->IsPlayerTimedOut(seat.seatingIndex);
    ResetTimeouts(seat.seatingIndex, 0);
    // The person answers again: no kick, and the table stops showing the seat as timed out.
    if (Entry* entry = MatchPlayers->FindPlayerDataBySeat(seat.seatingIndex)) entry->StopKickCountdown();
    if (wasTimedOut) SendToAll().PlayerExitedTimeout(seat.seatingIndex);
}

void TrixServerMatchScope::ReceiveVoteStartMatch() {
    PeerPtr sender = SenderPeer;
    // Only an accepted vote is passed on, and the sender gets no echo of his own.
    if (!ServerMatchScope::VoteStartMatch(sender)) return;
    if (TrixPlayer* seat = SenderSeat()) SendToAllExcept(sender).PlayerReadied(seat->seatingIndex);
}

// Lets a timed-out person take the seat back without making a move. For a seat that is not timed
// out it has no effect and leaves no history entry.
void TrixServerMatchScope::RejoinAfterTimeout() {
    TrixPlayer* seat = SenderSeat();
    if (!seat || !game->AutoPlayEnabled()) return;
    PlayerTimeoutTracker* tracker = timeoutTracker ? timeoutTracker() : nullptr;
    if (!tracker || !tracker->IsPlayerTimedOut(seat->seatingIndex)) return;
    history->AddRejoinAfterTimeout(seat->seatingIndex);
    // The grace is 1 here, against 0 when an actual move clears the time-out in CountPersonsMove.
    tracker->ResetPlayer(seat->seatingIndex, 1);
    SendToAll().PlayerExitedTimeout(seat->seatingIndex);
    if (Entry* entry = MatchPlayers->FindPlayer(*SenderPeer)) entry->StopKickCountdown();
}

void TrixServerMatchScope::SetDomains(TrixDomainList domains) {
    TrixPlayer* seat = SenderSeat();
    if (!seat || game->State() != GameStates::DomainSelection ||
        !game->IsMoveAcceptable(seat->seatingIndex, TrixMoveKind::SetDomains))
        return;
    // Built from the server's own remaining domains, so a domain named on the wire counts only if
    // the selector accepts it. Refused ones are logged and left out, and the rest of the choice
    // still stands.
    DomainSelector selector(game->Options(), game->Kingdom().remainingDomains);
    for (Domains domain : domains.domains)
        if (selector.AddDomain(domain) != Errors::NoErrors)
            LogError("SetDomains: Skipping invalid domain selection");
    CountPersonsMove(*seat);
    try {
        game->SetDomains(selector, PlaySource::RemotePlayer);
    } catch (const std::exception&) {
        // If the driver refuses the selection, the king's choice is forced, so the match does not
        // stay stuck waiting for domains.
        try {
            forceKingChoice();
        } catch (const std::exception& e) {
            LogError(e.what());
        }
    }
}

void TrixServerMatchScope::Declare(DeclareParamsData dpdata) {
    TrixPlayer* seat = SenderSeat();
    // The declarer named on the wire must be the sender's own seat.
    if (!seat || dpdata.declarerSeat != seat->seatingIndex || game->State() != GameStates::Declaring ||
        !game->IsMoveAcceptable(seat->seatingIndex, TrixMoveKind::Declare))
        return;
    const std::size_t index = static_cast<std::size_t>(seat->seatingIndex);
    // A refused declaration leaves the seat free to send another: one log line per seat and round.
    auto refuse = [&](const std::string& text) {
        if (std::exchange(declarationRefusalLogged[index], true)) return;
        LogError(text);
    };
    // Tested before conversion, so a malformed list never reaches the rules and does not count as
    // a sign of life from the player.
    if (!IsWellFormedDeclaration(dpdata)) {
        refuse("Declare: a card declared twice, or more declarations than cards, from seat " +
               std::to_string(seat->seatingIndex));
        return;
    }
    try {
        // The conversion is inside the try, so whatever it throws is refused in the same way as a
        // declaration the driver rejects.
        DeclareParams dp =
            dpdata.ToDeclareParams(game->Players(), game->Options(), game->Kingdom().currentDomains);
        // Declaring nothing leaves the seat's time-out count and any kick countdown as they were.
        if (!HoldsNothing(dp)) CountPersonsMove(*seat);
        // The first refusal of a phase is reported by the driver too; once the seat has its log
        // line, later attempts stay silent.
        muteDriverReports = declarationRefusalLogged[index];
        game->Declare(dp, PlaySource::RemotePlayer);
        muteDriverReports = false;
    } catch (const std::exception& e) {
        // The flag is cleared on the failing path as well; left set, it would swallow the driver's
        // later reports for the whole match.
        muteDriverReports = false;
        refuse(e.what());
    }
}

void TrixServerMatchScope::PlayCard(Card card) {
    TrixPlayer* seat = SenderSeat();
    if (!seat) return;
    // A card sent just after a trick closed goes into the next trick.
    if (!game->ActivePlayer()) game->ExecuteDelayedEndPlayingStageImmediately();
    // Asked only after the pending trick has been closed, because closing it can change whose turn
    // it is.
    if (!game->IsMoveAcceptable(seat->seatingIndex, TrixMoveKind::PlayCard)) return;
    // A card this seat has already played in this deal (a double tap, a replayed signal) is no new
    // move; a card it never held is played as the forced card.
    const auto& played = playedThisDeal[static_cast<std::size_t>(seat->seatingIndex)];
    // Returns before CountPersonsMove, so a repeated signal does not reset the seat's time-outs
    // either.
    if (std::find(played.begin(), played.end(), card) != played.end()) return;
    CountPersonsMove(*seat);
    try {
        game->PlayCard(card, PlaySource::RemotePlayer);
    } catch (const std::exception& e) {
        LogError(e.what());
    }
}

void TrixServerMatchScope::LeaveMatch() {
    // The removal takes its peer by reference; the local copy keeps the peer alive and unchanged
    // even if SenderPeer is altered meanwhile.
    PeerPtr sender = SenderPeer;
    RemovePeerFromMatchAndRedirectToMatchmaker(sender, true);
}

// Places count from 0 for the winner to 3 for the last. Without a ladder nothing moves, and the
// change is 0.
std::int32_t TrixServerMatchScope::RankChange(std::int32_t zeroBasedPlace, std::int32_t score,
                                              bool teamMode) const {
    if (!services.ranks) return 0;
    return services.ranks->CalculateScoreChange(zeroBasedPlace, score, teamMode);
}

std::int32_t TrixServerMatchScope::CappedXP(std::int32_t xp, std::int32_t reward) const {
    // With a top of 1000, a player at 950 who earns 100 gets 50, and one at 1200 gets 0. The sum
    // is taken in 64 bits so that it cannot overflow; with no top set, the whole reward is paid.
    if (!services.maxExperience || std::int64_t{xp} + reward <= *services.maxExperience) return reward;
    // A profile already past the top gets nothing, never a negative reward.
    return static_cast<std::int32_t>(std::max<std::int64_t>(0, std::int64_t{*services.maxExperience} - xp));
}

void TrixServerMatchScope::ProcessStartVenue() {
    // Players at one table may have come through different venues, and the service is told per
    // venue: two players from each of two venues make two posts. Venues are compared by pointer.
    std::vector<std::shared_ptr<IVenue>> groups;
    for (const auto& entry : MatchPlayers->AllMatchPlayers())
        if (std::find(groups.begin(), groups.end(), entry->venue) == groups.end())
            groups.push_back(entry->venue);
    for (const auto& groupVenue : groups) {
        std::vector<std::int32_t> newIds;
        for (const auto& entry : MatchPlayers->AllMatchPlayers()) {
            if (entry->venue != groupVenue || !entry->peer->profile) continue;
            const std::int32_t id = entry->peer->profile->userID();
            // The set remembers who has been posted, so a user is not named again if this runs a
            // second time.
            if (startVenueUserIds.insert(id).second) newIds.push_back(id);
        }
        // Entries without a venue form a group too, but nothing is posted or charged for them.
        if (services.venues && groupVenue) services.venues->PostStartVenue(*groupVenue, GameSeed(), newIds);
        for (const auto& entry : MatchPlayers->AllMatchPlayers()) {
            if (entry->venue != groupVenue) continue;
            const auto& profile = entry->peer->profile;
            // Lowers the balance in the profile the server holds, for each player by the cost of
            // his own venue.
            if (profile && profile->balance && groupVenue)
                profile->balance->coins -= groupVenue->costInCoins();
        }
    }
}

void TrixServerMatchScope::ProcessEndVenue() {
    // A match that never started has no results to book.
    if (isGameFresh || !game) return;
    // Worked out from the driver's final seats, so the game object must still exist at this point.
    TrixGameResults results(game->Players(), game->Options());
    for (const auto& entry : MatchPlayers->AllMatchPlayers()) {
        const auto& profile = entry->peer->profile;
        if (!profile) continue;
        const FinishPlace place = results[entry->player].finishPlace;
        TrixPlayerRewards rewards;
        rewards.finishPlace = place;
        const TrixVenue& own = AsTrixVenue(entry->venue);
        rewards.coinReward = own.GetCoinReward(place);
        // Capped against the xp the profile has now, before the booking below can raise it.
        rewards.xpReward = CappedXP(profile->xp, own.GetXPReward(place));
        if (venue->isRanked())
            rewards.rankReward = RankChange(static_cast<std::int32_t>(place) - 1, profile->rankInfo().score,
                                            venue->teamSelectionEnabled());
        // Comes after the rewards are computed, because its continuation changes the xp and score
        // they were derived from. No separate notice is asked for: GameDidEnd already tells the
        // player.
        PostEndVenue(profile, entry->venue, place, false);
        SendToPeer(entry->peer).GameDidEnd(rewards);
    }
    // An abandoner who could still have come back is not posted: only a closed one is booked.
}

void TrixServerMatchScope::ProcessAbandonedPlayer(std::int32_t, const AbandonedPlayer& abandoner) {
    // He is no longer at the table to receive GameDidEnd, so the notice goes through
    // notifyOutOfGameRewards.
    PostEndVenue(abandoner.profile, abandoner.venue, FinishPlace::Abandoner, true);
}

void TrixServerMatchScope::PostEndVenue(const std::shared_ptr<Profile>& profile,
                                        const std::shared_ptr<IVenue>& playerVenue, FinishPlace place,
                                        bool notifyPeer) {
    if (!profile) return;
    const std::int32_t userID = profile->userID();
    // Keeps each user to one result per match: someone booked as an abandoner is not booked again
    // at the end. The id is taken before the request goes out, so a failed request is not
    // repeated.
    if (!endVenueUserIds.insert(userID).second) return;
    UserMatchResult result;
    result.userID = userID;
    result.finishPosition = place;
    if (venue->isRanked()) {
        // An abandoner is ranked as the last of four, index 3; otherwise place 1 becomes index 0.
        const std::int32_t zeroBased =
            place == FinishPlace::Abandoner ? 3 : static_cast<std::int32_t>(place) - 1;
        result.scoreChange =
            RankChange(zeroBased, profile->rankInfo().score, playerVenue->teamSelectionEnabled());
    }
    const TrixVenue& trixVenue = AsTrixVenue(playerVenue);
    const std::int32_t coins = trixVenue.GetCoinReward(place);
    const std::int32_t xp = CappedXP(profile->xp, trixVenue.GetXPReward(place));
    const std::int32_t score = result.scoreChange;
    // Without a venue service nothing is booked, and the profile stays as it was.
    if (!services.venues) return;
    auto request = services.venues->PostEndVenue(*playerVenue, GameSeed(), {result});
    if (!request) return;
    auto notify = notifyPeer ? services.notifyOutOfGameRewards : nullptr;
    // The answer can arrive after this match is gone, so the lambda captures values and not the
    // scope; the shared pointer keeps the profile alive. Coins, xp and score are added only once
    // the service has accepted the result.
    request->ContinueWithUntyped([profile, coins, xp, score, userID, notify](const APIResponse& response) {
        if (!response.isSuccess) return;
        if (profile->balance) profile->balance->coins += coins;
        profile->xp += xp;
        profile->rankInfo().score += score;
        if (notify) notify(userID, coins, xp, score);
    });
}

void TrixServerMatchScope::OnMissionStepCompleted(TrixPlayer* player, const LegacyUserMission& mission) {
    Entry* entry = MatchPlayers->FindPlayer(player);
    // Missions are tracked per seat, and a seat may have lost its person; then nothing is paid or
    // sent.
    if (!entry) {
        Log::Error("MatchPlayer is null for player {0}", player ? player->seatingIndex : -1);
        return;
    }
    if (!entry->peer) {
        Log::Error("Peer is null for player {0}", player->seatingIndex);
        return;
    }
    // The reward is the completed mission's, paid once; a step only moves the progress.
    if (const auto& profile = entry->peer->profile; profile && mission.IsCompleted()) {
        if (profile->balance) profile->balance->coins += mission.coinReward;
        profile->xp += mission.xpReward;
    }
    // Sent for a plain step as well as for a completed mission, after any reward has been added to
    // the profile.
    SendToPeer(entry->peer).MissionProgressChanged(mission.MissionID(), mission.progress);
}

}  // namespace oudiro
