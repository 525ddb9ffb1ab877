// The administrators' dashboard: its records byte for byte, its signal ids, its answers over the
// in-memory transport against a matchmaker with fake matches, and the real server on loopback (only
// the server's own token gets in; every operation answers; the redirect sends entrants elsewhere).

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "MatchmakingTestSupport.h"
#include "ServerTestSupport.h"
#include "TrixVenuesServerFixture.h"
#include "WireTestSupport.h"
#include "encoding/SignalReadError.h"
#include "gameserver/DashboardProtocol.h"
#include "gameserver/ServerDashboardScope.h"

namespace oudiro {
namespace {

using namespace wiretest;

// Compares the records with bytes written out by hand, low byte first, and reads several of them
// back. Both ends must agree on these layouts, so a changed field width or order shows here.
TEST(DashboardWire, RecordsInTheirByteOrder) {
    // Four 16-bit fields: 0x0102 becomes 02 01. The scope count below takes 32 bits instead.
    GeneralStats general{0x0102, 3, 4, 0xFFFF};
    EXPECT_EQ(BytesOf(general), (Bytes{0x02, 0x01, 3, 0, 4, 0, 0xFF, 0xFF}));
    EXPECT_EQ(BytesOf(NetworkScopeStats{5}), (Bytes{5, 0, 0, 0}));

    ServerDashboard::Match match;
    match.seed = 77;
    match.playerIDs = {-1, -1};
    match.progress = 1.0f;
    match.startedAt = DateTime{0x0123456789AB, DateTimeKind::Utc};
    // Seed (4 bytes), number of players (4), the two ids of -1 (4 each), then the progress: 1.0f
    // is 0x3F800000, written 00 00 80 3F. With the 8 bytes of the start time added below, the
    // record has 28 bytes.
    Bytes m{77, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0x80, 0x3F};
    // UTC: bit 62 above the ticks.
    m.insert(m.end(), {0xAB, 0x89, 0x67, 0x45, 0x23, 0x01, 0, 0x40});
    EXPECT_EQ(BytesOf(match), m);
    ServerDashboard::Match back = ReadBack<ServerDashboard::Match>(m);
    EXPECT_EQ(back.playerIDs, match.playerIDs);
    EXPECT_EQ(back.startedAt.ticks, match.startedAt.ticks);

    ServerDashboard::Match unstarted;
    // 20 bytes is the smallest match: seed 4, player count 4, no ids, progress 4, start time 8.
    Bytes zero{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(BytesOf(unstarted), zero);

    MatchList list;
    list.matches = {match, unstarted};
    // The list's count takes 2 bytes, while the count of player ids inside a match takes 4.
    Bytes l{2, 0};
    l.insert(l.end(), m.begin(), m.end());
    l.insert(l.end(), zero.begin(), zero.end());
    EXPECT_EQ(BytesOf(list), l);
    EXPECT_EQ(ReadBack<MatchList>(l).matches.size(), 2u);

    ServerDashboard::HostAddress to{"mm2", 7980};
    // A 4-byte length, the characters without a terminator, then a 4-byte port: 7980 is 0x1F2C, so
    // 2C 1F 00 00.
    EXPECT_EQ(BytesOf(to), (Bytes{3, 0, 0, 0, 'm', 'm', '2', 0x2C, 0x1F, 0, 0}));
    EXPECT_EQ(BytesOf(ServerDashboard::HostAddress::Unset()), (Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ReadBack<ServerDashboard::HostAddress>(BytesOf(to)), to);
    EXPECT_EQ(to.ToString(), "mm2:7980");
    // The argument is the text for an unset address; an address that is set ignores it.
    EXPECT_EQ(ServerDashboard::HostAddress::Unset().ToString("off"), "off");
    EXPECT_EQ(to.ToString("off"), "mm2:7980");

    // The two calls add up to 3 players under venue 3. On the wire that is a 4-byte number of
    // entries, then a 4-byte venue id and a 2-byte count for the entry. A venue without an entry
    // reads as 0.
    VenueCounts counts;
    counts.IncrementVenuePlayers(3, 2);
    counts.IncrementVenuePlayers(3, 1);
    Bytes c{1, 0, 0, 0, 3, 0, 0, 0, 3, 0};
    EXPECT_EQ(BytesOf(counts), c);
    EXPECT_EQ(ReadBack<VenueCounts>(c).GetVenuePlayers(3), 3);
    EXPECT_EQ(counts.GetVenuePlayers(9), 0);

    // The filter writes nothing although its fields are set, so the server gets a FindMatch
    // request without any condition.
    EXPECT_TRUE(BytesOf(FindMatchFilter{7, 1, 4}).empty());
}

TEST(DashboardWire, CountsBeyondTheBytesLeftAreRefused) {
    // The first list announces 65535 matches with nothing behind the count; the second announces
    // one match, which needs at least 20 bytes, and has 3. Reading must end in SignalReadError.
    for (const Bytes& b : {Bytes{0xFF, 0xFF}, Bytes{1, 0, 1, 2, 3}}) {
        SignalReader reader(b);
        MatchList list;
        EXPECT_THROW(list.Deserialize(reader), SignalReadError);
    }
    // The first two announce far more entries than there are bytes, the second with all bits set,
    // which is -1 as a signed number. The third announces two entries of 6 bytes each, but has 6
    // bytes in place of 12.
    for (const Bytes& b : {Bytes{0xFF, 0xFF, 0xFF, 0x7F}, Bytes{0xFF, 0xFF, 0xFF, 0xFF},
                           Bytes{2, 0, 0, 0, 1, 0, 0, 0, 1, 0}}) {
        SignalReader reader(b);
        VenueCounts counts;
        EXPECT_THROW(counts.Deserialize(reader), SignalReadError);
    }
}

// The filter's fields are the seed, the lowest and the highest number of players. A field left
// empty does not restrict, and the limits are inclusive: 4 players pass a range of 2 to 4. A match
// must pass all the fields that are set.
TEST(DashboardWire, FilterAndHash) {
    struct Case {
        FindMatchFilter filter;
        std::int32_t seed, players;
        bool passes;
    };
    for (const Case& k : std::vector<Case>{{{}, 5, 0, true},
                                           {{5, {}, {}}, 5, 2, true},
                                           {{5, {}, {}}, 6, 2, false},
                                           {{{}, 3, {}}, 1, 2, false},
                                           {{{}, 2, 4}, 1, 4, true},
                                           {{{}, {}, 3}, 1, 4, false}})
        EXPECT_EQ(k.filter.Filter(k.seed, k.players), k.passes) << k.seed << " " << k.players;
    std::hash<ServerDashboard::HostAddress> hash;
    EXPECT_EQ(hash({"", 7979}), 7979u);
    // Equal addresses must give equal hashes for use as keys. Host names are compared with regard
    // to case, as the next line shows.
    EXPECT_EQ(hash({"a", 7979}), hash({"a", 7979}));
    EXPECT_FALSE(ServerDashboard::HostAddress({"a", 1}) == ServerDashboard::HostAddress({"A", 1}));
}

// The ids are computed from the operations' names and are what travels, so a renamed operation
// gets another id and no longer reaches a peer that uses the old name. A reply has an id of its
// own; operations without one answer nothing.
TEST(DashboardProtocol, SignalAndReplyIds) {
    struct Op {
        const char* name;
        std::uint32_t request;
        std::optional<std::uint32_t> reply;
    };
    for (const Op& op : std::vector<Op>{{"GetNetworkScopeStats", 0x13DF780B, 0xB1FDE05B},
                                        {"GetGeneralStats", 0x90AF956A, 0xD97AFC22},
                                        {"FindMatch", 0x2BF2DF86, 0x9394AB95},
                                        {"GetLatestMatches", 0x0C94E90E, 0xB6283124},
                                        {"GetRedirectState", 0x92027FBB, 0xE47CC6B9},
                                        {"EnableRedirect", 0xC23A641F, std::nullopt},
                                        {"DisableRedirect", 0x9B34C962, std::nullopt},
                                        {"GetGlobalMatchmakerSettings", 0x71A6BF0C, 0xF1E0DFDC},
                                        {"GetVenues", 0xDC674C1B, 0xB293F767},
                                        {"GetVenueCounts", 0x1E85EAEF, 0x65C90B9F},
                                        {"RefreshVenues", 0x3F8A228A, std::nullopt}}) {
        EXPECT_EQ(static_cast<std::uint32_t>(SignalId(op.name)), op.request) << op.name;
        const auto& server = SignalMethodBinder::TableOf<ServerDashboardScope_Abstract>();
        ASSERT_NE(server.Find(SignalId(op.name)), nullptr) << op.name;
        // The table is looked up by the bare name's id, while the entry keeps the receiver's full
        // name with its "ReceiveSignal_" prefix.
        EXPECT_EQ(server.Find(SignalId(op.name))->name, std::string("ReceiveSignal_") + op.name);
        if (op.reply) {
            EXPECT_EQ(static_cast<std::uint32_t>(PromiseReplyId(op.name)), *op.reply) << op.name;
        }
    }
    // Equal to the number of rows above, so an operation added to the server without a row here is
    // noticed.
    EXPECT_EQ(SignalMethodBinder::TableOf<ServerDashboardScope_Abstract>().Count(), 11u);
    // The tool's half answers only the five promises it can send.
    EXPECT_EQ(SignalMethodBinder::TableOf<ClientDashboardScope_Abstract>().Count(), 5u);
}

// A text answer as a promise sees it.
struct StringRecord {
    // Supplies the Serialize and Deserialize that a plain std::string lacks, so the payload is
    // just the string, with no further fields.
    std::string text;
    void Serialize(ISignalWriter& writer) const { writer.Write(text); }
    void Deserialize(ISignalReader& reader) { text = reader.ReadString(); }
};

// The tool's half with receivers for every reply, and senders for the operations it lacks.
class FullDashboardClient : public ClientDashboardScope_Abstract {
public:
    std::shared_ptr<ObjectPromise<StringRecord>> AskSettings() {
        return SendPromise<StringRecord>("GetGlobalMatchmakerSettings");
    }
    std::shared_ptr<ObjectPromise<StringRecord>> AskVenues() {
        return SendPromise<StringRecord>("GetVenues");
    }
    std::shared_ptr<ObjectPromise<VenueCounts>> AskVenueCounts() {
        return SendPromise<VenueCounts>("GetVenueCounts");
    }
    void Refresh() { Send("RefreshVenues"); }

    // Gives this class a receiver table of its own. BindReceivers enters the eight operations that
    // have a reply; the other three of the eleven need no receiver on this side.
    OUDIRO_RECEIVER_TABLE(FullDashboardClient)
    static void BindReceivers(ReceiverBinder<FullDashboardClient>& r) {
        for (const char* name :
             {"GetNetworkScopeStats", "GetGeneralStats", "FindMatch", "GetLatestMatches", "GetRedirectState",
              "GetGlobalMatchmakerSettings", "GetVenues", "GetVenueCounts"})
            r.ReceivePromise(name);
    }
};

// What a promise brought, once it came.
template <class T>
struct Answered {
    // The callback holds its own share of the storage, so an answer that comes after this object
    // was copied or destroyed still writes to live memory. The member's initializer runs before
    // this body, so value is set although it is declared further down.
    explicit Answered(const std::shared_ptr<ObjectPromise<T>>& promise) {
        promise->OnReceive([got = value](const T& v) { *got = v; });
    }
    std::shared_ptr<std::optional<T>> value = std::make_shared<std::optional<T>>();
    bool Came() const { return value->has_value(); }
    // Goes through both the pointer and the optional, so it may be used only once Came() is true.
    const T& operator*() const { return **value; }
    const T* operator->() const { return &**value; }
};

// Keeps the list's order, so a comparison checks the sorting as well as the choice of matches.
std::vector<std::int32_t> Seeds(const MatchList& list) {
    std::vector<std::int32_t> seeds;
    for (const auto& m : list.matches) seeds.push_back(m.seed);
    return seeds;
}

// The dashboard scope on the in-memory transport beside a matchmaker whose matches are fakes.
class DashboardScopeTest : public mmtest::MatchmakingFixture {
protected:
    // Builds the server side first, then the tool. The tool registers its scope under the
    // dashboard's id, 9, before it connects. A new peer lands in the lobby, and the test hands it
    // to the dashboard directly, so no token is involved.
    void SetUp() override {
        StartMatchmaker({{mmtest::MakeVenue(3, 1)}, {mmtest::MakeVenue(8, 2)}});
        // The matchmaker is passed as a function that looks at withMatchmaker on each call, so a
        // test can take it away while the dashboard is running.
        dashboard = std::make_shared<ServerDashboardScope>(
            server, [this] { return withMatchmaker ? matchmakerScope.get() : nullptr; });
        network->RegisterScope(dashboard, ScopeIdentifier(9));
        tool.SetAdapter(std::make_unique<MemoryClientAdapter>(memory));
        dash = tool.RegisterScope<FullDashboardClient>(9);
        tool.Connect("localhost", 9100);
        Frames(2);
        ASSERT_EQ(lobby->Peers().size(), 1u);
        lobby->HandoverPeer(lobby->Peers()[0], *dashboard);
        Frames(2);
        ASSERT_TRUE(dash->IsActive());
    }
    // The request has already been sent when this is called, as the promise is its result. Three
    // frames are enough for the way there and back over memory.
    template <class T>
    Answered<T> Ask(const std::shared_ptr<ObjectPromise<T>>& promise) {
        Answered<T> answer(promise);
        Frames(3);
        EXPECT_TRUE(answer.Came());
        return answer;
    }
    // Makes the match through the first standard matchmaker, so the dashboard finds it like any
    // other. The cast relies on this fixture's server making FakeMatch objects.
    mmtest::FakeMatch& NewMatch(std::int32_t seed, DateTime started) {
        auto match = Matchmaker().StandardVenueMatchmakers().at(0)->CreateMatch();
        auto& fake = static_cast<mmtest::FakeMatch&>(*match);
        fake.seed = seed;
        fake.startTime = started;
        return fake;
    }

    bool withMatchmaker = true;
    std::shared_ptr<ServerDashboardScope> dashboard;
    NetworkClient tool;
    std::shared_ptr<FullDashboardClient> dash;
};

TEST_F(DashboardScopeTest, TheTenEarliestMatchesWithUnstartedOnesFirstAndTheirCounts) {
    // Seeds are the creation order; 3 and 9 have not started; 10 and 11 started together, earliest.
    for (std::int32_t i = 0; i < 12; ++i) {
        // Start times fall as the seed rises: seed 0 starts at 2000 and seed 8 at 1920. Matches 3
        // and 9 keep a time of zero ticks, which sorts before real times.
        DateTime at = i == 3 || i == 9 ? DateTime{}
                      : i >= 10        ? DateTime::FromUnixSeconds(500)
                                       : DateTime::FromUnixSeconds(2000 - i * 10);
        NewMatch(i, at);
    }
    mmtest::FakeMatch& third = *server.made.at(3);
    auto venue = mmtest::MakeVenue(3, 1);
    for (std::int32_t id : {11, 12, 13})
        third.AddPeerToMatch(mmtest::MakePeer(id), venue, TeamPreference::None);
    // A player who left still takes a place in the match's player list but is no longer in the
    // game: four entries in the list below, three in-game peers.
    third.abandoned.push_back(14);

    auto latest = Ask(dash->GetLatestMatches());
    // By time: 3 and 9 (zero), 10 and 11 (500), 8 (1920), 7, 6, 5, 4 (1960) and 2 (1980). Equal
    // times keep the order of creation. The limit of ten cuts off 1 (1990) and 0 (2000).
    EXPECT_EQ(Seeds(*latest), (std::vector<std::int32_t>{3, 9, 10, 11, 8, 7, 6, 5, 4, 2}));
    // The list has one -1 per player instead of the ids 11 to 14, so it tells how many there are,
    // not who.
    EXPECT_EQ(latest->matches[0].playerIDs, (std::vector<std::int32_t>{-1, -1, -1, -1}));
    EXPECT_EQ(latest->matches[0].startedAt.ticks, 0);
    EXPECT_EQ(latest->matches[2].startedAt.ticks, DateTime::FromUnixSeconds(500).ticks);

    auto first = Ask(dash->FindMatch(FindMatchFilter{5, 4, 4}));  // the filter stays with the tool
    // Seed 5 was asked for, but the server never sees the filter and answers with the first match
    // created, seed 0.
    EXPECT_EQ(first->seed, 0);
    EXPECT_TRUE(first->playerIDs.empty());

    auto general = Ask(dash->GetGeneralStats());
    // The one peer is the tool itself; the fake players 11 to 13 are counted in their match, not
    // as connections.
    EXPECT_EQ(general->totalPeers, 1);
    EXPECT_EQ(general->inGamePeers, 3);
    EXPECT_EQ(general->matchmakingPeers, 0);
    EXPECT_EQ(general->runningMatches, 12);

    auto counts = Ask(dash->AskVenueCounts());
    // Venue 3 has its three present players; the one who left is not counted, and venue 8 without
    // players has no entry.
    EXPECT_EQ(counts->Counts(), (std::map<std::int32_t, std::uint16_t>{{3, 3}}));
    auto venues = Ask(dash->AskVenues());
    auto parsed = nlohmann::json::parse(venues->text);
    ASSERT_EQ(parsed.size(), 2u);  // the standard venue, then the special one
    EXPECT_EQ(parsed[0]["url"], "api/trix/venue/3/");
    EXPECT_EQ(parsed[1]["url"], "api/trix/venue/8/");
    // Each match adds a scope of its own to the three that exist without any match.
    EXPECT_EQ(Ask(dash->GetNetworkScopeStats())->numUsedScopes, 3 + 12);
}

// A request that cannot be served still gets an empty record. Otherwise the tool's promise would
// stay pending, since nothing else tells it that the handler had no result.
TEST_F(DashboardScopeTest, EveryRequestIsAnsweredEvenWhenItsHandlerCannot) {
    // No match at all: FindMatch cannot answer.
    auto none = Ask(dash->FindMatch({}));
    EXPECT_EQ(BytesOf(*none), BytesOf(ServerDashboard::Match{}));

    withMatchmaker = false;  // a match server has none
    mmtest::EngineLogCapture log;
    EXPECT_EQ(Ask(dash->GetNetworkScopeStats())->numUsedScopes, 3);
    EXPECT_EQ(BytesOf(*Ask(dash->GetGeneralStats())), BytesOf(GeneralStats{}));
    EXPECT_TRUE(Ask(dash->GetLatestMatches())->matches.empty());
    EXPECT_TRUE(Ask(dash->AskVenues())->text.empty());
    EXPECT_TRUE(Ask(dash->AskVenueCounts())->Counts().empty());
    // The settings do not depend on the matchmaker, so they come as a JSON object even here.
    EXPECT_TRUE(Ask(dash->AskSettings())->text.starts_with("{"));
    EXPECT_EQ(*Ask(dash->GetRedirectState()), ServerDashboard::HostAddress::Unset());
    // Has no reply to wait for; the frames let the server handle it without a matchmaker before
    // the log is read.
    dash->Refresh();
    Frames(3);
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& line) {
        return line.find("The dashboard could not answer GetVenues") != std::string::npos;
    }));
    // No promise is left waiting, so each request above was matched with its reply.
    EXPECT_EQ(dash->promiseHandler.PendingCount(), 0u);
}

TEST_F(DashboardScopeTest, RedirectOnAndOffIsAnsweredAndLogged) {
    mmtest::EngineLogCapture log;
    // The line break in the host name comes back unchanged in the redirect state, but the log
    // shows "?" in its place, so the entry stays on one line.
    dash->EnableRedirect({"mm2.example\n", 7980});
    EXPECT_EQ(*Ask(dash->GetRedirectState()), (ServerDashboard::HostAddress{"mm2.example\n", 7980}));
    EXPECT_TRUE(FeltboxServer::isRedirectEnabled);
    dash->DisableRedirect();
    EXPECT_EQ(*Ask(dash->GetRedirectState()), ServerDashboard::HostAddress::Unset());
    EXPECT_TRUE(log.Has("Redirect enabled: players entering the matchmaker go to mm2.example?:7980"));
    EXPECT_TRUE(log.Has("Redirect disabled."));
}

// A server that reports the same peer many times over.
class CrowdedServer final : public NetworkServer<FeltboxPeer> {
public:
    // Holds n pointers to one and the same peer, so a crowd of 70000 costs a single FeltboxPeer
    // object.
    explicit CrowdedServer(std::size_t n) : crowd(n, std::make_shared<FeltboxPeer>()) {}
    bool IsListening() const override { return true; }
    bool StartListening(int) override { return true; }
    std::vector<PeerPtr> Peers() const override { return crowd; }
    std::vector<PeerPtr> crowd;
};

// The total is a 16-bit field, so 70000 - 65536 = 4464 remains.
TEST_F(DashboardScopeTest, SeventyThousandPeersWrapToTheirCountModulo65536) {
    CrowdedServer crowded(70000);
    // The scope is built with the fixture's server but registered with the crowded one, and it is
    // the latter whose peers are counted. The handler is called directly, without a transport.
    auto counting = crowded.RegisterScope(
        std::make_shared<ServerDashboardScope>(server, [this] { return matchmakerScope.get(); }),
        ScopeIdentifier(9));
    EXPECT_EQ(counting->GetGeneralStats().totalPeers, 4464);
}

// The real server on loopback with the stand-in backend's Trix venues.
class DashboardLoopbackTest : public servertest::TrixVenuesServerFixture {
protected:
    // The redirect is static state of FeltboxServer, so one left on would also send the players of
    // a later test elsewhere.
    void TearDown() override { FeltboxServer::StopRedirection(); }

