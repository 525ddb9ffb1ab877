// A whole online Trix match on loopback: the real game server with the Trix launcher and the
// stand-in backend, and three players of ours (two over TCP, one over UDP) through the client
// network service and the client match mirror. Two form a friendly group by invitation, one on each
// side; the matchmaker seats all three in one match and a computer takes the fourth seat. One
// player's application is killed mid-game and comes back; its table then shows what the tables of
// those who never dropped show. Everyone reaches the end and each player's result is posted once.

#include <array>
#include <map>
#include <set>
#include <sstream>

#include <filesystem>

#include "../netclient/NetClientTestSupport.h"
#include "../support/CaptureRelay.h"
#include "../support/LogRecorder.h"
#include "ai/AiControllerFactory.h"
#include "appservices/FeltboxRemoteSettings.h"
#include "gameserver/FeltboxNetworkLog.h"
#include "runtime/FeltboxPaths.h"
#include "trix/rules/DeclareParams.h"
#include "trixclient/TrixClientMatchScope.h"
#include "trixmatch/TrixServerLauncher.h"

namespace oudiro::clienttest {
namespace {

constexpr std::int32_t RankedVenue = 1;
constexpr std::int32_t FriendlyVenue = 3;

// One player's application: its cloud root, its network service with the Trix mirror, and what its
// table shows, kept from the mirror's events alone (the hands as the table holds them). It answers
// every turn with the simplest legal move, unless told to hold its moves.
struct TablePlayer {
    TablePlayer(const std::string& backendUrl, std::string playerName, const TrixPlayTimers& timers)
        : name(std::move(playerName)) {
        cloud = std::make_shared<TrixCloudService>(std::make_shared<CurlHttpClient>());
        cloud->OnEnableService();
        cloud->CurrentAPIServerUrl = backendUrl;
        cloud->ForceHttps = false;
        cloud->CurrentApp = CloudUrls::App::Trix;
        net = std::make_shared<TrixNetworkService>();
        net->UdpConnectionKey = UdpKey;
        net->InitializeBare(cloud);
        net->OnEnableService();
        net->MatchmakerScope()->FlushScopeEventsOnDispose = false;
        net->MatchScope()->FlushScopeEventsOnDispose = false;
        net->MatchScope()->playTimers = timers;
        Follow();
    }
    ~TablePlayer() {
        subs.clear();
        net->OnDisableService();
        net->Dispose();
    }

    TrixClientMatchScope& Match() { return *net->MatchScope(); }
    ClientMatchmakerScope& Lobby() { return *net->MatchmakerScope(); }
    std::int32_t Seat() { return Match().localPlayerIndex(); }
    // The own seat is known once the mirror has set its table up (it may come after the scope opens).
    bool Seated() {
        const auto seats = Match().Players();
        const auto own = static_cast<std::size_t>(Seat());
        return own < seats.size() && seats[own] && seats[own]->isLocal();
    }

    void Act(std::function<void()> move) {
        if (hold)
            held.push_back(std::move(move));
        else
            move();
    }
    void Release() {
        hold = false;
        for (auto& move : std::exchange(held, {})) move();
    }

