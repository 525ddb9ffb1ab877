#pragma once

// The matchmaker scope on the in-memory transport with players of ours, a scripted backend for
// venue checks, test venues and fake match scopes that seat whoever they are given.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cloud/APIRequestProvider.h"
#include "cloud/FakeHttpClient.h"
#include "cloud/account/TrixCloudService.h"
#include "cloud/records/VenueRecords.h"
#include "engine/EngineLog.h"
#include "engine/HeadlessSession.h"
#include "gameserver/FeltboxServer.h"
#include "gameserver/matchmaking/ServerMatchmakerScope.h"
#include "messaging/NetworkClient.h"
#include "messaging/memory/MemoryClientAdapter.h"
#include "messaging/memory/MemoryNetwork.h"
#include "messaging/memory/MemoryNetworkServer.h"
#include "runtime/Routine.h"

namespace oudiro::mmtest {

// A venue with a chosen id and kind; four seats. An unranked one takes invitations, as the game's do.
class TestVenue : public Venue {
public:
    TestVenue(std::int32_t venueID, std::int32_t kind, bool ranked = true, std::string settings = "{}")
        : kindID(kind) {
        // The id is kept only inside the url: venueID 7 gives "api/trix/venue/7/". The kind is
        // separate, so several venues may share one matchmaking id.
        data.url = "api/trix/venue/" + std::to_string(venueID) + "/";
        data.isRanked = ranked;
        data.inviteEnabled = !ranked;
        data.settingsToken = CloudJson::parse(settings);
    }
    std::int32_t MaxPlayers() const override { return 4; }
    std::int32_t ScoreLimit() const override { return 0; }
    std::int32_t UniqueMatchmakingID() const override { return kindID; }
    std::int32_t kindID;
};

inline std::shared_ptr<TestVenue> MakeVenue(std::int32_t id, std::int32_t kind, bool ranked = true,
                                            std::string settings = "{}") {
    return std::make_shared<TestVenue>(id, kind, ranked, std::move(settings));
}

// A peer with a profile, outside any network (for the group tables).
inline std::shared_ptr<FeltboxPeer> MakePeer(std::int32_t userID, std::int32_t rankScore = 0,
                                             std::int32_t xp = 0, std::int32_t level = 0) {
    // AuthenticatePeer comes last, when the profile is complete. AddPlayer also uses this
    // function, but takes just the profile and puts it on the peer that came in over the network.
    auto peer = std::make_shared<FeltboxPeer>();
    auto profile = std::make_shared<Profile>("P" + std::to_string(userID));
    profile->userAcc->userID = userID;
    profile->userAcc->isGuest = false;
    profile->xp = xp;
    profile->storedLevel(level);
    profile->rankInfo().score = rankScore;
    profile->balance = std::make_shared<Balance>();
    profile->balance->coins = 1000;
    peer->AuthenticatePeer(profile);
    return peer;
}

// An empty sender for scopes that have no signals of their own. FakeMatch and LobbyScope inherit
// it and return themselves from GetScopeSender.
class NoMatchSignals : public IScopeSender {};

// A match that seats every peer it is given (unless told to refuse) and records it, keeping the
// rejoin records as the real host does.
class FakeMatch : public ServerScope<FeltboxPeer, NoMatchSignals>,
                  public NoMatchSignals,
                  public IServerMatchScope {
public:
    // The venue here is the one passed in with this peer. It can differ from the match's own
    // venue, and it is the one IncrementVenuePlayerCounts uses.
    struct Seat {
        PeerPtr peer;
        std::shared_ptr<IVenue> venue;
        TeamPreference team;
    };
    // Not owned. TestServer fills this and matchmakerScope when it makes the match; while either
    // is null, the steps that need it are skipped.
    MatchCache* rejoins = nullptr;
    IServerScopeOf<FeltboxPeer>* matchmakerScope = nullptr;
    std::vector<Seat> seats;
    std::vector<std::int32_t> abandoned;
    // While fresh, a leaving player is neither recorded as an abandoner nor kept in the rejoin
    // records, whatever flags the caller passes. Set it to false to play a match that is under
    // way.
    bool fresh = true;
    bool refuseSeating = false;
    bool throwOnSeating = false;
    std::shared_ptr<IVenue> venue;
    // Stays -99 until InitializeMatch is called. It is a record for tests only: the seat count
    // comes from MaxPlayers, not from this value.
    std::int32_t maxPlayersArgument = -99;
    std::int32_t seed = 1234;
    DateTime startTime;

    NoMatchSignals& GetScopeSender() override { return *this; }
    OUDIRO_RECEIVER_TABLE(FakeMatch)
    static void BindReceivers(ReceiverBinder<FakeMatch>&) {}

    IServerScopeOf<FeltboxPeer>& Scope() override { return *this; }
    std::shared_ptr<IVenue> Venue() const override { return venue; }
    std::int32_t NumberOfConnectedPlayers() const override { return static_cast<std::int32_t>(seats.size()); }
    std::int32_t NumberOfConnectedAndAbandonedPlayers() const override {
        return static_cast<std::int32_t>(seats.size() + abandoned.size());
    }
    // An abandoned seat still counts as taken. With 4 places, 2 players seated and 1 abandoned, 1
    // seat is empty, so CanSeatGroup turns down a group of 2.
    std::int32_t NumberOfEmptySeats() const override {
        return MaxPlayers() - NumberOfConnectedAndAbandonedPlayers();
    }
    std::int32_t MaxPlayers() const override { return venue ? venue->MaxPlayers() : 4; }
    std::int32_t GameSeed() const override { return seed; }
    const std::string& JoinCode() const override { return code; }
    bool IsGameFresh() const override { return fresh; }
    bool IsGameOver() const override { return false; }
    DateTime StartTime() const override { return startTime; }
    Event<IServerMatchScope&>& OnMatchStarted() override { return started; }
    Event<IServerMatchScope&, const FeltboxUser&>& OnPlayerJoined() override { return joined; }
    Event<IServerMatchScope&, const FeltboxUser&, bool>& OnPlayerLeft() override { return left; }
    Event<IServerMatchScope&>& OnMatchDestroyed() override { return destroyed; }

    void InitializeMatch(std::shared_ptr<IVenue> v, std::int32_t maxPlayers, const std::string&) override {
        venue = std::move(v);
        maxPlayersArgument = maxPlayers;
    }
    // Looks at the seat count alone, not at refuseSeating or throwOnSeating. A match can therefore
    // accept a group here and still fail to seat it, which lets a test play a late failure.
    bool CanSeatGroup(MatchmakerGroup& group) override { return group.PeerCount() <= NumberOfEmptySeats(); }
    void AddPeerToMatch(const PeerPtr& peer, std::shared_ptr<IVenue> v,
                        IServerScopeOf<FeltboxPeer>& handoverFromScope) override {
        // The peer changes scope before seating is tried, so after a refusal or a throw it is
        // already in this scope without a seat. Destroy hands such peers back too.
        handoverFromScope.HandoverPeer(peer, *this);
        // A returning player's abandoned record must go before the seat check. With 3 seated and
        // this player abandoned, 4 - 4 leaves no empty seat; once the record is erased there is 1,
        // and the player gets it.
        auto record = std::find(abandoned.begin(), abandoned.end(), peer->profile->userID());
        if (record != abandoned.end()) abandoned.erase(record);
        AddPeerToMatch(peer, std::move(v), TeamPreference::None);
    }
    void AddPeerToMatch(const PeerPtr& peer, std::shared_ptr<IVenue> v, TeamPreference team) override {
        // Both failure checks come before any change, so a failed call leaves seats and rejoin
        // records as they were and raises no joined event.
        if (throwOnSeating) throw std::runtime_error("seat taken");
        if (refuseSeating || NumberOfEmptySeats() <= 0) return;  // logged and left unseated, as the host does
        seats.push_back({peer, v, team});
        // The rejoin record is written before the event, so a listener to the joined event already
        // finds it.
        if (rejoins) rejoins->QueueUser(*this, peer->profile->userID(), v);
        joined.Invoke(*this, *peer->user());
    }
    void RemovePeerFromMatch(const PeerPtr& peer, bool addToAbandoners, bool allowRejoin, bool) override {
        auto it = std::find_if(seats.begin(), seats.end(), [&](const Seat& s) { return s.peer == peer; });
        // A peer without a seat is ignored: no event is raised and no record changes.
        if (it == seats.end()) return;
        seats.erase(it);
        // Example with fresh false, both flags true and 3 seated: seats drop to 2 and abandoned
        // grows to 1, so the number of empty seats is unchanged and the rejoin record stays. With
        // fresh true the seat opens up and the rejoin record is dropped.
        if (addToAbandoners && !fresh) abandoned.push_back(peer->profile->userID());
        if ((!allowRejoin || fresh) && rejoins) rejoins->UnqueueUser(*this, peer->profile->userID());
        left.Invoke(*this, *peer->user(), allowRejoin);
    }
    bool RemoveAbandonedPeerPermanently(const PeerPtr& peer, EndVenueOutcome outcome) override {
        closedOutcome = outcome;
        return std::find(abandoned.begin(), abandoned.end(), peer->profile->userID()) != abandoned.end();
    }
    MatchmakingSortData GetMatchmakingSortData() const override {
        // Without this return the averages below would divide by zero.
        if (seats.empty()) return {};
        std::int64_t rank = 0, xp = 0;
        for (const Seat& s : seats) {
            rank += s.peer->user()->rankRecord().score;
            xp += s.peer->user()->xp();
        }
        const auto n = static_cast<std::int64_t>(seats.size());
        // Averages are whole numbers with the fraction cut off: scores 100 and 201 give 301 / 2 =
        // 150. The sums are 64-bit, so adding up several 32-bit values cannot overflow. A match
        // without a venue reports venue id 0.
        return {static_cast<std::int32_t>(rank / n), static_cast<std::int32_t>(xp / n),
                venue ? venue->id() : 0};
    }
    void IncrementVenuePlayerCounts(VenueCounts& counts) const override {
        for (const Seat& s : seats)
            if (s.venue) counts.IncrementVenuePlayers(s.venue->id(), 1);
    }

    // What the host's destruction does that the matchmaker sees.
    void Destroy() {
        // Seats are emptied from the last to the first, with rejoining not allowed, so each
        // player's left event comes before the destroyed event and their rejoin record is dropped.
        for (auto it = seats.rbegin(); it != seats.rend();) {
            PeerPtr p = it->peer;
            ++it;
            RemovePeerFromMatch(p, false, false, false);
        }
        if (rejoins) rejoins->ClearMatchQueue(*this);
        // Works on its own copy of the list, so that handing peers over cannot disturb the loop.
        // It covers peers that were in the scope without a seat as well.
        std::vector<PeerPtr> still = Peers();
        for (auto it = still.rbegin(); it != still.rend(); ++it)
            if (matchmakerScope) HandoverPeer(*it, *matchmakerScope);
        destroyed.Invoke(*this);
        // Listeners are cleared only after the destroyed event has reached them. Taking the scope
        // off the network is a separate step, done by UnregisterMatchScope.
        started.Clear();
        joined.Clear();
        left.Clear();
        destroyed.Clear();
    }

    // Empty until RemoveAbandonedPeerPermanently is called. It then holds the last outcome passed,
    // even if that peer was not on the abandoned list and the call returned false.
    std::optional<EndVenueOutcome> closedOutcome;

private:
    std::string code;
    Event<IServerMatchScope&> started;
    Event<IServerMatchScope&, const FeltboxUser&> joined;
    Event<IServerMatchScope&, const FeltboxUser&, bool> left;
    Event<IServerMatchScope&> destroyed;
};

// Venues from the test, venue checks through the scripted backend.
class TestVenueSource : public IServerVenueSource {
public:
    explicit TestVenueSource(APIRequestProvider& p) : provider(p) {}
    std::shared_ptr<const ServerVenueSet> Current() const override { return current; }
    Event<const ServerVenueSet&>& OnVenuesLoaded() override { return loaded; }
    // Fetch and Reload do nothing; venues arrive through Load, and Current returns null until its
    // first call.
    void Fetch() override {}
    void Reload() override {}
    std::shared_ptr<TypedAPIRequest<StartVenueResponse>> ValidateStartVenue(
        const IVenue&, const std::vector<std::int32_t>& ids) override {
        ++checks;
        // Keeps the first id of each check, or 0 for an empty list, so checkedIds has one entry
        // per check. The request stays open until the test answers it, for example with
        // AnswerChecks.
        checkedIds.push_back(ids.empty() ? 0 : ids.front());
        return provider.Post<StartVenueResponse>("api/trix/validate-coins/", "admin");
    }
    void Load(ServerVenueSet set) {
        // The new set is stored before the event is raised, so a listener that calls Current gets
        // the new venues.
        current = std::make_shared<ServerVenueSet>(std::move(set));
        loaded.Invoke(*current);
    }