    // The administrators' tool: it presents `token` on entering the authentication scope.
    struct Tool {
        // The callbacks keep a pointer to this object, so it must stay where it was built. The
        // scopes take the server's ids, 0 and 9, and the token handler is in place before a caller
        // connects.
        explicit Tool(const std::string& token) {
            client.SetAdapter(std::make_unique<TcpClientAdapter>());
            auth = client.RegisterScope<servertest::TestAuthScope>(0);
            dash = client.RegisterScope<FullDashboardClient>(9);
            auth->log = &log;
            auth->onEnter = [this, token] { auth->SendToServer().AuthenticateAdminDashboard(token); };
            sub = client.OnDisconnected.Add([this](std::uint8_t reason) { reasons.push_back(reason); });
        }
        NetworkClient client;
        servertest::ClientLog log;
        std::shared_ptr<servertest::TestAuthScope> auth;
        std::shared_ptr<FullDashboardClient> dash;
        std::vector<std::uint8_t> reasons;
        // Declared last and so destroyed first: the subscription ends before the reasons it writes
        // to and the client it listens to.
        ScopedSubscription sub;
    };

    // Over real sockets the number of frames is not fixed, so this waits for the answer itself, up
    // to a limit.
    template <class T>
    Answered<T> Ask(const std::shared_ptr<ObjectPromise<T>>& promise) {
        Answered<T> answer(promise);
        EXPECT_TRUE(FramesUntil([&] { return answer.Came(); }, 4000));
        return answer;
    }
    // Counts by the start of the path, so requests for the list and for a single venue are both
    // included.
    int VenueRequests() const {
        int n = 0;
        for (const auto& r : backend->RecordedRequests())
            if (r.path.starts_with("api/trix/venue")) ++n;
        return n;
    }
};

TEST_F(DashboardLoopbackTest, OnlyTheServersOwnTokenGetsIn) {
    servertest::Player p = NewPlayer("fadi");
    const std::string admin = servertest::AdminToken;
    // A player's valid token, an empty one, and three near misses of the real one: a character too
    // many, a character too few, and the right length with other content. A comparison of length
    // or of a common beginning alone would let one of them in.
    for (const std::string& token : {p.token, std::string(), admin + "x", admin.substr(0, admin.size() - 1),
                                     std::string(admin.size(), 'a')}) {
        Tool tool(token);
        tool.client.Connect("127.0.0.1", port);
        ASSERT_TRUE(FramesUntil([&] { return !tool.reasons.empty(); })) << token;
        EXPECT_EQ(tool.reasons[0], 0) << token;
        EXPECT_FALSE(tool.dash->IsActive());
        EXPECT_TRUE(FeltboxServer::Dashboard()->Peers().empty());
    }
    Tool tool(admin);
    tool.client.Connect("127.0.0.1", port);
    ASSERT_TRUE(FramesUntil([&] { return tool.dash->IsActive(); }));
    EXPECT_EQ(FeltboxServer::Dashboard()->Peers().size(), 1u);
    EXPECT_TRUE(FeltboxServer::Commands()->Peers().empty());  // no command scope, no server time
    EXPECT_EQ(tool.auth->serverTime, 0);
}

// The answer for the player is held back for 400 ms, so the second signal arrives while the log-in
// is pending. Even the correct admin token must then close the connection, and the late answer
// must not place the peer anywhere.
TEST_F(DashboardLoopbackTest, APlayerWhoseLogInIsUnderWayCannotTurnToTheDashboard) {
    servertest::Player p = NewPlayer("jamal");
    backend->InjectFault({.method = "GET",
                          .path = "api/account/user/current/",
                          .count = 1,
                          .kind = localbackend::FaultKind::Delay,
                          .delayMs = 400});
    servertest::TestClient c(false, p.id, p.token, Version());
    // Both signals leave in one go and in this order; the log-in has to be first for the second to
    // meet it under way.
    c.auth->onEnter = [&] {
        c.auth->SendToServer().Authenticate(p.id, p.token, Version());
        c.auth->SendToServer().AuthenticateAdminDashboard(servertest::AdminToken);
    };
    c.client.Connect("127.0.0.1", port);
    ASSERT_TRUE(FramesUntil([&] { return !c.reasons.empty(); }));
    EXPECT_EQ(c.reasons[0], 0);
    Frames(600);  // past the delayed profile
    EXPECT_TRUE(FeltboxServer::Dashboard()->Peers().empty());
    EXPECT_TRUE(FeltboxServer::Matchmaker()->Peers().empty());
}

TEST_F(DashboardLoopbackTest, EveryOperationAnswersAndTheVenuesReload) {
    Tool tool(servertest::AdminToken);
    tool.client.Connect("127.0.0.1", port);
    ASSERT_TRUE(FramesUntil([&] { return tool.dash->IsActive(); }));
    auto& d = *tool.dash;
    EXPECT_EQ(Ask(d.GetNetworkScopeStats())->numUsedScopes,
              4);  // authentication, commands, dashboard, matchmaker
    auto general = Ask(d.GetGeneralStats());
    // The tool is the one connected peer; nobody plays or waits, and no match runs.
    EXPECT_EQ(BytesOf(*general), BytesOf(GeneralStats{1, 0, 0, 0}));
    EXPECT_EQ(BytesOf(*Ask(d.FindMatch({}))), BytesOf(ServerDashboard::Match{}));
    EXPECT_TRUE(Ask(d.GetLatestMatches())->matches.empty());
    EXPECT_EQ(*Ask(d.GetRedirectState()), ServerDashboard::HostAddress::Unset());
    auto settings = nlohmann::json::parse(Ask(d.AskSettings())->text);
    EXPECT_TRUE(settings.is_object() && !settings.empty());
    auto venues = nlohmann::json::parse(Ask(d.AskVenues())->text);
    ASSERT_TRUE(venues.is_array());
    EXPECT_FALSE(venues.empty());
    EXPECT_TRUE(Ask(d.AskVenueCounts())->Counts().empty());

    // Refresh sends no reply, so its effect is read from the backend: more venue requests than
    // before.
    const int before = VenueRequests();
    d.Refresh();
    EXPECT_TRUE(FramesUntil([&] { return VenueRequests() > before; }));
}

TEST_F(DashboardLoopbackTest, TheRedirectSendsMatchmakerEntrantsElsewhereUntilItIsOff) {
    mmtest::EngineLogCapture log;
    Tool tool(servertest::AdminToken);
    tool.client.Connect("127.0.0.1", port);
    ASSERT_TRUE(FramesUntil([&] { return tool.dash->IsActive(); }));
    // A free port, so nobody answers there. The test checks where the client was sent, not that it
    // arrived.
    const ServerDashboard::HostAddress elsewhere{"127.0.0.1", servertest::FreePort()};
    tool.dash->EnableRedirect(elsewhere);
    // EnableRedirect has no reply. Asking for the state afterwards on the same connection makes
    // sure the redirect is on before the player connects.
    EXPECT_EQ(*Ask(tool.dash->GetRedirectState()), elsewhere);

    servertest::Player a = NewPlayer("ghada");
    servertest::TestClient sent(false, a.id, a.token, Version());
    bool redirected = false;
    // Subscribed before Connect, so the event cannot be missed.
    ScopedSubscription onRedirect = sent.client.OnWillRedirect.Add([&] { redirected = true; });
    sent.client.Connect("127.0.0.1", port);
    ASSERT_TRUE(FramesUntil([&] { return redirected && sent.client.LastPort() == elsewhere.port; }));
    EXPECT_FALSE(sent.matchmaker->IsActive());
    EXPECT_TRUE(log.Has("Redirect enabled: players entering the matchmaker go to " + elsewhere.ToString()));

    tool.dash->DisableRedirect();
    EXPECT_EQ(*Ask(tool.dash->GetRedirectState()), ServerDashboard::HostAddress::Unset());
    EXPECT_TRUE(log.Has("Redirect disabled."));
    // A second player who connects after the redirect is off must reach the matchmaker on this
    // server, which shows that the switch takes effect without a restart.
    servertest::Player b = NewPlayer("hiba");
    servertest::TestClient stays(false, b.id, b.token, Version());
    stays.client.Connect("127.0.0.1", port);
    ASSERT_TRUE(FramesUntil([&] { return stays.matchmaker->IsActive(); }));
    EXPECT_FALSE(stays.client.IsRedirecting());
}

// A match server has no matchmaker: the dashboard is there all the same and answers empty records.
class DashboardMatchServerTest : public DashboardLoopbackTest {
protected:
    // Calls ServerFixture's set-up directly, not the one of the venue fixture in between, and then
    // starts the server as a match server.
    void SetUp() override {
        ServerFixture::SetUp();
        StartServer({"-shard"});
    }
};

TEST_F(DashboardMatchServerTest, TheDashboardAnswersEmptyRecordsWithoutAMatchmaker) {
    ASSERT_EQ(FeltboxServer::Matchmaker(), nullptr);
    Tool tool(servertest::AdminToken);
    tool.client.Connect("127.0.0.1", port);
    ASSERT_TRUE(FramesUntil([&] { return tool.dash->IsActive(); }));
    // One scope fewer than on a matchmaker server, which has four.
    EXPECT_EQ(Ask(tool.dash->GetNetworkScopeStats())->numUsedScopes, 3);
    EXPECT_EQ(BytesOf(*Ask(tool.dash->GetGeneralStats())), BytesOf(GeneralStats{}));
    EXPECT_TRUE(Ask(tool.dash->GetLatestMatches())->matches.empty());
    EXPECT_TRUE(Ask(tool.dash->AskVenues())->text.empty());
}

}  // namespace
}  // namespace oudiro