    void Follow() {
        subs.emplace_back(net->OnDisconnected.Add([this](std::uint8_t) { ++drops; }));
        TrixClientMatchScope& m = Match();
        subs.emplace_back(m.OnEnterScopeEvent.Add([this] {
            ++matchEntries;
            Match().VoteStartMatch();
        }));
        subs.emplace_back(
            m.OnPlayerWillSelectDomains().Add([this](TrixPlayer* king, const DomainSelector& offer) {
                if (!king || !king->isLocal() || !offer.selectableDomains) return;
                DomainSelector choice(offer.options, *offer.selectableDomains);
                for (Domains d : *offer.selectableDomains)
                    if (choice.AddDomain(d) == Errors::NoErrors) break;
                Act([this, choice] { Match().SetDomains(choice, PlaySource::LocalPlayer); });
            }));
        subs.emplace_back(m.OnPlayersWillDeclare().Add([this] {
            Act([this] {
                TrixClientMatchScope& match = Match();
                DeclareParams nothing(match.Players().at(static_cast<std::size_t>(Seat())),
                                      match.Kingdom().currentDomains);
                match.Declare(nothing, PlaySource::LocalPlayer);
            });
        }));
        subs.emplace_back(m.OnPlayerWillPlay().Add([this](TrixPlayer* seat, const CardBundle& playable) {
            if (!seat || !seat->isLocal() || playable.empty()) return;
            const Card card = playable.front();
            Act([this, card] { Match().PlayCard(card, PlaySource::LocalPlayer); });
        }));
        // The table: a deal (or a snapshot) shows the seats' hands, every played card leaves one.
        subs.emplace_back(m.OnStartDealing().Add([this](TrixPlayer*) {
            if (Match().IsReverting())
                ++reverts;
            else
                ++deals;
            for (TrixPlayer* seat : Match().Players())
                shown[static_cast<std::size_t>(seat->seatingIndex)] = seat->cards;
            seen.clear();
        }));
        subs.emplace_back(m.OnPlayerDidPlay().Add([this](TrixPlayer* seat, const Card& card, PlaySource) {
            // The own card is shown when sent and again when the server confirms it.
            if (!seen.insert({seat->seatingIndex, card.ToShort()}).second) return;
            auto& hand = shown[static_cast<std::size_t>(seat->seatingIndex)];
            if (seat->isLocal()) {
                auto it = std::find(hand.begin(), hand.end(), card);
                if (it == hand.end())
                    faults.push_back("played a card the table did not show: " + card.ToString());
                else
                    hand.erase(it);
            } else if (!hand.empty()) {
                hand.pop_back();
            }
        }));
        subs.emplace_back(m.OnGameDidEndWithRewards().Add([this](const TrixPlayerRewards& r) {
            ++gameEnds;
            rewards = r;
        }));
    }

    // What every seat's table shows alike: the deal, contract, trick, scores and each seat's
    // number of cards; the own seat is one of the four like any other.
    std::string PublicView() {
        TrixClientMatchScope& m = Match();
        std::ostringstream out;
        out << "game " << m.CurrentGameIndex() << " trick " << m.CurrentTrickIndex();
        const Kingdom& k = m.Kingdom();
        out << " king " << (k.King ? k.King->seatingIndex : -1) << " contracts";
        for (Domains d : k.currentDomains) out << " " << static_cast<int>(d);
        out << " remaining";
        for (Domains d : k.remainingDomains) out << " " << static_cast<int>(d);
        // The cards laid in a Trix deal are no trick: a mirror that saw them keeps them in its
        // trick, one rebuilt from the server's snapshot does not.
        out << "\ntrick:";
        const Eat& eat = m.CurrentEat();
        for (std::size_t i = 0; i < eat.cards.size() && !m.IsTrixGame(); ++i)
            out << " " << eat.cards[i].ToString() << "@"
                << static_cast<const TrixPlayer*>(eat.players.at(i))->seatingIndex;
        for (TrixPlayer* seat : m.Players()) {
            const auto i = static_cast<std::size_t>(seat->seatingIndex);
            out << "\nseat " << i << (seat->isAI() ? " computer " : " person ") << seat->name << " avatar "
                << seat->avatarID << " cards " << shown[i].size() << " declared "
                << (seat->declares ? "yes" : "no") << " scores";
            for (std::int32_t s = 0; s < seat->scores.GetNumScores(); ++s)
                out << " " << seat->scores.GetScoreAtIndex(s) << "/" << seat->scores.GetRoundScoreAtIndex(s);
        }
        return out.str();
    }
    std::multiset<std::int16_t> OwnHand() const {
        std::multiset<std::int16_t> out;
        for (const Card& c : shown[static_cast<std::size_t>(const_cast<TablePlayer*>(this)->Seat())])
            out.insert(c.ToShort());
        return out;
    }