    APIRequestProvider& provider;
    std::shared_ptr<const ServerVenueSet> current;
    Event<const ServerVenueSet&> loaded;
    int checks = 0;
    std::vector<std::int32_t> checkedIds;
};

class TestServer : public IFeltboxServer {
public:
    explicit TestServer(std::shared_ptr<IHttpClient> http)
        : root(std::move(http)), backend(root, "admin"), venues(root) {
        root.CurrentAPIServerUrl = "https://backend.test/";
        root.CurrentApp = CloudUrls::App::Trix;
    }
    ServerConfig& GetServerConfig() override { return config; }
    SharedConfig& GetSharedConfig() override { return shared; }
    ServerBackend& CloudService() override { return backend; }
    IServerVenueSource* ServerVenues() override { return &venues; }
    std::shared_ptr<IServerMatchScope> RegisterNewMatchScope() override {
        if (refuseMatches) return nullptr;
        auto match = std::make_shared<FakeMatch>();
        match->rejoins = rejoins;
        match->matchmakerScope = matchmakerScope;
        // The hook runs before the match is registered or returned, so a test can set flags such
        // as refuseSeating before the matchmaker can use the match.
        if (onMatch) onMatch(*match);
        network->RegisterScope(match, ScopeIdentifier(2));
        made.push_back(match);
        return match;
    }
    void UnregisterMatchScope(IServerMatchScope& match) override {
        network->UnregisterScope(match.Scope());
        ++unregistered;
    }
    MatchmakerSettings GlobalMatchmakerSettings() override { return settings; }