    std::string name;
    std::shared_ptr<TrixCloudService> cloud;
    std::shared_ptr<TrixNetworkService> net;
    bool hold = false;
    std::vector<std::function<void()>> held;
    std::array<std::vector<Card>, 4> shown;
    std::set<std::pair<std::int32_t, std::int16_t>> seen;
    std::vector<std::string> faults;
    // Connections lost; none is expected in these matches.
    int drops = 0;
    int matchEntries = 0;
    int reverts = 0;
    int deals = 0;
    int gameEnds = 0;
    TrixPlayerRewards rewards;
    std::vector<ScopedSubscription> subs;
};

class OnlineMatchLoopbackTest : public NetClientFixture {
protected:
    void SetUp() override {
        NetClientFixture::SetUp();
        IControllerFactory::Set(&computerPlayers);
        timers.ZeroOutTimers();
        auto withVenues = configureLauncher;
        configureLauncher = [this, withVenues](FeltboxServerLauncher& l) {
            withVenues(l);
            trix = std::make_unique<TrixServerLauncher>(l);
            trix->sharedServices.timers = timers;
            l.matchScopeFactory = [this](FeltboxServerLauncher&) {
                auto match = trix->CreateMatchScope();
                matches.push_back(std::dynamic_pointer_cast<TrixServerMatchScope>(match));
                return match;
            };
        };
        StartServer();
        ASSERT_TRUE(FramesUntil([] {
            auto* scope = FeltboxServer::Matchmaker();
            return scope && scope->matchmaker &&
                   scope->matchmaker->GetVenueMatchmaker(FriendlyVenue, nullptr);
        }));
        // A dropped player's table waits in vain: the test stops at once.
        stopWaiting = [this]() -> std::string {
            for (const auto& p : table)
                if (p->drops > 0) return p->name + " lost its connection to the server";
            return {};
        };
    }
    void TearDown() override {
        table.clear();
        NetClientFixture::TearDown();
        matches.clear();
        launcher.reset();
        trix.reset();
        IControllerFactory::Set(nullptr);
    }

    // A player of the backend (made on first use), signed in on an application of its own and
    // connected over the given transport; one coming back takes its match's rejoin offer.
    TablePlayer& Open(const std::string& name, bool overTcp, bool comingBack = false, int viaPort = 0) {
        if (!players.count(name)) players[name] = NewPlayer(name);
        remote->values[FeltboxRemoteSettings::UseTcpStackKey] = overTcp;
        table.push_back(std::make_unique<TablePlayer>(backend->BaseUrl(), name, timers));
        TablePlayer& p = *table.back();
        auto login = p.cloud->AccountService()->LogIn(name, "secret-pass-1", false, nullptr);
        EXPECT_TRUE(FramesUntil([&] { return login->isFinished; }));
        EXPECT_TRUE(login->isSuccessful) << name;
        if (comingBack) p.Lobby().EnterScopeSceneAction = ClientMatchmakerScope::ScopeAction::AutoRejoinMatch;
        p.net->ConnectToMatchmaker(p.cloud->AccountService()->currentAccount(),
                                   HostAddress("127.0.0.1", viaPort ? viaPort : port), Version());
        EXPECT_TRUE(FramesUntil([&] { return p.Lobby().IsActive(); })) << name;
        EXPECT_EQ(p.net->GetAdapterType(), overTcp ? "TcpClientAdapter" : "UdpClientAdapter");
        return p;
    }
    void Kill(TablePlayer& p) {
        for (auto it = table.begin(); it != table.end(); ++it)
            if (it->get() == &p) {
                table.erase(it);
                return;
            }
    }
    std::shared_ptr<TrixServerMatchScope> Match() {
        return matches.size() == 1 ? matches.front().lock() : nullptr;
    }
    // The server's hand of a seat, as cards still to play.
    std::multiset<std::int16_t> ServerHand(std::int32_t seat) {
        std::multiset<std::int16_t> out;
        // A match that already ended (after an earlier failure) holds no hands.
        const auto match = Match();
        if (!match || !match->Game()) return out;
        for (const Card& c :
             match->Game()->Players().at(static_cast<std::size_t>(seat))->CardsActuallyInHand())
            out.insert(c.ToShort());
        return out;
    }
    bool AllEnded(const std::vector<TablePlayer*>& ps) {
        return std::all_of(ps.begin(), ps.end(), [](TablePlayer* p) { return p->gameEnds > 0; });
    }
    // The rank-score changes of each user's results posted to the backend, one per post.
    std::map<std::int64_t, std::vector<std::int64_t>> PostedScoreChanges() {
        std::map<std::int64_t, std::vector<std::int64_t>> out;
        for (const auto& r : backend->RecordedRequests()) {
            if (r.path != "api/trix/end-game/") continue;
            Json results = Json::parse(r.body, nullptr, false).value("match_result", Json());
            // The results travel as one JSON text.
            if (results.is_string()) results = Json::parse(results.get<std::string>(), nullptr, false);
            for (const auto& result : results)
                out[result.value("user_id", std::int64_t(0))].push_back(
                    result.value("score_change", std::int64_t(0)));
        }
        return out;
    }
    // How often each user's result was posted.
    std::map<std::int64_t, int> PostedResults() {
        std::map<std::int64_t, int> out;
        for (const auto& [user, changes] : PostedScoreChanges()) out[user] = static_cast<int>(changes.size());
        return out;
    }