    // Must stay declared above backend and venues: members are built in declaration order, and
    // both are constructed from root.
    TrixCloudService root;
    ServerConfig config;
    SharedConfig shared;
    ServerBackend backend;
    TestVenueSource venues;
    MatchmakerSettings settings;
    NetworkServer<FeltboxPeer>* network = nullptr;
    MatchCache* rejoins = nullptr;
    IServerScopeOf<FeltboxPeer>* matchmakerScope = nullptr;
    // Shares ownership of each match, so a test can still inspect one after it has been
    // unregistered.
    std::vector<std::shared_ptr<FakeMatch>> made;
    std::function<void(FakeMatch&)> onMatch;
    bool refuseMatches = false;
    int unregistered = 0;
};

// What one player's client hears in the matchmaker scope, as texts.
class PlayerClientScope : public ClientMatchmakerScope_Abstract {
public:
    // Texts in order of arrival, with most enums as their numbers. An invite reads like "Invite
    // from P7 7 venue 3 side 1", and counts of 3 and 0 read "Counts 3 0". Some arguments, such as
    // the reward amounts, are left out.
    std::vector<std::string> heard;
    std::vector<FeltboxUser> joinedUsers;

protected:
    void OnMatchmakingResult(MatchmakingResult r) override {
        heard.push_back(std::string("Result ") + ToString(r));
    }
    void MatchFound(std::string) override { heard.push_back("MatchFound"); }
    void OnMatchInvite(std::string name, std::int32_t id, std::int32_t, std::int32_t, std::int32_t venue,
                       TeamPreference t) override {
        heard.push_back("Invite from " + name + " " + std::to_string(id) + " venue " + std::to_string(venue) +
                        " side " + std::to_string(static_cast<int>(t)));
    }
    void OnMatchInviteResult(std::int32_t id, InviteResult r) override {
        heard.push_back("InviteResult " + std::to_string(id) + " " + std::to_string(static_cast<int>(r)));
    }
    void OnMatchInviteDeclined(std::string who) override { heard.push_back("Declined by " + who); }
    void PlayerJoinedGroup(FeltboxUser u, TeamPreference t) override {
        heard.push_back("Joined " + std::to_string(u.userID()) + " side " +
                        std::to_string(static_cast<int>(t)));
        joinedUsers.push_back(u);
    }
    void PlayerLeftGroup(FeltboxUser u) override { heard.push_back("Left " + std::to_string(u.userID())); }
    void MatchRejoinAvailable(std::int32_t v) override {
        heard.push_back("RejoinAvailable " + std::to_string(v));
    }
    void MatchRejoinFailed() override { heard.push_back("RejoinFailed"); }
    void OnlinePlayerCountReceived(std::vector<std::int32_t> counts) override {
        std::string t = "Counts";
        for (auto c : counts) t += " " + std::to_string(c);
        heard.push_back(t);
    }
    void OutOfGameRewardsReceived(std::int32_t, std::int32_t, std::int32_t) override {
        heard.push_back("Rewards");
    }
    void OnPlayerStatuses(PlayerStatusCollection s) override {
        std::string t = "Statuses";
        for (const auto& [id, status] : s.onlineStatuses())
            t += " " + std::to_string(id) + ":" + std::to_string(static_cast<int>(status));
        heard.push_back(t);
    }
    void FeltboxEventReceived(FeltboxEvent ev, std::int32_t from) override {
        heard.push_back("Event " + std::to_string(static_cast<int>(ev)) + " from " + std::to_string(from));
    }
    void EnterMaintenanceMode() override { heard.push_back("Maintenance"); }
};

// Holds peers that have connected but are not yet in the matchmaker. AddPlayer looks for the new
// peer here.
class LobbyScope : public ServerScope<FeltboxPeer, NoMatchSignals>, public NoMatchSignals {
public:
    NoMatchSignals& GetScopeSender() override { return *this; }
    OUDIRO_RECEIVER_TABLE(LobbyScope)
    static void BindReceivers(ReceiverBinder<LobbyScope>&) {}
};

struct TestPlayer {
    std::int32_t id = 0;
    std::unique_ptr<NetworkClient> client;
    std::shared_ptr<PlayerClientScope> scope;
    std::shared_ptr<FeltboxPeer> peer;
    ClientMatchmakerScopeSender& Send() { return scope->SendToServer(); }
    std::vector<std::string>& Heard() { return scope->heard; }
};

// Every engine log line while it lives.
class EngineLogCapture {
public:
    EngineLogCapture() {
        sub = EngineLog::OnMessage().Add(
            [this](const std::string& text, const std::string&, LogType) { lines.push_back(text); });
    }
    bool Has(const std::string& text) const {
        // Matches a whole line exactly; part of a line is not enough.
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    std::vector<std::string> lines;

private:
    // Declared after lines, so it is destroyed first and the callback is gone before the vector it
    // writes to.
    ScopedSubscription sub;
};

inline const char* OkCheck = R"({"status":"OK","failed_users":[]})";

// Frames of 0.1 s on the virtual clock.
class MatchmakingFixture : public ::testing::Test {
protected:
    MatchmakingFixture() : session(0.1), server(http) {
        // These flags are static and outlive a single test, so they are reset before each one.
        FeltboxServer::isMaintenanceMode = false;
        FeltboxServer::isRedirectEnabled = false;
        network = std::make_unique<MemoryNetworkServer<FeltboxPeer>>(memory);
        server.network = network.get();
        server.rejoins = rejoins.get();
        lobby = network->RegisterScope<LobbyScope>(ScopeIdentifier(0));
        EXPECT_TRUE(network->StartListening(9100));
    }
    ~MatchmakingFixture() override {
        FeltboxServer::isMaintenanceMode = false;
        // Clients go first, while the network and the scopes they talk to still exist.
        for (auto& p : players) p.client.reset();
    }

    // Registers the matchmaker scope once the venues are set.
    void StartMatchmaker(ServerVenueSet venues) {
        // Venues are loaded before the scope is built, so it can find them from the start. Call
        // this before AddPlayer, which hands peers to matchmakerScope.
        server.venues.Load(std::move(venues));
        matchmakerScope = std::make_shared<ServerMatchmakerScope>(server, statuses, rejoins);
        network->RegisterScope(matchmakerScope, ScopeIdentifier(1));
        server.matchmakerScope = matchmakerScope.get();
    }
    MultiVenueMatchmaker& Matchmaker() { return *matchmakerScope->matchmaker; }

    // A connected player of ours, authenticated and handed into the matchmaker.
    TestPlayer& AddPlayer(std::int32_t id, std::int32_t rankScore = 0, std::int32_t xp = 0,
                          std::int32_t level = 0) {
        TestPlayer p;
        p.id = id;
        p.client = std::make_unique<NetworkClient>();
        p.client->SetAdapter(std::make_unique<MemoryClientAdapter>(memory));
        p.scope = p.client->RegisterScope<PlayerClientScope>(1);
        p.client->Connect("localhost", 9100);
        Frames(2);
        // The new peer is recognised by its missing profile, since players added earlier were
        // authenticated and moved out of the lobby.
        for (const auto& candidate : lobby->Peers())
            if (!candidate->profile) p.peer = candidate;
        EXPECT_NE(p.peer, nullptr);
        auto made = MakePeer(id, rankScore, xp, level);
        // Authentication comes before the handover, so the matchmaker receives a peer that already
        // has its profile.
        p.peer->AuthenticatePeer(made->profile);
        lobby->HandoverPeer(p.peer, *matchmakerScope);
        Frames(2);
        players.push_back(std::move(p));
        return players.back();
    }