    AiControllerFactory computerPlayers;
    TrixPlayTimers timers;
    std::unique_ptr<TrixServerLauncher> trix;
    std::vector<std::weak_ptr<TrixServerMatchScope>> matches;
    std::vector<std::unique_ptr<TablePlayer>> table;
};

TEST_F(OnlineMatchLoopbackTest, AFriendlyGroupAndAStrangerPlayAWholeMatchThroughAKillAndARejoin) {
    TablePlayer& amal = Open("amal", true);
    TablePlayer& bashir = Open("bashir", true);
    TablePlayer* carim = &Open("carim", false);
    const std::int32_t amalID = players["amal"].id, bashirID = players["bashir"].id,
                       carimID = players["carim"].id;

    // The friendly group: amal invites bashir to the other side, bashir accepts it.
    bool invited = false, joined = false;
    auto s1 =
        bashir.Lobby().OnMatchInviteReceived.Add([&](const std::string&, std::int32_t from, std::int32_t,
                                                     std::int32_t, std::int32_t venue, TeamPreference side) {
            invited = from == amalID && venue == FriendlyVenue && side == TeamPreference::Team2;
            bashir.Lobby().AcceptMatchInvite(from, side);
        });
    auto s2 = amal.Lobby().OnPlayerJoinedGroup.Add([&](const FeltboxUser& u, TeamPreference side) {
        joined = u.userID() == bashirID && side == TeamPreference::Team2;
    });
    amal.Lobby().InvitePlayer(bashirID, FriendlyVenue, TeamPreference::Team2);
    ASSERT_TRUE(FramesUntil([&] { return joined; }));
    EXPECT_TRUE(invited);

    // The group and the stranger ask for the venue; one match seats all three.
    amal.Lobby().StartMatchmaking(FriendlyVenue);
    carim->Lobby().StartMatchmaking(FriendlyVenue);
    ASSERT_TRUE(FramesUntil(
        [&] {
            return amal.Match().IsActive() && bashir.Match().IsActive() && carim->Match().IsActive() &&
                   amal.Seated() && bashir.Seated() && carim->Seated() && Match() && Match()->Game() &&
                   Match()->Game()->State() != GameStates::New;
        },
        30000));
    ASSERT_EQ(matches.size(), 1u);
    const auto game = Match()->Game();
    int people = 0, computers = 0;
    for (TrixPlayer* seat : game->Players()) (seat->isAI() ? computers : people) += 1;
    EXPECT_EQ(people, 3);
    EXPECT_EQ(computers, 1);
    // Friends on opposite sides: seats 0 and 2 play against seats 1 and 3.
    EXPECT_EQ((amal.Seat() + bashir.Seat()) % 2, 1) << amal.Seat() << " " << bashir.Seat();
    const std::int32_t carimSeat = carim->Seat();

    // Mid-game (the second deal or a later one, with cards on the table) carim's application dies.
    // Counted in cards, not tricks: a Trix deal never leaves its first trick, and a King deal can
    // end after one.
    ASSERT_TRUE(FramesUntil([&] { return amal.deals >= 2 && amal.seen.size() >= 2; }, 180000));
    Kill(*carim);
    ASSERT_TRUE(FramesUntil([&] { return game->Players().at(static_cast<std::size_t>(carimSeat))->isAI(); }));
    Frames(60);

    // It starts again, signs in and takes its seat back.
    carim = &Open("carim", false, true);
    ASSERT_TRUE(FramesUntil([&] { return carim->Match().IsActive() && carim->reverts == 1; }));
    EXPECT_EQ(carim->Seat(), carimSeat);
    EXPECT_FALSE(game->Players().at(static_cast<std::size_t>(carimSeat))->isAI());

    // At the next move of one of ours, with the move held, every table shows the same game, and
    // each own hand is the server's.
    std::vector<TablePlayer*> ours{&amal, &bashir, carim};
    for (TablePlayer* p : ours) p->hold = true;
    ASSERT_TRUE(FramesUntil(
        [&] {
            return std::any_of(ours.begin(), ours.end(), [](TablePlayer* p) { return !p->held.empty(); });
        },
        120000));
    // The last signals may still be on their way to the other tables: wait for them, bounded.
    FramesUntil(
        [&] { return carim->PublicView() == amal.PublicView() && bashir.PublicView() == amal.PublicView(); });
    EXPECT_EQ(carim->PublicView(), amal.PublicView());
    EXPECT_EQ(bashir.PublicView(), amal.PublicView());
    for (TablePlayer* p : ours) EXPECT_EQ(p->OwnHand(), ServerHand(p->Seat())) << p->name;
    for (TablePlayer* p : ours) p->Release();

    // All three reach the end, with one result each.
    ASSERT_TRUE(FramesUntil([&] { return AllEnded(ours); }, 240000));
    EXPECT_EQ(carim->PublicView(), amal.PublicView());
    EXPECT_EQ(bashir.PublicView(), amal.PublicView());
    ASSERT_TRUE(FramesUntil([&] { return PostedResults().size() >= 3; }));
    Frames(120);
    for (TablePlayer* p : ours) {
        EXPECT_EQ(p->matchEntries, 1) << p->name;
        EXPECT_EQ(p->gameEnds, 1) << p->name;
        EXPECT_NE(p->rewards.finishPlace, static_cast<FinishPlace>(0)) << p->name;
        EXPECT_TRUE(p->faults.empty()) << p->name << ": " << p->faults.front();
    }
    const std::map<std::int64_t, int> once{{amalID, 1}, {bashirID, 1}, {carimID, 1}};
    EXPECT_EQ(PostedResults(), once);
}

// A ranked venue moves each player's stars by the shared configuration's ladder: the change the
// player is shown at the end is the one posted with the result.
TEST_F(OnlineMatchLoopbackTest, ARankedMatchMovesEachPlayersStarsByTheSharedLadder) {
    const auto& ladder = launcher->GetSharedConfig().rankConfig;
    ASSERT_TRUE(ladder.has_value());
    std::vector<TablePlayer*> ours{&Open("dalia", true), &Open("elias", true)};
    for (TablePlayer* p : ours) p->Lobby().StartMatchmaking(RankedVenue);
    ASSERT_TRUE(FramesUntil([&] { return AllEnded(ours); }, 240000));
    ASSERT_EQ(matches.size(), 1u);
    ASSERT_TRUE(FramesUntil([&] { return PostedResults().size() >= ours.size(); }));
    const auto posted = PostedScoreChanges();
    int moved = 0;
    for (TablePlayer* p : ours) {
        const TrixPlayerRewards& r = p->rewards;
        EXPECT_EQ(r.rankReward,
                  ladder->CalculateScoreChange(static_cast<std::int32_t>(r.finishPlace) - 1, 0, false))
            << p->name;
        EXPECT_EQ(posted.at(players[p->name].id), std::vector<std::int64_t>{r.rankReward}) << p->name;
        moved += r.rankReward != 0;
    }
    EXPECT_GT(moved, 0);
}

// What whoever sits on the path sees: two players reach a dealt hand, one over TCP and one over UDP,
// each through a relay of its own between its real client and the real server. No bytes the relays
// carried hold a player's backend token, the password or a run of the cards of a hand.
TEST_F(OnlineMatchLoopbackTest, ARelayOnThePathSeesNoTokenPasswordOrCards) {
    test::TcpRelay tcpRelay(port);
    test::UdpRelay udpRelay(port);
    TablePlayer& amal = Open("amal", true, false, tcpRelay.Port());
    TablePlayer& bashir = Open("bashir", false, false, udpRelay.Port());
    amal.Lobby().StartMatchmaking(FriendlyVenue);
    bashir.Lobby().StartMatchmaking(FriendlyVenue);
    ASSERT_TRUE(FramesUntil([&] { return amal.deals >= 1 && bashir.deals >= 1; }, 30000));
    Frames(30);

    std::vector<test::RelayBytes> captured = tcpRelay.Captured();
    const auto udp = udpRelay.Captured();
    captured.insert(captured.end(), udp.begin(), udp.end());
    ASSERT_FALSE(tcpRelay.Captured().empty());
    ASSERT_FALSE(udp.empty());
    for (TablePlayer* p : {&amal, &bashir}) {
        SCOPED_TRACE(p->name);
        const std::string token = p->cloud->AccountService()->currentAccount()->authToken;
        ASSERT_FALSE(token.empty());
        EXPECT_FALSE(test::AnyContains(captured, token));
        // The hand as its signal writes it: the short forms of the cards, little-endian, in order.
        const auto& hand = p->shown[static_cast<std::size_t>(p->Seat())];
        ASSERT_GE(hand.size(), 4u);
        std::string run;
        for (std::size_t i = 0; i < 4; ++i) {
            const auto card = static_cast<std::uint16_t>(hand[i].ToShort());
            run += static_cast<char>(card & 0xFF);
            run += static_cast<char>(card >> 8);
        }
        EXPECT_FALSE(test::AnyContains(captured, run));
    }
    EXPECT_FALSE(test::AnyContains(captured, "secret-pass-1"));
}

// A stop of the server ends a running match as a failed one: the reason is a match error, the log
// is written, each player's result is posted once and every table is told the match ended.
TEST_F(OnlineMatchLoopbackTest, AStopEndsARunningMatchWithItsLogItsResultsAndItsPlayersTold) {
    std::vector<TablePlayer*> ours{&Open("fadi", true), &Open("ghada", false)};
    for (TablePlayer* p : ours) p->Lobby().StartMatchmaking(FriendlyVenue);
    ASSERT_TRUE(FramesUntil([&] { return ours[0]->deals >= 1 && ours[0]->seen.size() >= 2; }, 180000));
    const auto match = Match();
    ASSERT_TRUE(match);
    const std::int32_t seed = match->GameSeed();
    const std::string logPath = FeltboxPaths::GetMatchLogPath(FeltboxNetworkLog::MatchLogsFolder, seed, true);
    std::filesystem::remove(logPath);

    testsupport::LogRecorder log;
    EXPECT_EQ(launcher->EndAllMatches("The server stopped during the match."), 1);
    EXPECT_TRUE(log.Has(fmt::format("[Match {0} Error] The server stopped during the match.", seed)));
    EXPECT_TRUE(std::filesystem::exists(logPath)) << logPath;
    ASSERT_TRUE(FramesUntil([&] { return AllEnded(ours) && !launcher->HasBackendWork(); }, 180000));
    const std::map<std::int64_t, int> once{{players["fadi"].id, 1}, {players["ghada"].id, 1}};
    EXPECT_EQ(PostedResults(), once);
    // Nothing is left to end.
    EXPECT_EQ(launcher->EndAllMatches("again"), 0);
}

}  // namespace
}  // namespace oudiro::clienttest