    // Each frame adds 0.1 s, so Frames(2) moves the clock by 0.2 s. AddPlayer steps 4 frames and
    // AnswerChecks 3, which matters to tests that count waiting time.
    void Frames(int n = 2) { session.engine.StepFrames(n); }
    // Answers every venue check sent so far with OK (they complete at the next poll).
    void AnswerChecks(const std::string& body = OkCheck, int status = 200) {
        for (auto& s : http->sent)
            if (!s.completed && !s.aborted && !answered.count(s.id)) {
                answered.insert(s.id);
                http->Answer(s.id, FakeHttpClient::Reply(status, body));
            }
        Frames(3);
    }
    float Now() const { return Routine::currentTime(); }

    HeadlessSession session;
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>();
    TestServer server;
    MemoryNetwork memory;
    std::unique_ptr<MemoryNetworkServer<FeltboxPeer>> network;
    std::shared_ptr<LobbyScope> lobby;
    std::shared_ptr<PlayerStatusCache> statuses = std::make_shared<PlayerStatusCache>(1000);
    std::shared_ptr<MatchCache> rejoins = std::make_shared<MatchCache>();
    std::shared_ptr<ServerMatchmakerScope> matchmakerScope;
    // A deque, because push_back leaves references to its elements valid: a TestPlayer& from
    // AddPlayer can still be used after more players are added. A vector could move them.
    std::deque<TestPlayer> players;
    std::set<HttpRequestId> answered;
};

}  // namespace oudiro::mmtest
